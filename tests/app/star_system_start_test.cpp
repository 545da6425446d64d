// The executable on a copy of the bundled game folder whose start-up commands end by building
// the galaxy and loading the home system: every system is listed, every object block of the
// file makes its line, the file's console block speaks, and nothing fails.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(StarSystemStart, TheHomeSystemLoadsWithoutErrors) {
  const GameRun run = RunWithStartupLines("loadgalaxy\nloadstarsystem(starsystems.vessen)\n");
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  const std::size_t galaxy = output.find("Aurin\nBelvas\nHyperspace\nProving Ground\nVessen\n");
  ASSERT_NE(galaxy, std::string::npos) << output;
  const std::size_t start = output.find("Processing file starsystems.vessen\n", galaxy);
  ASSERT_NE(start, std::string::npos) << output;
  const std::size_t arrival = output.find("Arrived in the Vessen system.\n", start);
  ASSERT_NE(arrival, std::string::npos) << output;
  const std::size_t end = output.find("File processed.\n", arrival);
  ASSERT_NE(end, std::string::npos) << output;
  // The sun, three planets (the gas giant Vessen Major added to the home world and its moon),
  // four nav points, three gates, the carrier, the two fighters of the coalition patrol and the
  // trader convoy bound for Belvas.
  EXPECT_EQ(CountOf(output.substr(start, end - start), "vessen -> "), 15u) << output;
  // Headless runs have no sound device, which the sound system reports; nothing else may fail.
  for (const char* problem : kLoadProblems) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
}

// Every other system of the galaxy loads all its blocks with the same silence.
TEST(StarSystemStart, EveryOtherSystemLoadsWithoutErrors) {
  for (const char* system : {"aurin", "belvas", "provingground", "hyperspace"}) {
    SCOPED_TRACE(system);
    const std::string file = std::string("starsystems.") + system;
    const GameRun run = RunWithStartupLines("loadgalaxy\nloadstarsystem(" + file + ")\n");
    const std::string& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output;
    const std::size_t start = output.find("Processing file " + file + "\n");
    ASSERT_NE(start, std::string::npos) << output;
    EXPECT_NE(output.find("File processed.\n", start), std::string::npos) << output;
    for (const char* problem : kLoadProblems) {
      EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
    }
  }
}

}  // namespace
