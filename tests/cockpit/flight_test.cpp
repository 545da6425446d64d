// The whole game flown by scripted keys: the bundled game started headless with "flight.cfg",
// the main loop run pass by pass on a fixed 10 ms clock. The player opens the throttle, asks
// for hostile targets only and the nearest of them, calls battle stations and holds fire.
#include <gtest/gtest.h>

#include "ai/affiliation.h"
#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "world/dimension.h"

namespace {

TEST_F(CockpitFlight, ThrottleUpTargetTheNearestHostileAndFire) {
  Run(10);
  ASSERT_EQ(GameState, kStateGame);
  Craft* player = PlayerCraft;
  ASSERT_NE(player, nullptr);
  EXPECT_STREQ(player->GetName(), "plyr2");
  Craft* raider = AsCraftObject(CurrentDimension->FindObjectByName("raider4"));
  ASSERT_NE(raider, nullptr);
  // The factions' relations come with the world simulation's factions.
  if (!player->GetAffiliation()->IsEnemy(raider->GetAffiliation())) {
    GTEST_SKIP() << "the coalition is not at war with the raiders in this build";
  }

  input.KeyDown(kKeyA);
  Run(100);
  input.KeyUp(kKeyA);
  Run(5);
  EXPECT_GT(ThrottleSetting, 0.2f);
  EXPECT_FLOAT_EQ(player->throttle, ThrottleSetting);

  Tap(kKeyM);
  EXPECT_EQ(TargetingMode, 2);
  Tap(kKeyU);
  ASSERT_EQ(player->GetTarget(), raider);

  // The pointer in the middle of the screen: the guns aim straight ahead, where the raider is.
  input.MouseMove(gEngine->screenWidth / 2 - static_cast<int>(gEngine->mousePosition.x),
                  gEngine->screenHeight / 2 - static_cast<int>(gEngine->mousePosition.y));
  Run(2);
  const float hitpoints = raider->GetHitpoints() + raider->GetShieldHp();
  input.KeyDown(kSpace);
  Run(100);
  // The hostile raider nearby puts the player at battle stations, where the guns fire.
  EXPECT_TRUE(player->IsAtBattleStations());
  EXPECT_GT(CurrentDimension->GetActiveShotCount(), 0);
  Run(200);
  input.KeyUp(kSpace);
  Run(5);
  const bool destroyed = !CurrentDimension->FindObjectByName("raider4");
  EXPECT_TRUE(destroyed || raider->GetHitpoints() + raider->GetShieldHp() < hitpoints);
}

}  // namespace
