// Cases where the fast forms of evaluation (pure expressions on views, the number path, texts
// that keep their reading, appends in place) could part from the general evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text_number.h"
#include "script/evaluate.h"
#include "script_run.h"

namespace {

const char* const kNeverReturned = "Error: function never returned!";
const char* const kFunctionRunTime = "Error in use function - maximum run time exceeded!";

// A script calling its function f once: the boxes shown and $n after the run.
struct FunctionCountCase {
  const char* script;
  std::vector<std::string> boxes;
  double n;
};

template <std::size_t N>
void ExpectFunctionCounts(const FunctionCountCase (&cases)[N]) {
  for (const FunctionCountCase& c : cases) {
    BoxRecorder recorder;
    ScriptRun run(c.script);
    EXPECT_TRUE(run.thread.Run(0.02f)) << c.script;
    EXPECT_EQ(run.Number("n"), c.n) << c.script;
    EXPECT_EQ(recorder.Texts(), c.boxes) << c.script;
    EXPECT_EQ(run.thread.StackDepth(), 0) << c.script;
  }
}

// Each script stores its answer in $r, as a number or as a text.
struct TextCase {
  const char* script;
  const char* r;
};

TEST(ScriptEquivalenceTest, TextsAppendedAndShared) {
  const TextCase cases[] = {
      {"$r = \"ab\"; $r = $r + $r; $r = $r + $r", "abababab"},
      {"$r = \"a\"; $b = $r; $r = $r + \"y\"; $r = $r + $b", "aya"},
      {"$a = \"x\"; $a = $a + \"y\"; $r = $a; $a = $a + \"z\"; $r = $r + \"-\" + $a", "xy-xyz"},
      {"$r = \"n\"; $r = $r + 2.7; $r = $r + -3.5; $r = $r + 1e30", "n2-32147483647"},
      {"$r = \"\"; $i = 0; while ($i < 3) { $r = $r + $i; $i = $i + 1 }", "012"},
      {"$r = 5; $r = $r + \"a\"", "6"},  // a number on the left stays a number
      // A call on the right runs first and may change the left side's type or text.
      {"function f() { $r = 5; return \"b\" }; $r = \"a\"; $r = $r + call f()", "6"},
      {"function g() { $r = \"q\"; return \"b\" }; $r = \"a\"; $r = $r + call g()", "qb"},
      {"function h() { return 7 }; $r = \"a\"; $r = $r + call h()", "a7"},
  };
  for (const TextCase& c : cases) {
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_EQ(run.Text("r"), c.r) << c.script;
  }
}

TEST(ScriptEquivalenceTest, OutsideCodeSeesAppendedTextsAndMayReplaceThem) {
  ScriptRun run("$s = \"a\"; $s = $s + \"b\"; label; $s = $s + \"c\"; $n = $s * 1");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Text("s"), "ab");
  run.owner.SetText("s", "4");
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Text("s"), "4c");
  EXPECT_EQ(run.Number("n"), 40.0);  // every character takes a place
  EXPECT_EQ(run.owner.GetNumber("s"), 40.0);
}

struct NumberCase {
  const char* script;
  double r;
};

// Runs each script to its end and checks the number it leaves in $r.
template <std::size_t N>
void ExpectResults(const NumberCase (&cases)[N]) {
  for (const NumberCase& c : cases) {
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_DOUBLE_EQ(run.owner.GetNumber("r"), c.r) << c.script;
  }
}

TEST(ScriptEquivalenceTest, NumbersTruthAndOrder) {
  const NumberCase cases[] = {
      {"$s = \"a\"; if ($s + \"b\") { $r = 1 } else { $r = 2 }", 2},  // a join has no truth
      {"$x = 1; if (- $x) { $r = 1 } else { $r = 2 }", 2},
      {"$x = 2; if ($x * 1) { $r = 1 } else { $r = 2 }", 2},
      {"$x = 2; if ($x && 1) { $r = 1 } else { $r = 2 }", 1},
      {"$t = \"0\"; if ($t) { $r = 1 } else { $r = 2 }", 2},
      {"$t = \"\"; if ($t || 0) { $r = 1 } else { $r = 2 }", 2},
      {"$t = \"5\"; $r = ($t == 5) + (5 == $t) + (0 == $t) + ($t > 4)", 3},
      {"$t = \"12\"; $r = $t + 1", 121},  // stored as the text "121"
      {"$t = \"abc\"; $r = (! $t) + ($t < 1) + ($t * 3)", 2},
      // Right before left: the call on the right changes $x before $x on the left is read.
      {"$x = 1; function setx() { $x = 10; return 0 }; $r = $x + call setx()", 10},
      {"$x = 1; function setx() { $x = 10; return 0 }; $r = call setx() + $x", 1},
      {"$s = \"a\"; function sets() { $s = \"zz\"; return 0 }; $r = (call sets() + $s) == 0", 1},
      {"$o = \"\"; function f() { $o = $o + \"f\"; return 1 };"
       "function g() { $o = $o + \"g\"; return 2 }; $r = call f() - call g(); $r = ($o == \"gf\")",
       1},
  };
  ExpectResults(cases);
}

