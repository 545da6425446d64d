// The game's own keys tapped quickly, as `xdotool key alt+k` types them at a low frame rate:
// the press and the release (and a modifier's around them) arrive between two frames, or the
// modifier's press before one frame and the rest before the next, and the key acts once, as a
// key held for a while does.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/game_state.h"
#include "platform/input/scripted_input.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace quick_keys_play {

using namespace played::keys;

constexpr int kH = 35, kN = 49, kF10 = 68;

// Every key goes down, then up in the opposite order, all before the next frame.
void Tap(played::GameDriver&, const std::vector<int>& keys) {
  plat::input::ScriptedInput input;
  for (const int key : keys) input.KeyDown(key);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) input.KeyUp(*key);
}

// As X delivers `xdotool key alt+k` at 12-25 frames a second: the modifier goes down before one
// frame reads the keys; the key goes down, the modifier up and the key up before the next.
void TapAcrossTwoFrames(played::GameDriver& game, const std::vector<int>& keys) {
  const int modifier = keys.at(0);
  const int key = keys.at(1);
  plat::input::ScriptedInput input;
  input.KeyDown(modifier);
  game.Pass();
  input.KeyDown(key);
  input.KeyUp(modifier);
  input.KeyUp(key);
}

struct Case {
  const char* keys;
  std::vector<int> codes;
  std::function<bool()> acted;
};

// In flight, the cases in their order, each tapped as `tap` does: each acts within a few frames,
// and once: a few frames later it has not acted again.
void TapInFlight(std::initializer_list<Case> cases,
                 void (*tap)(played::GameDriver&, const std::vector<int>&)) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  game.RunFor(3 * kSecond);
  ASSERT_NE(played::Player(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    tap(game, c.codes);
    EXPECT_TRUE(game.RunUntil(c.acted, 10 * played::GameDriver::kStepMs));
    game.RunFor(10 * played::GameDriver::kStepMs);
    EXPECT_TRUE(c.acted());
  }
}

TEST(QuickKeysPlay, AKeyPressedAndReleasedBetweenTwoFramesActsOnce) {
  // In this order: each leaves the flight for the next, the self-destruct last.
  TapInFlight(
      {
          {"F10", {kF10}, [] { return GameState == kStateConsole; }},
          {"F10 again", {kF10}, [] { return GameState == kStateGame; }},
          {"F11", {kF11}, [] { return GameState == kStateMenu; }},
          {"F11 again", {kF11}, [] { return GameState == kStateGame; }},
          {"Left Alt+H", {kLeftAlt, kH}, [] { return !HudVisible; }},
          {"Left Alt+H again", {kLeftAlt, kH}, [] { return HudVisible; }},
          {"N", {kN}, [] { return !HudVisible; }},
          {"Left Alt+K", {kLeftAlt, kK}, [] { return played::Player() == nullptr; }},
      },
      Tap);
}

TEST(QuickKeysPlay, AChordTappedAcrossTwoFramesActsOnce) {
  TapInFlight(
      {
          {"Left Alt+H", {kLeftAlt, kH}, [] { return !HudVisible; }},
          {"Left Alt+H again", {kLeftAlt, kH}, [] { return HudVisible; }},
          {"Left Alt+K", {kLeftAlt, kK}, [] { return played::Player() == nullptr; }},
      },
      TapAcrossTwoFrames);
}

}  // namespace quick_keys_play
