// What the tests that play the game in this process read of the flight: the current world's
// objects by name, the player's craft and distances; and the target stepped by key as a player
// steps it.
#pragma once

#include <string>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/position_units.h"
#include "platform/input/scripted_input.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "world/dimension.h"

namespace played {

inline Dimension* World() { return gEngine ? AsDimension(gEngine->currentDimension) : nullptr; }

// The object of that name in the current world; null when it has none.
inline WorldObject* Named(const char* name) {
  Dimension* world = World();
  return world ? AsWorld(world->FindObjectByName(name)) : nullptr;
}

inline Craft* Player() { return gEngine ? AsCraftObject(gEngine->playerCraft) : nullptr; }

inline float Distance(const Position& a, const Position& b) {
  return WorldUnitsBetween(a, b).GetLength();
}

// Presses the key (Y, T ...) until the player's target has the full name, a tenth of a second
// apart; false when twenty presses do not reach it.
inline bool StepTargetTo(GameDriver& game, int key, const std::string& fullName) {
  for (int press = 0; press < 20 && PlayerTargetName() != fullName; ++press) {
    game.PressKey(key);
    game.RunFor(100);
  }
  return PlayerTargetName() == fullName;
}

// Y until the destination is the target, then P: the autopilot flies there; false when Y never
// reaches it.
inline bool AutopilotTo(GameDriver& game, const std::string& destination) {
  if (!StepTargetTo(game, keys::kY, destination)) return false;
  game.PressKey(keys::kP);
  return true;
}

// Shot down (left Alt+K), until the death menu is usable; false when it does not come.
inline bool ShotDown(GameDriver& game) {
  {
    plat::input::ScriptedInput input;
    input.KeyDown(keys::kLeftAlt);
    game.PressKey(keys::kK);
    input.KeyUp(keys::kLeftAlt);
  }
  return game.RunUntil([&] { return game.Shows("Restart"); }, 15 * keys::kSecond);
}

// Shot down, the death menu's Restart, and the flight after it; false when the menu or the
// flight does not come.
inline bool RestartAfterDeath(GameDriver& game) {
  return ShotDown(game) && game.Click("Restart") &&
         game.RunUntil([&] { return game.Flying(); }, 30 * keys::kSecond);
}

}  // namespace played