// ">=" and "<=" on every path: the quick forms of loops, conditionals and assignments, the
// number path, texts read as numbers and the general evaluation beside a call.
TEST(ScriptEquivalenceTest, GreaterOrEqualAndLessOrEqual) {
  const NumberCase cases[] = {
      {"$r = ((3 >= 3) + (2 * (2 >= 3))) + ((4 * (3 <= 3)) + (8 * (4 <= 3)))", 5},
      {"$i = 0; while ($i <= 4) { $i = $i + 1 }; $r = $i", 5},
      {"$i = 9; while ($i >= 4) { $i = $i - 1 }; $r = $i", 3},
      {"$a = 3; if ($a >= 3) { $r = 1 } else { $r = 2 }", 1},
      {"$a = 3; if (3 <= $a) { $r = 1 } else { $r = 2 }", 1},
      {"$a = 2.5; $b = 2.5; $r = ($a >= $b) + ($a <= $b)", 2},
      {"$a = 1; $b = 2; $r = (($a * 2) >= ($b + 0)) + (($a - 1) <= ($b - 3))", 1},
      {"$t = \"10\"; $r = ($t >= 10) + ($t <= 9)", 1},
      {"$t = \"abc\"; $r = ($t >= 0) + ($t <= -1)", 1},
      {"function two() { return 2 }; $r = (call two() >= 2) + (call two() <= 1)", 1},
      {"$a = 3; $r = ! ($a >= 4)", 1},
  };
  ExpectResults(cases);
}

// The same expressions, run after outside code changed the type of $t between runs: the
// number path must give way to texts and come back to numbers.
TEST(ScriptEquivalenceTest, AVariableWhoseTypeChangesBetweenStatements) {
  ScriptRun run(
      "$i = 0; while ($i < 4) { $r = $t * 2; $q = ($t == 3); $j = $t + 1; $i = $i + 1; label }");
  run.owner.SetNumberOrAdd("t", 3);
  const struct {
    bool text;
    const char* value;
    double r, q;
    const char* j;
  } steps[] = {
      {false, "3", 6, 1, "4"},
      {true, "7", 14, 0, "71"},
      {true, "3", 6, 1, "31"},
      {false, "2.5", 5, 0, "3.50"},
  };
  for (const auto& step : steps) {
    if (step.text) {
      run.owner.SetText("t", step.value);
    } else {
      run.owner.SetNumberOrAdd("t", TextToFloat(step.value));
    }
    run.thread.Run(0.02f);
    EXPECT_EQ(run.Number("r"), step.r) << step.value;
    EXPECT_EQ(run.Number("q"), step.q) << step.value;
    EXPECT_EQ(run.Text("j"), step.j) << step.value;
  }
}

