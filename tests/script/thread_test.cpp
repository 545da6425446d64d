#include "script/script_thread.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "object/type_codes.h"
#include "script/call_dispatch.h"
#include "script/deferred_release.h"
#include "script/evaluate.h"
#include "script/lexicon.h"
#include "script/script_hooks.h"
#include "script_run.h"

namespace {

// N statements counting $n up to N. (A variable the owner lacks starts as an empty text, and
// "+" with a text on the left joins texts, so counters start with a number.)
std::string Statements(int n) {
  std::string text = "$n = 1";
  for (int i = 1; i < n; ++i) text += ";$n = $n + 1";
  return text;
}

TEST(ScriptThreadTest, WaitCountsDownFrameByFrame) {
  ScriptRun run("call wait(0.5); $done = 1");
  EXPECT_FALSE(run.thread.Run(0.2f));  // runs the wait
  EXPECT_FLOAT_EQ(run.thread.GetWaitTimer(), 0.5f);
  EXPECT_FALSE(run.thread.Run(0.2f));  // 0.3 left
  EXPECT_FALSE(run.thread.Run(0.2f));  // 0.1 left
  EXPECT_EQ(run.owner.FindIndex("done") >= 0 ? run.Text("done") : "", "");
  EXPECT_TRUE(run.thread.Run(0.2f));  // -0.1: cleared, and the script runs on in this call
  EXPECT_EQ(run.thread.GetWaitTimer(), 0.0f);
  EXPECT_EQ(run.Number("done"), 1.0);
}

TEST(ScriptThreadTest, WaitsInOneStatementAddUp) {
  ScriptRun run("$a = call wait(0.5) + call wait(0.5); $s = 1");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_FLOAT_EQ(run.thread.GetWaitTimer(), 1.0f);
  EXPECT_EQ(run.Number("a"), 2.0);  // each wait gives 1
}

TEST(ScriptThreadTest, LabelsEndTheFrame) {
  ScriptRun run("$a = 1; label; $a = 2; label here; $a = 3");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("a"), 1.0);
  EXPECT_NE(run.thread.GetLastLabel(), nullptr);
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("a"), 2.0);
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("a"), 3.0);
  EXPECT_TRUE(run.thread.Run(0.02f));  // finished stays finished
}

// Straight-line statements: at most 10000 per run, reported beyond 9000. (The program record
// is the script's first statement.)
TEST(ScriptThreadTest, StatementLimitsPerRun) {
  const struct {
    int statements;
    bool finishedInFirstRun;
    std::size_t boxes;
    double nAfterFirstRun;
  } cases[] = {
      {9000, true, 0, 9000},     // no report
      {9001, true, 1, 9001},     // reported, and finished
      {10005, false, 1, 10000},  // stopped after 10000, goes on next frame
  };
  for (const auto& c : cases) {
    BoxRecorder recorder;
    ScriptRun run(Statements(c.statements));
    EXPECT_EQ(run.thread.Run(0.02f), c.finishedInFirstRun) << c.statements;
    EXPECT_EQ(run.Number("n"), c.nAfterFirstRun) << c.statements;
    ASSERT_EQ(recorder.boxes.size(), c.boxes) << c.statements;
    if (c.boxes) {
      EXPECT_EQ(recorder.boxes[0].second,
                "Error in script - maximum run time exceeded! Please add wait() calls.");
    }
    if (!c.finishedInFirstRun) {
      EXPECT_TRUE(run.thread.Run(0.02f));
      EXPECT_EQ(run.Number("n"), c.statements);
    }
  }
}

// The end of a block ends the run: the stack gives the continuation on the next call, so a
// loop makes one pass per frame.
TEST(ScriptThreadTest, TheEndOfABlockEndsTheRun) {
  BoxRecorder recorder;
  ScriptRun run("$n = 0; while (1) { $n = $n + 1; $m = $n }");
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_FALSE(run.thread.Run(0.02f));
    EXPECT_EQ(run.Number("n"), frame);
  }
  ScriptRun branch("if (1) { $a = 1; $b = 2 }; $c = 3");
  EXPECT_FALSE(branch.thread.Run(0.02f));
  EXPECT_EQ(branch.Number("b"), 2.0);
  EXPECT_TRUE(branch.thread.Run(0.02f));
  EXPECT_EQ(branch.Number("c"), 3.0);
  ScriptRun single("if (1) { $a = 1 }; $c = 3");  // a one-statement block runs straight on
  EXPECT_TRUE(single.thread.Run(0.02f));
  EXPECT_TRUE(recorder.boxes.empty());
}

