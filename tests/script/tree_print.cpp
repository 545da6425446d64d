// Forms: a number literal as %g ("12", "1.5"); a text literal in double quotes; a named
// constant by its name; a variable as $name; a call as (call <id> args...), a call of the
// script's own function as (user <index> args...); an operator node as (<op> left right) or
// (<op> operand); statements as the expression, (set $v <op> expr), (if cond (then...)
// (else...)), (while cond (body...)), (label), (function name), (return expr).
#include "tree_print.h"

#include <cstdio>

#include "script/lexicon.h"
#include "script/parse_expression.h"

namespace {

const char* OperatorText(std::int32_t code) {
  static const char* const kTexts[] = {"?",  "=",  "&&", "||", "+", "-",  "*",
                                       "==", "!=", "<",  ">",  "!", ">=", "<="};
  return code >= 0 && code <= kOpLe ? kTexts[code] : "?";
}

std::string NumberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string PrintPrimitive(const ScriptPrimitive& primitive) {
  switch (primitive.kind) {
    case ScriptPrimitive::kConstant: {
      const ScriptConstant& constant = *primitive.constant;
      if (constant.constantCode != 0) return constant.text.GetText();
      if (constant.type == 2) return std::string("\"") + constant.text.GetText() + "\"";
      return NumberText(constant.number);
    }
    case ScriptPrimitive::kVariable:
      return std::string("$") + primitive.variable->name.GetText();
    case ScriptPrimitive::kCall: {
      const ScriptCall& call = *primitive.call;
      std::string text = call.functionId == kFnUserFunction
                             ? "(user " + std::to_string(call.extra)
                             : "(call " + std::to_string(call.functionId);
      for (const auto& argument : call.arguments) text += " " + PrintExpression(*argument);
      return text + ")";
    }
    default:
      return "<unparsed>";
  }
}

std::string PrintStatement(const ScriptProgram& statement) {
  switch (statement.kind) {
    case ScriptProgram::kExpression:
      return PrintExpression(*statement.expression);
    case ScriptProgram::kAssignment:
      return std::string("(set $") + statement.variable->name.GetText() + " " +
             OperatorText(statement.operatorCode) + " " + PrintExpression(*statement.expression) +
             ")";
    case ScriptProgram::kConditional: {
      const ScriptConditional& conditional = *statement.conditional;
      std::string text = "(if " + PrintExpression(*conditional.condition) + " (" +
                         PrintBlock(conditional.thenBlock.get()) + ")";
      if (conditional.kind == 2) text += " (" + PrintBlock(conditional.elseBlock.get()) + ")";
      return text + ")";
    }
    case ScriptProgram::kLoop:
      return "(while " + PrintExpression(*statement.loop->condition) + " (" +
             PrintBlock(statement.loop->body.get()) + "))";
    case ScriptProgram::kLabel:
      return "(label)";
    case ScriptProgram::kFunction:
      return "(function)";
    case ScriptProgram::kReturn:
      return statement.expression ? "(return " + PrintExpression(*statement.expression) + ")"
                                  : "(return)";
    default:
      return "<unparsed>";
  }
}

}  // namespace

std::string PrintExpression(const ScriptExpression& expression) {
  switch (expression.kind) {
    case ScriptExpression::kPrimitive:
      return PrintPrimitive(*expression.primitive);
    case ScriptExpression::kBinary:
      return std::string("(") + OperatorText(expression.operatorCode) + " " +
             PrintExpression(*expression.left) + " " + PrintExpression(*expression.right) + ")";
    case ScriptExpression::kUnary:
      return std::string("(") + OperatorText(expression.operatorCode) + " " +
             PrintExpression(*expression.right) + ")";
    default:
      return "<unparsed>";
  }
}

std::string PrintBlock(const ScriptProgram* first) {
  std::string text;
  for (const ScriptProgram* statement = first; statement; statement = statement->next.get()) {
    if (!text.empty()) text += " ";
    text += PrintStatement(*statement);
  }
  return text;
}

std::string ParseAndPrintExpression(const char* text) {
  ScriptExpression expression;
  ParseExpression(expression, text);
  return PrintExpression(expression);
}
