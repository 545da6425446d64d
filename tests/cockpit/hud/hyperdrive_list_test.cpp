// The "Hyperdrive" window's destinations: one button per navigable object in columns of the
// window's height, the fleet's closed destinations in orange, the object's id as the button's
// command, a rebuild that replaces the buttons, a window too low for a row, and the click that
// engages the autopilot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "cockpit/hud/hyperdrive_list.h"
#include "craft/autopilot_drive.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/hud/recording_font.h"
#include "tests/world/star_system_fixture.h"
#include "ui/link/engine_interface_host.h"
#include "ui/widgets/button.h"
#include "ui/widgets/list_window.h"

namespace {

bool SameColour(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class HyperdriveListTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    EngineInterfaceHost(*engine).GetFontTable().Add(new RecordingFont(), "arial");
    jet = Member(blue, "crafts.jet", 0, 0, -100000);
    jet->Update(0.0f);
    MakePlayer(jet);
    const char* names[] = {"alpha", "bravo", "charlie", "delta", "echo"};
    for (const char* name : names) {
      Ball* place = AddBall(places.size() * 1000.0, 0, 0, 10.0f, name);
      place->SetFullName((std::string(name) + " station").c_str());
      place->SetNavigable(true);
      places.push_back(place);
    }
    UseWindow(60);
  }

  void TearDown() override {
    delete window;
    CockpitTest::TearDown();
  }

  // A fresh "Hyperdrive" window of that (maximum) height.
  void UseWindow(std::int32_t height) {
    delete window;
    HyperdriveButtons.clear();
    window = new ListWindow("w1", "", 10, 10, 350, height, nullptr);
    HyperdriveWindow = window;
  }

  Button* ButtonAt(std::size_t i) const { return static_cast<Button*>(HyperdriveButtons[i]); }

  std::vector<std::pair<int, int>> Places() const {
    std::vector<std::pair<int, int>> at;
    for (UIWidget* button : HyperdriveButtons) at.emplace_back(button->x, button->y);
    return at;
  }

  Craft* jet = nullptr;
  std::vector<Ball*> places;
  ListWindow* window = nullptr;
};

TEST_F(HyperdriveListTest, FiveDestinationsFillAColumnOfFourThenTheNext) {
  HyperdriveListDirty = true;
  RebuildHyperdriveList();
  ASSERT_EQ(world->GetNavigationList().size(), 5u);
  ASSERT_EQ(HyperdriveButtons.size(), 5u);
  // A maximum height of 60 gives three rows; the first column holds one more. Rows are the
  // font's 10 pixels plus 5 apart.
  EXPECT_EQ(Places(),
            (std::vector<std::pair<int, int>>{{5, 5}, {5, 20}, {5, 35}, {5, 50}, {125, 5}}));
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(i);
    Button* button = ButtonAt(i);
    EXPECT_STREQ(button->GetName(), "apd");
    EXPECT_STREQ(button->GetText(), places[i]->GetFullName());
    EXPECT_EQ(button->GetValueText(), std::to_string(places[i]->GetId()));
    EXPECT_EQ(button->GetParent(), window);
    EXPECT_TRUE(button->fixed);
  }
  EXPECT_FALSE(HyperdriveListDirty);
  // Fitted to the lowest row plus 70, within its maximum height.
  EXPECT_EQ(window->height, 60);
}

TEST_F(HyperdriveListTest, TheCommandIsTheObjectsIdInDecimal) {
  Ball* place = AddBall(0, 5000, 0, 10.0f, "tagged");
  place->SetNavigable(true);
  place->SetId(42);
  RebuildHyperdriveList();
  ASSERT_EQ(HyperdriveButtons.size(), 6u);
  EXPECT_STREQ(ButtonAt(5)->GetValueText(), "42");
}

TEST_F(HyperdriveListTest, ALowWindowStillBreaksColumnsAfterEveryRow) {
  // Below 20 pixels the window has room for no row: one row a column, the first holding two.
  UseWindow(10);
  RebuildHyperdriveList();
  EXPECT_EQ(Places(),
            (std::vector<std::pair<int, int>>{{5, 5}, {5, 20}, {125, 5}, {245, 5}, {365, 5}}));
}

TEST_F(HyperdriveListTest, ARebuildReplacesTheButtons) {
  RebuildHyperdriveList();
  const std::vector<UIWidget*> first = HyperdriveButtons;
  const std::int32_t children = window->GetChildCount();
  RebuildHyperdriveList();
  EXPECT_EQ(HyperdriveButtons.size(), 5u);
  EXPECT_EQ(window->GetChildCount(), children);
  std::size_t buttons = 0;
  for (zObject* child : window->children) {
    if (std::string(child->GetName()) == "apd") ++buttons;
  }
  EXPECT_EQ(buttons, 5u);
  // One navigable object fewer, one button fewer.
  places[2]->SetNavigable(false);
  RebuildHyperdriveList();
  EXPECT_EQ(HyperdriveButtons.size(), 4u);
}

TEST_F(HyperdriveListTest, WithoutDestinationsOrWindow) {
  UseWindow(500);
  for (Ball* place : places) place->SetNavigable(false);
  RebuildHyperdriveList();
  EXPECT_TRUE(HyperdriveButtons.empty());
  EXPECT_EQ(window->height, 70);
  // Without the window nothing happens and the request stays.
  HyperdriveWindow = nullptr;
  HyperdriveListDirty = true;
  RebuildHyperdriveList();
  EXPECT_TRUE(HyperdriveListDirty);
}

TEST_F(HyperdriveListTest, TheFleetsClosedDestinationsAreOrange) {
  Side("mute");  // every side file of the folder needs its battle-level side
  auto* simulation = new AffiliationManager();
  engine->worldSimulation = simulation;
  Fleet* fleet =
      simulation->FindAffiliation("blue")->GetOrCreateFleet(AsStarSystem(world->GetStarSystem()));
  ASSERT_EQ(jet->FindFleetRecord(), fleet);
  const Color orange(1.0f, 0.5f, 0.0f), red(1.0f, 0.0f, 0.0f);
  auto isOrange = [&](const Button& b) {
    return SameColour(b.normalColor, orange) && SameColour(b.hoverColor, orange) &&
           SameColour(b.textColor, orange) && SameColour(b.currentColor, orange) &&
           SameColour(b.clickColor, red);
  };
  // An empty list opens every destination.
  RebuildHyperdriveList();
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(isOrange(*ButtonAt(i))) << i;
  fleet->AllowAutopilotTo("bravo");
  RebuildHyperdriveList();
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(isOrange(*ButtonAt(i)), i != 1) << i;
  // Without a player craft nothing is coloured.
  PlayerCraft = nullptr;
  RebuildHyperdriveList();
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(isOrange(*ButtonAt(i))) << i;
  engine->worldSimulation = nullptr;
  delete simulation;
}

TEST_F(HyperdriveListTest, AClickEngagesTheAutopilotAndClosesTheWindow) {
  RebuildHyperdriveList();
  window->SetDisabled(false);
  AutopilotDrive* drive = jet->autopilotDrive;
  ASSERT_NE(drive, nullptr);
  ButtonAt(3)->Click();
  EXPECT_NE(drive->GetState(), AutopilotDrive::kIdle);
  EXPECT_TRUE(window->IsDisabled());
  // An id that names nothing (the object has gone) disengages with the refusal sound.
  ui.played.clear();
  ButtonAt(0)->SetValueText("999999");
  ButtonAt(0)->Click();
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
  ASSERT_FALSE(ui.played.empty());
  EXPECT_EQ(ui.played.back().sample, 9803);
}

}  // namespace