// A variable compared with a text literal, and values returned by the script's own functions
// (type, truth and number go through the return register).
TEST(ScriptEquivalenceTest, TextComparisonsAndReturnedValues) {
  const NumberCase cases[] = {
      {"$u = \"world\"; if ($u == \"world\") { $r = 1 } else { $r = 2 }", 1},
      {"$u = \"worl\"; if ($u == \"world\") { $r = 1 } else { $r = 2 }", 2},
      {"$u = \"world!\"; if ($u != \"world\") { $r = 1 } else { $r = 2 }", 1},
      {"$u = \"Abc\"; $r = ($u == \"abc\") + 2 * ($u != \"abc\")", 2},
      {"$u = \"\"; if ($u == \"\") { $r = 1 } else { $r = 2 }", 1},
      {"$u = 0; if ($u == \"0\") { $r = 1 } else { $r = 2 }", 1},
      {"$u = 0; if ($u == \"\") { $r = 1 } else { $r = 2 }", 2},
      {"$u = 5; if ($u != \"5\") { $r = 1 } else { $r = 2 }", 2},
      {"if ($never == \"\") { $r = 1 } else { $r = 2 }", 1},  // bound on first use
      // Literals of 8 to 16 characters are compared as two words, longer ones as texts.
      {"$u = \"hello world\"; if ($u == \"hello world\") { $r = 1 } else { $r = 2 }", 1},
      {"$u = \"hello worle\"; if ($u == \"hello world\") { $r = 1 } else { $r = 2 }", 2},
      {"$u = \"hellx world\"; if ($u != \"hello world\") { $r = 1 } else { $r = 2 }", 1},
      {"$u = \"abcdefgXijklmnop\"; $r = ($u == \"abcdefghijklmnop\")", 0},
      {"$u = \"abcdefghijklmnop\"; $r = ($u == \"abcdefghijklmnop\")", 1},
      {"$u = \"abcdefghiXklmnopq\"; if ($u == \"abcdefghijklmnopq\") { $r = 1 } else { $r = 2 }",
       2},
      {"$u = \"wxrld\"; if ($u == \"world\") { $r = 1 } else { $r = 2 }", 2},
      {"$u = \"start\"; $n = 0; while ($u != \"done!done\") {"
       "  $n = $n + 1; if ($n > 2) { $u = \"done!done\" } }; $r = $n",
       3},
      {"function f() { return 2 > 1 }; if (call f()) { $r = 1 } else { $r = 2 }", 1},
      // "$x = call f()" of a function that only returns: numbers stored at once, texts as the
      // call gives them.
      {"function f() { return $i * 2 }; $i = 3; $r = call f()", 6},
      {"function f() { return 2 > 1 }; $r = 5; $r = call f()", 1},
      {"function f() { return $t }; $t = \"7\"; $r = call f(); $r = $r + 1", 71},
      {"function f() { return $never + 1 }; $r = call f()", 1},
      {"function f() { return $i + 1 }; $i = 0; while ($i < 5) { $i = call f() }; $r = $i", 5},
      {"function f() { return $i + 1 }; $i = 1; if (call f()) { $r = 1 } else { $r = 2 }", 2},
      {"function f() { return $i + 1 }; $i = 1; $r = call f() + call f()", 4},
      {"function f() { $q = 1 }; $r = 3; $r = call f()", 0},
      {"function f() { return }; $r = 3; $r = call f()", 0},
      {"function t() { return \"7\" }; function n() { return 2 };"
       "$r = (call t() == \"7\") + call n()",
       3},
  };
  ExpectResults(cases);
}

// Outside code switches $t between a text and a number between runs: the direct text
// comparison gives way to the general one and comes back.
TEST(ScriptEquivalenceTest, ATextComparisonWhoseVariableChangesType) {
  ScriptRun run(
      "$i = 0; while ($i < 4) { if ($t == \"3\") { $q = 1 } else { $q = 0 };"
      "$i = $i + 1; label }");
  const struct {
    bool text;
    double number;
    const char* text_value;
    double q;
  } steps[] = {{true, 0, "3", 1}, {false, 3, "", 1}, {true, 0, "3.0", 0}, {false, 0, "", 0}};
  for (const auto& step : steps) {
    if (step.text) {
      run.owner.SetTextOrAdd("t", step.text_value);
    } else {
      run.owner.SetNumberOrAdd("t", step.number);
    }
    run.thread.Run(0.02f);
    EXPECT_EQ(run.Number("q"), step.q) << step.text_value << " " << step.number;
  }
}

// A function that only returns a value still counts its statement. f runs about 6,000 or 9,000
// statements a call, so the 100,000 statements of functions a run may execute run out in a
// late call of f: inside h (no value: $j becomes 0), before the assignment ($j stays) or on
// the while test.
TEST(ScriptEquivalenceTest, TheFunctionBudgetCountsReturnOnlyFunctions) {
  const struct {
    int passes;
    const char* extra;
    double j;
  } cases[] = {{3000, "", 0}, {2000, "", 1322}, {2000, "$z = 0; $y = 0;", 1311}};
  for (const auto& c : cases) {
    std::string script = "function h() { return $j + 1 }; function f() { $j = 0; " +
                         std::string(c.extra) + " while ($j < " + std::to_string(c.passes) +
                         ") { $j = call h() } };";
    for (int i = 0; i < 18; ++i) script += " call f();";
    script += " $c = 1";
    BoxRecorder recorder;
    ScriptRun run(script);
    EXPECT_TRUE(run.thread.Run(0.02f)) << script;
    EXPECT_EQ(run.Number("j"), c.j) << script;
    EXPECT_EQ(run.Number("c"), 1.0) << script;
    // Each call of f that ends runs off its end; the budget is reported once.
    const std::vector<std::string> boxes = recorder.Texts();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kNeverReturned) + 1,
              static_cast<std::ptrdiff_t>(boxes.size()))
        << script;
    EXPECT_EQ(boxes.back(),
              "Error in script - user functions ran too long! Please add wait() calls.")
        << script;
    EXPECT_EQ(run.thread.StackDepth(), 0) << script;
  }
}

