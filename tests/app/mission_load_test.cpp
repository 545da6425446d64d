// Every mission of the bundled campaign loaded headless as the campaign loads it (the campaign
// started from "campaign.cfg", a later mission loaded over it as the one before it hands on):
// no error, warning or "not found" line, and its objectives open as the mission file writes
// them. The missions are the campaign's chain: the head's first mission, then each one that a
// mission loads with loadmission.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/game_run.h"
#include "tests/support/test_paths.h"

namespace {

std::string ReadScript(const std::string& path) {
  std::ifstream file(testpaths::GameDir() + "/scripts/" + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

// "missions.demo1" -> "missions/demo1.ini".
std::string MissionFile(const std::string& dotted) {
  std::string path = dotted;
  std::replace(path.begin(), path.end(), '.', '/');
  return path + ".ini";
}

std::vector<std::string> CampaignMissions() {
  std::vector<std::string> missions;
  std::smatch match;
  const std::string campaign = ReadScript("campaigns/demo.ini");
  if (!std::regex_search(campaign, match, std::regex("\nmission=([\\w.]+)"))) return missions;
  for (std::string next = match[1]; !next.empty();) {
    if (std::find(missions.begin(), missions.end(), next) != missions.end()) break;
    missions.push_back(next);
    const std::string text = ReadScript(MissionFile(next));
    next = std::regex_search(text, match, std::regex("loadmission\\(([\\w.]+)\\)")) ? match[1].str()
                                                                                    : "";
  }
  return missions;
}

struct Objective {
  std::string name;
  std::string description;
  std::string parent;
  std::string next;
  bool open = false;
  bool openScript = false;  // an "on_open" script
};

// The objective blocks of a mission file, in file order.
std::vector<Objective> ObjectivesOf(const std::string& text) {
  std::vector<Objective> objectives;
  std::istringstream lines(text + "\nBLOCK\n");
  bool objective = false;
  bool inScript = false;
  Objective current;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("SCRIPT=on_open") || line.starts_with("on_open=")) {
      current.openScript = true;
    }
    if (line.starts_with("SCRIPT")) inScript = true;
    if (line == "END SCRIPT") inScript = false;
    if (inScript) continue;
    if (line == "BLOCK") {
      if (objective) objectives.push_back(current);
      objective = false;
      current = Objective{};
    } else if (line == "type=objective") {
      objective = true;
    } else if (line.starts_with("name=")) {
      current.name = line.substr(5);
    } else if (line.starts_with("description=")) {
      current.description = line.substr(12);
    } else if (line.starts_with("next=")) {
      current.next = line.substr(5);
    } else if (line.starts_with("parent=")) {
      current.parent = line.substr(7);
    } else if (line.starts_with("open=")) {
      current.open = line.substr(5) != "0";
    }
  }
  return objectives;
}

class MissionLoad : public ::testing::TestWithParam<std::string> {};

TEST_P(MissionLoad, LoadsCleanAndOpensItsObjectivesAsWritten) {
  const std::string& mission = GetParam();
  const std::vector<std::string> missions = CampaignMissions();
  std::string arguments = "--headless --fixed-step 20 --seed 1 --exec \"exec(campaign.cfg)\" ";
  if (mission != missions.front()) arguments += "--exec \"loadmission(" + mission + ")\" ";
  const GameRun run = RunGame("", arguments + "--frames 25");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ProblemLines(run.output), std::vector<std::string>()) << run.output;

  const std::string loading = "Loading mission " + mission + "\n";
  const std::size_t from = run.output.rfind(loading);
  ASSERT_NE(from, std::string::npos) << run.output;
  const std::string own = run.output.substr(from);
  const std::string file = ReadScript(MissionFile(mission));
  const std::vector<Objective> objectives = ObjectivesOf(file);
  ASSERT_FALSE(objectives.empty()) << mission << " has no objectives";
  // Those written open, under a parent that opens as the mission loads, are open; the others
  // stay closed unless the mission opens them or their parent (which may happen as it loads).
  // An objective opens by a script's call or as the next of one that completes.
  const auto scriptOpens = [&](const std::string& name) {
    return file.find("objective_open(\"" + name + "\"") != std::string::npos ||
           std::any_of(objectives.begin(), objectives.end(),
                       [&](const Objective& o) { return o.next == name; });
  };
  const auto find = [&](const std::string& name) {
    return std::find_if(objectives.begin(), objectives.end(),
                        [&](const Objective& o) { return o.name == name; });
  };
  for (const Objective& objective : objectives) {
    // A step marked open takes "open" twice as its parent opens (the parent's and its own): the
    // missions keep "open" scripts, which must not run twice, off the objectives that do.
    const std::size_t opens = CountOf(own, "Event open: " + objective.description + "\n");
    if (objective.openScript) {
      EXPECT_LE(opens, 1u) << objective.description << "\n" << own;
    }
    const bool opened = opens > 0;
    bool opensAtLoad = objective.open, known = objective.open || !scriptOpens(objective.name);
    for (auto parent = find(objective.parent); parent != objectives.end();
         parent = find(parent->parent)) {
      opensAtLoad = opensAtLoad && parent->open;
      if (!parent->open && scriptOpens(parent->name)) known = false;
    }
    if (known) {
      EXPECT_EQ(opened, opensAtLoad) << objective.description;
    }
  }
}

// A "SCRIPT" line inside an open section starts the section again and the text before it is
// lost without a word: in the bundled files every section ends before the next begins.
TEST(BundledScripts, EveryScriptSectionEndsBeforeTheNextBegins) {
  const std::filesystem::path scripts = std::filesystem::path(testpaths::GameDir()) / "scripts";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scripts)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".ini" && extension != ".cfg")) continue;
    ++files;
    std::ifstream in(entry.path());
    bool open = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line.starts_with("SCRIPT")) {
        EXPECT_FALSE(open) << entry.path() << ":" << number << " begins a script in a script";
        open = true;
      } else if (line.starts_with("END SCRIPT")) {
        open = false;
      }
    }
    EXPECT_FALSE(open) << entry.path() << " ends inside a script";
  }
  EXPECT_GT(files, 0);
}

std::string MissionName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param.substr(info.param.rfind('.') + 1);
}

INSTANTIATE_TEST_SUITE_P(MissionLoad, MissionLoad, ::testing::ValuesIn(CampaignMissions()),
                         MissionName);

}  // namespace