// A stand-in for the open functions: opens the object the test passes in the first argument's
// place (by id in $opened) and starts the critical section.
zObject* gOpenable = nullptr;
void OpenForTest(ScriptCallFrame& frame) {
  frame.thread.OpenObject(gOpenable);
  frame.thread.RaiseOpenCount();
  frame.result.number = gOpenable ? gOpenable->GetId() : 0;
  frame.result.truth = 1;
}

class OpenFunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gOpenable = &opened_;
    SetScriptFunctionHandler(kFnAiBeginComposite, OpenForTest);
  }
  void TearDown() override {
    SetScriptFunctionHandler(kFnAiBeginComposite, nullptr);
    gOpenable = nullptr;
    GetScriptHooks() = ScriptHooks();
  }
  zObject opened_{"opened", ""};
};

TEST_F(OpenFunctionTest, ACriticalSectionRunsPastWaitsUntilItIsCut) {
  BoxRecorder recorder;
  ScriptRun run("$n = 0; $h = call ai_begin_composite(); while (1) { call wait(1); $n = $n + 1 }");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.thread.GetOpenCount(), 0);    // cut
  EXPECT_EQ(run.thread.GetOpenedCount(), 1);  // the opened object stays in the table
  EXPECT_EQ(run.Number("n"), 100);            // 3 statements a pass, cut after 300
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].second, "Error in script - critical section too long!");
}

// A loop of quick statements in a critical section runs past the end of its block, two
// statements a pass, until the section is cut.
TEST_F(OpenFunctionTest, ACriticalSectionHoldsALoopOfQuickStatements) {
  BoxRecorder recorder;
  ScriptRun run("$n = 0; $h = call ai_begin_composite(); while ($n > -1) { $n = $n + 1 }");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.thread.GetOpenCount(), 0);
  EXPECT_EQ(run.Number("n"), 150);  // 301 statements from the opening on
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].second, "Error in script - critical section too long!");
  EXPECT_FALSE(run.thread.Run(0.02f));  // then one pass a run
  EXPECT_EQ(run.Number("n"), 151);
}

// Outside code opens and closes the critical section between passes of a quick loop: each
// run takes the section as it finds it (one pass a run while it is closed, on past the block's
// end until it is cut while it is open).
TEST_F(OpenFunctionTest, ASectionOpenedBetweenRunsHoldsTheNextRun) {
  ScriptRun run("$n = 0; while ($n > -1) { $n = $n + 1 }");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("n"), 1.0);
  run.thread.RaiseOpenCount();
  run.thread.LowerOpenCount();
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("n"), 2.0);
  run.thread.RaiseOpenCount();
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.thread.GetOpenCount(), 0);  // cut after 301 statements, two a pass
  EXPECT_EQ(run.Number("n"), 153.0);        // and on to the block's end
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("n"), 154.0);
}

TEST_F(OpenFunctionTest, CloseEndsTheCriticalSection) {
  ScriptRun run(
      "$h = call ai_begin_composite(); call close($h); call close($h); call wait(1); $s = 1");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.thread.GetOpenCount(), 0);
  EXPECT_EQ(run.thread.GetOpenedCount(), 0);
  EXPECT_FLOAT_EQ(run.thread.GetWaitTimer(), 1.0f);  // the wait stopped the run
}

// The hand-over of an opened action to a craft's mind: the thread then waits for the action.
struct HandOverLog {
  zObject* mind = nullptr;
  zObject* action = nullptr;
  AiHandOver how = AiHandOver::kSubmit;
  int count = 0;
};
HandOverLog gHandOver;
zObject* gCraft = nullptr;
zObject* gMind = nullptr;

