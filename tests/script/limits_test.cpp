// Scripts that data authors get wrong must still compile and run in bounded time: nesting
// beyond the parser's depth is a parse error, and the script's own functions share one
// statement budget per run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/parse_state.h"
#include "script/text_limit.h"
#include "script_run.h"
#include "tests/support/test_paths.h"

namespace {

std::string FaultInput(const char* name) {
  std::ifstream file(testpaths::TestData() + "/script/faults/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Text nested `depth` levels: `open` repeated, the middle, `close` repeated.
std::string Nest(const std::string& open, const std::string& middle, const std::string& close,
                 int depth) {
  return Repeat(open, depth) + middle + Repeat(close, depth);
}

// `statement` repeated until the text holds at least `bytes` bytes.
std::string Fill(const std::string& statement, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += statement;
  return text;
}

// Deep scripts of 16 KB, built here (bench_script_compile times them at 16 and 64 KB). Each
// level scans its own run of the script's tokens, so compiling them takes time about linear in
// their length; the rows hold the result.
constexpr std::size_t kDeepBytes = 16 * 1024;
struct DeepCase {
  const char* shape;
  std::string script;
};

std::vector<DeepCase> WithinTheDepth(std::size_t bytes) {
  const int depth = ParseDepth::kMaxParseDepth - 10;
  return {
      {"parentheses", Fill("$r = " + Nest("(", "7", ")", depth) + ";\n", bytes)},
      {"calls", "function f() { return 7 };\n" +
                    Fill("$r = " + Nest("call f(", "1", ")", depth) + ";\n", bytes)},
      {"blocks", Fill(Nest("if (1) { ", "$r = 7", " }", depth) + ";\n", bytes)},
      {"long body", Nest("if (1) { ", Fill("$r = 7; ", bytes), " }", depth)},
      {"operators", Fill("$r = 7" + Repeat(" + 0 - 0", depth / 2) + ";\n", bytes)},
  };
}

std::vector<DeepCase> BeyondTheDepth(std::size_t bytes) {
  const auto levels = [bytes](std::size_t perLevel) { return static_cast<int>(bytes / perLevel); };
  return {
      {"parentheses", "$r = " + Nest("(", "7", ")", levels(2))},
      {"calls", "function f() { return 7 }; $r = " + Nest("call f(", "1", ")", levels(8))},
      {"blocks", Nest("if (1) { ", "$r = 7", " }", levels(11))},
      {"loops", Nest("while (1) { ", "$r = 7", " }", levels(14))},
      {"functions", Nest("function g() { ", "$r = 7", " }", levels(17))},
      {"operators", "$r = 1" + Repeat(" + 1", levels(4))},
  };
}

TEST(ScriptParseDepthTest, DeepScriptsWithinTheDepthCompileAndRun) {
  for (const DeepCase& c : WithinTheDepth(kDeepBytes)) {
    ASSERT_GE(c.script.size(), kDeepBytes) << c.shape;
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_EQ(run.Number("r"), 7.0) << c.shape;
  }
}

TEST(ScriptParseDepthDeathTest, DeeperNestingIsAParseError) {
  const std::string message =
      "Parse error in script test: Error parsing term: nested too deeply (more than " +
      std::to_string(ParseDepth::kMaxParseDepth) +
      " levels of parentheses, calls, blocks or operator pairs) near";
  for (const DeepCase& c : BeyondTheDepth(kDeepBytes)) {
    EXPECT_EXIT(Compile(c.script), ::testing::ExitedWithCode(plat::kExitFatalData),
                Literally(message))
        << c.shape;
  }
  // Just beyond: every two operators make one level.
  EXPECT_EXIT(Compile("$r = 1" + Repeat(" + 1", 2 * ParseDepth::kMaxParseDepth)),
              ::testing::ExitedWithCode(plat::kExitFatalData), Literally(message));
}

// About 8,000 statements a call, below the warning of a single call.
const char* const kLongFunction =
    "function g() { $i = 0; while ($i < 4000) { $i = $i + 1 }; return 0 }; $i = 0;";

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

// Forty doublings of a 16-character text would ask for 16 TB: each join past the limit leaves
// the text as it was (in place, as a new variable, with a call on the right), with one line.
TEST(ScriptTextLimitTest, JoinsPastTheLimitLeaveTheTextAsItWas) {
  BoxRecorder recorder;
  ScriptRun run(FaultInput("text_doubling.txt"));
  run.RunToEnd();
  EXPECT_EQ(run.Number("c"), 1.0);
  EXPECT_EQ(run.Text("s").size(), kMaxScriptTextLength);
  EXPECT_EQ(run.Text("t"), run.Text("s"));
  EXPECT_EQ(run.Text("u"), run.Text("s"));
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].second,
            "Error in script - text longer than 1048576 characters; it is left as it was.");
}

}  // namespace
