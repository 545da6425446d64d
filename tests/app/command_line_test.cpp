// The executable's command line: what ends the run before the game starts, and the sound lines
// of runs where nothing can be heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

// The game's first console line: none of these runs may get that far.
constexpr const char* kFirstStartUpLine = "Reading the interface definitions...";

TEST(CommandLine, HelpAndBadOptionsEndTheRunBeforeTheGameStarts) {
  struct Case {
    const char* arguments;  // after the bundled game's --data, which a later --data replaces
    int exitCode;
    std::vector<const char*> printed;
  };
  const Case cases[] = {
      {"--data /nonexistent/ov-game", 2, {"data folder not found: /nonexistent/ov-game"}},
      {"--help", 0, {"usage: orvalon [options]", "--exec LINE", "--data DIR", "--frames N"}},
      {"--bogus", 2, {"orvalon: unknown option '--bogus'", "usage: orvalon [options]"}},
      {"--headless --frames", 2, {"option '--frames' needs a value: N", "usage: orvalon"}},
      {"--headless --seed x", 2, {"option '--seed': 'x' is not a whole number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const GameRun run = RunGame("", c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    for (const char* part : c.printed) EXPECT_EQ(CountOf(run.output, part), 1u) << part;
    EXPECT_EQ(CountOf(run.output, kFirstStartUpLine), 0u) << run.output;
  }
}

// Sound off (--nosound, --headless): no device is tried, one line says so, and neither the
// sound driver's warnings nor the sound library's messages follow at every sample load. An
// output device that does not open is tried once; what the library printed (ALSA's and OpenAL's
// lines) is folded into the game's one line.
TEST(CommandLine, WhereNothingCanBeHeardOneLineSaysSo) {
  const std::filesystem::path conf = TempFile(".alsoftrc");
  std::ofstream(conf) << "[alsa]\ndevice = ov_no_such_device\n";
  struct Case {
    std::string environment;
    const char* arguments;
    const char* line;
  };
  const Case cases[] = {
      {"", "--headless --frames 5", "Sound is off (--nosound, --headless or OV_AUDIO=none)."},
      {"", "--nosound --renderer null --frames 5",
       "Sound is off (--nosound, --headless or OV_AUDIO=none)."},
      {"ALSOFT_DRIVERS=alsa ALSOFT_CONF=\"" + conf.string() + "\"", "--renderer null --frames 5",
       "No sound: the output device did not open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " " + c.arguments);
    const GameRun run = RunGame(c.environment, c.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOf(run.output, c.line), 1u) << run.output;
    EXPECT_EQ(CountOf(run.output, "output device"), CountOf(c.line, "output device")) << run.output;
    for (const char* library : {"ALSA lib", "AL lib", "[ALSOFT]"}) {
      EXPECT_EQ(CountOf("\n" + run.output, std::string("\n") + library), 0u) << run.output;
    }
  }
  std::filesystem::remove(conf);
}

}  // namespace
