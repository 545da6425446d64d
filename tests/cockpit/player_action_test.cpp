#include "cockpit/player_action.h"

#include <gtest/gtest.h>

#include "engine/core/game_state.h"

namespace {

TEST(PlayerAction, SetGameStateRequest) {
  struct Case {
    std::int32_t state, screen;
    std::int32_t wantedScreen;
  };
  // The menu state's screen changes only for a screen index above 0.
  for (const Case& c : {Case{3, 7, 7}, Case{1, -1, 4}, Case{3, 0, 4}}) {
    ResetGameState();
    MenuStateScreen = 4;
    GameStateChanged = false;
    PerformPlayerAction(-1, c.state, c.screen);
    EXPECT_EQ(GameState, c.state);
    EXPECT_EQ(MenuStateScreen, c.wantedScreen);
    EXPECT_TRUE(GameStateChanged);
  }
  ResetGameState();
  GameStateChanged = false;
  PerformPlayerAction(-7, 3, 5);
  EXPECT_FALSE(GameStateChanged);
  ResetGameState();
}

}  // namespace
