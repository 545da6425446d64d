// A mission lost (the convoy, the carrier): the radio says so, the objectives list shows the
// mission and its open steps failed and its last step the choice, and the message window offers
// the mission again; that reply flies it again from its start. Played in this process with
// clicks: each mission started from its campaign file, the craft it must keep destroyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_records.h"
#include "engine/input/message_line.h"
#include "mission/objective.h"
#include "objects/world_object.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace mission_failed_play {

using namespace played::keys;

struct LostCase {
  const char* campaign;
  const char* keep;       // the craft whose loss ends the mission
  const char* mission;    // the mission's top objective
  const char* notice;     // the line across the screen
  const char* radio;      // the radio's line
  const char* listed;     // the list's last step
  const char* retry;      // the reply that flies the mission again
  std::uint32_t flownMs;  // flown this long before the loss
};

void PrintTo(const LostCase& lost, std::ostream* out) { *out << lost.campaign; }

// What the objectives list shows still to do (open, neither completed nor failed), but the
// choice after the loss: the list shows an objective only below open parents.
std::vector<std::string> StillToDo(const std::string& listed) {
  std::vector<std::string> open;
  std::vector<Objective*> pending;
  for (zObject* object : gEngine->objectives) {
    Objective* objective = AsObjective(object);
    if (objective && !objective->GetParentObjective() &&
        listed != objective->GetDescription().GetText()) {
      pending.push_back(objective);
    }
  }
  while (!pending.empty()) {
    Objective* objective = pending.back();
    pending.pop_back();
    if (!objective->IsOpen()) continue;
    if (!objective->IsCompleted() && !objective->IsFailed()) {
      open.push_back(objective->GetDescription().GetText());
    }
    for (Objective* child : objective->GetSubObjectives()) pending.push_back(child);
  }
  return open;
}

class MissionFailed : public ::testing::TestWithParam<LostCase> {};

TEST_P(MissionFailed, TheRadioAndTheListSaySoAndTheReplyFliesTheMissionAgain) {
  const LostCase& lost = GetParam();
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign(lost.campaign));
  game.RunFor(lost.flownMs);
  std::set<std::string> heard, shown;
  game.Watch([&] {
    for (const MessageLine* line : gEngine->messageLines) heard.insert(line->text.GetText());
    for (const ScreenMessage& line : gEngine->screenMessages) shown.insert(line.text.GetText());
  });

  // Lost: shot to pieces, as raiders do it.
  ASSERT_TRUE(game.RunUntil(
      [&] {
        WorldObject* craft = played::Named(lost.keep);
        if (craft && !craft->IsKilled()) {
          craft->ApplyDamage(Vector(), 1.0e7f, Vector(0, 0, 1), nullptr, WorldObject::kDamageShot);
        }
        return played::ObjectiveOpen(lost.listed);
      },
      10 * kSecond));
  ASSERT_TRUE(game.RunUntil([&] { return game.Shows(lost.retry); }, 30 * kSecond))
      << "the message window offers no \"" << lost.retry << "\"";
  game.Watch({});
  EXPECT_TRUE(heard.count(lost.radio)) << "the radio never said \"" << lost.radio << "\"";
  EXPECT_TRUE(shown.count(lost.notice)) << "the screen never showed \"" << lost.notice << "\"";
  const Objective* mission = played::FindObjective(lost.mission);
  ASSERT_TRUE(mission);
  EXPECT_TRUE(mission->IsFailed());
  EXPECT_EQ(StillToDo(lost.listed), std::vector<std::string>());
  EXPECT_TRUE(game.Shows("Back to the main menu."));

  ASSERT_TRUE(game.Click(lost.retry));
  ASSERT_TRUE(game.RunUntil(
      [&] {
        const Objective* again = played::FindObjective(lost.mission);
        return game.Flying() && again && again->IsOpen() && !again->IsFailed();
      },
      30 * kSecond))
      << "the mission did not start again";
  game.RunFor(2 * kSecond);
  EXPECT_TRUE(played::Named(lost.keep));
  EXPECT_FALSE(played::ObjectiveOpen(lost.listed));
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    DemoMissions, MissionFailed,
    ::testing::Values(
        LostCase{"demo2", "tenacity", "Escort the convoy Tenacity",
                 "Mission failed: the Tenacity is lost.",
                 "The Tenacity is lost, Kestrel Lead. Answer in the message window to fly the "
                 "escort again.",
                 "Mission failed: the Tenacity is lost", "Fly the escort again.", 8 * kSecond},
        LostCase{"demo3", "patrol1", "Hold out against the raiders",
                 "Mission failed: the Vigilant is lost.",
                 "The Vigilant is gone, Lead. Answer me in the message window to fly the raid "
                 "again.",
                 "Mission failed: the Vigilant is lost", "Fly the raid again.", 5 * kSecond},
        LostCase{"demo4", "patrol1", "Hold the line at the Vigilant",
                 "Mission failed: the Vigilant is lost.",
                 "The Vigilant is gone, Lead. Answer me in the message window to hold the line "
                 "again.",
                 "Mission failed: the Vigilant is lost", "Hold the line again.", 5 * kSecond}),
    [](const ::testing::TestParamInfo<LostCase>& info) { return info.param.campaign; });

}  // namespace mission_failed_play
