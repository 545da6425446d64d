// The player's target around a docking in the carrier: New game (the fighter starts beside the
// carrier Vigilant), Y until the carrier is the target, B; the carrier's tractor arm draws the
// fighter in and the carrier becomes the player's craft; then the fighter is launched again, as
// the cargo window's Launch button does. Neither craft may come out of it targeting the carrier
// (the carrier itself, or the carrier the fighter just left).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/status_window.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"

namespace docking_target {

using namespace played::keys;
constexpr std::int32_t kLaunch = 1004;  // the item action of the cargo window's Launch button
constexpr const char* kCarrier = "patrol1";
constexpr const char* kFighter = "plyr1";

Craft* Player() { return AsCraftObject(gEngine->playerCraft); }

std::string NameOf(const zObject* object) { return object ? object->GetName() : ""; }

std::string TargetName() { return NameOf(Player() ? Player()->GetTarget() : nullptr); }

// The right status panel shows the player's target (none: nothing).
std::string ShownTarget() {
  return NameOf(TargetStatusPanel ? TargetStatusPanel->GetShownObject() : nullptr);
}

TEST(DockingTarget, NeitherTheCarrierNorTheLaunchedFighterTargetsTheCarrier) {
  played::GameDriver game(OV_GAME_DIR);
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.Click("New game"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 30 * kSecond));
  game.RunFor(8 * kSecond);
  Craft* fighter = Player();
  ASSERT_EQ(NameOf(fighter), kFighter);
  for (int press = 0; press < 20 && TargetName() != kCarrier; ++press) {
    game.PressKey(kY);
    game.RunFor(200);
  }
  ASSERT_EQ(TargetName(), kCarrier);

  game.PressKey(kB);
  ASSERT_TRUE(game.RunUntil([&] { return NameOf(Player()) == kCarrier; }, 60 * kSecond));
  for (int frame = 0; frame < 100; ++frame) {
    ASSERT_TRUE(game.Pass());
    ASSERT_NE(TargetName(), kCarrier) << frame;
    ASSERT_NE(ShownTarget(), kCarrier) << frame;
  }

  fighter->SendMessage(nullptr, kLaunch, 1, 0, 0, 0, 0);
  ASSERT_TRUE(game.RunUntil([&] { return Player() == fighter; }, 5 * kSecond));
  for (int frame = 0; frame < 100; ++frame) {
    ASSERT_TRUE(game.Pass());
    ASSERT_NE(TargetName(), kCarrier) << frame;
    ASSERT_NE(ShownTarget(), kCarrier) << frame;
  }
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace docking_target
