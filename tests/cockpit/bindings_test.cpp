// The bundled key bindings: every player action has a key, the mouse wheel and the first
// joystick fly the craft, and no binding lies on a key the cockpit or the main loop reads
// itself.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/game_state.h"
#include "engine/input/key_bindings.h"
#include "tests/cockpit/cockpit_demo_fixture.h"

namespace {

using CockpitBindingsTest = CockpitDemoTest;

TEST_F(CockpitBindingsTest, EveryActionIsBoundAndNoCockpitKeyIs) {
  engine->ExecuteConsoleCommand("loadcodes(keys.ini)");
  engine->ExecuteConsoleCommand("exec(bindings.cfg)");
  std::map<std::int32_t, std::int32_t> actionOfKey;
  std::set<std::int32_t> bound;
  for (const KeyBinding* binding : engine->bindings) {
    actionOfKey[binding->keyCode] = binding->actionCode;
    bound.insert(binding->actionCode);
  }
  for (std::int32_t code = 1; code <= 34; ++code) {
    const bool talkCode = (code >= 16 && code <= 20) || (code >= 27 && code <= 29);
    EXPECT_EQ(bound.count(code), talkCode ? 0u : 1u) << "action " << code;
  }
  // F1-F12, Escape, H, K, M, T, Y, U, R, N, F, L, G, B, O, numpad / + -, right Shift and
  // both mouse buttons.
  for (std::int32_t key : {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87,  88, 1,  35, 37,  50,
                           20, 21, 22, 19, 49, 33, 38, 34, 48, 24, 181, 78, 74, 54, 262, 263}) {
    EXPECT_EQ(actionOfKey.count(key), 0u) << "key " << key;
  }
  const std::pair<std::int32_t, std::int32_t> wanted[] = {
      {260, 6},              // wheel up: throttle up
      {261, 7},              // wheel down: throttle down
      {270, 11},             // stick forward: nose down
      {271, 10},             // stick back: nose up
      {272, 12},             // stick left: yaw left
      {273, 13},             // stick right: yaw right
      {274, 1},              // button 1: fire
      {275, 15},             // afterburner
      {276, 6},              // throttle
      {277, 7},  {278, 14},  // view cycle
  };
  for (const auto& [key, action] : wanted) {
    EXPECT_EQ(actionOfKey[key], action) << "key " << key;
  }
}

// The input library reads the first joystick: its bound button fires the player's guns.
TEST_F(CockpitBindingsTest, TheFirstJoysticksButtonFires) {
  engine->ExecuteConsoleCommand("loadcodes(keys.ini)");
  engine->ExecuteConsoleCommand("exec(bindings.cfg)");
  Craft* player = AddPlayer();
  player->selectedWeaponGroup = 0;
  GameState = kStateGame;
  input.JoyButton(0, 0, false);
  engine->UpdateInput(0.0f);
  input.JoyButton(0, 0, true);
  engine->UpdateInput(0.0f);
  bool firing = false;
  for (Weapon* weapon : player->weapons) firing = firing || weapon->fireRequested;
  EXPECT_TRUE(firing);
  GameState = kStateConsole;
}

}  // namespace
