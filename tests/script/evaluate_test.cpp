#include "script/evaluate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "object/type_codes.h"
#include "platform/random/random.h"
#include "script/lexicon.h"
#include "script/parse_expression.h"
#include "script/script_hooks.h"
#include "script_run.h"

namespace {

ScriptValue Number(double number) {
  ScriptValue value;
  value.number = number;
  return value;
}

// A text as a script text literal evaluates: number 1 when it is not empty.
ScriptValue Text(const char* text) {
  ScriptValue value;
  value.type = ScriptValue::kText;
  value.text = text;
  value.number = text[0] ? 1.0 : 0.0;
  return value;
}

// A text whose number field is its reading, as a text variable gives it.
ScriptValue TextVariable(const char* text, double number) {
  ScriptValue value = Text(text);
  value.number = number;
  return value;
}

struct OperatorCase {
  const char* what;
  ScriptValue left;
  std::int32_t code;
  ScriptValue right;
  std::int32_t type;
  int truth;
  double number;
  const char* text;
};

TEST(ScriptOperatorTest, TruthTable) {
  const OperatorCase cases[] = {
      {"5 == 5", Number(5), kOpEq, Number(5), 1, 1, 1, ""},
      {"5 == 4", Number(5), kOpEq, Number(4), 1, 0, 0, ""},
      {"5 != 4", Number(5), kOpNe, Number(4), 1, 1, 1, ""},
      {"'a' == 'a'", Text("a"), kOpEq, Text("a"), 1, 1, 1, ""},
      {"'a' == 'ab'", Text("a"), kOpEq, Text("ab"), 1, 0, 0, ""},
      {"'' == ''", Text(""), kOpEq, Text(""), 1, 1, 1, ""},
      {"'5' == 5", Text("5"), kOpEq, Number(5), 1, 1, 1, ""},
      {"5 == '5'", Number(5), kOpEq, Text("5"), 1, 1, 1, ""},
      {"0 == 'abc'", Number(0), kOpEq, Text("abc"), 1, 0, 0, ""},
      {"0 == ''", Number(0), kOpEq, Text(""), 1, 0, 0, ""},
      {"0 == '0'", Number(0), kOpEq, Text("0"), 1, 1, 1, ""},
      {"'abc' == 0", Text("abc"), kOpEq, Number(0), 1, 1, 1, ""},
      {"'abc' != 0", Text("abc"), kOpNe, Number(0), 1, 0, 0, ""},
      {"3 < 4", Number(3), kOpLt, Number(4), 1, 1, 1, ""},
      {"4 < 3", Number(4), kOpLt, Number(3), 1, 0, 0, ""},
      {"'10' > 9", TextVariable("10", 10), kOpGt, Number(9), 1, 1, 1, ""},
      {"'abc' < 1", Text("abc"), kOpLt, Number(1), 1, 1, 1, ""},
      {"1 && 2", Number(1), kOpAnd, Number(2), 1, 1, 1, ""},
      {"1 && 0", Number(1), kOpAnd, Number(0), 1, 0, 0, ""},
      {"0 || 2", Number(0), kOpOr, Number(2), 1, 1, 1, ""},
      {"0 || 0", Number(0), kOpOr, Number(0), 1, 0, 0, ""},
      {"'2' && '3'", Text("2"), kOpAnd, Text("3"), 1, 1, 1, ""},
      {"'x' && 1", Text("x"), kOpAnd, Number(1), 1, 0, 0, ""},
      {"1 + 2", Number(1), kOpAdd, Number(2), 1, 0, 3, ""},
      {"-1 + 0.5", Number(-1), kOpAdd, Number(0.5), 1, 0, -0.5, ""},
      {"'ab' + 'cd'", Text("ab"), kOpAdd, Text("cd"), 2, 0, 2, "abcd"},
      {"'abc' + 2.7", Text("abc"), kOpAdd, Number(2.7), 2, 0, 3.7, "abc2"},
      {"'abc' + -2.7", Text("abc"), kOpAdd, Number(-2.7), 2, 0, -1.7, "abc-2"},
      {"'abc' + 1e30", Text("abc"), kOpAdd, Number(1e30), 2, 0, 1e30, "abc2147483647"},
      {"2 + 'abc'", Number(2), kOpAdd, Text("abc"), 1, 0, 3, ""},
      {"5 - 7", Number(5), kOpSub, Number(7), 1, 0, -2, ""},
      {"3 * 4", Number(3), kOpMul, Number(4), 1, 0, 12, ""},
      {"'3' * 4", TextVariable("3", 3), kOpMul, Number(4), 1, 0, 12, ""},
      {"!0", Number(0), kOpNot, ScriptValue(), 1, 1, 1, ""},
      {"!2", Number(2), kOpNot, ScriptValue(), 1, 0, 0, ""},
      {"!'abc' (number field 0)", TextVariable("abc", 0), kOpNot, ScriptValue(), 1, 1, 1, ""},
      {"'a' = 'b'", Text("a"), kOpAssign, Text("b"), 2, 0, 1, "a"},
      {"unknown code", Number(1), 99, Number(1), 1, 0, 0, ""},
  };
  for (const OperatorCase& c : cases) {
    const ScriptValue result = ScriptApplyOperator(c.code, c.left, c.right);
    EXPECT_EQ(result.type, c.type) << c.what;
    EXPECT_EQ(result.truth, c.truth) << c.what;
    EXPECT_DOUBLE_EQ(result.number, c.number) << c.what;
    EXPECT_STREQ(result.text.GetText(), c.text) << c.what;
  }
}

// Each script stores its answer in $r.
struct ScriptCase {
  const char* script;
  double r;
};

TEST(ScriptEvaluationTest, ScriptsComputeWhatTheLanguageSays) {
  const ScriptCase cases[] = {
      {"$r = 1 + 2 * 3", 9},                                  // no precedence
      {"$x = 1; if ($x + 1) { $r = 1 } else { $r = 2 }", 2},  // a sum carries no truth
      {"$x = 1; if (($x + 1) > 0) { $r = 1 } else { $r = 2 }", 1},
      {"$r = \"abc\" == 0", 1},
      {"$r = 0 == \"abc\"", 0},
      {"$t = \"5\"; $r = $t == 5", 1},
      {"$t = \"5\"; $r = $t + 1", 51},  // text on the left: joined, and stored as text
      {"$r = 1 + \"5\"", 2},            // a text literal's number is 1
      {"if (\"\") { $r = 1 } else { $r = 2 }", 2},
      {"$t = \"0\"; if ($t) { $r = 1 } else { $r = 2 }", 2},
      {"$t = \"x\"; if ($t) { $r = 1 } else { $r = 2 }", 1},
      {"$r = ! \"abc\"", 0},  // a text literal's number field is 1
      {"$n = 0; while ($n < 5) { $n = $n + 1 }; $r = $n", 5},
      {"$r = PARENT_OBJECT", 0},
      {"$r = REQ_ANY + REQ_HOSTILE + REQ_FRIENDLY", -8},
      {"$r = (THIS > 0)", 1},
      {"$r = true + false", 1},
  };
  for (const ScriptCase& c : cases) {
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_TRUE(run.thread.IsFinished()) << c.script;
    EXPECT_DOUBLE_EQ(run.Number("r"), c.r) << c.script;
  }
}

TEST(ScriptEvaluationTest, OneOperandMinusNegates) {
  const ScriptCase cases[] = {
      {"$r = -5", -5},
      {"$r = - 2 * 3", -6},  // the minus applies to the first operand alone
      {"$r = 4 - -1", 5},
      {"$c = -1; $r = $c == -1", 1},
      {"$c = 1; $r = $c == -1", 0},
      {"$t = \"7\"; $r = -$t", -7},  // a text variable's number field is its reading
      {"$t = \"x\"; $r = -$t", 0},
      {"$r = -\"abc\"", -1},                        // a text literal's number is 1
      {"if (- -3) { $r = 1 } else { $r = 2 }", 2},  // a negation carries no truth
      {"if ((- -3) > 0) { $r = 1 } else { $r = 2 }", 1},
      {"$r = ! 0", 1},
      {"$r = * 4", 0},  // another one-operand operator: operand op the default value
  };
  for (const ScriptCase& c : cases) {
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_TRUE(run.thread.IsFinished()) << c.script;
    EXPECT_DOUBLE_EQ(run.Number("r"), c.r) << c.script;
    EXPECT_EQ(run.owner.GetTypeAt(run.owner.FindIndex("r")), 1) << c.script;
  }
}

TEST(ScriptEvaluationTest, LogicEvaluatesBothSides) {
  ScriptRun run("$r = 0 && call wait(1); $s = 1");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_FLOAT_EQ(run.thread.GetWaitTimer(), 1.0f);
  EXPECT_EQ(run.Number("r"), 0.0);
}

TEST(ScriptEvaluationTest, VariablesLiveInTheOwnersSymbols) {
  ScriptRun run("$name = \"ship\" + \"1\"; $count = $count + 2; $same = $name");
  run.owner.SetNumberOrAdd("count", 40);
  run.RunToEnd();
  EXPECT_EQ(run.Text("name"), "ship1");
  EXPECT_EQ(run.owner.GetTypeAt(run.owner.FindIndex("name")), 2);
  EXPECT_EQ(run.Number("count"), 42.0);
  EXPECT_EQ(run.Text("same"), "ship1");
}

TEST(ScriptEvaluationTest, TheObjectConstants) {
  zObject parent("parent", "");
  ScriptRun run(
      "$this = THIS; $parent = PARENT_OBJECT; $player = PLAYER_OBJECT; "
      "$screen = SCREEN_OBJECT; $wing = WING_COMMANDER_OBJECT; $target = TARGET_OBJECT");
  run.owner.SetParent(&parent);
  zObject engine("engine", "");
  engine.typeCode = kTypeEngine;
  zObject craft("craft", "");
  GetScriptHooks().playerCraft = [](zObject*) -> zObject* { return nullptr; };
  SetScriptCurrentObject(&engine);
  run.RunToEnd();
  EXPECT_EQ(run.Number("this"), run.owner.GetId());
  EXPECT_EQ(run.Number("parent"), parent.GetId());
  EXPECT_EQ(run.Number("player"), 0);
  EXPECT_EQ(run.Number("screen"), engine.GetId());
  EXPECT_EQ(run.Number("wing"), 0);  // the owner is no craft
  EXPECT_EQ(GetScriptEngineObject(), &engine);
  ForgetScriptObject(&engine);
  EXPECT_EQ(GetScriptEngineObject(), nullptr);
  EXPECT_EQ(GetScriptCurrentObject(), nullptr);
  GetScriptHooks() = ScriptHooks();
  run.owner.SetParent(nullptr);
}

TEST(ScriptEvaluationTest, CraftConstantsComeFromTheCraftLayer) {
  ScriptRun run("$wing = WING_COMMANDER_OBJECT; $target = TARGET_OBJECT");
  run.owner.typeCode = kTypeCraft;
  GetScriptHooks().craftWingCommanderId = [](zObject*) { return 31; };
  GetScriptHooks().craftTargetId = [](zObject*) { return 32; };
  run.RunToEnd();
  GetScriptHooks() = ScriptHooks();
  EXPECT_EQ(run.Number("wing"), 31);
  EXPECT_EQ(run.Number("target"), 32);
}

TEST(ScriptEvaluationTest, RandomRanges) {
  plat::Srand(7);
  double low = 2, high = -2, signedLow = 2, signedHigh = -2;
  for (int i = 0; i < 200000; ++i) {
    const double r = ScriptConstantValue(kConstRandom, nullptr).number;
    const double s = ScriptConstantValue(kConstSRandom, nullptr).number;
    low = std::min(low, r);
    high = std::max(high, r);
    signedLow = std::min(signedLow, s);
    signedHigh = std::max(signedHigh, s);
  }
  plat::Srand(1);
  EXPECT_GE(low, 0.0);
  EXPECT_LE(high, 1.0);
  EXPECT_GE(signedLow, -1.0);
  EXPECT_LE(signedHigh, 32767.0 / 16383.0 - 1.0);
  EXPECT_GT(signedHigh, 1.0);  // the top draw lies just above 1
}

TEST(ScriptEvaluationTest, AVariableReadFirstIsAddedAsTheNumberZero) {
  ScriptRun run("$unused = 1");
  ScriptExpression outside;  // parsed outside any script: no slot
  ParseExpression(outside, "$fresh");
  const ScriptValue value = ScriptEvaluateExpression(outside, run.thread);
  EXPECT_EQ(value.type, 1);
  EXPECT_EQ(value.truth, 0);
  const std::int32_t index = run.owner.FindIndex("fresh");
  ASSERT_GE(index, 0);
  EXPECT_EQ(run.owner.GetTypeAt(index), 1);
}

TEST(ScriptEvaluationTest, AThreadWithoutOwnerReadsEmptyValuesAndWritesNothing) {
  BoxRecorder recorder;
  ScriptRun run("$a = 5; $b = $a + 1; if ($a) { $c = 1 }", false);
  EXPECT_EQ(run.thread.GetSlot(0), -1);
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.owner.GetSymbolCount(), 0);
  EXPECT_TRUE(recorder.boxes.empty());
}

}  // namespace
