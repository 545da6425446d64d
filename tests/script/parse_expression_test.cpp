#include "script/parse_expression.h"

#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "script/lexicon.h"

namespace {

struct ShapeCase {
  const char* text;
  const char* tree;
};

// Operands group pairwise around the second top-level operator; no precedence.
TEST(ScriptExpressionTest, ShapesWithoutPrecedence) {
  const ShapeCase cases[] = {
      {"$a - $b - $c - $d", "(- (- $a $b) (- $c $d))"},
      {"$a - $b - $c", "(- (- $a $b) $c)"},
      {"1 + 2 * 3", "(* (+ 1 2) 3)"},
      {"1 + 2 * 3 + 4", "(* (+ 1 2) (+ 3 4))"},
      {"1 + 2 - 3 * 4 + 5", "(- (+ 1 2) (+ (* 3 4) 5))"},
      {"- 2 * 3", "(* (- 2) 3)"},
      {"2 * - 3", "(* 2 (- 3))"},
      {"$a == -1", "(== $a (- 1))"},
      {"! $a", "(! $a)"},
      {"!($a)", "(! $a)"},
      {"(1 + 2)", "(+ 1 2)"},
      {"((1 + 2))", "(+ 1 2)"},
      {"(1 + 2) * 3", "(* (+ 1 2) 3)"},
      {"3 * (1 + 2)", "(* 3 (+ 1 2))"},
      {"(1) 2", "1"},
      {"\"a + b\"", "\"a + b\""},
      {"\"a\" + \"b\"", "(+ \"a\" \"b\")"},
      {"$a = 1", "(= $a 1)"},
      {"$a && $b || $c", "(|| (&& $a $b) $c)"},
      {"$a < 1 == $b > 2", "(== (< $a 1) (> $b 2))"},
      {"call floor(1 + 2)", "(call 1 (+ 1 2))"},
      {"call wait(5)", "(call 17 5)"},
      {"call wait()", "(call 17)"},
      {"call wait", "(call 17)"},
      {"call wait (1, \"a, b\", $c)", "(call 17 1 \"a, b\" $c)"},
      {"call get_name(call get_object(\"x\"))", "(call 8 (call 7 \"x\"))"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(ParseAndPrintExpression(c.text), c.tree) << c.text;
}

// A "<" or ">" written directly before "=" is one comparison; with a blank between them the
// "=" stays an operator of its own, as every other pair of operators.
TEST(ScriptExpressionTest, GreaterOrEqualAndLessOrEqual) {
  const ShapeCase cases[] = {
      {"$a >= 3", "(>= $a 3)"},           {"$a<=3", "(<= $a 3)"},
      {"$a >= 3 + 1", "(+ (>= $a 3) 1)"}, {"($a <= 3) && ($b >= $c)", "(&& (<= $a 3) (>= $b $c))"},
      {"$a > = 3", "(> $a (= 3))"},       {"$a >== 3", "(> $a (== 3))"},
      {"\">=\" == $a", "(== \">=\" $a)"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(ParseAndPrintExpression(c.text), c.tree) << c.text;
}

struct ConstantCase {
  const char* text;
  std::int32_t type;
  std::int32_t code;
  double number;
  const char* value;
};

TEST(ScriptExpressionTest, Constants) {
  const ConstantCase cases[] = {
      {"0", 1, 0, 0.0, "0"},
      {"42", 1, 0, 42.0, "42"},
      {"1.5", 1, 0, 1.5, "1.5"},
      {".5", 1, 0, 0.5, ".5"},
      {"12abc", 1, 0, 12.0, "12abc"},
      {"true", 1, 0, 1.0, ""},
      {"\"true\"", 1, 0, 1.0, ""},
      {"false", 1, 0, 0.0, ""},
      {"PLAYER_OBJECT", 1, kConstPlayerObject, 0.0, "PLAYER_OBJECT"},
      {"TARGET_OBJECT", 1, kConstTargetObject, 0.0, "TARGET_OBJECT"},
      {"\"hello world\"", 2, 0, 0.0, "hello world"},
      {"\"7 up\"", 2, 0, 7.0, "7 up"},
      {"\"\"", 2, 0, 0.0, ""},
      {"x\"y\"", 2, 0, 0.0, "xy"},
      {"\"y\" z", 2, 0, 0.0, "y"},
      {"RAN DOM", 1, kConstRandom, 0.0, "RANDOM"},
  };
  for (const ConstantCase& c : cases) {
    ScriptExpression expression;
    ParseExpression(expression, c.text);
    ASSERT_EQ(expression.kind, ScriptExpression::kPrimitive) << c.text;
    ASSERT_EQ(expression.primitive->kind, ScriptPrimitive::kConstant) << c.text;
    const ScriptConstant& constant = *expression.primitive->constant;
    EXPECT_EQ(constant.type, c.type) << c.text;
    EXPECT_EQ(constant.constantCode, c.code) << c.text;
    EXPECT_DOUBLE_EQ(constant.number, c.number) << c.text;
    EXPECT_STREQ(constant.text.GetText(), c.value) << c.text;
  }
}

TEST(ScriptExpressionTest, VariablesTakeTheirNameWithoutTheDollar) {
  const ShapeCase cases[] = {{"$", "$"}, {"$a.b", "$a"}, {"$a b", "$a"}, {"$Ship_1", "$Ship_1"}};
  for (const ShapeCase& c : cases) EXPECT_EQ(ParseAndPrintExpression(c.text), c.tree) << c.text;

  ScriptExpression outside;
  ParseExpression(outside, "$a");
  EXPECT_EQ(outside.primitive->variable->slot, -1);  // no script being compiled
  EXPECT_EQ(outside.primitive->variable->bindState, 2);
  EXPECT_EQ(outside.primitive->variable->valueType, 1);
}

TEST(ScriptExpressionTest, MessageCallsCarryTheirCode) {
  ScriptExpression expression;
  ParseExpression(expression, "call msg_hello(1, \"x\")");
  const ScriptCall& call = *expression.primitive->call;
  EXPECT_EQ(call.functionId, kFnMessage);
  EXPECT_EQ(call.extra, 100000);
  EXPECT_EQ(call.argumentCount, 2);
}

struct ErrorCase {
  const char* text;
  const char* message;
};

TEST(ScriptExpressionDeathTest, ErrorsEndTheProgram) {
  const ErrorCase cases[] = {
      {"(1 + 2", "Error parsing term: mismatched '(':\n(1 + 2"},
      {"1 + 2)", "Error parsing term: mismatched ')':\n1 + 2)"},
      {"-", "1 Expecting primitive near\n'-'"},
      {"1 +", "3 Expecting primitive near\n'1 +'"},
      {"1 + 2 *", "Error parsing operators; expecting primitive near\n'1 + 2 *'"},
      {"call wait(1, )", "4 Expecting primitive near\n' '"},
      {"(1) (2)", "Parse error: error in the use of parenthesis near\n'(1) (2)'"},
      {"!$a", "Error parsing string constant - unidentified constant: \n'!$a'"},
      {"0.0", "Error parsing string constant - unidentified constant: \n'0.0'"},
      {"00", "Error parsing string constant - unidentified constant: \n'00'"},
      {"player_object", "Error parsing string constant - unidentified constant: \n'player_object'"},
      {"\"abc", "Error parsing string constant - quote mismatch: \n\"abc"},
      {"\"y\" if", "Encountered 'if' at char 6 while expecting a constant near\n\"y\" if"},
      {"wait(5)", "Encountered '(' at char 5 while expecting a constant near\nwait(5)"},
      {"call \"x\"(1)", "Error parsing function call - invalid charachter(s): \n\"x\"(1)"},
      {"call nosuch(1)",
       "Error parsing function call - function 'nosuch' is undefined in: \nnosuch(1)"},
      // Bytes of a corrupt file are quoted escaped.
      {"1 + \x1b\xff", "Error parsing string constant - unidentified constant: \n' \\x1B\\xFF'"},
  };
  for (const ErrorCase& c : cases) EXPECT_PARSE_ERROR(c.text, c.message) << c.text;
}

TEST(ScriptExpressionDeathTest, VariableErrors) {
  const ErrorCase cases[] = {
      {"$a.b", "Error parsing variable - invalid charachter '.' in: \n$a.b"},
      {"$a b", "Error parsing variable - invalid charachter ' ' in: \n$a b"},
      {"$a\tb", "Error parsing variable - invalid charachter 'b' in: \n$a\tb"},
      {"if", "Encountered 'if' while expecting a variable"},
      {"abc", "Error parsing variable - '$' expected:\nabc"},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EXIT(
        {
          ScriptVariable variable;
          ParseVariable(variable, c.text);
        },
        ::testing::ExitedWithCode(plat::kExitFatalData),
        Literally(std::string("Parse error in script : ") + c.message))
        << c.text;
  }
}

}  // namespace
