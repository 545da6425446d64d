// The death menu's Restart replays the mission the player died in, not the campaign from its
// first mission; New game still starts at the first. Played in this process with keys and
// clicks: New game, the later mission loaded over the first as the campaign's chain loads it,
// the player's craft destroyed (left Alt+K), Restart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace mission_restart {

using namespace played::keys;

struct RestartCase {
  const char* mission;    // the mission the player dies in
  const char* objective;  // its first objective
};

class MissionRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(MissionRestart, RestartBringsTheMissionsObjectivesBackAndNewGameTheFirstMission) {
  const RestartCase& mission = GetParam();
  const char* const kFirstMission = "Patrol the Vessen system";
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.Click("New game"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 30 * kSecond));
  game.RunFor(2 * kSecond);
  gEngine->ExecuteConsoleCommand(
      (std::string("loadmission(missions.") + mission.mission + ")").c_str());
  ASSERT_TRUE(
      game.RunUntil([&] { return played::ObjectiveOpen(mission.objective); }, 10 * kSecond));
  game.RunFor(2 * kSecond);

  // Shot down, then Restart on the death menu.
  ASSERT_TRUE(played::RestartAfterDeath(game));
  game.RunFor(2 * kSecond);
  EXPECT_TRUE(played::ObjectiveOpen(mission.objective));
  EXPECT_FALSE(played::ObjectiveOpen(kFirstMission));

  // F11, Quit to main menu, New game: the campaign from its start.
  game.PressKey(kF11);
  ASSERT_TRUE(game.Click("Quit to main menu"));
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 10 * kSecond));
  ASSERT_TRUE(game.Click("New game"));
  ASSERT_TRUE(game.RunUntil([&] { return played::ObjectiveOpen(kFirstMission); }, 30 * kSecond));
  EXPECT_FALSE(played::ObjectiveOpen(mission.objective));
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(LaterMissions, MissionRestart,
                         ::testing::Values(RestartCase{"demo2", "Escort the convoy Tenacity"},
                                           RestartCase{"demo3", "Hold out against the raiders"},
                                           RestartCase{"demo4", "Hold the line at the Vigilant"}),
                         [](const auto& info) { return std::string(info.param.mission); });

}  // namespace mission_restart
