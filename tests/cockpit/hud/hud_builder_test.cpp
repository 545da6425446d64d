// The HUD the builder puts on the game screen when "flight.cfg" sets the player craft, at two
// screen sizes: its windows in order, where they stand, the radio frame's parts, the function
// panel's tactical button, and a second build that only re-binds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/gauge_panel.h"
#include "cockpit/hud/hud_builder.h"
#include "cockpit/hud/status_window.h"
#include "cockpit/hud/target_marker.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "ui/widgets/button.h"
#include "ui/widgets/list_window.h"

namespace {

struct ScreenSize {
  int width, height;
};

class FlightHudLayout : public CockpitFlight, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  std::vector<std::string> ExecLines() const override {
    return {"vid_mode(" + std::to_string(GetParam().width) + "," +
                std::to_string(GetParam().height) + ",0)",
            "exec(flight.cfg)"};
  }

  const std::vector<UIWidgetPort*>& GameWindows() const {
    return gEngine->screens[static_cast<std::size_t>(gStartup.gameScreen)]->windows;
  }
  static UIWidget* Widget(UIWidgetPort* port) { return AsUIWidget(port); }
};

TEST_P(FlightHudLayout, TheHudStandsInItsPlacesOnTheGameScreen) {
  // As the start-up lines left it: "setplayer" built the HUD.
  const int w = GetParam().width, h = GetParam().height;
  ASSERT_EQ(gEngine->screenWidth, w);
  ASSERT_NE(FunctionPanel, nullptr);
  const std::vector<UIWidgetPort*> windows = GameWindows();
  ASSERT_GE(windows.size(), 6u);
  UIWidgetPort* frame = gEngine->GetMessageFrame();
  EXPECT_EQ(windows[0], frame);
  EXPECT_EQ(windows[1], HudTargetMarker);
  EXPECT_EQ(windows[2], FuelGauge);
  EXPECT_EQ(windows[3], FunctionPanel);
  EXPECT_STREQ(windows[4]->GetTitleText(), "sstatw");
  EXPECT_STREQ(windows[5]->GetTitleText(), "statw");
  EXPECT_EQ(PlayerStatusPanel->GetParentWidget(), windows[4]);
  EXPECT_EQ(TargetStatusPanel->GetParentWidget(), windows[5]);

  // The radio message frame: starts closed; name, text and speaker picture inside.
  UIWidget* radio = Widget(frame);
  EXPECT_EQ(radio->x, 1);
  EXPECT_EQ(radio->y, 1);
  // Built 700 wide; its texts end inside it, so it keeps that width.
  EXPECT_EQ(radio->width, 700);
  EXPECT_EQ(radio->height, 75);
  EXPECT_TRUE(radio->IsDisabled());
  struct Part {
    UIWidgetPort* widget;
    int x, y;
  } parts[] = {{gEngine->hudSpeakerNameWindow, 100, 15},
               {gEngine->hudTextWindow, 100, 35},
               {gEngine->hudSpeakerPicture, 8, 7}};
  for (const Part& part : parts) {
    ASSERT_NE(part.widget, nullptr);
    EXPECT_EQ(part.widget->GetParentWidget(), frame);
    EXPECT_EQ(part.widget->GetX(), part.x);
    EXPECT_EQ(part.widget->GetY(), part.y);
  }
  EXPECT_EQ(gEngine->hudSpeakerPicture->GetWidth(), 72);
  EXPECT_EQ(gEngine->hudSpeakerPicture->GetHeight(), 67);

  // The scanner's centre, and the status windows in the bottom corners.
  EXPECT_EQ(HudTargetMarker->x, w - 86);
  EXPECT_EQ(HudTargetMarker->y, 83);
  EXPECT_EQ(Widget(windows[4])->x, 3);
  EXPECT_EQ(Widget(windows[4])->y, h - 153);
  // Placed at w - 256, the right window then widens to the panel it holds and stays aligned
  // right, inside the screen.
  EXPECT_EQ(Widget(windows[5])->x, w - Widget(windows[5])->width - 6);
  EXPECT_LE(Widget(windows[5])->x, w - 256);
  EXPECT_EQ(Widget(windows[5])->y, h - 153);

  // The function panel holds the tactical button, last of its four, fixed in place.
  ASSERT_EQ(FunctionPanel->GetChildCount(), 4);
  auto* tactical = static_cast<Button*>(AsUIWidget(FunctionPanel->GetChildren()[3]));
  ASSERT_NE(tactical, nullptr);
  EXPECT_EQ(tactical->x, 97);
  EXPECT_EQ(tactical->y, 194);
  EXPECT_TRUE(tactical->fixed);

  // A second build re-binds the HUD and adds nothing.
  const std::size_t count = GameWindows().size();
  const std::int32_t screen = gEngine->GetCurrentScreen();
  BuildHud(PlayerCraft);
  EXPECT_EQ(GameWindows().size(), count);
  EXPECT_EQ(gEngine->GetCurrentScreen(), screen);
  EXPECT_EQ(HudTargetMarker->owner.id, PlayerCraft->GetId());
  EXPECT_EQ(HudTargetMarker->world, CurrentDimension);
  EXPECT_FLOAT_EQ(FuelGauge->GetMaximum(), PlayerCraft->hydrogenMax);
}

INSTANTIATE_TEST_SUITE_P(FlightHud, FlightHudLayout,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