TEST_F(OpenFunctionTest, AiHandOverMakesTheThreadWaitForTheAction) {
  zObject craft("craft", ""), mind("mind", "");
  craft.typeCode = kTypeCraft;
  gCraft = &craft;
  gMind = &mind;
  gHandOver = HandOverLog();
  ScriptHooks& hooks = GetScriptHooks();
  hooks.findObjectById = [](zObject*, std::int32_t id) {
    return id == gCraft->GetId() ? gCraft : nullptr;
  };
  hooks.craftMind = [](zObject* craft) { return craft == gCraft ? gMind : nullptr; };
  hooks.giveActionToMind = [](zObject* mind, zObject* action, AiHandOver how) {
    gHandOver = {mind, action, how, gHandOver.count + 1};
  };
  const struct {
    const char* function;
    AiHandOver how;
  } cases[] = {{"ai_submit_action", AiHandOver::kSubmit},
               {"ai_exec_action", AiHandOver::kExec},
               {"ai_change_action", AiHandOver::kChange}};
  for (const auto& c : cases) {
    gHandOver = HandOverLog();
    ScriptRun run(std::string("$a = call ai_begin_composite(); $r = call ") + c.function +
                  "($craft, $a); $r2 = call " + c.function + "($craft, $a); $after = 1");
    run.owner.SetNumberOrAdd("craft", craft.GetId());
    // Only the executed action holds the thread; submit and change let it run on.
    const bool waits = c.how == AiHandOver::kExec;
    EXPECT_EQ(run.thread.Run(0.02f), !waits) << c.function;
    EXPECT_EQ(gHandOver.count, 1) << c.function;
    EXPECT_EQ(gHandOver.mind, &mind);
    EXPECT_EQ(gHandOver.action, &opened_);
    EXPECT_EQ(gHandOver.how, c.how);
    EXPECT_EQ(run.Number("r"), 1.0);
    EXPECT_EQ(run.thread.GetOpenCount(), 0);
    EXPECT_EQ(run.thread.HasPendingActions(), waits) << c.function;
    if (waits) {
      EXPECT_EQ(run.owner.FindIndex("after") >= 0 ? run.Text("after") : "", "");
      EXPECT_FALSE(run.thread.Run(0.02f));  // still pending
      run.thread.RemovePendingAction(opened_.GetId());
      EXPECT_TRUE(run.thread.Run(0.02f));
    }
    EXPECT_EQ(gHandOver.count, 1) << "the action is no longer opened";
    EXPECT_EQ(run.Number("r2"), 0.0);
    EXPECT_EQ(run.Number("after"), 1.0);
  }
}

TEST(ScriptThreadTest, PendingActionsBlockWithoutTouchingTheWaitTimer) {
  ScriptRun run("call wait(1); $a = 1");
  EXPECT_FALSE(run.thread.Run(0.02f));
  run.thread.AddPendingAction(7);
  run.thread.AddPendingAction(7);
  EXPECT_FALSE(run.thread.Run(5.0f));
  EXPECT_FLOAT_EQ(run.thread.GetWaitTimer(), 1.0f);
  run.thread.RemovePendingAction(7);  // removes both entries
  EXPECT_TRUE(run.thread.Run(5.0f));
  EXPECT_EQ(run.Number("a"), 1.0);
}

// An action that ends releases every thread that waits on it, and no other; a thread that is
// gone is no longer reached.
TEST(ScriptThreadTest, AnEndedActionReleasesEveryThreadWaitingOnIt) {
  ScriptRun first("$a = 1"), second("$a = 1"), other("$a = 1");
  auto gone = std::make_unique<ScriptRun>("$a = 1");
  first.thread.AddPendingAction(41);
  second.thread.AddPendingAction(41);
  second.thread.AddPendingAction(41);
  other.thread.AddPendingAction(42);
  gone->thread.AddPendingAction(41);
  gone.reset();
  ScriptThread::EndPendingAction(41);
  EXPECT_FALSE(first.thread.HasPendingActions());
  EXPECT_FALSE(second.thread.HasPendingActions());
  EXPECT_TRUE(other.thread.IsWaitingFor(42));
  EXPECT_TRUE(first.thread.Run(0.02f));
  EXPECT_FALSE(other.thread.Run(0.02f));
  other.thread.Reset();  // a reset thread waits on nothing and is no longer reached
  EXPECT_FALSE(other.thread.HasPendingActions());
  ScriptThread::EndPendingAction(42);
}

