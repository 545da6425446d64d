// The first mission's cruise to the Aurin gate approach, played in this process with keys: Y
// targets the approach, P engages the autopilot, F8 speeds time up (pressed again during the
// last part of the hop, when arriving has set time back to normal). At a high frame rate and at
// a low one (the clock's steps as long as a slow machine's frames), from where the mission
// leaves the player and from every side of the beacon, and with the stick's fire button held
// from the main menu on (as the real-window cases hold it: the guns fire whenever the raider
// scout at the approach puts the craft on battle stations), the cruise ends beside the beacon
// without harming it, and the objective completes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "craft/hyperdrive.h"
#include "engine/core/engine.h"
#include "objects/position_units.h"
#include "platform/input/scripted_input.h"
#include "platform/win/clock.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"
#include "world/dimension.h"

namespace autopilot_cruise {

using namespace played::keys;
constexpr const char* kCruise = "Fly to the Aurin gate approach";

struct Cruise {
  const char* name;
  std::uint32_t frameMs;        // the clock's step once the cruise begins
  bool fastTime;                // F8 after P, and again while the craft slides out of the hop
  std::optional<Vector> start;  // where the craft starts, from the beacon; none: as played
  bool fireHeld = false;        // the stick's fire button held from the main menu on
};

// The stick's fire button held while it lives.
class FireHeld {
 public:
  explicit FireHeld(bool on) : on_(on) {
    if (on_) plat::input::ScriptedInput().JoyButton(0, 0, true);
  }
  ~FireHeld() {
    if (on_) plat::input::ScriptedInput().JoyButton(0, 0, false);
  }
  FireHeld(const FireHeld&) = delete;
  FireHeld& operator=(const FireHeld&) = delete;

 private:
  bool on_;
};

class AutopilotCruise : public ::testing::TestWithParam<Cruise> {};

WorldObject* Beacon() {
  Dimension* world = AsDimension(gEngine->currentDimension);
  return world ? AsWorld(world->FindObjectByName("jp1np")) : nullptr;
}

TEST_P(AutopilotCruise, EndsBesideTheBeaconWithoutRammingIt) {
  const Cruise& cruise = GetParam();
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  const FireHeld fire(cruise.fireHeld);
  ASSERT_TRUE(game.StartCampaign("demo"));
  ASSERT_TRUE(game.RunUntil([] { return played::ObjectiveOpen(kCruise); }, 30 * kSecond));
  WorldObject* beacon = Beacon();
  ASSERT_NE(beacon, nullptr);
  const float beaconHealth = beacon->GetHitpoints();
  Craft* player = AsCraftObject(gEngine->playerCraft);
  ASSERT_NE(player, nullptr);

  // Full throttle, as a player leaves the carrier, then the approach as the target.
  game.HoldKey(kA, 3 * kSecond);
  for (int press = 0; press < 20 && played::PlayerTargetName() != "Aurin gate approach"; ++press) {
    game.PressKey(kY);
  }
  ASSERT_EQ(played::PlayerTargetName(), "Aurin gate approach");
  if (cruise.start) {
    player->SetPosition(Position::AddVector(beacon->GetPosition(), *cruise.start));
  }
  // From here the frames are as long as the case's: a slow machine's clock.
  plat::Clock& original = plat::GetClock();
  plat::FixedStepClock slow(cruise.frameMs);
  slow.Set(original.NowMs());
  plat::SetClock(&slow);
  game.PressKey(kP);
  if (cruise.fastTime) {
    game.PressKey(kF8);
    ASSERT_TRUE(game.RunUntil(
        [&] { return player->hyperdriveUnit->GetState() == Hyperdrive::kExit; }, 120 * kSecond));
    game.PressKey(kF8);
  }
  const bool done = game.RunUntil(
      [&] { return played::ObjectiveCompleted(kCruise) || Beacon() != beacon; }, 300 * kSecond);
  EXPECT_TRUE(done);
  EXPECT_TRUE(played::ObjectiveCompleted(kCruise));
  ASSERT_EQ(Beacon(), beacon) << "the beacon was destroyed";
  EXPECT_EQ(beacon->GetHitpoints(), beaconHealth);
  // The craft came out beside the beacon, and on it stays clear of it.
  EXPECT_LT(player->GetDistanceTo(beacon), 5000.0);
  game.RunFor(20 * kSecond);
  plat::SetClock(&original);
  ASSERT_EQ(Beacon(), beacon);
  EXPECT_EQ(beacon->GetHitpoints(), beaconHealth);
  ASSERT_TRUE(game.Flying());
  EXPECT_EQ(gEngine->playerCraft, player);
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// Starts 300 km from the beacon on each side.
INSTANTIATE_TEST_SUITE_P(
    FrameRates, AutopilotCruise,
    ::testing::Values(
        Cruise{"AsPlayedAtFiftyFramesASecond", 20, false, std::nullopt},
        Cruise{"AsPlayedAtFiveFramesASecondFastTime", 200, true, std::nullopt},
        Cruise{"FromBelowZAtFiftyFramesASecond", 20, false, Vector(0, 0, -3e5f)},
        Cruise{"FromBelowZAtFiveFramesASecondFastTime", 200, true, Vector(0, 0, -3e5f)},
        Cruise{"FromAboveZAtFiftyFramesASecond", 20, false, Vector(0, 0, 3e5f)},
        Cruise{"FromAboveZAtFiveFramesASecondFastTime", 200, true, Vector(0, 0, 3e5f)},
        Cruise{"FromTheSideAtFiftyFramesASecond", 20, false, Vector(3e5f, 0, 0)},
        Cruise{"FromTheSideAtFiveFramesASecondFastTime", 200, true, Vector(3e5f, 0, 0)},
        Cruise{"FromBehindAslantAtFiveFramesASecondFastTime", 200, true, Vector(-2e5f, 0, -2e5f)},
        Cruise{"FireHeldAtFiftyFramesASecond", 20, false, std::nullopt, true},
        Cruise{"FireHeldAtFiveFramesASecond", 200, false, std::nullopt, true},
        Cruise{"FireHeldAtFiveFramesASecondFastTime", 200, true, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace autopilot_cruise