TEST(ScriptEquivalenceTest, TextReadingsAtTheEdges) {
  const std::string texts[] = {
      "123456789012345678901234567890",
      "--5",
      "---5",
      "1-2-3",
      "0.1234567890123456789",
      std::string(400, '9'),
      "-" + std::string(400, '9'),
      std::string(400, '9') + "-",
      "1e400",
      "12 34",
  };
  for (const std::string& text : texts) {
    ScriptRun run("$r = $t * 1; $t = $t + \"7\"; $s = $t * 1");
    run.owner.SetTextOrAdd("t", text.c_str());
    run.RunToEnd();
    EXPECT_EQ(run.Number("r"), TextToFloat(text.c_str())) << text;
    EXPECT_EQ(run.Number("s"), TextToFloat((text + "7").c_str())) << text;
  }
}

// A function's own statements: reported beyond 9000, cut at 10000 (the while test and the
// increment alternate, so the cut leaves $n at 5000). One that ends without a return says so
// first.
TEST(ScriptEquivalenceTest, StatementCountsInsideFunctions) {
  const FunctionCountCase cases[] = {
      {"function f() { $n = 0; while ($n < 4499) { $n = $n + 1 } }; call f()",
       {kNeverReturned},
       4499},
      {"function f() { $n = 0; $m = 0; while ($n < 4499) { $n = $n + 1 } }; call f()",
       {kNeverReturned, kFunctionRunTime},
       4499},
      {"function f() { $n = 0; while (1) { $n = $n + 1 } }; call f()", {kFunctionRunTime}, 4999},
  };
  ExpectFunctionCounts(cases);
}

// Loops, conditionals and assignments of the quick forms while outside code changes the type
// of $t between runs: each gives way to the general evaluation and comes back.
TEST(ScriptEquivalenceTest, QuickStatementsWhoseVariablesChangeType) {
  ScriptRun run(
      "$i = 0; while ($i < 4) { if ($t > 2) { if ($t == \"7\") { $g = 2 } else { $g = 1 } }"
      " else { $g = 0 }; $a = $t; $m = $t * 2 + 1; $i = $i + 1; label }");
  const struct {
    bool text;
    const char* value;
    double g, m;
    const char* a;
  } steps[] = {
      {false, "3", 1, 7, "3"},
      {true, "7", 2, 15, "7"},
      {true, "abc", 0, 1, "abc"},
      {false, "1", 0, 3, "1"},
  };
  for (const auto& step : steps) {
    if (step.text) {
      run.owner.SetTextOrAdd("t", step.value);
    } else {
      run.owner.SetNumberOrAdd("t", TextToFloat(step.value));
    }
    EXPECT_FALSE(run.thread.Run(0.02f));
    EXPECT_EQ(run.Number("g"), step.g) << step.value;
    EXPECT_EQ(run.Number("m"), step.m) << step.value;
    EXPECT_EQ(run.Text("a"), step.a) << step.value;
  }
}

// Conditions of loops and conditionals take the truth flag, which arithmetic leaves unset.
TEST(ScriptEquivalenceTest, QuickConditionsTakeTheTruthFlag) {
  const NumberCase cases[] = {
      {"$x = 1; if ($x + 1) { $r = 1 } else { $r = 2 }", 2},
      {"$x = 1; if ($x) { $r = 1 } else { $r = 2 }", 1},
      {"$x = -1; if ($x) { $r = 1 } else { $r = 2 }", 2},
      {"$x = 3; $r = 0; while ($x - 1) { $r = 7; $x = 0 }", 0},
      {"$x = 3; $r = 0; while ($x > 1 && $x < 9) { $r = $r + 1; $x = $x - 1 }", 2},
      {"$x = 2; if (!($x < 1) || 0) { if (1) { if (-$x < 0) { $r = 4 } } }", 4},
      {"$x = 2; if ($x < 1) { $r = 1 }; $r = $r + 5", 5},
      {"$u = \"a\"; if ($u != \"a\") { $r = 1 } else { if ($u == \"a\") { $r = 3 } }", 3},
  };
  ExpectResults(cases);
}

