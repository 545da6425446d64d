// The executable flies the proving ground headless from "flight.cfg" with scripted keys: the
// throttle, the targeting mode, the nearest hostile and the guns, and ends cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(CockpitFlight, TheProvingGroundFliesByScriptedKeysWithoutErrors) {
  const auto script = TempFile(".input");
  // A held for a second, M, U, then the guns held for three seconds (times in milliseconds).
  std::ofstream(script) << "500 key 30 down\n1500 key 30 up\n1600 key 50 down\n1700 key 50 up\n"
                           "1800 key 22 down\n1900 key 22 up\n2000 key 57 down\n5000 key 57 up\n";
  const GameRun run = RunGame("",
                              "--headless --exec 'exec(flight.cfg)' --fixed-step 10 --frames 600 "
                              "--input-script \"" +
                                  script.string() + "\"");
  std::filesystem::remove(script);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Processing file starsystems.provingground\n"), std::string::npos)
      << run.output;
  for (const char* problem : {"Unknown command", "not found", "rror", "input script:"}) {
    EXPECT_EQ(run.output.find(problem), std::string::npos) << problem << "\n" << run.output;
  }
}

}  // namespace
