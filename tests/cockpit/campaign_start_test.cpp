// The bundled campaign as a player meets it: the loading screen ends with the keys that reach
// the menu and quit; at the start and as each mission loads, no two crafts that fly in the world
// (turrets and devices aside) share a full name, so the status window, the labels and the radio
// never leave the player guessing which one is meant.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "objects/world_object.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "world/dimension.h"

namespace {

class CampaignLoadingScreen : public CockpitFlight {
 protected:
  std::vector<std::string> ExecLines() const override { return {"loadcampaign(demo)"}; }
};

TEST_F(CampaignLoadingScreen, ItsLastLineTellsTheKeysOfTheMenuAndOfQuitting) {
  // Printed once, after every line of the load.
  Console* console = gEngine->console;
  ASSERT_NE(console, nullptr);
  ASSERT_GT(console->GetLineCount(), 1);
  EXPECT_STREQ(console->GetLine(console->GetLineCount() - 1).text.GetText(),
               "Escape quits the game, F11 opens the menu (Resume, Options, Quit to main menu, "
               "Exit), F10 the console.");
  int hints = 0;
  for (std::int32_t i = 0; i < console->GetLineCount(); ++i) {
    const std::string line = console->GetLine(i).text.GetText();
    if (line.find("Escape quits the game") != std::string::npos) ++hints;
  }
  EXPECT_EQ(hints, 1);
}

class CampaignCraftNames : public CockpitFlight, public ::testing::WithParamInterface<const char*> {
 protected:
  std::vector<std::string> ExecLines() const override {
    std::vector<std::string> lines = {"exec(campaign.cfg)"};
    if (*GetParam()) lines.push_back(std::string("loadmission(") + GetParam() + ")");
    return lines;
  }
};

TEST_P(CampaignCraftNames, NoTwoCraftsShareAFullName) {
  // Five seconds of game time: the crafts placed at the start and the first arrivals.
  Run(500);
  auto* world = static_cast<Dimension*>(gEngine->currentDimension);
  ASSERT_NE(world, nullptr);
  std::map<std::string, int> crafts;
  for (std::int32_t i = 0; i < world->GetTableCapacity(); ++i) {
    WorldObject* object = world->GetObjectAt(i);
    if (!object || object->GetTypeCode() != 1001 || object->parent) continue;
    ++crafts[object->GetFullName()];
  }
  EXPECT_GE(crafts.size(), 3u);
  for (const auto& [name, count] : crafts) EXPECT_EQ(count, 1) << name;
}

INSTANTIATE_TEST_SUITE_P(Missions, CampaignCraftNames,
                         ::testing::Values("", "missions.demo2", "missions.demo3",
                                           "missions.demo4"),
                         [](const auto& info) {
                           const std::string name = info.param;
                           return name.empty() ? std::string("start") : name.substr(9);
                         });

}  // namespace