// "$r = $r op leaf" finds $r's record once for the read and the store: every operator, a
// constant or a variable (also $r itself) on the right, as a statement and as a block's end, and
// a text in $r or on the right, which the general evaluation takes.
TEST(ScriptEquivalenceTest, AssignmentsThatUpdateTheirTarget) {
  const NumberCase cases[] = {
      {"$r = 7; $r = $r + 2", 9},
      {"$r = 7; $r = $r - 2", 5},
      {"$r = 7; $r = $r * 2", 14},
      {"$r = 7; $r = $r == 7", 1},
      {"$r = 7; $r = $r != 7", 0},
      {"$r = 7; $r = $r < 8", 1},
      {"$r = 7; $r = $r > 8", 0},
      {"$r = 7; $r = $r >= 7", 1},
      {"$r = 7; $r = $r <= 6", 0},
      {"$r = 7; $r = $r && 0", 0},
      {"$r = -1; $r = $r || 1", 1},
      {"$r = 7; $y = 3; $r = $r - $y", 4},
      {"$r = 7; $r = $r * $r", 49},
      {"$r = 1; $i = 0; while ($i < 5) { $r = $r * 2; $i = $i + 1 }", 32},
      {"$r = 1; $i = 0; while ($i < 4) { if ($i > 1) { $r = $r + 10 } else { $r = $r - 1 };"
       " $i = $i + 1 }",
       19},
      {"$r = \"4\"; $r = $r - 1", 3},  // the text's reading
      {"$r = 4; $y = \"2\"; $r = $r * $y", 8},
      {"$r = \"ab\"; $r = $r + 1; $r = ($r == \"ab1\")", 1},  // a join
  };
  ExpectResults(cases);
}

// "(a op b) op (c op d)" of "+", "-" and "*", in every order, over variables and constants.
TEST(ScriptEquivalenceTest, ArithmeticPairsOfEveryOperatorOrder) {
  const struct {
    char sign;
    double (*apply)(double, double);
  } operators[] = {
      {'+', [](double x, double y) { return x + y; }},
      {'-', [](double x, double y) { return x - y; }},
      {'*', [](double x, double y) { return x * y; }},
  };
  for (const auto& outer : operators) {
    for (const auto& left : operators) {
      for (const auto& right : operators) {
        const double expected = outer.apply(left.apply(7, 3), right.apply(5, 2));
        for (const char* leaves : {"$a %c $b) %c ($c %c $d", "$a %c 3) %c (5 %c $d"}) {
          char expression[64];
          std::snprintf(expression, sizeof expression, leaves, left.sign, outer.sign, right.sign);
          const std::string script =
              std::string("$a = 7; $b = 3; $c = 5; $d = 2; $r = (") + expression + ")";
          ScriptRun run(script);
          run.RunToEnd();
          EXPECT_EQ(run.owner.GetNumber("r"), expected) << script;
        }
      }
    }
  }
}

// Longer number expressions of quick forms, and the same with a text among the operands.
TEST(ScriptEquivalenceTest, QuickArithmeticShapes) {
  const NumberCase cases[] = {
      {"$a = 2; $b = 3; $r = $a * $b - $b * 3", -3},
      {"$a = 2; $b = 3; if ($a < $b && $b > 1) { $r = ($a * $b) - ($b - 1) }", 4},
      {"$a = 2; $b = 3; $r = ($a == 2) + ($b != 3)", 1},
      {"$a = 2; $b = 3; $r = ($a > $b) || (1 < $b); if ($a * 1 - $b * 0) { $r = $r + 5 }", 1},
      {"$a = 2; $r = -$a * 3 + -1", -4},  // -$a times (3 + -1)
      {"$t = \"5\"; $b = 3; $r = ($t * 2) - ($b * 1)", 7},
      {"$t = \"5\"; $b = 3; $r = ($b * 1) - ($t * 2)", -7},
      {"$a = 1; $b = 2; $c = 3; $d = 4; $r = (($a + $b) * ($c - $d)) * ((($a - $d) + $c) + $d)",
       -12},
  };
  ExpectResults(cases);
}