TEST(ScriptThreadTest, PopRemovesEveryEqualEntry) {
  ScriptRun run("$a = 1");
  ScriptProgram a, b;
  run.thread.PushStatement(&a);
  run.thread.PushStatement(&b);
  run.thread.PushStatement(&a);
  EXPECT_EQ(run.thread.TopStatement(), &a);
  EXPECT_EQ(run.thread.PopStatement(), &a);
  EXPECT_EQ(run.thread.StackDepth(), 1);
  EXPECT_EQ(run.thread.PopStatement(), &b);
  EXPECT_EQ(run.thread.PopStatement(), nullptr);
}

// Deeper than the stack's first room: entries keep their order and a pop still removes every
// copy of its statement.
TEST(ScriptThreadTest, TheStackGrowsAndKeepsItsOrder) {
  ScriptRun run("$a = 1");
  ScriptProgram statements[5];
  for (int i = 0; i < 40; ++i) run.thread.PushStatement(&statements[i % 5]);
  EXPECT_EQ(run.thread.StackDepth(), 40);
  for (int i = 4; i >= 0; --i) {
    EXPECT_EQ(run.thread.PopStatement(), &statements[i]) << i;
    EXPECT_EQ(run.thread.StackDepth(), 8 * i) << i;
  }
  EXPECT_EQ(run.thread.PopStatement(), nullptr);

  // 24 nested conditionals, each followed by a statement of its block, in a loop.
  std::string script = "$n = 0; $m = 0; $k = 0; while ($k < 3) {";
  for (int i = 0; i < 24; ++i) script += " if ($n > -1) {";
  script += " $n = $n + 1";
  for (int i = 0; i < 24; ++i) script += " }; $m = $m + 1";
  script += "; $k = $k + 1 }";
  ScriptRun nested(script);
  nested.RunToEnd();
  EXPECT_TRUE(nested.thread.IsFinished());
  EXPECT_EQ(nested.Number("n"), 3.0);
  EXPECT_EQ(nested.Number("m"), 72.0);
  EXPECT_EQ(nested.thread.StackDepth(), 0);
}

TEST(ScriptThreadTest, ResetStartsOverAndPreparationAddsMissingVariables) {
  ScriptRun run("$count = $count + 1; if ($count) { call wait(2) }; $s = 1");
  const std::int32_t count = run.owner.FindIndex("count");
  ASSERT_GE(count, 0);  // added at creation, as an empty text
  EXPECT_EQ(run.owner.GetTypeAt(count), 2);
  EXPECT_STREQ(run.owner.GetTextAt(count).GetText(), "");
  run.owner.SetNumberAt(count, 0);
  run.RunToEnd(1.0f);
  EXPECT_TRUE(run.thread.IsFinished());
  run.thread.Reset();
  EXPECT_FALSE(run.thread.IsFinished());
  EXPECT_EQ(run.thread.StackDepth(), 0);
  EXPECT_EQ(run.thread.GetWaitTimer(), 0.0f);
  run.RunToEnd(1.0f);
  EXPECT_EQ(run.Number("count"), 2.0);
}

TEST(ScriptThreadTest, ExitEndsTheThreadInTheSameCall) {
  const char* scripts[] = {"$a = 1; call exit(); $a = 2", "$a = 1; if ($a) { call exit() }; $a = 2",
                           "$a = 1; while (1) { call exit() }; $a = 2"};
  for (const char* script : scripts) {
    ScriptRun run(script);
    EXPECT_TRUE(run.thread.Run(0.02f)) << script;
    EXPECT_EQ(run.Number("a"), 1.0) << script;
    EXPECT_EQ(run.thread.StackDepth(), 0) << script;
    EXPECT_TRUE(run.thread.Run(0.02f));
  }
}

// exit pops at most 1001 entries, then the thread's end pops at most 10000 more.
TEST(ScriptThreadTest, ExitPopsAtMost1001StatementsBeforeTheThreadEnds) {
  ScriptRun run("call exit()");
  std::vector<ScriptProgram> entries(1001 + ScriptThread::kStatementsPerRun + 1);
  for (ScriptProgram& entry : entries) run.thread.PushStatement(&entry);
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.thread.StackDepth(), 1);
}

