// Cases where the fast forms of evaluation (pure expressions on views, the number path, texts
// that keep their reading, appends in place) could part from the general evaluation.
#include <gtest/gtest.h>

#include <string>

#include "core/text_number.h"
#include "script_run.h"

namespace {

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
  for (const NumberCase& c : cases) {
    ScriptRun run(c.script);
    run.RunToEnd();
    EXPECT_DOUBLE_EQ(run.owner.GetNumber("r"), c.r) << c.script;
  }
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
// increment alternate, so the cut leaves $n at 5000).
TEST(ScriptEquivalenceTest, StatementCountsInsideFunctions) {
  const struct {
    const char* script;
    bool reported;
    double n;
  } cases[] = {
      {"function f() { $n = 0; while ($n < 4499) { $n = $n + 1 } }; call f()", false, 4499},
      {"function f() { $n = 0; $m = 0; while ($n < 4499) { $n = $n + 1 } }; call f()", true, 4499},
      {"function f() { $n = 0; while (1) { $n = $n + 1 } }; call f()", true, 4999},
  };
  for (const auto& c : cases) {
    BoxRecorder recorder;
    ScriptRun run(c.script);
    EXPECT_TRUE(run.thread.Run(0.02f)) << c.script;
    EXPECT_EQ(run.Number("n"), c.n) << c.script;
    EXPECT_EQ(recorder.boxes.size(), c.reported ? 1u : 0u) << c.script;
  }
}

}  // namespace