// Number expressions nested deeper than a pair of pairs, which the quick forms run operator by
// operator, as an assignment and as a condition, over numbers of every sign and over a text
// (which the general evaluation takes): the value and the truth flag are those of the general
// evaluation of the same expression over the same variables, to the last bit.
TEST(ScriptEquivalenceTest, NestedExpressionsAsTheGeneralEvaluationGivesThem) {
  const char* const expressions[] = {
      "(($a * $b) - ($i * 3)) * (($c * 2) - ($a * $c))",
      "(($a * $c) - ($b * $c)) - (($b * 3) - ($i * $c))",
      "((($a + 1) * ($b - $c)) + -$i) * 2",
      "(((((($a + 1) * 2) - 3) * 4) + $b) * 6) - $c",
      "$a * ($b * ($c * ($i - ($b + ($c - $a)))))",
      "(0.1 + ($a * 0.2)) - (($b * 0.3) + 0.7)",
      "-(($a - $b) * ($c + 0.5))",
      "(($a * 1e308) * 10) - (($b * 1e308) * 10)",
      "(($a < $b) && ($c >= -1)) || ($i == 0)",
      "((($a - $b) * ($a - $b)) > ($c * $c)) + 1",
      "!(($a * $b) <= ($c - $i))",
      "(($a != $b) * 3) - (($c > 0) - ($i < 0))",
      "($a == ($b - $c)) && ((! $i) || ($c != 0))",
  };
  const char* const values[] = {
      "$a = 1.5; $b = 2; $c = 0.25; $i = 7", "$a = -3; $b = -3; $c = 0; $i = -0.5",
      "$a = 0; $b = 1e-300; $c = -2; $i = 0",
      "$a = 2; $b = 1.75; $c = 0.25; $i = \"4\"",  // a text among the operands
  };
  for (const char* expression : expressions) {
    for (const char* setting : values) {
      const std::string script = std::string(setting) + "; $r = (" + expression + "); if (" +
                                 expression + ") { $f = 1 } else { $f = 0 }";
      ScriptRun run(script);
      run.RunToEnd();
      const ScriptProgram* assignment = run.program.get();
      while (assignment->kind != ScriptProgram::kAssignment || assignment->variable->name != "r") {
        assignment = assignment->next.get();
      }
      const ScriptValue general = ScriptEvaluateExpression(*assignment->expression, run.thread);
      if (general.type == ScriptValue::kNumber) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(run.Number("r")),
                  std::bit_cast<std::uint64_t>(general.number))
            << script << ": " << run.Number("r") << " against " << general.number;
      } else {
        EXPECT_EQ(run.Text("r"), general.text.GetText()) << script;
      }
      EXPECT_EQ(run.Number("f"), general.truth ? 1.0 : 0.0) << script;
    }
  }
}

// A nested condition of a loop, and a nested assignment whose variable outside code turns into a
// text between passes and back: it gives way to the general evaluation and is quick again.
TEST(ScriptEquivalenceTest, NestedExpressionsWhoseVariablesChangeType) {
  ScriptRun run(
      "$i = 0; $a = 2; $r = 0;"
      "while ((($i * 2) - 1) < ((3 * 2) + 1)) { $r = (($a * $i) - ($r * 2)) * (1 - $a); "
      "$i = $i + 1 }");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("r"), -0.0);  // (2 * 0 - 0 * 2) * -1
  run.owner.SetTextOrAdd("a", "3");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("r"), -6.0);  // (3 * 1 - 0) * (1 - 3), read from the text
  run.owner.SetNumberOrAdd("a", 1);
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("r"), 0.0);
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("i"), 4.0);
}

// A conditional runs its block's first statement with it as one counted statement; the rest
// of the block counts one by one, reported beyond 9000 and cut at 10000 in a run.
TEST(ScriptEquivalenceTest, StatementCountsThroughQuickStatements) {
  const struct {
    int statements;            // in the block
    bool finishedInSecondRun;  // else the second run ends with the block
    std::size_t boxes;
    double nAfterFirstRun;
  } cases[] = {
      {8999, true, 0, 8999},
      {9000, true, 1, 9000},
      {9999, true, 1, 9999},
      {10000, false, 1, 9999},  // cut before its last statement
  };
  for (const auto& c : cases) {
    std::string script = "$n = 0; if ($n < 1) { ";
    for (int i = 0; i < c.statements; ++i) script += "$n = $n + 1; ";
    script += "}; $c = 1";
    BoxRecorder recorder;
    ScriptRun run(script);
    EXPECT_FALSE(run.thread.Run(0.02f)) << c.statements;  // the end of the block ends the run
    EXPECT_EQ(run.Number("n"), c.nAfterFirstRun) << c.statements;
    EXPECT_EQ(recorder.boxes.size(), c.boxes) << c.statements;
    EXPECT_EQ(run.thread.Run(0.02f), c.finishedInSecondRun) << c.statements;
    EXPECT_EQ(run.Number("n"), c.statements) << c.statements;
    EXPECT_EQ(run.Number("c"), c.finishedInSecondRun ? 1.0 : 0.0) << c.statements;
  }
}