TEST(ScriptThreadTest, TerminateAndStopPredicate) {
  ScriptRun run("$a = 1; label; $a = 2");
  EXPECT_FALSE(run.thread.Run(0.02f));
  run.thread.SetStopPredicate([](ScriptThread& thread) { return thread.GetOwner() != nullptr; });
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("a"), 1.0);
  ScriptRun other("$a = 1");
  other.thread.Terminate();
  EXPECT_TRUE(other.thread.Run(0.02f));
  EXPECT_EQ(other.owner.FindIndex("a") >= 0 ? other.Text("a") : "", "");
}

TEST(ScriptThreadTest, AThreadWithoutScriptIsFinished) {
  zObject owner;
  ScriptThread thread(nullptr, &owner, nullptr);
  EXPECT_TRUE(thread.IsFinished());
  EXPECT_TRUE(thread.Run(0.02f));
  thread.Reset();
  EXPECT_TRUE(thread.Run(0.02f));
  EXPECT_EQ(thread.GetTypeCode(), kTypeScriptThread);
}

TEST(ScriptThreadTest, AnActiveOwnerLendsItsStore) {
  zObject store("store", "");
  static zObject* storeOfOwner = nullptr;
  storeOfOwner = &store;
  GetScriptHooks().ownerGlobalStore = [](zObject* owner, zObject* current) {
    return owner->active ? storeOfOwner : current;
  };
  ScriptRun run("$a = 1");
  EXPECT_EQ(run.thread.GetGlobalStore(), nullptr);
  run.owner.active = 1;
  run.thread.Run(0.02f);
  GetScriptHooks() = ScriptHooks();
  EXPECT_EQ(run.thread.GetGlobalStore(), &store);
}

TEST(ScriptThreadTest, ThreadsShareOneCompiledScript) {
  const auto program = Compile("$a = $a + 1; label; $a = $a + 10");
  zObject first("first", ""), second("second", "");
  first.SetNumberOrAdd("a", 5);
  second.SetNumberOrAdd("a", 0);
  ScriptThread one(nullptr, &first, program.get());
  ScriptThread two(nullptr, &second, program.get());
  EXPECT_FALSE(one.Run(0.02f));
  EXPECT_FALSE(two.Run(0.02f));
  EXPECT_TRUE(two.Run(0.02f));
  EXPECT_TRUE(one.Run(0.02f));
  EXPECT_EQ(first.GetNumber("a"), 16.0);
  EXPECT_EQ(second.GetNumber("a"), 11.0);
}

struct FunctionCase {
  const char* script;
  const char* variable;
  double value;
};

// Each script runs to its end in one run with the variable's value and the boxes given.
template <std::size_t N>
void ExpectFunctionRuns(const FunctionCase (&cases)[N], const std::vector<std::string>& boxes) {
  for (const FunctionCase& c : cases) {
    BoxRecorder recorder;
    ScriptRun run(c.script);
    EXPECT_TRUE(run.thread.Run(0.02f)) << c.script;
    EXPECT_EQ(run.Number(c.variable), c.value) << c.script;
    EXPECT_EQ(run.thread.StackDepth(), 0) << c.script;
    EXPECT_EQ(recorder.Texts(), boxes) << c.script;
  }
}

TEST(ScriptUserFunctionTest, CallsRunToTheirReturnAndGiveItsValue) {
  const FunctionCase cases[] = {
      {"function add() { return $x + 1 }; $x = 1; $r = call add()", "r", 2},
      {"$r = call later(); function later() { return 5 }", "r", 5},
      // The function's own blocks do not leak into the caller.
      {"function f() { if ($x) { $a = 1 }; $b = 2; return 3 }; $x = 1; $r = call f(); $c = 4", "c",
       4},
      {"function f() { if ($x) { $a = 1 }; $b = 2; return 3 }; $x = 1; $r = call f(); $c = 4", "b",
       2},
      {"function f() { while (1) { return 7 } }; $r = call f(); $c = 1", "r", 7},
      {"function f() { if (1) { return 8 }; return 9 }; if (1) { $r = call f() }; $c = 1", "r", 8},
      {"function inner() { return 2 }; function outer() { return call inner() + 1 }; "
       "$r = call outer()",
       "r", 3},
  };
  ExpectFunctionRuns(cases, {});
}

