// The demo campaign started headless on copies of the bundled game folder broken the way data
// written by hand breaks: a file missing, a key left out, a number that is none, a block type
// the loader does not know, a mission or conversation naming what is not there, a script that
// does not parse, an empty campaign. Each run says what it says about the fault (a box's text
// goes to the output without dialogs) and then either plays on to the end of its frames (exit
// 0) or, for the faults the game cannot start without, ends with exit code 2; never a crash or
// a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace bad_data {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first `from` in the file under the scripts folder becomes `to`; a fixture that no longer
// finds its text in the bundled data fails rather than test nothing.
void Replace(const fs::path& folder, const char* file, const std::string& from,
             const std::string& to) {
  const fs::path path = folder / "scripts" / file;
  std::string text = Read(path);
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << file << " no longer holds " << from;
    return;
  }
  text.replace(at, from.size(), to);
  std::ofstream(path, std::ios::binary) << text;
}

void Write(const fs::path& folder, const char* file, const std::string& text) {
  std::ofstream(folder / "scripts" / file, std::ios::binary) << text;
}

// A mission whose one objective begins the conversation "convoy" of its conversation file,
// which is the escort's own with `from` turned into `to`.
void TalkMission(const fs::path& folder, const std::string& from, const std::string& to) {
  Write(folder, "missions/talk.ini",
        "type=objective\nname=talk\ndescription=Talk to the convoy\nopen=1\n"
        "on_open=call begin_conversation(\"convoy\", \"\");\n");
  fs::copy_file(folder / "scripts/conversations/demo2.ini",
                folder / "scripts/conversations/talk.ini");
  Replace(folder, "conversations/talk.ini", from, to);
}

struct BadDataCase {
  const char* name;
  std::function<void(const fs::path&)> edit;
  const char* extraStartLines;  // after the campaign's start
  int exitCode;                 // 0: the game played on; 2: a fatal data error
  // In the output; a box's text (standard error) and the console's lines (standard output)
  // may come in either order.
  std::vector<const char*> lines;
};

void PrintTo(const BadDataCase& bad, std::ostream* out) { *out << bad.name; }

// The keys hint that ends every campaign load, and the start system's last line.
constexpr const char* kLoaded = "Escape quits the game";
constexpr const char* kSystemLoaded = "File processed.\n";

const BadDataCase kCases[] = {
    {"EmptyCampaign",
     [](const fs::path& f) { Write(f, "campaigns/demo.ini", ""); },
     "",
     0,
     {kLoaded}},
    {"MissingCampaign",
     [](const fs::path& f) { fs::remove(f / "scripts/campaigns/demo.ini"); },
     "",
     0,
     {"Script read failed: File ", "campaigns\\demo.ini not found!", kLoaded}},
    {"MissingMissionFile",
     [](const fs::path& f) {
       Replace(f, "campaigns/demo.ini", "mission=missions.demo1", "mission=missions.nothere");
     },
     "",
     0,
     {"Loading mission missions.nothere\n", "missions\\nothere.ini not found!",
      "Processing file starsystems.vessen\n", kSystemLoaded, kLoaded}},
    {"UnknownStartSystem",
     [](const fs::path& f) {
       Replace(f, "campaigns/demo.ini", "begin-starsystem=vessen", "begin-starsystem=nowhere");
     },
     "",
     2,
     {"Could not find star system specified: nowhere"}},
    {"MissingCraftFile",
     [](const fs::path& f) {
       Replace(f, "campaigns/demo.ini", "config=crafts.fighter", "config=crafts.nothere");
     },
     "",
     0,
     {"crafts\\nothere.ini not found!", kSystemLoaded, kLoaded}},
    // The player's fighter without its "config" key: a craft of nothing, placed all the same.
    {"MissingKey",
     [](const fs::path& f) { Replace(f, "campaigns/demo.ini", "config=crafts.fighter\n", ""); },
     "",
     0,
     {kSystemLoaded, "Event open: Clear the carrier's approach\n"}},
    {"BadNumber",
     [](const fs::path& f) { Replace(f, "campaigns/demo.ini", "x=1700", "x=abc"); },
     "",
     0,
     {kSystemLoaded, "Event open: Clear the carrier's approach\n"}},
    // Skipped without a word, as every block type the star-system loader does not know.
    {"UnknownBlockType",
     [](const fs::path& f) {
       std::ofstream(f / "scripts/starsystems/vessen.ini", std::ios::app)
           << "\nBLOCK\ntype=spaceship\nname=odd\n";
     },
     "",
     0,
     {"Processing file starsystems.vessen\n", kSystemLoaded, kLoaded}},
    {"MissingModelFile",
     [](const fs::path& f) { fs::remove(f / "gfx/fighter.h3d"); },
     "",
     2,
     {"fighter.h3d: file not found", "The program will exit now"}},
    // The escort's start hands its wingman's events to a craft that is not there.
    {"MissionNamesAMissingCraft",
     [](const fs::path& f) {
       Replace(f, "missions/demo2.ini", "get_object(\"venn\")", "get_object(\"nobody\")");
     },
     "loadmission(missions.demo2)\n",
     0,
     {"Loading mission missions.demo2\n", "Event open: Meet the convoy at the Belvas gate"}},
    // Branch references that name no branch are not followed.
    {"ConversationWithABadBranch",
     [](const fs::path& f) {
       TalkMission(f, "parent=hail\nclose_after=cargo\nnext=-2",
                   "parent=nothere\nclose_after=nobranch\nnext=nowhere");
     },
     "loadmission(missions.talk)\n",
     0,
     {"Loading mission missions.talk\n", "Event open: Talk to the convoy\n"}},
    {"ConversationScriptThatDoesNotParse",
     [](const fs::path& f) {
       TalkMission(f, "$lastcampaign = \"demo2\";", "$lastcampaign = (\"demo2\";");
     },
     "loadmission(missions.talk)\n",
     2,
     {"Parse error in script events"}},
    {"MissionScriptThatDoesNotParse",
     [](const fs::path& f) {
       Replace(f, "missions/demo1.ini", "objective_event_timeout(\"launch_check\", 3);",
               "objective_event_timeout(\"launch_check\" 3;");
     },
     "",
     2,
     {"Parse error in script on_open"}},
};