// A loop body of quick statements counts one by one with the two statements before it:
// reported beyond 9000, cut at 10000; the rest of the body runs in the next run.
TEST(ScriptEquivalenceTest, StatementCountsOfALoopBody) {
  const struct {
    int statements;  // in the body
    std::size_t boxes;
    double nAfterFirstRun;
    int runs;  // until the thread finishes
  } cases[] = {
      {8998, 0, 8998, 2},
      {8999, 1, 8999, 2},
      {9998, 1, 9998, 2},
      {9999, 1, 9998, 3},  // cut before its last statement
  };
  for (const auto& c : cases) {
    std::string script = "$n = 0; while ($n < 1) { ";
    for (int i = 0; i < c.statements; ++i) script += "$n = $n + 1; ";
    script += "}; $c = 1";
    BoxRecorder recorder;
    ScriptRun run(script);
    EXPECT_FALSE(run.thread.Run(0.02f)) << c.statements;
    EXPECT_EQ(run.Number("n"), c.nAfterFirstRun) << c.statements;
    EXPECT_EQ(recorder.boxes.size(), c.boxes) << c.statements;
    EXPECT_EQ(run.RunToEnd() + 1, c.runs) << c.statements;
    EXPECT_EQ(run.Number("n"), c.statements) << c.statements;
    EXPECT_EQ(run.Number("c"), 1.0) << c.statements;
    EXPECT_EQ(recorder.boxes.size(), c.boxes) << c.statements;
    EXPECT_EQ(run.thread.StackDepth(), 0) << c.statements;
  }
}

// Outside code turns the loop's counter into a text and back between passes: the loop and
// its assignments give way to the general evaluation and take the quick forms again.
TEST(ScriptEquivalenceTest, ALoopCounterTurnedIntoATextBetweenPasses) {
  ScriptRun run("$i = 0; $n = 0; while ($i < 40) { $n = $n + 1; $i = $i + 1 }; $c = 1");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("i"), 1.0);
  run.owner.SetTextOrAdd("i", "3");
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Text("i"), "31");  // a text joined with a number stays a text
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Text("i"), "311");
  run.owner.SetNumberOrAdd("i", 38);
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("i"), 39.0);
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_TRUE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("n"), 5.0);
  EXPECT_EQ(run.Number("c"), 1.0);
}

// The same inside a function, where nested conditionals in a loop count one statement a pass
// with the statement they run.
TEST(ScriptEquivalenceTest, StatementCountsOfNestedConditionalsInFunctions) {
  const FunctionCountCase cases[] = {
      {"function f() { $n = 0; while ($n < 4499) { if ($n > -1) { if ($n < 9999) {"
       " $n = $n + 1 } } } }; call f()",
       {kNeverReturned},
       4499},
      {"function f() { $n = 0; $m = 0; while ($n < 4499) { if ($n > -1) { if ($n < 9999) {"
       " $n = $n + 1 } } } }; call f()",
       {kNeverReturned, kFunctionRunTime},
       4499},
      {"function f() { $n = 0; while (1) { if ($n > -1) { $n = $n + 1 } else { $n = 0 } } };"
       " call f()",
       {kFunctionRunTime},
       4999},
  };
  ExpectFunctionCounts(cases);
}

}  // namespace

// A quick assignment that a conditional runs as its block's first statement, ahead of the
// push of the statement after the conditional; the continuation must be what the push and the
// pop give, also when the same statement waits deeper on the stack (a function calling itself).
TEST(ScriptEquivalenceTest, AQuickAssignmentFirstInAConditionalsBlock) {
  const TextCase cases[] = {
      {"$r = 0; if (1) { $r = 5 }; $r = $r + 1", "6"},
      {"$r = 0; if (0) { $r = 5 }; $r = $r + 1", "1"},
      {"$r = 0; if (0) { $r = 5 } else { $r = 7; $r = $r * 2 }; $r = $r + 1", "15"},
      {"$i = 0; $r = 0; while ($i < 3) { $i = $i + 1; if ($i > 1) { $r = $r + $i } }", "5"},
      {"$i = 0; $r = 0; while ($i < 3) { $i = $i + 1; if ($i > 1) { $r = $r + $i; $r = $r * 2 } }",
       "14"},
      {"$s = \"x\"; if (1) { $r = $s }", "x"},
      {"$s = \"4\"; if (1) { $r = $s * 2 }; $r = $r + 1", "9"},  // a text: the general way
      {"$s = \"4\"; if (1) { $r = $s + 1; $r = $r + 2 }", "412"},
      {"$d = 0; $r = \"\"; function f() { if ($d < 2) { $d = $d + 1; call f() }; $r = $r + \"y\" };"
       " call f(); $r = $r + \"e\"",
       "ye"},
      {"$d = 0; $r = \"\"; function f() { if ($d < 3) { $d = $d + 1; call f() } else { $d = 9 };"
       " $r = $r + $d }; call f(); $r = $r + \"e\"",
       "9e"},
      {"$d = 0; $r = \"\"; function f() { if ($d > 2) { $d = 9 } else { $d = $d + 1; call f() };"
       " $r = $r + $d }; call f(); $r = $r + \"e\"",
       "9e"},
  };
  for (const TextCase& c : cases) {
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_EQ(run.Text("r"), c.r) << c.script;
    EXPECT_EQ(run.thread.StackDepth(), 0) << c.script;
  }
}

