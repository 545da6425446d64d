// Keys typed into the console (F10) during a flight, played in this process: while the console
// has the keyboard no bound action acts, neither the keys typed nor one held since before, and
// none acts when the console closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "craft/shot.h"
#include "craft/weapon.h"
#include "engine/core/game_state.h"
#include "platform/input/scripted_input.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace console_keys_play {

using namespace played::keys;

// Scan codes of the keys typed: Q W E, S, Z, F10 (A and SPACE are the played keys').
constexpr int kQ = 16, kW = 17, kE = 18, kS = 31, kZ = 44, kF10 = 68;

// Shots of the player's craft in its world.
int PlayerShots() {
  Dimension* world = played::World();
  Craft* player = played::Player();
  int count = 0;
  for (std::int32_t i = 0; world && player && i < world->GetTableCount(); ++i) {
    const auto* shot = dynamic_cast<const Shot*>(world->GetObjectAt(i));
    if (shot && shot->GetOwnerHandle().id == player->GetId()) ++count;
  }
  return count;
}

// Degrees between two directions.
float DegreesBetween(const Vector& a, const Vector& b) {
  const float cosine = a.GetNormalized().GetDotWith(b.GetNormalized());
  return std::acos(std::fmin(1.0f, std::fmax(-1.0f, cosine))) * 57.29578f;
}

TEST(ConsoleKeysPlay, TypingIntoTheConsoleNeitherFliesNorFires) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  game.RunFor(3 * kSecond);
  Craft* player = played::Player();
  ASSERT_NE(player, nullptr);
  const float throttle = ThrottleSetting;
  const Vector up = player->GetUpAxis();
  const Vector forward = player->GetForwardAxis();

  // A held throttle key goes on into the console; the console opens.
  plat::input::ScriptedInput input;
  input.KeyDown(kA);
  game.RunFor(3 * played::GameDriver::kStepMs);
  EXPECT_GT(ThrottleSetting, throttle) << "A held raises the throttle in flight";
  game.PressKey(kF10);
  ASSERT_EQ(GameState, kStateConsole);
  const float throttleBefore = ThrottleSetting;
  game.RunFor(kSecond);
  input.KeyUp(kA);
  for (const int key : {kE, kE, kE, kE, kE, kE, kE, kE, kS, kW, kQ, kA, kZ, kSpace}) {
    game.PressKey(key);
  }
  // E held through the close and beyond.
  input.KeyDown(kE);
  game.PressKey(kF10);
  ASSERT_EQ(GameState, kStateGame);
  game.RunFor(kSecond);
  input.KeyUp(kE);
  game.RunFor(kSecond);

  EXPECT_FLOAT_EQ(ThrottleSetting, throttleBefore);
  EXPECT_LT(DegreesBetween(player->GetUpAxis(), up), 1.0f) << "rolled";
  EXPECT_LT(DegreesBetween(player->GetForwardAxis(), forward), 1.0f) << "pitched";
  EXPECT_EQ(PlayerShots(), 0);
  for (const Weapon* weapon : player->weapons) EXPECT_FALSE(weapon->fireRequested);

  // Back in flight the keys fly the craft again.
  game.HoldKey(kE, kSecond / 2);
  game.RunFor(kSecond / 2);
  EXPECT_GT(DegreesBetween(player->GetUpAxis(), up), 5.0f) << "E rolls in flight";
}

}  // namespace console_keys_play
