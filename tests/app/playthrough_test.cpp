// The bundled campaign played headless as a newcomer plays it, with keys and clicks only: the
// main menu's New game button, the first mission's lessons flown by the keys its radio lines
// name up to the docking in the carrier and the second mission, a death and the death menu's
// Restart. The clock runs in fixed steps and the random
// generator is seeded, so every key reaches the same frame on every machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/game_run.h"
#include "tests/app/played_keys.h"
#include "tests/app/scripted_play.h"

namespace {

// DirectInput scan codes of the keys a player presses.
using namespace played::keys;

// Centre of the death menu's Restart on its framed panel, below the main menu's New game.
constexpr int kRestartY = 351;

// Presses of Y step to the destination and the autopilot (P) takes the craft there, with F8 for
// fast time during the cruise. The second F8 switches the time scale over once more: back to
// normal when the cruise ran fast to its end, but fast again when battle stations (hostile craft
// seen on the way) had already put time back to normal; so a caller that needs normal time
// afterwards presses F7. From the launch the seventh target is the Aurin gate approach (past the
// wingman, the other fighters, the carrier and the two other nav points); from the gate, where
// the wingman has followed, the eighth is Vessen Prime (past her), whose high orbit the
// autopilot flies to.
constexpr int kToTheAurinGate = 7, kToVessenPrime = 8;
void CruiseToTarget(ScriptedPlay& play, int presses) {
  for (int press = 0; press < presses; ++press) play.Key(kY).Wait(200);
  play.Key(kP).Wait(200).Key(kF8).Wait(2500).Key(kF8);
}

GameRun Play(const ScriptedPlay& play, int frames, int seed = 1) {
  const auto file = play.Write();
  const GameRun run = RunGame("", "--headless --fixed-step 20 --seed " + std::to_string(seed) +
                                      " --input-script \"" + file.string() + "\" --frames " +
                                      std::to_string(frames));
  std::filesystem::remove(file);
  return run;
}

// The first mission as its radio lines teach it: New game; the launch; the Aurin gate approach
// by Y and the autopilot; the raider scout by M (hostile craft only), U (the nearest) and the
// missiles (2, SPACE held); the way home by Y to Vessen Prime and the autopilot, to high orbit
// beside the Vigilant; there two presses of T target the Vigilant and B asks to come aboard: its
// tractor arm draws the craft in and it docks, which ends the mission, and the second mission
// loads with the player aboard the carrier, which its first objective launches. Each objective
// completes after the one before. T steps forwards from the target, Vessen Prime, through the star
// system's own objects that the craft sees: Vessen Major, then the Vigilant. Y would step backwards
// through the crafts that came later (wingman, patrols), whose number at that moment varies with
// the fight's course. The same keys play it on several seeds: none may hang on one course of the
// fight.
TEST(Playthrough, NewGameFliesTheFirstMissionsObjectivesInOrder) {
  ScriptedPlay play(2000);
  play.MoveTo(kMenuX, kNewGameY).Click().Wait(7500);
  CruiseToTarget(play, kToTheAurinGate);
  play.Key(kM).Key(kU).Key(kTwo).Hold(kSpace, 22000);
  play.Key(kM);
  CruiseToTarget(play, kToVessenPrime);
  play.Wait(3000);
  // Time at its normal pace for the docking (F7), however the battle stations between the F8
  // presses left it.
  play.Key(kF7).Wait(200);
  play.Key(kT).Wait(200).Key(kT).Wait(200);
  play.Key(kB).Wait(25000);
  for (const int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const GameRun run = Play(play, play.Now() / 20, seed);
    ExpectCleanRunWithLinesInOrder(
        run,
        {"Loading mission missions.demo1\n", "Event open: Patrol the Vessen system\n",
         "Event complete: Clear the carrier's approach\n",
         "Event open: Fly to the Aurin gate approach\n",
         "Event complete: Fly to the Aurin gate approach\n",
         "Event open: Destroy the raider scout\n", "Event complete: Destroy the raider scout\n",
         "Event complete: Patrol the Vessen system\n",
         "Event open: Return to the carrier Vigilant\n",
         "Event player_arrive: Return to the carrier Vigilant\n",
         "Event dock: Return to the carrier Vigilant\n",
         "Event complete: Return to the carrier Vigilant\n", "Loading mission missions.demo2\n",
         "Event open: Escort the convoy Tenacity\n"});
  }
}

// New game, the first lesson's flight to the scout; then the craft destroyed (left Alt+K), the
// death menu's Restart once it is usable: the mission starts again, its objectives open, and
// the player flies it again with a craft of its own.
TEST(Playthrough, ADeathAndRestartReplayTheMission) {
  ScriptedPlay play(2000);
  play.MoveTo(kMenuX, kNewGameY).Click().Wait(7500);
  CruiseToTarget(play, kToTheAurinGate);
  play.Wait(1000).Key(kK, kLeftAlt).Wait(6500);
  play.MoveTo(kMenuX, kRestartY).Click().Wait(7500);
  CruiseToTarget(play, kToTheAurinGate);
  const int end = play.Now() + 2000;
  const GameRun run = Play(play, end / 20);

  const std::size_t first = ExpectCleanRunWithLinesInOrder(
      run, {"Loading mission missions.demo1\n", "Event open: Clear the carrier's approach\n",
            "Event complete: Clear the carrier's approach\n",
            "Event open: Fly to the Aurin gate approach\n",
            "Event complete: Fly to the Aurin gate approach\n",
            "Event open: Destroy the raider scout\n"});
  ASSERT_NE(first, std::string::npos);
  // The restart: the same mission from its start, flown again.
  ExpectCleanRunWithLinesInOrder(
      run,
      {"Loading mission missions.demo1\n", "Event open: Patrol the Vessen system\n",
       "Event open: Clear the carrier's approach\n",
       "Event complete: Clear the carrier's approach\n",
       "Event open: Fly to the Aurin gate approach\n",
       "Event complete: Fly to the Aurin gate approach\n",
       "Event open: Destroy the raider scout\n"},
      first);
  EXPECT_EQ(CountOf(run.output, "Loading mission "), 2u) << run.output;
}

}  // namespace
