#include "cockpit/player_action.h"

#include "engine/core/game_state.h"

namespace {

constexpr std::int32_t kSetGameState = -1;

}  // namespace

void PerformPlayerAction(std::int32_t code, std::int32_t argument1, std::int32_t argument2) {
  switch (code) {
    case kSetGameState:
      GameState = argument1;
      if (argument2 > 0) MenuStateScreen = argument2;
      GameStateChanged = true;
      break;
    default:
      break;
  }
}
