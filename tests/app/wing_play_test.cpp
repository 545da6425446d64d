// The third and fourth missions played in this process as a player meets them, through keys
// only. The raid at high orbit ends once both raiders are down, without the minute and a half
// the relief takes. Kestrel Two flies on the lead's wing: with the autopilot to the Aurin gate in
// the pursuit, and from the Aurin gate approach to the carrier in the last stand, where she takes
// on the raiders. The clock runs in fixed steps and the random generator is seeded.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "craft/craft.h"
#include "engine/core/engine.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace wing_play {

using namespace played::keys;

using played::Distance;
using played::Named;
using played::Player;

// Shot down: gone from the world, or killed and breaking up.
bool Down(const char* name) {
  WorldObject* object = Named(name);
  return !object || object->IsKilled();
}

// The distance between Kestrel Two and the lead; a huge one without either.
float WingmanDistance() {
  WorldObject* wingman = Named("venn");
  return wingman && Player() ? Distance(wingman->GetPosition(), Player()->GetPosition()) : 1e30f;
}

class WingPlay : public ::testing::Test {
 protected:
  void Start(const char* campaign) {
    ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
    ASSERT_TRUE(game.StartCampaign(campaign));
  }
  // Y to the destination, then P: the autopilot flies there; true once the objective is complete.
  bool FlyTo(const char* destination, const char* objective) {
    if (!played::StepTargetTo(game, kY, destination)) return false;
    game.PressKey(kP);
    game.PressKey(kF8);
    return game.RunUntil([&] { return played::ObjectiveCompleted(objective); }, 120 * kSecond);
  }
  // Kestrel Two within 5 km of the lead before the time is up.
  ::testing::AssertionResult WingmanJoins(std::uint32_t ms) {
    if (game.RunUntil([] { return WingmanDistance() < 5000.0f; }, ms)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "Kestrel Two is " << WingmanDistance() << " units from the lead";
  }
  played::GameDriver game{testpaths::GameDir()};
};

// The raid is over once both raiders are down (the carrier's wing and Kestrel Two see to them
// while the lead waits by the carrier): the pursuit opens then, not when the relief arrives.
TEST_F(WingPlay, TheRaidIsOverOnceBothRaidersAreDown) {
  Start("demo3");
  const std::uint32_t start = game.NowMs();
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("Hold out against the raiders"); }, 120 * kSecond));
  EXPECT_TRUE(Down("r1"));
  EXPECT_TRUE(Down("r2"));
  EXPECT_LT(game.NowMs() - start, 80 * kSecond);
  EXPECT_TRUE(played::ObjectiveOpen("Cruise to the Aurin gate approach"));
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// After the raid Kestrel Two follows the lead's autopilot to the Aurin gate approach, where she
// says she holds the gate.
TEST_F(WingPlay, KestrelTwoFliesOnTheLeadsWingToTheAurinGate) {
  Start("demo3");
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("Hold out against the raiders"); }, 120 * kSecond));
  ASSERT_LT(WingmanDistance(), 5000.0f);
  ASSERT_TRUE(FlyTo("Aurin gate approach", "Cruise to the Aurin gate approach"));
  EXPECT_TRUE(WingmanJoins(60 * kSecond));
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// In the last stand she flies with the lead from the Aurin gate approach to the carrier at high
// orbit and takes on a raider of the first wave there.
TEST_F(WingPlay, KestrelTwoFliesOnTheLeadsWingToTheCarrierAndFights) {
  Start("demo4");
  game.RunFor(4 * kSecond);
  ASSERT_TRUE(FlyTo("Vessen Prime", "Reach the Vigilant at high orbit"));
  EXPECT_TRUE(WingmanJoins(60 * kSecond));
  Craft* wingman = AsCraftObject(Named("venn"));
  ASSERT_TRUE(wingman);
  EXPECT_TRUE(game.RunUntil(
      [&] {
        WorldObject* target = wingman->GetTarget();
        const std::string name = target ? target->GetRoot()->GetName() : "";
        return name == "h1a" || name == "h1b" || name == "h1c";
      },
      60 * kSecond))
      << "Kestrel Two left the first wave alone";
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace wing_play