// Outside code unbinds a variable, or binds it to another symbol, between passes: the quick
// forms give way to the general evaluation, which binds it again, and take over again.
TEST(ScriptEquivalenceTest, QuickFormsAfterAVariableIsUnboundOrRebound) {
  ScriptRun run("$i = 0; while ($i < 4) { $n = $i * 2; if ($i > 0) { $m = $n } ; $i = $i + 1 }");
  const std::int32_t slotN = 1;  // $i 0, $n 1, $m 2
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("n"), 0.0);
  EXPECT_TRUE(run.thread.SetSlot(slotN, -1));
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.Number("n"), 2.0);
  EXPECT_EQ(run.Number("m"), 2.0);
  EXPECT_EQ(run.thread.GetSlot(slotN), run.owner.FindIndex("n"));
  const std::int32_t other = run.owner.AddSymbol("other", "");
  EXPECT_TRUE(run.thread.SetSlot(slotN, other));
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.owner.GetNumberAt(other), 4.0);
  EXPECT_EQ(run.Number("n"), 2.0);
  EXPECT_EQ(run.Number("m"), 4.0);
  EXPECT_TRUE(run.thread.SetSlot(0, -1));  // $i: the loop's own condition
  EXPECT_FALSE(run.thread.Run(0.02f));
  EXPECT_EQ(run.owner.GetNumberAt(other), 6.0);
  EXPECT_EQ(run.Number("i"), 4.0);
  EXPECT_TRUE(run.thread.Run(0.02f));
}

// A conditional chosen by a conditional ends the block for both; the statements after each
// follow in order, also when the inner block waits, reaches a label or ends the thread.
TEST(ScriptEquivalenceTest, NestedConditionalsContinueOnce) {
  const TextCase cases[] = {
      {"$r = \"\"; if (1) { if (1) { $r = $r + \"a\" } }; $r = $r + \"b\"", "ab"},
      {"$r = \"\"; if (1) { if (0) { $r = $r + \"a\" } }; $r = $r + \"b\"", "b"},
      {"$r = \"\"; if (1) { if (1) { if (1) { $r = $r + \"a\" }; $r = $r + \"c\" } };"
       " $r = $r + \"b\"",
       "acb"},
      {"$r = \"\"; $i = 0; while ($i < 2) { $i = $i + 1; if ($i) { if ($i > 1) { $r = $r + $i } } "
       "};"
       " $r = $r + \"b\"",
       "2b"},
      {"$r = \"\"; if (1) { if (1) { call wait(0.01) }; $r = $r + \"c\" }; $r = $r + \"b\"", "cb"},
      {"$r = \"\"; if (1) { if (1) { label } }; $r = $r + \"b\"", "b"},
      {"$r = \"a\"; if (1) { if (1) { call exit() } }; $r = $r + \"b\"", "a"},
      {"$r = \"a\"; if (1) { if (1) { if (1) { call exit() } }; $r = $r + \"c\" }; $r = $r + \"b\"",
       "a"},
  };
  for (const TextCase& c : cases) {
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_TRUE(run.thread.IsFinished()) << c.script;
    EXPECT_EQ(run.Text("r"), c.r) << c.script;
    EXPECT_EQ(run.thread.StackDepth(), 0) << c.script;
  }
}

// Blocks nested deeper than the statement stack's first room: every level pushes its
// continuation (a loop itself, a conditional the statement after it), so the stack grows on
// the way in and every level continues once on the way out.
TEST(ScriptEquivalenceTest, NestingDeeperThanTheStacksFirstRoom) {
  constexpr int kDepth = 40;
  const struct {
    const char* open;
    const char* middle;
    const char* close;
    double n;
  } cases[] = {
      {"while ($d < 1) { ", "$d = 1", " }; $n = $n + 1", kDepth},
      {"if ($d < 1) { ", "$n = $n + 1", " }; $n = $n + 1", kDepth + 1},
      {"if ($d < 1) { ", "$d = \"t\"", " }; $n = $n + 1", kDepth},  // a text: the general way
      {"if ($d < 1) { while ($d < 1) { ", "$d = 1", " } }; $n = $n + 1", kDepth},
  };
  for (const auto& c : cases) {
    std::string script = "$n = 0; $d = 0; ";
    for (int level = 0; level < kDepth; ++level) script += c.open;
    script += c.middle;
    for (int level = 0; level < kDepth; ++level) script += c.close;
    ScriptRun run(script);
    run.RunToEnd();
    EXPECT_TRUE(run.thread.IsFinished()) << c.open;
    EXPECT_EQ(run.Number("n"), c.n) << c.open;
    EXPECT_EQ(run.thread.StackDepth(), 0) << c.open;
  }
}
