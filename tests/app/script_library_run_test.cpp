// The script library's test campaign (tests/data/script_library) played headless: its mission
// calls the camera, star-system, conversation, world-simulation, objective and variable
// functions and echoes each result as a line beginning "lib: "; the lines come in the order
// the calls were made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/game_run.h"
#include "tests/support/test_paths.h"

namespace {

// Every file of the test campaign's folder, as files to add to the game folder.
GameFiles TestCampaignFiles() {
  const std::filesystem::path root =
      std::filesystem::path(testpaths::TestData()) / "script_library";
  GameFiles files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.emplace_back(std::filesystem::relative(entry.path(), root).string(), text.str());
  }
  return files;
}

// The output lines that begin with the prefix.
std::vector<std::string> LinesWith(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(prefix);
    if (at != std::string::npos) lines.push_back(line.substr(at));
  }
  return lines;
}

TEST(ScriptLibraryRun, TheTestCampaignsCallsEchoTheirResultsInOrder) {
  const GameRun run =
      RunOnCopy(TestCampaignFiles(), "",
                "--headless --fixed-step 20 --seed 1 --exec \"loadcampaign(library)\" "
                "--exec \"setcontext(game)\" --exec \"setplayer(tester)\" --exec "
                "unloadmenu --frames 150");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> expected = {
      "lib: start",
      "lib: fullname Vessen",
      "lib: fullname of nowhere []",
      "lib: navpoint from an objective 0",
      "lib: arrive scout at jp2np in aurin",
      "lib: arrive lone at jp1np in aurin",
      "lib: arrive scout at nav1 in aurin",
      "lib: arrive lone at nav1 in aurin",
      "lib: autopilot gated",
      "lib: conversations done",
      "lib: objects loaded",
      "lib: global 2",
      "lib: navpoint from the world found",
      "lib: camera track made",
      "lib: camera move chained",
      "lib: camera back 0",
      "lib: the world's calls are done",
      "lib: done",
  };
  EXPECT_EQ(LinesWith(run.output, "lib: "), expected) << run.output;
  // The message of a conversation the mission does not have, once per call.
  EXPECT_EQ(CountOf(run.output, "OV:V error: Conversation not found: nosuch\n"), 2u) << run.output;
}

}  // namespace
