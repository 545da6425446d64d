#include "script/parse_statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_test_support.h"
#include "script/lexicon.h"

namespace {

struct StatementShapeCase {
  const char* text;
  const char* tree;
};

TEST(ScriptStatementTest, Shapes) {
  const StatementShapeCase cases[] = {
      {"$a = 1; $b = $a + 2", "(set $a = 1) (set $b = (+ $a 2))"},
      {"$a = 1;", "(set $a = 1)"},
      {"$a + 1", "(set $a + 1)"},
      {"$a == 1", "(set $a == 1)"},
      {"call wait(1); /* a; comment */ call wait(2)", "(call 17 1) (call 17 2)"},
      {"label", "(label)"},
      {"label here and there; call wait(1)", "(label) (call 17 1)"},
      {"if ($a == 1) { $b = 2; call wait(1); }", "(if (== $a 1) ((set $b = 2) (call 17 1)))"},
      {"if ($a) { $b = 2; } else { $b = 3; }", "(if $a ((set $b = 2)) ((set $b = 3)))"},
      {"if ($a) { $b = 2 } else { if ($c) { $b = 3 } }",
       "(if $a ((set $b = 2)) ((if $c ((set $b = 3)))))"},
      {"if (($a + 1) > 2) { $b = 2 }", "(if (> (+ $a 1) 2) ((set $b = 2)))"},
      {"while ($a < 3) { $a = $a + 1; }", "(while (< $a 3) ((set $a = (+ $a 1))))"},
      {"while ($a < 3) { $a = $a + 1; } call wait(2)", "(while (< $a 3) ((set $a = (+ $a 1))))"},
      {"while ($a) { while ($b) { $b = 0 }; $a = 0 }",
       "(while $a ((while $b ((set $b = 0))) (set $a = 0)))"},
      {"function twice($x) { return $x * 2; }; $a = call twice(3)",
       "(function) (set $a = (user 0 3))"},
      {"return", "(return)"},
      {"return 1 + 2", "(return (+ 1 2))"},
  };
  for (const StatementShapeCase& c : cases) EXPECT_EQ(Tree(c.text), c.tree) << c.text;
}

// A quoted text is text: a ";", a brace, a parenthesis or a comment mark in it ends or opens
// nothing.
TEST(ScriptStatementTest, QuotedTextsHoldStatementMarks) {
  const StatementShapeCase cases[] = {
      {"call exec(\"echo a; echo b\"); $b = 1", "(call 39 \"echo a; echo b\") (set $b = 1)"},
      {"$a = \"x;y\"; $b = \";\"", "(set $a = \"x;y\") (set $b = \";\")"},
      {"$a = \"{\"; $b = \"}\"", "(set $a = \"{\") (set $b = \"}\")"},
      {"call exec(\"a /* b */ c\")", "(call 39 \"a /* b */ c\")"},
      {"/* \"; */ $a = 1", "(set $a = 1)"},
      {"if ($a == \";\") { $b = \"}\" } else { $b = \"{\" }",
       "(if (== $a \";\") ((set $b = \"}\")) ((set $b = \"{\")))"},
      {"if ($a == \")\") { $b = \"(;\" }", "(if (== $a \")\") ((set $b = \"(;\")))"},
      {"while ($a != \"}\") { $a = \"}\"; call wait(1) }",
       "(while (!= $a \"}\") ((set $a = \"}\") (call 17 1)))"},
      {"function f() { return \"};{\" }; $a = call f()", "(function) (set $a = (user 0))"},
  };
  for (const StatementShapeCase& c : cases) EXPECT_EQ(Tree(c.text), c.tree) << c.text;
  const auto program = Compile("function f() { return \"};{\" }");
  EXPECT_EQ(PrintBlock(program->functions[0].get()), "(return \"};{\")");
}

TEST(ScriptStatementTest, VariablesGetTheSlotOfTheirFirstAppearance) {
  const auto program =
      Compile("$b = 1; if ($a) { $c = $b } else { $a = $d }; function f() { $e = $b }");
  std::vector<std::string> names;
  for (const String& name : program->variableNames) names.push_back(name.GetText());
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c", "d", "e"}));
  EXPECT_EQ(program->variable->slot, 0);
  EXPECT_EQ(program->next->conditional->thenBlock->expression->primitive->variable->slot, 0);
}

TEST(ScriptStatementTest, FunctionsAreRecordedInTheRootInTheOrderTheyFinish) {
  const auto program = Compile(
      "call outer(); function outer($a, $b c, d) { function inner() { return 1 }; return 2 }");
  ASSERT_EQ(program->FunctionCount(), 2);
  EXPECT_STREQ(program->functions[0]->name.GetText(), "inner");
  EXPECT_STREQ(program->functions[1]->name.GetText(), "outer");
  std::vector<std::string> parameters;
  for (const String& name : program->functions[1]->variableNames) {
    parameters.push_back(name.GetText());
  }
  EXPECT_EQ(parameters, (std::vector<std::string>{"a", "b"}));
  // The call before the definition is bound to it.
  EXPECT_EQ(Tree("call outer(); function outer() { return 2 }"), "(user 0) (function)");
  EXPECT_EQ(PrintBlock(program->functions[1].get()), "(function) (return 2)");
}

// Outside a compilation there is no function table: a definition is parsed, then dropped.
TEST(ScriptStatementTest, AFunctionDefinedOutsideACompilationIsDropped) {
  ScriptProgram block;
  ParseStatementBlock(&block, "function f() { $a = 1 }; $b = 2");
  EXPECT_EQ(PrintBlock(&block), "(function) (set $b = 2)");
  EXPECT_EQ(block.FunctionCount(), 0);
}

struct StatementErrorCase {
  const char* text;
  const char* message;
};

TEST(ScriptStatementDeathTest, ErrorsEndTheProgram) {
  const StatementErrorCase cases[] = {
      {"", "The script is blank!"},
      {" \t\r\n", "The script is blank!"},
      {"$a", "5 Expecting term near\n'$a'"},
      {"call wait(1);;call wait(2)", "6 Expecting term near\n'call wait(1);;call wait(2)'"},
      {"call wait(1); /* c */", "6 Expecting term near\n'call wait(1); /* c */'"},
      // A ";" inside parentheses ends the statement.
      {"call wait(1;2)", "Error parsing term: mismatched '(':\ncall wait(1"},
      // The keyword and the one character after it are cut.
      {"if($a) { call wait(1); }", "Error: mismatched ')':\n$a) { call wait(1); }"},
      {"if ($a) { call wait(1); } call wait(2)",
       "Error parsing expression for conditional - unexpected 'call':\n"
       "($a) { call wait(1); } call wait(2)"},
      {"if ($a) { $b = 1 } else if ($c) { $b = 2 }",
       "Error parsing expression for conditional - unexpected 'if':\n"
       "($a) { $b = 1 } else if ($c) { $b = 2 }"},
      {"if ($a) { $b = 1 } else { $b = 2 } else { $b = 3 }",
       "Error parsing conditional - unexpected 'else':\n($a) { $b = 1 } else { $b = 2 } else { "
       "$b = 3 }"},
      {"if ($a { $b = 1 }", "Error: mismatched '(':\n($a { $b = 1 }"},
      {"if ($a) { $b = 1", "Error: mismatched '{':\n($a) { $b = 1"},
      {"if ($a) { $b = 1 } }", "Error: mismatched '}':\n($a) { $b = 1 } }"},
      {"if ($a) { }", "Error: failed to parse expression for conditional:\n($a) { }"},
      {"if ($a) { $b = 1 } else { }",
       "Error: failed to parse expression for else-branch conditional:\n($a) { $b = 1 } else { }"},
      {"while ($a) { }", "Error: failed to parse expression for loop:\n($a) { }"},
      {"while ($a) { $b = 1 ", "Error: mismatched '{':\n($a) { $b = 1 "},
      {"function ($a) { $a = 1 }",
       "Expecting function label after 'function' at function ($a) { $a = 1 }"},
      {"function f() {}", "6 Expecting term near\n''"},
      {"function f { $a = 1 }", "6 Expecting term near\n''"},
      {"$a = call nosuch(1)",
       "Error parsing function call - function 'nosuch' is undefined in: \nnosuch(1)"},
  };
  for (const StatementErrorCase& c : cases) EXPECT_PARSE_ERROR(c.text, c.message) << c.text;
}

}  // namespace
