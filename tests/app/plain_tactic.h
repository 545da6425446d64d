// A fight flown as a newcomer flies it who knows only what the radio taught: hostile craft only
// (M), the throttle pushed up (A) to a cruising speed, the nearest raider targeted (U) and the
// wingmen sent at it (Ctrl+A), the nose turned onto its marker with the arrow keys and SPACE
// held while it is on the nose. No afterburner, no weave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "craft/craft.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"

namespace played {

// The keys of one short stretch: those that turn the nose towards the target, and SPACE while
// the target lies within a few degrees of the nose.
inline std::vector<int> AimKeys(Craft& player, WorldObject& target) {
  using namespace keys;
  Vector d = WorldUnitsBetween(target.GetPosition(), player.GetPosition());
  d.Rotate(player.GetWorldRotation().GetInverse());
  d.Normalize();
  std::vector<int> held;
  if (d.x > 0.03f) held.push_back(kRight);
  if (d.x < -0.03f) held.push_back(kLeft);
  if (d.y > 0.03f) held.push_back(kUp);
  if (d.y < -0.03f) held.push_back(kDown);
  // Behind: any turn brings it round; the yaw is enough.
  if (d.z < 0.0f && held.empty()) held.push_back(kRight);
  if (d.z > 0.99f) held.push_back(kSpace);
  return held;
}

// Flies the fight until the objective of that description is completed (true), the player's
// craft is lost or the time has gone by (false). `throttleMs`: how long A is held at the start.
inline bool FightPlainly(GameDriver& game, const std::string& objective, std::uint32_t limitMs,
                         std::uint32_t throttleMs = 1500) {
  using namespace keys;
  game.PressKey(kM);
  game.HoldKey(kA, throttleMs);
  const std::uint32_t end = game.NowMs() + limitMs;
  WorldObject* last = nullptr;
  while (!ObjectiveCompleted(objective)) {
    if (!game.Flying() || game.NowMs() >= end) return false;
    Craft* player = Player();
    WorldObject* target = player ? player->GetTarget() : nullptr;
    if (!target || target != last) {
      game.PressKey(kU);
      game.HoldKeys({kLeftCtrl, kA}, 60);
      last = Player() ? Player()->GetTarget() : nullptr;
      if (!last) game.RunFor(300);
      continue;
    }
    const std::vector<int> held = AimKeys(*player, *target);
    if (held.empty()) {
      game.RunFor(200);
    } else if (held.size() == 1) {
      game.HoldKeys({held[0]}, 200);
    } else if (held.size() == 2) {
      game.HoldKeys({held[0], held[1]}, 200);
    } else {
      game.HoldKeys({held[0], held[1], held[2]}, 200);
    }
  }
  game.PressKey(kM);
  return true;
}

}  // namespace played
