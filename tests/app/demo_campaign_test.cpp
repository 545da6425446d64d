// The bundled demo campaign started headless from "campaign.cfg": the first mission loads, its
// objectives are validated and opened, and the carrier's approach is cleared by the timed check
// within five seconds of game time.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(DemoCampaign, TheFirstObjectiveCompletesOnItsTimedCheck) {
  // 250 frames of 20 ms: five seconds of game time.
  const GameRun run = RunGame("",
                              "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" "
                              "--frames 250");
  // Each step of the road follows the one before.
  ExpectCleanRunWithLinesInOrder(
      run,
      {"Loading mission missions.demo1\n", "Description: ", "Processing file starsystems.vessen\n",
       // The world simulation's units arrive as the star system loads: before the opening.
       "Event arrive: Patrol the Vessen system\n", "Validate: Patrol the Vessen system\n",
       "Event open: Patrol the Vessen system\n", "Event open: Clear the carrier's approach\n",
       "Event open: Clear the carrier's approach\n",
       "Event launch_check: Clear the carrier's approach\n",
       "Event complete: Clear the carrier's approach\n"});
}

// The campaign's last mission loaded over the first: its objectives validate and open, the
// defenders come, and the first wave follows once the player is at the carrier (the campaign
// places the fighter there) or at the latest 45 seconds on.
TEST(DemoCampaign, TheLastMissionOpensItsObjectivesAndSendsTheFirstWave) {
  // 2400 frames of 20 ms: 48 seconds of game time.
  const GameRun run = RunGame("",
                              "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" "
                              "--exec \"loadmission(missions.demo4)\" --frames 2400");
  ExpectCleanRunWithLinesInOrder(
      run, {"Loading mission missions.demo4\n", "Description: Hold the line",
            "Validate: Hold the line at the Vigilant\n",
            "Event open: Hold the line at the Vigilant\n", "vessen -> crafts.drone_escort\n",
            "vessen -> crafts.station\n", "Event open: Reach the Vigilant at high orbit\n",
            "Event open: Keep the Vigilant in one piece\n",
            "Event complete: Reach the Vigilant at high orbit\n",
            "Event open: Beat off the first wave\n", "vessen -> crafts.raider\n"});
}

// The escort flown from the keys: Y steps back to the Belvas gate approach (the sixth step from
// the carrier) and P flies there. The convoy, met, waits for its escort's jump; this player stays
// put, so it sets off on its own after two minutes. Its arrival at high orbit completes its own
// objective, and only then do the raiders strike.
TEST(DemoCampaign, TheConvoyReachesHighOrbitBeforeTheRaidersStrike) {
  const auto keys = TempFile(".keys");
  {
    std::ofstream out(keys);
    for (int press = 0; press < 6; ++press) {
      out << 8000 + press * 200 << " key 21 down\n" << 8100 + press * 200 << " key 21 up\n";
    }
    out << "10000 key 25 down\n10100 key 25 up\n";
  }
  // 9000 frames of 20 ms: three minutes of game time.
  const GameRun run = RunGame("",
                              "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" "
                              "--exec \"loadmission(missions.demo2)\" --input-script " +
                                  keys.string() + " --frames 9000");
  std::filesystem::remove(keys);
  const std::size_t escort = run.output.find("Loading mission missions.demo2\n");
  ASSERT_NE(escort, std::string::npos) << run.output;
  ExpectCleanRunWithLinesInOrder(
      run,
      {"Event open: Meet the convoy at the Belvas gate approach\n",
       "Event complete: Meet the convoy at the Belvas gate approach\n",
       "Event open: See the convoy safely to Vessen high orbit\n",
       "Event complete: See the convoy safely to Vessen high orbit\n",
       "Event open: Drive off the raiders at high orbit\n", "Processing file scenes.demo2.wave1\n"},
      escort);
  EXPECT_EQ(run.output.find("Event fail: "), std::string::npos) << run.output;
}

// The raid and the pursuit: a stand-in mission sends the events the player's flight would (the
// Aurin gate approach reached, the jump into hyperspace, the Aurin portal reached there, the jump
// through it to Aurin, the field edge, the jump back to Vessen through the Vessen portal) once
// the relief has come; the pursuit's steps complete in order and the last mission loads.
TEST(DemoCampaign, ThePursuitEndsBackInVessenAndLoadsTheLastMission) {
  const auto arrive = [](const char* system, const char* place) {
    return std::string("call set_event_param(\"player_arrive_starsystem\", \"") + system +
           "\");\ncall set_event_param(\"player_arrive_to_name\", \"" + place +
           "\");\ncall objective_event(\"player_arrive\");\ncall wait(2);\n";
  };
  const auto jump = [](const char* world) {
    return std::string("call set_event_param(\"player_jump_to\", \"") + world +
           "\");\ncall objective_event(\"player_jump\");\ncall wait(2);\n";
  };
  const std::string flight =
      "type=objective\nname=flight\ndescription=Flight\nopen=1\nSCRIPT=on_open\n"
      "call wait(95);\n" +
      arrive("vessen", "jp1np") + jump("hyperspace") + arrive("hyperspace", "aurin") +
      jump("aurin") + arrive("aurin", "nav1") + jump("hyperspace") + jump("vessen") +
      "END SCRIPT\n";
  const GameRun run = RunOnCopy({{"scripts/missions/flight.ini", flight}}, "",
                                "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" "
                                "--exec \"loadmission(missions.demo3)\" --exec "
                                "\"loadmission(missions.flight)\" --frames 6000");
  const std::size_t flown = run.output.find("Loading mission missions.flight\n");
  ASSERT_NE(flown, std::string::npos) << run.output;
  ExpectCleanRunWithLinesInOrder(
      run,
      {"Event complete: Hold out against the raiders\n",
       "Event open: Pursue the raiders into Aurin\n",
       "Event complete: Cruise to the Aurin gate approach\n",
       "Event complete: Jump through the Aurin gate into hyperspace\n",
       "Event complete: Find the raider fleet on the star map and fly to its portal\n",
       "Event complete: Jump through the Aurin portal\n",
       "Event complete: Fly to the Aurin field edge, where the raiders gather\n",
       "Event complete: The fleet is bound for Vessen: back to Vessen through hyperspace\n",
       "Event complete: Pursue the raiders into Aurin\n", "Loading mission missions.demo4\n",
       "Event open: Hold the line at the Vigilant\n"},
      flown);
}

// New game twice, as a player who quits to the main menu and starts again: every sound is
// registered once, at start, and the second start reports no problem either.
TEST(DemoCampaign, NewGameTwiceRegistersEverySoundOnceAndWarnsOfNothing) {
  const GameRun run = RunGame("",
                              "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" "
                              "--exec \"exec(campaign.cfg)\" --frames 50");
  EXPECT_EQ(CountOf(run.output, "Loading mission missions.demo1\n"), 2u) << run.output;
  ExpectCleanRunWithLinesInOrder(
      run, {"SFX: radio_open.wav radio_open\n", "SFX: radio_close.wav radio_close\n",
            "Loading mission missions.demo1\n"});
  std::map<std::string, int> registered;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("SFX: ")) ++registered[line];
  }
  EXPECT_GT(registered.size(), 10u);
  for (const auto& [line, count] : registered) EXPECT_EQ(count, 1) << line;
  EXPECT_EQ(run.output.find("Warning"), std::string::npos) << run.output;
}

}  // namespace