class BadData : public ::testing::TestWithParam<BadDataCase> {};

TEST_P(BadData, SaysWhatIsWrongAndPlaysOnOrEndsWithCodeTwo) {
  const BadDataCase& bad = GetParam();
  // 300 frames of 20 ms: six seconds of play after the start.
  const GameRun run =
      RunOnEditedCopy(bad.edit, std::string("exec(campaign.cfg)\n") + bad.extraStartLines,
                      "--headless --fixed-step 20 --seed 1 --frames 300");
  EXPECT_EQ(run.exitCode, bad.exitCode) << run.output;
  for (const char* line : bad.lines) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(BrokenCopies, BadData, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A count that a data file gives and the game makes that many things of, far beyond any sane
// one (two billion would exhaust the memory): the line is skipped with one red line naming the
// file, the block and the line, and the game plays on. The carrier Vigilant carries the loadout
// in a bay that holds it all; a field stands at Vessen's first nav point.
struct CountCase {
  const char* name;
  std::function<void(const fs::path&)> edit;
  const char* line;  // once in the output
};

void PrintTo(const CountCase& count, std::ostream* out) { *out << count.name; }

const CountCase kCountCases[] = {
    {"LoadoutCount",
     [](const fs::path& f) {
       Replace(f, "starsystems/vessen.ini", "config=crafts.carrier\n",
               "config=crafts.carrier\nloadout=fighters\n");
       Replace(f, "crafts/carrier.ini", "capacity=200", "capacity=100000000000");
       Replace(f, "crafts/carrier.ini", "count=3", "count=2000000000");
     },
     "Craft file crafts.carrier, loadout fighters: \"count=2000000000\" skipped: at most 1000 "
     "crafts per line\n"},
    {"FieldDensity",
     [](const fs::path& f) {
       std::ofstream(f / "scripts/starsystems/vessen.ini", std::ios::app)
           << "\nBLOCK\ntype=field\nname=rocks\nconfig=objects.asteroidfield\nnavpoint=nav1\n";
       Replace(f, "objects/asteroidfield.ini", "density=120", "density=2000000000");
     },
     "Object file objects.asteroidfield, field rocks: \"density=2000000000\" skipped: at most "
     "1000 objects per field\n"},
    {"FleetLine",
     [](const fs::path& f) {
       Replace(f, "affiliations/coalition.ini", "craft=crafts.fighter,2",
               "craft=crafts.fighter,2000000000");
     },
     "Affiliation file affiliations.coalition: \"craft=crafts.fighter,2000000000\" skipped: at "
     "most 1000 crafts per line\n"},
    {"WeaponGroup",
     [](const fs::path& f) {
       Replace(f, "crafts/fighter.ini", "name=weapon-group-1\n", "name=weapon-group-2000000000\n");
     },
     "Weapon group 2000000000 (\"weapon-group-2000000000\") is above 1023: the block is left "
     "out\n"},
};

class CountBeyondItsBound : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountBeyondItsBound, SkipsTheLineWithOneRedLineAndPlaysOn) {
  const CountCase& count = GetParam();
  // 100 frames of 20 ms after the start.
  const GameRun run = RunOnEditedCopy(count.edit, "exec(campaign.cfg)\n",
                                      "--headless --fixed-step 20 --seed 1 --frames 100");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(CountOf(run.output, count.line), 1u) << run.output;
  EXPECT_NE(run.output.find(kLoaded), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(DataCounts, CountBeyondItsBound, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace bad_data
