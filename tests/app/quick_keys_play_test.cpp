// The game's own keys tapped quickly, as `xdotool key alt+k` types them at a low frame rate:
// the press and the release (and a modifier's around them) arrive between two frames, and the
// key acts once, as a key held for a while does.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/game_state.h"
#include "platform/input/scripted_input.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_keys.h"

namespace quick_keys_play {

using namespace played::keys;

constexpr int kH = 35, kN = 49, kF10 = 68;

// Every key goes down, then up in the opposite order, all before the next frame.
void Tap(std::initializer_list<int> keys) {
  plat::input::ScriptedInput input;
  for (const int key : keys) input.KeyDown(key);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) input.KeyUp(*key);
}

TEST(QuickKeysPlay, AKeyPressedAndReleasedBetweenTwoFramesActsOnce) {
  played::GameDriver game(OV_GAME_DIR);
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  game.RunFor(3 * kSecond);
  ASSERT_NE(played::Player(), nullptr);

  struct Case {
    const char* keys;
    std::initializer_list<int> codes;
    std::function<bool()> acted;
  };
  // In this order: each leaves the flight for the next, the self-destruct last.
  const Case cases[] = {
      {"F10", {kF10}, [] { return GameState == kStateConsole; }},
      {"F10 again", {kF10}, [] { return GameState == kStateGame; }},
      {"F11", {kF11}, [] { return GameState == kStateMenu; }},
      {"F11 again", {kF11}, [] { return GameState == kStateGame; }},
      {"Left Alt+H", {kLeftAlt, kH}, [] { return !HudVisible; }},
      {"Left Alt+H again", {kLeftAlt, kH}, [] { return HudVisible; }},
      {"N", {kN}, [] { return !HudVisible; }},
      {"Left Alt+K", {kLeftAlt, kK}, [] { return played::Player() == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Tap(c.codes);
    // Acted within a few frames, and once: a few frames later it has not acted again.
    EXPECT_TRUE(game.RunUntil(c.acted, 10 * played::GameDriver::kStepMs));
    game.RunFor(10 * played::GameDriver::kStepMs);
    EXPECT_TRUE(c.acted());
  }
}

}  // namespace quick_keys_play
