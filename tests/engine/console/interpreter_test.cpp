#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console_fixture.h"

namespace {

using InterpreterTest = ConsoleFixture;

struct Expected {
  std::string text;
  Color color;
};

struct LineCase {
  const char* line;
  std::vector<Expected> printed;
};

// Each console line and the lines it prints, with their colours.
TEST_F(InterpreterTest, LinesPrintWhatTheLanguageSays) {
  const std::string unknown = "Unknown command or identifier: '";
  const LineCase cases[] = {
      {"", {}},
      {"   \t", {}},
      {"#exit", {}},
      {"# any comment(a, b)", {}},
      {" #exit", {{unknown + " #exit'", kRed}}},
      {"echo Hello world", {{"Hello world", kEchoGrey}}},
      {"echo", {{"", kEchoGrey}}},
      {"echo  two blanks", {{" two blanks", kEchoGrey}}},
      {"  echo hi", {{"hi", kEchoGrey}}},
      {"echo(x)", {{unknown + "echo'", kRed}, {"x", kArgumentGrey}}},
      {"Echo hi", {{unknown + "Echo hi'", kRed}}},
      {"vid_xres", {{"1024", kGreen}}},
      {"vid_xres(800)", {{"1024", kGreen}}},
      {"kb_repeat", {{"0.70", kGreen}}},
      {"sfx_max_distance", {{"20000", kGreen}}},
      {"g_last_loaded_object", {{"-1", kGreen}}},
      {"vid_line_aa", {{"0", kGreen}}},
      {"Vid_xres", {{unknown + "Vid_xres'", kRed}}},
      {"frobnicate(a, b)",
       {{unknown + "frobnicate'", kRed}, {"a", kArgumentGrey}, {" b", kArgumentGrey}}},
      {"frobnicate(\"a, b\",c)",
       {{unknown + "frobnicate'", kRed}, {"\"a, b\"", kArgumentGrey}, {"c", kArgumentGrey}}},
      {"frobnicate(f(1, 2), 3)",
       {{unknown + "frobnicate'", kRed}, {"f(1, 2)", kArgumentGrey}, {" 3", kArgumentGrey}}},
      {"frobnicate(a, b", {{unknown + "frobnicate'", kRed}, {"a", kArgumentGrey}}},
      {"frobnicate(\"a, b)", {{unknown + "frobnicate'", kRed}}},
      {"frobnicate(,)",
       {{unknown + "frobnicate'", kRed}, {"", kArgumentGrey}, {"", kArgumentGrey}}},
      {"frobnicate( )", {{unknown + "frobnicate'", kRed}}},
      {"(a)", {{unknown + "'", kRed}, {"a", kArgumentGrey}}},
      {"exit ", {{unknown + "exit '", kRed}}},
      {"keys(1, 2)", {}},
      {"set(sys_debug,1)", {{"sys_debug: set to '1'", kYellow}}},
      {"set(sys_debug, 1)", {{"sys_debug: set to ' 1'", kYellow}}},
      {"set(new_name)", {{"new_name: set to ''", kYellow}}},
      {"bind", {{"Please specify at least a key and an action", kYellow}}},
      {"loadmusicstyles", {{"No name or file specified", kYellow}}},
      {"loadsfx(3,name)", {{"No name or file specified", kYellow}}},
      {"symbols(ship)", {{"Object not found", kGreen}}},
      {"playmovie(intro.avi)", {{"Warning: Movie path not set", kOrange}}},
      {"bgmusic(theme.ogg)", {{"Warning: No sound system has been initialized", kOrange}}},
      {"snd_restart(FMOD)",
       {{"Warning: zSound system not initialized, unknown type: FMOD", kOrange}}},
      {"showmenupanel(main)",
       {{"Warning: 'showmenupanel' called, but no current menu exists!", kOrange}}},
      {"loadobject(a,b,ships.fighter)",
       {{"Error processing loadobject - no dimension specified.", kRed}}},
  };
  for (const LineCase& c : cases) {
    console->SetColor(Color(0.25f, 0.5f, 0.75f));
    const std::vector<PrintedLine> printed = Run(c.line);
    ASSERT_EQ(printed.size(), c.printed.size()) << "'" << c.line << "'";
    for (std::size_t i = 0; i < printed.size(); ++i) {
      EXPECT_EQ(printed[i].text, c.printed[i].text) << "'" << c.line << "' line " << i;
      EXPECT_TRUE(SameColor(printed[i].color, c.printed[i].color))
          << "'" << c.line << "' line " << i;
    }
    // A command never leaves the console in another colour.
    EXPECT_TRUE(SameColor(console->GetColor(), Color(0.25f, 0.5f, 0.75f))) << c.line;
  }
}

// A command that cannot run without its first argument says so on one yellow line and does
// nothing else (no box for a file named "", no "Loading mission"), however the argument is left
// out: an open parenthesis typed alone, empty parentheses or none.
TEST_F(InterpreterTest, CommandsWithoutTheirArgumentSaySoOnOneLine) {
  struct Needs {
    const char* command;
    const char* line;
  };
  const Needs commands[] = {
      {"exec", "exec: no command file given"},
      {"process", "process: no interface file given"},
      {"loadcodes", "loadcodes: no key file given"},
      {"addcursor", "addcursor: no texture given"},
      {"addreflectionmaterial", "addreflectionmaterial: no texture given"},
      {"bgmusic", "bgmusic: no music file given"},
      {"loadscene", "loadscene: no object file given"},
      {"loadstarsystem", "loadstarsystem: no star system file given"},
      {"loadcampaign", "loadcampaign: no campaign given"},
      {"loadmission", "loadmission: no mission given"},
      {"setplayer", "setplayer: no craft name given"},
      {"playmovie", "playmovie: no movie file given"},
      {"loadmenu", "loadmenu: no menu file given"},
  };
  for (const Needs& c : commands) {
    for (const std::string suffix : {"(", "()", "", "(,x)"}) {
      const std::string line = c.command + suffix;
      console->SetColor(Color(0.25f, 0.5f, 0.75f));
      const std::vector<PrintedLine> printed = Run(line.c_str());
      ASSERT_EQ(printed.size(), 1u) << line;
      EXPECT_EQ(printed[0].text, c.line) << line;
      EXPECT_TRUE(SameColor(printed[0].color, kYellow)) << line;
      EXPECT_TRUE(SameColor(console->GetColor(), Color(0.25f, 0.5f, 0.75f))) << line;
    }
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(InterpreterTest, SetChangesRegisteredStorageAndCreatesUnknownNames) {
  Run("set(vid_anisolevel,4)");
  EXPECT_EQ(engine->anisotropyLevel, 4);
  Run("set(vid_glowamount,0.5)");
  EXPECT_FLOAT_EQ(engine->glowAmount, 0.5f);
  Run("set(g_last_loaded_object,2.9)");
  EXPECT_EQ(engine->lastLoadedObjectId, 29);
  console->settingsChanged = false;
  Run("set(my_text,hello)");
  EXPECT_TRUE(console->settingsChanged);
  EXPECT_EQ(Texts(Run("my_text")), std::vector<std::string>{"hello"});
}

TEST_F(InterpreterTest, SetWithoutANameListsTheVariablesLikeVars) {
  const std::vector<std::string> vars = Texts(Run("vars"));
  ASSERT_FALSE(vars.empty());
  EXPECT_EQ(vars.front(), "vid_xres: '1024'");
  EXPECT_EQ(Texts(Run("set")), vars);
  EXPECT_EQ(Texts(Run("set()")), vars);
  for (const PrintedLine& line : Run("vars")) EXPECT_TRUE(SameColor(line.color, kGreen));
}

TEST_F(InterpreterTest, KeysListOnlyNamedCodes) {
  engine->keyNames[1] = "ESCAPE";
  engine->keyNames[200] = "UPARROW";
  EXPECT_EQ(Texts(Run("keys")), (std::vector<std::string>{"1:ESCAPE", "200:UPARROW"}));
  EXPECT_EQ(Texts(Run("keys()")), Texts(Run("keys")));
}

TEST_F(InterpreterTest, BindingCommandsReportEachOutcome) {
  EXPECT_TRUE(Run("loadcodes(keys_test.ini)").empty());
  EXPECT_EQ(Texts(Run("actions")), (std::vector<std::string>{"5:fire", "12:throttle_up"}));
  EXPECT_EQ(Texts(Run("keys")), (std::vector<std::string>{"1:ESCAPE", "57:SPACE"}));
  const LineCase cases[] = {
      {"bind(SPACE,fire)", {{"SPACE: bound to 'fire'", kGreen}}},
      {"bind(SPACE,fire,PRESS,1,2)", {{"SPACE: bound to 'fire'", kGreen}}},
      {"bind(SPACE)",
       {{"Binding failed! Please check the parameters.", kRed}, {"Invalid action code.", kYellow}}},
      {"bind(SPACE, fire)",
       {{"Binding failed! Please check the parameters.", kRed}, {"Invalid action code.", kYellow}}},
      {"bind(NOKEY,fire)",
       {{"Binding failed! Please check the parameters.", kRed}, {"Invalid keycode.", kYellow}}},
  };
  for (const LineCase& c : cases) {
    const std::vector<PrintedLine> printed = Run(c.line);
    ASSERT_EQ(printed.size(), c.printed.size()) << c.line;
    for (std::size_t i = 0; i < printed.size(); ++i) {
      EXPECT_EQ(printed[i].text, c.printed[i].text) << c.line;
      EXPECT_TRUE(SameColor(printed[i].color, c.printed[i].color)) << c.line;
    }
  }
}

// A definition file whose console lines run that file again (through "process", a menu file or
// any other command) stops at 64 nested lines with one red line; the outer lines finish.
TEST_F(InterpreterTest, LinesThatRunThemselvesStopAtTheNestingLimit) {
  int depth = 0;
  int deepest = 0;
  Factories().loadInterfaceDefinitions = [&](Engine& e, const char* file) {
    deepest = std::max(deepest, ++depth);
    // Bounded here too, so that a missing limit fails the test instead of the stack.
    if (depth < 1000) e.ExecuteConsoleCommand((std::string("process(") + file + ")").c_str());
    --depth;
  };
  const std::vector<PrintedLine> printed = Run("process(loop.ini)");
  EXPECT_EQ(deepest, 64);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].text,
            "Console line 'process(loop.ini)' not run: console lines nest at most 64 deep");
  EXPECT_TRUE(SameColor(printed[0].color, kRed));
  // The count is of open lines only: the next line starts from the top again.
  deepest = 0;
  EXPECT_EQ(Run("process(loop.ini)").size(), 1u);
  EXPECT_EQ(deepest, 64);
}

TEST_F(InterpreterTest, ConsoleOutputAlsoGoesToStandardOutput) {
  testing::internal::CaptureStdout();
  Run("echo to the terminal");
  Run("frobnicate(x)");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "to the terminal\n"
            "Unknown command or identifier: 'frobnicate'\n"
            "x\n");
}

}  // namespace
