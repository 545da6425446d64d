// Scripts that data authors get wrong must still compile and run in bounded time: nesting
// beyond the parser's depth is a parse error, and the script's own functions share one
// statement budget per run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "script/parse_state.h"
#include "script_run.h"

namespace {

std::string FaultInput(const char* name) {
  std::ifstream file(std::string(OV_TEST_DATA) + "/script/faults/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(ScriptParseDepthTest, NestingWithinTheDepthCompilesAndRuns) {
  const int depth = ParseDepth::kMaxParseDepth - 10;
  const std::string cases[] = {
      "$r = " + Repeat("(", depth) + "7" + Repeat(")", depth),
      "function f() { return 7 }; $r = " + Repeat("call f(", depth) + "1" + Repeat(")", depth),
      Repeat("if (1) { ", depth / 2) + "$r = 7" + Repeat(" }", depth / 2),
  };
  for (const std::string& text : cases) {
    ScriptRun run(text);
    run.RunToEnd();
    EXPECT_EQ(run.Number("r"), 7.0) << text.substr(0, 40);
  }
}

TEST(ScriptParseDepthDeathTest, DeeperNestingIsAParseError) {
  const std::string cases[] = {
      FaultInput("nested_calls.txt"),
      FaultInput("nested_parentheses.txt"),
      Repeat("if (1) { ", 250) + "$r = 7" + Repeat(" }", 250),
      // Every two operators make one level.
      "$r = 1" + Repeat(" + 1", 2 * ParseDepth::kMaxParseDepth),
  };
  for (const std::string& text : cases) {
    EXPECT_EXIT(Compile(text), ::testing::ExitedWithCode(plat::kExitFatalData),
                "Parse error in script test: Error parsing term: nested too deeply near")
        << text.substr(0, 40);
  }
}

// About 8,000 statements a call, below the warning of a single call.
const char* const kLongFunction =
    "function g() { $i = 0; while ($i < 4000) { $i = $i + 1 } }; $i = 0;";

TEST(ScriptFunctionBudgetTest, CallsShareOneBudgetPerRun) {
  BoxRecorder recorder;
  ScriptRun within(kLongFunction + Repeat("call g();", 12) + "label; " + Repeat("call g();", 12) +
                   "$c = 1");
  EXPECT_FALSE(within.thread.Run(0.02f));  // the label ends the first run
  EXPECT_TRUE(within.thread.Run(0.02f));   // a new run, a new budget
  EXPECT_EQ(within.Number("c"), 1.0);
  EXPECT_TRUE(recorder.boxes.empty());

  ScriptRun beyond(std::string(kLongFunction) + "function h() { return 5 };" +
                   Repeat("call g();", 13) + "$r = call h(); $c = 1");
  EXPECT_TRUE(beyond.thread.Run(0.02f));
  EXPECT_EQ(beyond.Number("c"), 1.0);
  EXPECT_EQ(beyond.Number("r"), 0.0);  // calls after the budget ran out give no value
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].second,
            "Error in script - user functions ran too long! Please add wait() calls.");
  EXPECT_EQ(beyond.thread.StackDepth(), 0);
}

TEST(ScriptFunctionBudgetTest, FunctionsCallingThemselvesEndTheRunWithOneLine) {
  const struct {
    std::string script;
    const char* box;
  } cases[] = {
      {FaultInput("calls_itself_twice.txt") + "; $c = 1",
       "Error: user function calls nested too deeply!"},
      // The budget runs out in a call inside a call: both end, "$after" is never set.
      {std::string(kLongFunction) + "function f() { " + Repeat("call g();", 13) +
           " $after = 1 }; call f(); $c = 1",
       "Error in script - user functions ran too long! Please add wait() calls."},
  };
  for (const auto& c : cases) {
    BoxRecorder recorder;
    ScriptRun run(c.script);
    EXPECT_TRUE(run.thread.Run(0.02f)) << c.script;
    EXPECT_EQ(run.Number("c"), 1.0) << c.script;
    ASSERT_EQ(recorder.boxes.size(), 1u) << c.script;
    EXPECT_EQ(recorder.boxes[0].second, c.box) << c.script;
    EXPECT_EQ(run.thread.StackDepth(), 0) << c.script;
    EXPECT_EQ(run.Text("after"), "") << c.script;
  }
}

}  // namespace