TEST(ScriptUserFunctionTest, AFunctionThatRunsOffItsEndIsReportedOnce) {
  const FunctionCase cases[] = {
      {"function f() { if (0) { $a = 1 } }; $r = call f(); $c = 4", "c", 4},
      {"$n = 0; function f() { $n = $n + 1 }; $r = 3; $r = call f(); $c = $n", "c", 1},
      // It gives the default value, whatever returned before or inside it.
      {"function g() { return 5 }; function f() { $a = 1 }; $r = call g(); $r = call f()", "r", 0},
      {"function g() { return 5 }; function f() { $a = call g() }; $r = call f()", "r", 0},
      {"function g() { $b = 1; return 5 }; function f() { call g() }; $r = call f()", "r", 0},
      {"function f() { $a = 1 }; if (1) { $r = call f() + 2 }; $c = 1", "r", 2},
      {"function f() { $a = 1 }; call f(); $c = 1", "c", 1},
  };
  ExpectFunctionRuns(cases, {"Error: function never returned!"});
}

TEST(ScriptUserFunctionTest, RunawayFunctionsAreStoppedAndReported) {
  const struct {
    const char* script;
    const char* box;
  } cases[] = {
      {"$n = 0; function f() { while (1) { $n = $n + 1 } }; call f(); $c = 1",
       "Error in use function - maximum run time exceeded!"},
      {"function f() { call f() }; call f(); $c = 1",
       "Error: user function calls nested too deeply!"},
  };
  for (const auto& c : cases) {
    BoxRecorder recorder;
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_EQ(run.Number("c"), 1.0) << c.script;
    ASSERT_FALSE(recorder.boxes.empty()) << c.script;
    EXPECT_EQ(recorder.boxes[0].second, c.box) << c.script;
  }
}

TEST(ScriptUserFunctionTest, AnIndexOutsideTheTableIsReported) {
  BoxRecorder recorder;
  ScriptRun run("function f() { return 1 }; $r = call f()");
  run.program->next->expression->primitive->call->extra = 3;
  run.RunToEnd();
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].second, "Error: called user function not found!");
  EXPECT_EQ(run.Number("r"), 0.0);
}

// Records the order in which calls of "random" run.
std::vector<double> gCalls;
void Record(ScriptCallFrame& frame) {
  gCalls.push_back(frame.args[0].number);
  frame.result.number = frame.args[0].number;
}
std::vector<int> gArgumentCounts;
void CountArguments(ScriptCallFrame& frame) {
  gArgumentCounts.push_back(frame.call.argumentCount);
  frame.result = frame.args[3];
}

TEST(ScriptDispatchTest, ArgumentsRunFromTheFourthToTheFirstAndNoFurther) {
  SetScriptFunctionHandler(18, Record);
  SetScriptFunctionHandler(1, CountArguments);
  gCalls.clear();
  gArgumentCounts.clear();
  ScriptRun run(
      "$r = call floor(call random(1), call random(2), call random(3), call random(4), "
      "call random(5))");
  run.RunToEnd();
  SetScriptFunctionHandler(18, nullptr);
  SetScriptFunctionHandler(1, nullptr);
  EXPECT_EQ(gCalls, (std::vector<double>{4, 3, 2, 1}));
  EXPECT_EQ(gArgumentCounts, std::vector<int>{5});
  EXPECT_EQ(run.Number("r"), 4.0);
}

std::vector<ScriptValue> gArguments;
std::vector<bool> gArgumentTextsSet;  // copies always set their text
void KeepArguments(ScriptCallFrame& frame) {
  gArguments.assign(std::begin(frame.args), std::end(frame.args));
  gArgumentTextsSet.clear();
  for (const ScriptValue& argument : frame.args) gArgumentTextsSet.push_back(argument.text.IsSet());
}

