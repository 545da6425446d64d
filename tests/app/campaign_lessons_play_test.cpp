// The campaign's lessons played as a newcomer plays them, doing what the radio and the objectives
// say: the patrol's raider scout waits for the player's own attack, and a mission that follows a
// docking (the escort after the patrol, the raid after the escort) starts by launching the player
// from the carrier, its briefing coming while the player flies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/input/message_line.h"
#include "engine/ports/presentation.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace campaign_lessons_play {

using namespace played::keys;
using played::Distance;
using played::Named;
using played::Player;

constexpr const char* kEscortBriefing = "The Tenacity is waiting at the Belvas gate approach.";

// The radio line the HUD's message window shows; empty without one.
std::string ShownLine() {
  UIWidgetPort* window = gEngine->hudTextWindow;
  const String* shown = window ? window->GetWidgetText() : nullptr;
  return shown ? shown->GetText() : "";
}

// The player's own fighter, out in space (not aboard the carrier).
bool InOwnFighter() {
  return Player() && std::string(Player()->GetName()) == "plyr1" && Named("plyr1");
}

// Y to the destination, P, and fast time (F8) for the cruise.
void CruiseTo(played::GameDriver& game, const char* destination) {
  ASSERT_TRUE(played::AutopilotTo(game, destination)) << destination;
  game.PressKey(kF8);
}

class PatrolLessons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
    ASSERT_TRUE(game.StartCampaign("demo"));
    ASSERT_TRUE(game.RunUntil(
        [] { return played::ObjectiveOpen("Fly to the Aurin gate approach"); }, 30 * kSecond));
    game.RunFor(7 * kSecond);
    CruiseTo(game, "Aurin gate approach");
    ASSERT_TRUE(game.RunUntil([] { return played::ObjectiveOpen("Destroy the raider scout"); },
                              120 * kSecond));
    game.PressKey(kF7);
  }

  // The scout as the lesson says, once its lines have been read: hostile craft only (M), the
  // nearest (U), missiles (2), fire. True when the scout was alive the first time it was the
  // player's target.
  bool AttackTheScout() {
    bool aliveWhenTargeted = false, targeted = false;
    game.Watch([&] {
      if (!targeted && played::PlayerTargetName() == "Raider scout") {
        targeted = true;
        aliveWhenTargeted = Named("scout1") != nullptr;
      }
    });
    game.RunUntil([] { return gEngine->messageLines.empty(); }, 60 * kSecond);
    game.RunFor(5 * kSecond);
    game.PressKey(kM);
    game.PressKey(kU);
    game.PressKey(kTwo);
    for (int burst = 0; burst < 20 && !played::ObjectiveCompleted("Destroy the raider scout");
         ++burst) {
      game.HoldKey(kSpace, 2 * kSecond);
      if (played::PlayerTargetName().empty()) game.PressKey(kU);
    }
    game.Watch({});
    return targeted && aliveWhenTargeted;
  }

  played::GameDriver game{testpaths::GameDir()};
};

