// Clicks made whole between two of the game's reads, as a player clicks on a slow frame: the
// move onto a button, the press, the release and a move on from it all come before one pass.
// The click is the button's where it was made, whatever the pointer did before and after.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/app/game_driver.h"
#include "tests/support/test_paths.h"

namespace quick_clicks_play {

TEST(QuickClicks, AMenuButtonClickedWithinOnePassActs) {
  struct Way {
    const char* name;
    bool onTheButtonBefore;  // else the pointer comes from a corner of the screen
    bool movesAway;          // to that corner, after the release
  };
  const Way ways[] = {
      {"moved onto the button and clicked", false, false},
      {"clicked and moved away", true, true},
      {"moved onto the button, clicked and moved away", false, true},
  };
  played::GameDriver game{testpaths::GameDir()};
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * 1000));
  const int cornerX = 4, cornerY = gEngine->screenHeight - 4;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_FALSE(game.Shows("Start"));
    ASSERT_TRUE(way.onTheButtonBefore ? game.PointAt("Campaign") : game.PointAt(cornerX, cornerY));
    ASSERT_TRUE(way.movesAway ? game.ClickWithinAPass("Campaign", cornerX, cornerY)
                              : game.ClickWithinAPass("Campaign"));
    const bool opened = game.RunUntil([&] { return game.Shows("Start"); }, 1000);
    EXPECT_TRUE(opened) << "the click did not open the campaign's panel";
    if (opened) {
      ASSERT_TRUE(game.Click("Back"));
      ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu() && !game.Shows("Start"); }, 1000));
    }
  }
}

}  // namespace quick_clicks_play