// Each argument reaches the behaviour as the value its expression evaluates to (numbers on the
// number path, texts, numbers read from texts, truth flags); missing ones are the default value.
TEST(ScriptDispatchTest, ArgumentsReachTheBehaviourAsTheirValues) {
  const char* calls[] = {
      "call floor(1.5, $n, $n * 2 - 1, $n > 2)",
      "call floor(\"ab\", $t, $t + 1, $t == \"12\")",
      "call floor($t * 2, $e, \"\", - $t)",
      "call floor($n, $t)",
  };
  SetScriptFunctionHandler(1, KeepArguments);
  for (const char* text : calls) {
    ScriptRun run(std::string("$n = 3; $t = \"12\"; $e = \"\"; ") + text);
    gArguments.clear();
    run.RunToEnd();
    ASSERT_EQ(gArguments.size(), 4u) << text;
    const ScriptProgram* last = run.program.get();
    while (last->next) last = last->next.get();
    const ScriptCall& call = *last->expression->primitive->call;
    for (std::size_t i = 0; i < 4; ++i) {
      const ScriptValue expected = i < call.arguments.size()
                                       ? ScriptEvaluateExpression(*call.arguments[i], run.thread)
                                       : ScriptValue();
      const ScriptValue& seen = gArguments[i];
      EXPECT_EQ(seen.type, expected.type) << text << " #" << i;
      EXPECT_EQ(seen.truth, expected.truth) << text << " #" << i;
      EXPECT_EQ(seen.number, expected.number) << text << " #" << i;
      EXPECT_STREQ(seen.text.GetText(), expected.text.GetText()) << text << " #" << i;
      EXPECT_EQ(gArgumentTextsSet[i], expected.text.IsSet()) << text << " #" << i;
    }
  }
  SetScriptFunctionHandler(1, nullptr);
}

TEST(ScriptDispatchTest, IdsWithoutBehaviourAnswerAnUndefinedZero) {
  ScriptRun run("$r = call get_object(\"x\"); if (call get_object(\"x\")) { $t = 1 }");
  run.RunToEnd();
  EXPECT_EQ(run.Number("r"), 0.0);
  EXPECT_EQ(run.owner.FindIndex("t") >= 0 ? run.Text("t") : "", "");
  ScriptCall call;
  call.functionId = 88;
  ScriptValue out;
  out.number = 5;
  CallScriptFunction(out, call, run.thread);
  EXPECT_EQ(out.number, 0.0);
  EXPECT_EQ(out.truth, 0);
}

TEST(ScriptDispatchTest, HandlesResolveToTheOwnerAndOpenedObjects) {
  ScriptRun run("$a = 1");
  zObject opened("opened", "");
  EXPECT_EQ(run.thread.ResolveObject(run.owner.GetId()), &run.owner);
  EXPECT_EQ(run.thread.ResolveObject(-opened.GetId()), nullptr);
  run.thread.OpenObject(&opened);
  run.thread.OpenObject(nullptr);
  EXPECT_EQ(run.thread.ResolveObject(-opened.GetId()), &opened);
  EXPECT_EQ(run.thread.ResolveObject(opened.GetId()), nullptr);  // no world to look in
  EXPECT_TRUE(run.thread.CloseObject(opened.GetId()));
  EXPECT_FALSE(run.thread.CloseObject(opened.GetId()));
  EXPECT_EQ(run.thread.ResolveObject(-opened.GetId()), nullptr);
  EXPECT_EQ(run.thread.GetOpenedCount(), 1);  // the null entry stays
}

// Quick statements run chained in one dispatch; a statement after them that runs generally
// (a call) still runs inside the run: what it destroys waits until the run is over, and its
// statement counts towards the run's limits.
bool gRunUnderWayInCall = false;
void RecordRunUnderWay(ScriptCallFrame& frame) {
  gRunUnderWayInCall = ScriptRunUnderWay();
  frame.result.truth = 1;
}

TEST(ScriptThreadTest, AGeneralStatementAfterQuickOnesRunsInsideTheRun) {
  SetScriptFunctionHandler(kFnAiBeginComposite, RecordRunUnderWay);
  for (const int quick : {0, 3, 300}) {  // within one chain and past its length
    gRunUnderWayInCall = false;
    ScriptRun run(Statements(quick + 1) + "; call ai_begin_composite(); $c = 1");
    EXPECT_TRUE(run.thread.Run(0.02f)) << quick;
    EXPECT_TRUE(gRunUnderWayInCall) << quick;
    EXPECT_FALSE(ScriptRunUnderWay()) << quick;
    EXPECT_EQ(run.Number("n"), quick + 1) << quick;
    EXPECT_EQ(run.Number("c"), 1.0) << quick;
  }
  SetScriptFunctionHandler(kFnAiBeginComposite, nullptr);

  // 9,999 quick statements, the call and one more: the call is the 10,000th statement and the
  // run stops after it.
  BoxRecorder recorder;
  ScriptRun limit(Statements(9999) + "; call ai_begin_composite(); $c = 1");
  EXPECT_FALSE(limit.thread.Run(0.02f));
  EXPECT_EQ(limit.Number("c"), 0.0);
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_TRUE(limit.thread.Run(0.02f));
  EXPECT_EQ(limit.Number("c"), 1.0);
}