// The wingman leaves the scout to the player for a while: it is still there when the lesson's
// keys have made it the player's target, and the lesson completes when it dies.
TEST_F(PatrolLessons, TheScoutIsStillAliveWhenThePlayerFirstTargetsIt) {
  EXPECT_TRUE(AttackTheScout()) << "the scout died before the player could target it";
  EXPECT_TRUE(played::ObjectiveCompleted("Destroy the raider scout"));
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// Left alone by the player, the scout is Kestrel Two's once the lesson has waited long enough;
// the radio then praises her, not the player.
TEST_F(PatrolLessons, AKillLeftToTheWingmanIsCreditedToHer) {
  std::set<std::string> shown;
  game.Watch([&] { shown.insert(ShownLine()); });
  game.RunFor(20 * kSecond);
  EXPECT_TRUE(Named("scout1")) << "Kestrel Two did not wait for the lead";
  ASSERT_TRUE(game.RunUntil([] { return played::ObjectiveCompleted("Destroy the raider scout"); },
                            120 * kSecond));
  game.RunFor(5 * kSecond);
  game.Watch({});
  EXPECT_TRUE(shown.contains("Scout's down. The next one is yours, Lead."));
  EXPECT_FALSE(shown.contains("Good kill, Kestrel Lead."));
}

// Home as the radio says (Y to Vessen Prime, P; T to the Vigilant, B): the docking ends the
// patrol, and the escort begins by launching the player in the fighter, which the throttle (A)
// speeds up, its briefing shown while the player flies it.
TEST_F(PatrolLessons, AfterDockingTheEscortLaunchesThePlayerAndBriefsInFlight) {
  AttackTheScout();
  ASSERT_TRUE(game.RunUntil([] { return played::ObjectiveOpen("Return to the carrier Vigilant"); },
                            20 * kSecond));
  game.RunFor(2 * kSecond);
  // As the radio says: when Y finds nothing (the fight's M left hostile craft only), M once.
  if (!played::StepTargetTo(game, kY, "Vessen Prime")) game.PressKey(kM);
  CruiseTo(game, "Vessen Prime");
  WorldObject* carrier = Named("patrol1");
  ASSERT_TRUE(carrier);
  ASSERT_TRUE(game.RunUntil(
      [&] { return Distance(Player()->GetPosition(), carrier->GetPosition()) < 5000.0f; },
      240 * kSecond));
  game.RunFor(3 * kSecond);
  game.PressKey(kF7);
  ASSERT_TRUE(played::StepTargetTo(game, kT, "Carrier Vigilant"));
  game.PressKey(kB);

  bool shownInFlight = false, shown = false;
  game.Watch([&] {
    if (!shown && ShownLine() == kEscortBriefing) {
      shown = true;
      shownInFlight = InOwnFighter();
    }
  });
  ASSERT_TRUE(game.RunUntil([] { return played::ObjectiveOpen("Escort the convoy Tenacity"); },
                            90 * kSecond));
  EXPECT_TRUE(played::ObjectiveCompleted("Return to the carrier Vigilant"));
  ASSERT_TRUE(game.RunUntil([] { return InOwnFighter(); }, 5 * kSecond))
      << "the escort began with the player aboard the carrier";
  ASSERT_TRUE(game.RunUntil([&] { return shown; }, 40 * kSecond)) << "no briefing";
  game.Watch({});
  EXPECT_TRUE(shownInFlight) << "the briefing came while the player was aboard the carrier";

  game.HoldKey(kA, 3 * kSecond);
  game.RunFor(2 * kSecond);
  EXPECT_GT(Player()->GetVelocityRef().GetLength(), 100.0f) << "the throttle does nothing";
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

struct AboardCase {
  const char* mission;
  const char* firstObjective;  // opens as the mission loads
};

class MissionAfterDocking : public ::testing::TestWithParam<AboardCase> {};

// Docked in the carrier as a mission ends, the player is aboard her when the next one loads: its
// first objective launches the fighter that docked and hands it back to the player, who flies it
// out of the carrier's bay.
TEST_P(MissionAfterDocking, LaunchesThePlayerFromTheCarrier) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  game.RunFor(8 * kSecond);
  ASSERT_TRUE(played::StepTargetTo(game, kY, "Carrier Vigilant"));
  game.PressKey(kB);
  ASSERT_TRUE(game.RunUntil(
      [] { return Player() && std::string(Player()->GetName()) == "patrol1"; }, 60 * kSecond));
  gEngine->ExecuteConsoleCommand((std::string("loadmission(") + GetParam().mission + ")").c_str());
  ASSERT_TRUE(
      game.RunUntil([] { return played::ObjectiveOpen(GetParam().firstObjective); }, 5 * kSecond));
  ASSERT_TRUE(game.RunUntil([] { return InOwnFighter(); }, 2 * kSecond));
  const Position launched = Player()->GetPosition();
  game.HoldKey(kA, 3 * kSecond);
  EXPECT_GT(Distance(Player()->GetPosition(), launched), 100.0f) << "the fighter does not fly";
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    DemoCampaign, MissionAfterDocking,
    ::testing::Values(AboardCase{"missions.demo2", "Escort the convoy Tenacity"},
                      AboardCase{"missions.demo3", "Hold out against the raiders"}),
    [](const ::testing::TestParamInfo<AboardCase>& info) {
      return std::string(info.param.mission).substr(std::string("missions.").size());
    });

// The last stand's first lesson (Y until Vessen Prime is the target) in the hostile-only
// targeting mode that an earlier fight's M left on: Y then finds nothing, and the radio says why
// and that M helps. The mode outlives the death menu's Restart, and so does the radio's answer;
// after M the lesson works.
TEST(HostileOnlyTargeting, YFindingNothingSaysWhatToPressAlsoAfterARestart) {
  constexpr const char* kHint = "No target: targeting only hostile craft. M targets all objects.";
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo4"));
  game.RunFor(2 * kSecond);
  std::set<std::string> shown;
  game.Watch([&] { shown.insert(ShownLine()); });
  // Y presses (as a player tries again) until the radio has said the hint, once.
  auto yFindsNothingAndTheRadioSaysWhy = [&] {
    shown.clear();
    for (int press = 0; press < 3; ++press) {
      game.PressKey(kY);
      if (!played::PlayerTargetName().empty()) return false;
    }
    if (!game.RunUntil([&] { return shown.contains(kHint); }, 90 * kSecond)) return false;
    return std::ranges::count_if(gEngine->messageLines, [&](const MessageLine* line) {
             return std::string(line->text.GetText()) == kHint;
           }) == 0;
  };
  game.PressKey(kM);
  EXPECT_TRUE(yFindsNothingAndTheRadioSaysWhy()) << "first try";

  ASSERT_TRUE(played::RestartAfterDeath(game));
  game.RunFor(2 * kSecond);
  EXPECT_TRUE(yFindsNothingAndTheRadioSaysWhy()) << "after the Restart";

  game.PressKey(kM);
  EXPECT_TRUE(played::StepTargetTo(game, kY, "Vessen Prime"));
  game.Watch({});
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace campaign_lessons_play
