// The bundled game loading its home system from the command line: the battle-level sides are
// reset, the world simulation reads each side, and every worldship of the file finds its side.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(WorldSimStart, TheHomeSystemHandsItsWorldshipsToTheSimulation) {
  const GameRun run =
      RunGame("", "--headless --frames 5 --exec \"loadstarsystem(starsystems.vessen)\"");
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  const std::size_t resets = output.find(
      "Reset: Vessen Coalition\nReset: Lane Raiders\nReset: Free Traders Guild\n"
      "Vessen Coalition\nLane Raiders\nFree Traders Guild\n");
  EXPECT_NE(resets, std::string::npos) << output;
  for (const char* problem :
       {"No affiliation for craft ", "Affiliation does not exist for world: ", "not a world craft",
        "craft not found", "Could not find a nav point"}) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
}

}  // namespace
