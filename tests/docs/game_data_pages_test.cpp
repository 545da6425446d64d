// The examples of the game-data pages of docs/, added to a copy of the bundled game folder and
// loaded by the game executable as the pages say: each loads without a problem line, and the
// tutorial's files make the system, the craft and the greeting it describes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doc_pages.h"
#include "tests/app/game_run.h"
#include "tests/support/test_paths.h"

namespace {

std::string GameFile(const std::string& path) {
  std::ifstream in(testpaths::GameDir() + "/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Example(const char* page, const char* fence = "```ini") {
  return FencedExample(DocsPage(page), fence);
}

// The crafts page's craft up to its first part, with another block after it.
std::string CraftWith(const std::string& block) {
  const std::string craft = Example("crafts.md");
  return craft.substr(0, craft.find("BLOCK\ntype=object\n")) + "BLOCK\n" + block;
}

// Runs the game with the files and the start-up lines; expects a clean exit, no problem line and
// every one of the texts, in order.
void ExpectRun(const GameFiles& files, const std::string& lines,
               const std::vector<std::string>& texts, int frames = 5) {
  const GameRun run = RunWithStartupLines(lines, files, frames);
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  std::size_t at = 0;
  for (const std::string& text : texts) {
    at = output.find(text, at);
    ASSERT_NE(at, std::string::npos) << "'" << text << "' missing from\n" << output;
  }
  for (const char* problem : kLoadProblems) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
  EXPECT_EQ(output.find("Object not found"), std::string::npos) << output;
  EXPECT_EQ(output.find("last=\n-"), std::string::npos) << "an object was not made\n" << output;
}

// Shows g_last_loaded_object after a line "last=": the id of the object made, -1 after a failure.
const char* const kShowLast = "echo last=\ng_last_loaded_object\n";

TEST(DocsReferenceGameData, StarSystemExampleLoads) {
  ExpectRun({{"scripts/starsystems/kessel.ini", Example("starsystems.md")}},
            "loadgalaxy\nloadstarsystem(starsystems.kessel)\nsymbols(kessel-one)\nsymbols(jp1)\n",
            {"Kessel\n", "Processing file starsystems.kessel", "Arrived in the Kessel system.",
             "File processed."});
}

TEST(DocsReferenceGameData, WorldObjectAndParticleExamplesLoad) {
  const std::vector<std::string> examples = FencedExamples(DocsPage("world-objects.md"), "```ini");
  ASSERT_EQ(examples.size(), 2u);
  ExpectRun({{"scripts/objects/beacon_rock.ini", examples[0]},
             {"scripts/effects.ini", GameFile("scripts/effects.ini") + "BLOCK\n" + examples[1]},
             {"scripts/objects/sparky.ini", "class=gameobject\ntype=head\nexplosion=sparks\n"}},
            std::string("loadobject(rock1,Marked rock,objects.beacon_rock)\n") + kShowLast +
                "loadobject(sparky1,Sparky,objects.sparky)\n" + kShowLast,
            {"last=\n", "last=\n"});
}

TEST(DocsReferenceGameData, CraftExampleLoadsForThePlayer) {
  ExpectRun({{"scripts/crafts/skiff.ini", Example("crafts.md")}},
            std::string("loadobject(skiff1,Skiff,crafts.skiff)\n") + kShowLast +
                "setplayer(skiff1)\nsymbols(skiff1)\nsymbols(ss)\n",
            {"last=\n"});
}

// The parts of the engine, weapon and cargo pages, each in the crafts page's craft.
TEST(DocsReferenceGameData, CraftPartExamplesLoadInACraft) {
  for (const char* page : {"propulsion.md", "weapons.md", "cargo.md"}) {
    SCOPED_TRACE(page);
    ExpectRun({{"scripts/crafts/partial.ini", CraftWith(Example(page))}},
              std::string("loadobject(part1,Part,crafts.partial)\n") + kShowLast, {"last=\n"});
  }
}

// A star system places a craft of the cargo page's bay with the page's loadout.
TEST(DocsReferenceGameData, LoadoutExampleLoadsWithItsCarrier) {
  const std::string system =
      "type=head\nclass=system\nname=dock\nfullname=Dock\nBLOCK\ntype=ship\nname=hauler1\n"
      "config=crafts.hauler\nloadout=fighters\n";
  ExpectRun({{"scripts/crafts/hauler.ini", CraftWith(Example("cargo.md"))},
             {"scripts/starsystems/dock.ini", system}},
            "loadgalaxy\nloadstarsystem(starsystems.dock)\nsymbols(hauler1)\n",
            {"dock -> crafts.hauler", "File processed."});
}

TEST(DocsReferenceGameData, ShotTypeExampleIsTheBundledCannon) {
  const std::vector<std::string> examples = FencedExamples(DocsPage("weapons.md"), "```ini");
  ASSERT_EQ(examples.size(), 2u);
  std::string bundled = GameFile("scripts/shot_cannon.ini");
  std::erase(bundled, '\r');
  EXPECT_EQ(examples[1], bundled);
}

TEST(DocsReferenceGameData, MenuExampleLoads) {
  ExpectRun({{"scripts/menu_hello.ini", Example("interface.md")}}, "loadmenu(menu_hello.ini)\n",
            {});
}

TEST(DocsReferenceGameData, MusicExampleLoads) {
  ExpectRun({{"scripts/mymusic.ini", Example("music.md")}}, "loadmusicstyles(mymusic.ini)\n",
            {"Loading music styles from mymusic.ini"});
}

// The side and its home area, read with a star system and again with the demo campaign, whose
// start draws the side's groups.
TEST(DocsReferenceGameData, AffiliationAndHomeAreaExamplesAreReadWithTheSystem) {
  const std::vector<std::string> examples = FencedExamples(DocsPage("affiliations.md"), "```ini");
  ASSERT_EQ(examples.size(), 2u);
  const GameFiles files = {
      {"scripts/affiliations/miners.ini", examples[0]},
      {"scripts/homearea.ini", GameFile("scripts/homearea.ini") + examples[1]}};
  ExpectRun(files, "loadstarsystem(starsystems.vessen)\n", {"Reset: Miners' Guild"});
  ExpectRun(files, "loadcampaign(demo)\n", {"Reset: Miners' Guild", "Loading mission"}, 20);
}

TEST(DocsReferenceGameData, CampaignAndMissionExamplesLoadAndOpenTheObjectives) {
  ExpectRun({{"scripts/missions/survey.ini", Example("missions.md")},
             {"scripts/campaigns/survey.ini", Example("campaigns.md")},
             FencedFiles(DocsPage("campaigns.md")).at(0)},
            "exec(survey.cfg)\n",
            {"Loading mission missions.survey", "Description: Survey the Kessel system",
             "Processing file starsystems.vessen", "Validate: Survey Kessel",
             "Event open: Survey Kessel", "Event open: Look around"},
            20);
}

// The tutorial's files as written.
GameFiles TutorialFiles() {
  GameFiles files;
  for (const auto& [path, text] : FencedFiles(DocsPage("tutorial.md"))) {
    files.emplace_back(path, text);
  }
  EXPECT_EQ(files.size(), 4u);
  return files;
}

// The conversations page's file is the mission's conversations: loaded with the mission, its
// branches open and close by name from a script of the world (an unknown one would show the box
// "Conversation not found").
TEST(DocsReferenceGameData, ConversationExampleLoadsWithItsMission) {
  GameFiles files = TutorialFiles();
  files.insert(files.end(), {{"scripts/missions/survey.ini", Example("missions.md")},
                             {"scripts/conversations/survey.ini", Example("conversations.md")},
                             {"scripts/scenes/talk.ini", "type=script\nsrc=talk_check\n"},
                             {"scripts/talk_check.ini",
                              "SCRIPT\ncall open_branch(\"wingman\", \"Check in.\");\n"
                              "call close_branch(\"wingman\", \"Form up on me.\");\n"
                              "call exec(\"echo talked\");\nEND SCRIPT\n"}});
  ExpectRun(files,
            Example("tutorial.md", "```console") +
                "loadmission(missions.survey)\nloadscene(scenes.talk)\n",
            {"Loading mission missions.survey", "talked"}, 30);
}

// The star-systems page's scene file, loaded by its label into the tutorial's system, where
// its crafts find the nav point nav1.
TEST(DocsReferenceGameData, SceneExampleLoadsItsLabelledBlocks) {
  GameFiles files = TutorialFiles();
  for (const auto& file : FencedFiles(DocsPage("starsystems.md"))) files.push_back(file);
  ASSERT_EQ(files.size(), 5u);
  ExpectRun(files,
            Example("tutorial.md", "```console") + "loadscene(scenes.ambush.wave)\n" +
                "symbols(ambusher1)\nsymbols(ambusher2)\n",
            {"File processed.", "tarn -> crafts.raider", "tarn -> crafts.raider"}, 10);
}

// The AI page's patrol flies in a star system of its own beside a raider, with the player's
// craft far off: its script compiles (a parse error would end the run) and is found.
TEST(DocsReferenceGameData, AIPatrolExampleFlies) {
  GameFiles files;
  for (const auto& [path, text] : FencedFiles(DocsPage("ai-scripts.md"))) {
    files.emplace_back(path, text);
  }
  ASSERT_EQ(files.size(), 2u);
  ExpectRun(files,
            "loadstarsystem(starsystems.patrolled)\nsetcontext(game)\nsetplayer(watcher)\n"
            "unloadmenu\n",
            {"patrolled -> crafts.fighter", "File processed."}, 60);
}

// The sounds page's command registers its file; its table names every sound the bundled start-up
// file registers.
TEST(DocsReferenceGameData, SoundExampleRegistersAndTheTableNamesEveryBundledSound) {
  ExpectRun({{"sound/ping.wav", GameFile("sound/ui_click.wav")}}, Example("sounds.md", "```cfg"),
            {"SFX: ping.wav ping"});
  std::stringstream table;
  for (const auto& row : NamedRows(DocsPage("sounds.md"), "## The registered sounds")) {
    table << row.second[0] << "\n";
  }
  std::stringstream autoexec(GameFile("scripts/autoexec.cfg"));
  int registered = 0;
  for (std::string line; std::getline(autoexec, line);) {
    if (line.rfind("loadsfx(", 0) != 0) continue;
    const auto first = line.find(',');
    const std::string name = line.substr(first + 1, line.find(',', first + 1) - first - 1);
    EXPECT_NE(table.str().find("`" + name + "`"), std::string::npos) << name;
    ++registered;
  }
  EXPECT_GT(registered, 0);
}

TEST(DocsReferenceGameData, ModelExampleLoads) {
  ExpectRun({{"gfx/wedge.h3d", Example("models.md", "```h3d")},
             {"scripts/objects/wedge.ini",
              "class=gameobject\ntype=head\nBLOCK\ntype=model\n"
              "file=wedge\n"}},
            std::string("loadobject(wedge1,Wedge,objects.wedge)\n") + kShowLast, {"last=\n"});
}

TEST(DocsReferenceGameData, MovieExamplePlays) {
  ExpectRun({}, Example("movies.md", "```console"), {"movie_path: set to 'movies'"}, 20);
}

// The tutorial as written: its files, then its console lines; the system loads with the craft
// the player takes, and the world's script greets once the game runs.
TEST(DocsReferenceTutorial, FilesLoadAndTheScriptGreets) {
  ExpectRun(TutorialFiles(), Example("tutorial.md", "```console") + "symbols(dart1)\n",
            {"Tarn\n", "Processing file starsystems.tarn", "tarn -> config=items.nav_beacon",
             "tarn -> crafts.dart", "File processed.", "Tarn control: welcome, pilot."},
            30);
}

// Played offscreen as the tutorial says, the greeting shows in the middle of the screen and the
// left status window shows the Dart's texts (its description and name), which the cockpit's fonts
// draw only when the cockpit was set up before the player took the craft.
TEST(DocsReferenceTutorial, PlayedOffscreenTheGreetingAndTheHudTextsShow) {
  GameRun run;
  const auto image =
      OffscreenScreenshotOnCopy(TutorialFiles(), Example("tutorial.md", "```console"), 150, run);
  ASSERT_TRUE(image.has_value()) << "no screenshot\n" << run.output;
  // "Tarn control: w", left of the crosshair's ring.
  EXPECT_GE(CountPixels(*image, 296, 372, 430, 394).bright, 200) << "greeting";
  EXPECT_GE(CountPixels(*image, 105, 630, 270, 666).bright, 150) << "status window texts";
}

}  // namespace
