// Clicks in flight go where the pointer is when the button goes down: to the HUD window under
// it, or else into space (the target pick). Played in this process through scripted input: the
// first mission's flight with a target, clicks made with the pointer's move in the same pass (a
// quick click on a slow frame), a click and a move away in one pass, and a click on the HUD after
// the carrier's view (V aboard her).
#include <gtest/gtest.h>

#include <string>

#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace pointer_clicks_play {

using namespace played::keys;

constexpr const char* kHyperdriveButton = "button-fp-hyperspace";

class PointerClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
    ASSERT_TRUE(game.StartCampaign("demo"));
    game.RunFor(3 * kSecond);
    game.PressKey(kT);
    target = played::PlayerTargetName();
    ASSERT_FALSE(target.empty());
  }

  // A point of empty sky: the upper middle of the screen, away from every window.
  int SkyX() const { return gEngine->screenWidth / 2; }
  int SkyY() const { return gEngine->screenHeight / 5; }

  played::GameDriver game{testpaths::GameDir()};
  std::string target;
};

// From the sky onto the hyperdrive button, pressed as the pointer arrives: the button opens its
// list, and the click does not also pick a target in space behind it.
TEST_F(PointerClicks, AClickArrivingOnAWindowIsTheWindows) {
  ASSERT_TRUE(game.PointAt(SkyX(), SkyY()));
  ASSERT_TRUE(game.ClickStyledOnArrival(kHyperdriveButton));
  EXPECT_TRUE(played::HyperdriveListOpen());
  EXPECT_EQ(played::PlayerTargetName(), target) << "the click also picked in space";
}

// From the hyperdrive button into the sky, pressed as the pointer arrives: the click picks in
// space (never the current target again), not on the button it left.
TEST_F(PointerClicks, AClickArrivingInSpacePicksThere) {
  ASSERT_TRUE(game.ClickStyled(kHyperdriveButton));
  ASSERT_TRUE(played::HyperdriveListOpen());
  game.ClickOnArrival(SkyX(), SkyY());
  EXPECT_NE(played::PlayerTargetName(), target) << "the click was taken for the button's";
}

// Pressed and released on the hyperdrive button and moved into the sky before one pass reads it
// (a player clicking and moving on within a slow frame): the click is the button's, not a pick
// in space where the pointer went.
TEST_F(PointerClicks, AClickOnAWindowThenAMoveIntoSpaceWithinOnePassIsTheWindows) {
  ASSERT_TRUE(game.ClickStyledWithinAPass(kHyperdriveButton, SkyX(), SkyY()));
  EXPECT_TRUE(played::HyperdriveListOpen()) << "the click did not reach the button";
  EXPECT_EQ(played::PlayerTargetName(), target) << "the click picked in space";
}

// V aboard the carrier gives her view, where the mouse swings the camera; back in the fighter
// the pointer steers and reaches the HUD's windows again.
TEST_F(PointerClicks, TheHudTakesClicksInTheFighterAfterTheCarriersView) {
  gEngine->ExecuteConsoleCommand("setplayer(patrol1)");
  game.RunFor(kSecond);
  ASSERT_TRUE(PlayerIsLarge);
  game.PressKey(kV);
  gEngine->ExecuteConsoleCommand("setplayer(plyr1)");
  game.RunFor(kSecond);
  ASSERT_FALSE(PlayerIsLarge);
  ASSERT_TRUE(game.ClickStyled(kHyperdriveButton)) << "the pointer does not reach the button";
  EXPECT_TRUE(played::HyperdriveListOpen());
  EXPECT_EQ(played::PlayerTargetName(), target);
}

}  // namespace pointer_clicks_play