// A run that a statement leaves by an exception (a fatal exit whose hook throws) after quick
// statements, in the run's first dispatch and past it: the run is counted off, and the thread's
// next run enters its run scope again.
struct LeftTheRun {};
void ThrowFromCall(ScriptCallFrame&) { throw LeftTheRun{}; }

TEST(ScriptThreadTest, ARunLeftByAnExceptionIsCountedOff) {
  for (const int quick : {0, 3, 300}) {
    SetScriptFunctionHandler(kFnAiBeginComposite, ThrowFromCall);
    ScriptRun run(Statements(quick + 1) + "; call ai_begin_composite(); $c = 1");
    EXPECT_THROW(run.thread.Run(0.02f), LeftTheRun) << quick;
    EXPECT_FALSE(ScriptRunUnderWay()) << quick;
    SetScriptFunctionHandler(kFnAiBeginComposite, RecordRunUnderWay);
    gRunUnderWayInCall = false;
    run.thread.Reset();
    EXPECT_TRUE(run.thread.Run(0.02f)) << quick;
    EXPECT_TRUE(gRunUnderWayInCall) << quick;
    EXPECT_FALSE(ScriptRunUnderWay()) << quick;
    EXPECT_EQ(run.Number("c"), 1.0) << quick;
  }
  SetScriptFunctionHandler(kFnAiBeginComposite, nullptr);
}

// A new program set while a thread is inside the old one's loop: the old statements go on with
// the new program's variable table (through the general path, which checks every slot), and a
// reset starts the new program.
TEST(ScriptThreadTest, ANewProgramMidLoopRunsOnUntilReset) {
  ScriptRun run("$n = 0; while ($n < 1000) { $n = $n + 1; $m = $n; $k = $m + $n }");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_FALSE(run.thread.Run(0.02f));
  const auto other = Compile("$z = 5");
  run.thread.SetScript(other.get());
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(run.thread.Run(0.02f));
  run.thread.Reset();
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("z"), 5.0);
}

// A variable copied to another, as a statement of its own and as an if's one-statement block:
// a text copied in place (same length), into a new buffer (other length, longer than a short
// text, over a number) and onto itself, and a number over a text.
TEST(ScriptThreadTest, CopiedVariablesTakeTheSourcesValue) {
  struct Case {
    const char* before;  // $a's value first
    const char* source;  // $b's value
    const char* text;    // what $a holds after, "" for the number 7
  };
  const Case cases[] = {
      {"\"abcde\"", "\"vwxyz\"", "vwxyz"},
      {"\"ab\"", "\"a longer text than sixteen\"", "a longer text than sixteen"},
      {"\"a longer text than sixteen\"", "\"ab\"", "ab"},
      {"7", "\"xy\"", "xy"},
      {"\"xy\"", "7", ""},
  };
  for (const Case& c : cases) {
    for (const char* copy : {"$a = $b", "if ($i == 1) { $a = $b }"}) {
      ScriptRun run(std::string("$i = 0; $a = ") + c.before + "; $b = " + c.source +
                    "; while ($i < 2) { $i = $i + 1; " + copy + "; $a = $a }");
      bool finished = false;  // the end of each pass ends a run
      for (int frame = 0; frame < 10 && !finished; ++frame) finished = run.thread.Run(0.02f);
      EXPECT_TRUE(finished) << copy;
      if (*c.text) {
        EXPECT_EQ(run.Text("a"), c.text) << c.before << " " << copy;
      } else {
        EXPECT_EQ(run.Number("a"), 7.0) << c.before << " " << copy;
      }
    }
  }
}

}  // namespace
