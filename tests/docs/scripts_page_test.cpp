// docs/scripts.md against the game: its table of built-in functions is exactly the functions
// that have a behaviour in the game, with their ids, and its example compiles and runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console_lines.h"
#include "doc_pages.h"
#include "engine/core/engine.h"
#include "object/zobject.h"
#include "platform/win/messagebox.h"
#include "scratch_folder.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"
#include "tools/headless_game.h"
#include "tools/script_reference.h"

namespace {

TEST(DocsReferenceScripts, FunctionTableIsTheFunctionsWithABehaviour) {
  const std::vector<docs::ScriptFunctionRow> registered = docs::RegisteredScriptFunctions();
  ASSERT_FALSE(registered.empty());
  const auto rows = NamedRows(DocsPage("scripts.md"), "## Built-in functions");
  for (const docs::ScriptFunctionRow& function : registered) {
    const auto row = rows.find(function.name);
    if (row == rows.end()) {
      ADD_FAILURE() << "function '" << function.name << "' is not in docs/scripts.md";
      continue;
    }
    ASSERT_GE(row->second.size(), 2u) << function.name;
    EXPECT_EQ(row->second[1], std::to_string(function.id)) << function.name;
  }
  for (const auto& row : rows) {
    const std::string& name = row.first;
    const bool known = std::any_of(registered.begin(), registered.end(),
                                   [&name](const auto& function) { return function.name == name; });
    EXPECT_TRUE(known) << "docs/scripts.md lists '" << name << "', which has no behaviour";
  }
}

// The page's first example, compiled by the game's parser and run by a thread of an object in
// a headless game, prints what the page says and sets the console variable.
TEST(DocsReferenceScriptsExample, ExampleCompilesAndRuns) {
  std::vector<std::string> boxes;
  plat::win::SetMessageBoxHook([&boxes](const char* caption, const char* text) {
    boxes.push_back(caption + (": " + std::string(text)));
  });
  const ScratchFolder scratch("docs_scripts_example");
  const docs::HeadlessGame game(scratch.Path().string(), "");
  Console& console = *game.GetEngine().console;
  const std::int32_t first = console.GetLineCount();
  const std::string text = FencedExample(DocsPage("scripts.md"), "```script");
  auto program = std::make_unique<ScriptProgram>();
  ParseScript(program.get(), "example", text.c_str());
  zObject owner;
  zObject globals;
  ScriptThread thread(&globals, &owner, program.get());
  bool finished = false;
  for (int frame = 0; frame < 200 && !finished; ++frame) finished = thread.Run(0.05f);

  EXPECT_TRUE(finished);
  const std::vector<std::string> lines = ConsoleLinesSince(console, first);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Countdown 1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Lift-off"), lines.end());
  EXPECT_EQ(ProblemLines(lines), std::vector<std::string>());
  EXPECT_STREQ(console.GetVariableText("vid_glowamount").GetText(), "0.25");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  plat::win::SetMessageBoxHook({});
}

// What "Threads and limits" and "Statements" say about runs and semicolons, on a thread of an
// object run frame by frame.
class DocsReferenceScriptRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::win::SetMessageBoxHook([this](const char* caption, const char* text) {
      boxes.push_back(caption + (": " + std::string(text)));
    });
  }
  void TearDown() override { plat::win::SetMessageBoxHook({}); }

  // Runs the script for at most the frames; the frames it took to finish (frames + 1: never).
  int FramesToFinish(const std::string& text, int frames) {
    ParseScript(&program, "runs", text.c_str());
    ScriptThread thread(&globals, &owner, &program);
    for (int frame = 1; frame <= frames; ++frame) {
      if (thread.Run(0.05f)) return frame;
    }
    return frames + 1;
  }
  double Number(const char* name) { return owner.GetNumber(name); }

  const ScratchFolder scratch{"docs_script_runs"};
  const docs::HeadlessGame game{scratch.Path().string(), ""};
  ScriptProgram program;
  zObject owner;
  zObject globals;
  std::vector<std::string> boxes;
};

TEST_F(DocsReferenceScriptRuns, AWhileLoopRunsOnePassAFrame) {
  EXPECT_EQ(FramesToFinish("$n = 0; while ($n < 2000) { $n = $n + 1; }; $done = 1;", 5000), 2001);
  EXPECT_EQ(Number("n"), 2000);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(DocsReferenceScriptRuns, AnEndlessLoopNeverShowsTheRunTimeBox) {
  EXPECT_EQ(FramesToFinish("while (1) { $n = $n + 1; $m = $m + 1; };", 3000), 3001);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(DocsReferenceScriptRuns, AStraightRunOfOverNineThousandStatementsShowsTheBox) {
  std::string text;
  for (int i = 0; i < 9500; ++i) text += "$n = $n + 1;\n";
  FramesToFinish(text, 10);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.front().find("maximum run time exceeded!"), std::string::npos) << boxes.front();
}

// A missing ";" between two statements silently drops the statement after it (up to the next
// ";"); before a "}" it is not needed.
TEST_F(DocsReferenceScriptRuns, AMissingSemicolonDropsTheNextStatementButNotBeforeABrace) {
  FramesToFinish("$a = 1 $b = 2; $c = 3;\n$f = 1 + 1\n$g = 7;\n$h = 8;", 5);
  EXPECT_EQ(Number("a"), 1);
  EXPECT_EQ(Number("b"), 0);
  EXPECT_EQ(Number("c"), 3);
  EXPECT_EQ(Number("f"), 2);
  EXPECT_EQ(Number("g"), 0);
  EXPECT_EQ(Number("h"), 8);
  FramesToFinish("if (1) { $d = 4 }; $e = 5;", 5);
  EXPECT_EQ(Number("d"), 4);
  EXPECT_EQ(Number("e"), 5);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EXIT(FramesToFinish("if (1) { $b = 2 } $c = 3;", 5), ::testing::ExitedWithCode(2), "");
}

}  // namespace
