// The bundled demo campaign started headless from "campaign.cfg": the first mission loads, its
// objectives are validated and opened, and the carrier's approach is cleared by the timed check
// within five seconds of game time.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(DemoCampaign, TheFirstObjectiveCompletesOnItsTimedCheck) {
  // 250 frames of 20 ms: five seconds of game time.
  const GameRun run = RunGame("",
                              "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" "
                              "--frames 250");
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  // Each step of the road follows the one before.
  std::size_t at = 0;
  for (const char* line :
       {"Loading mission missions.demo1\n", "Description: ", "Processing file starsystems.vessen\n",
        "Validate: Patrol the Vessen system\n", "Event open: Patrol the Vessen system\n",
        "Event open: Clear the carrier's approach\n",
        "Event launch_check: Clear the carrier's approach\n",
        "Event complete: Clear the carrier's approach\n"}) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << output;
    at = found;
  }
  for (const char* problem : kLoadProblems) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
}

// The campaign's last mission loaded over the first: its objectives validate and open, the
// defenders come, and the first wave follows once the player is at the carrier (the campaign
// places the fighter there) or at the latest 45 seconds on.
TEST(DemoCampaign, TheLastMissionOpensItsObjectivesAndSendsTheFirstWave) {
  // 2400 frames of 20 ms: 48 seconds of game time.
  const GameRun run = RunGame("",
                              "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" "
                              "--exec \"loadmission(missions.demo4)\" --frames 2400");
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  std::size_t at = 0;
  for (const char* line :
       {"Loading mission missions.demo4\n", "Description: Hold the line",
        "Validate: Hold the line at the Vigilant\n", "Event open: Hold the line at the Vigilant\n",
        "Event open: Reach the Vigilant at high orbit\n",
        "Event open: Keep the Vigilant in one piece\n", "vessen -> crafts.drone_escort\n",
        "vessen -> crafts.station\n", "Event complete: Reach the Vigilant at high orbit\n",
        "Event open: Beat off the first wave\n", "vessen -> crafts.raider\n"}) {
    const std::size_t found = output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << output;
    at = found;
  }
  for (const char* problem : kLoadProblems) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
}

}  // namespace
