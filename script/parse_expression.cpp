#include "script/parse_expression.h"

#include <string>
#include <vector>

#include "core/string.h"
#include "core/text_number.h"
#include "script/lexicon.h"
#include "script/parse_state.h"
#include "script/pure_evaluate.h"
#include "script/tokens.h"

namespace {

bool IsOneOf(const std::string& token, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (token == word) return true;
  }
  return false;
}

std::string Quoted(const char* text) { return std::string("'") + text + "'"; }

}  // namespace

namespace {

void ParseLevel(ScriptExpression& node, const char* text);

bool IsPure(const ScriptExpression& node) {
  switch (node.kind) {
    case ScriptExpression::kPrimitive:
      return node.primitive->kind == ScriptPrimitive::kVariable ||
             (node.primitive->kind == ScriptPrimitive::kConstant &&
              node.primitive->constant->constantCode == 0);
    case ScriptExpression::kBinary:
      return node.left->pure && node.right->pure;
    case ScriptExpression::kUnary:
      return node.right->pure;
    default:
      return false;
  }
}

// A node and the nodes below it.
void ParseNode(ScriptExpression& node, const char* text) {
  ParseLevel(node, text);
  node.pure = IsPure(node);
}

// One level of the tree; the children go through ParseNode.
void ParseLevel(ScriptExpression& node, const char* text) {
  const ParseDepth level(text);
  node.kind = ScriptExpression::kUnparsed;
  std::string gathered, firstNonBlank, inner, left, middle, rest;
  std::string firstOperator, secondOperator;
  std::int32_t firstCode = 0, secondCode = 0;
  bool inQuote = false, foundFirst = false, foundSecond = false;
  int depth = 0, groups = 1;

  for (std::string token : ScriptTokens(text)) {
    if (token == "\"") {
      inQuote = !inQuote;
      if (!inQuote) {
        token = gathered + "\"";
        gathered.clear();
      }
    }
    if (inQuote) {
      gathered += token;
      continue;
    }
    if (token == "(") {
      if (firstNonBlank == "(" && depth == 0) ++groups;
      ++depth;
    }
    if (token == ")") --depth;
    if (firstNonBlank == "(" && depth > 0) inner += token;
    if (!IsBlankText(token) && firstNonBlank.empty()) firstNonBlank = token;

    if (foundFirst && !foundSecond) {
      const std::int32_t code = ScriptOperatorFromText(token);
      if (depth == 0 && !IsBlankText(middle) && code != 0) {
        foundSecond = true;
        secondOperator = token;
        secondCode = code;
      } else {
        middle += token;
      }
    } else if (foundFirst && foundSecond) {
      rest += token;
    }
    if (!foundFirst) {
      const std::int32_t code = depth == 0 ? ScriptOperatorFromText(token) : 0;
      if (code != 0) {
        foundFirst = true;
        firstOperator = token;
        firstCode = code;
      } else {
        left += token;
      }
    }
  }

  if (depth > 0) ReportParseError(std::string("Error parsing term: mismatched '(':\n") + text);
  if (depth < 0) ReportParseError(std::string("Error parsing term: mismatched ')':\n") + text);

  const bool operatorInFront = foundFirst && firstNonBlank == firstOperator;
  if (foundFirst && !foundSecond) {
    if (operatorInFront) {
      node.kind = ScriptExpression::kUnary;
      node.operatorCode = firstCode;
      node.right = std::make_unique<ScriptExpression>();
      if (IsBlankText(middle)) ReportParseError("1 Expecting primitive near\n" + Quoted(text));
      ParseNode(*node.right, middle.c_str());
    } else {
      node.kind = ScriptExpression::kBinary;
      node.operatorCode = firstCode;
      node.left = std::make_unique<ScriptExpression>();
      ParseNode(*node.left, left.c_str());
      node.right = std::make_unique<ScriptExpression>();
      if (IsBlankText(middle)) ReportParseError("3 Expecting primitive near\n" + Quoted(text));
      ParseNode(*node.right, middle.c_str());
    }
  } else if (foundSecond) {
    if (IsBlankText(rest)) {
      ReportParseError("Error parsing operators; expecting primitive near\n" + Quoted(text));
    }
    node.kind = ScriptExpression::kBinary;
    node.operatorCode = secondCode;
    const std::string leftText =
        operatorInFront ? firstOperator + middle : left + firstOperator + middle;
    node.left = std::make_unique<ScriptExpression>();
    ParseNode(*node.left, leftText.c_str());
    node.right = std::make_unique<ScriptExpression>();
    ParseNode(*node.right, rest.c_str());
  } else if (!IsBlankText(inner)) {
    if (groups >= 2) {
      ReportParseError("Parse error: error in the use of parenthesis near\n" + Quoted(text));
    }
    ParseNode(node, inner.c_str());
  } else {
    if (IsBlankText(text)) ReportParseError("4 Expecting primitive near\n" + Quoted(text));
    node.kind = ScriptExpression::kPrimitive;
    node.primitive = std::make_unique<ScriptPrimitive>();
    ParsePrimitive(*node.primitive, text);
  }
}

}  // namespace

void ParseExpression(ScriptExpression& node, const char* text) {
  ParseNode(node, text);
  CompileNumberSteps(node);
}

void ParsePrimitive(ScriptPrimitive& primitive, const char* text) {
  primitive.kind = ScriptPrimitive::kUnparsed;
  const std::vector<std::string> tokens = ScriptTokens(text);
  std::size_t at = 0;
  while (at < tokens.size() && IsBlankText(tokens[at])) ++at;
  const std::string head = at < tokens.size() ? tokens[at] : std::string();
  std::string rest;
  std::size_t from = at + 1;
  while (from < tokens.size() && IsBlankText(tokens[from])) ++from;
  for (; from < tokens.size(); ++from) rest += tokens[from];

  if (!head.empty() && head[0] == '$') {
    primitive.kind = ScriptPrimitive::kVariable;
    primitive.variable = std::make_unique<ScriptVariable>();
    ParseVariable(*primitive.variable, head.c_str());
  } else if (head == "call") {
    primitive.kind = ScriptPrimitive::kCall;
    primitive.call = std::make_unique<ScriptCall>();
    ParseFunctionCall(*primitive.call, rest.c_str());
  } else {
    primitive.kind = ScriptPrimitive::kConstant;
    primitive.constant = std::make_unique<ScriptConstant>();
    ParseConstant(*primitive.constant, text);
  }
}

void ParseConstant(ScriptConstant& constant, const char* text) {
  std::string value;
  int quotes = 0;
  bool inQuote = false;
  std::size_t position = 0;
  constant.type = 1;
  for (const std::string& token : ScriptTokens(text)) {
    position += token.size();
    if (!inQuote && IsOneOf(token, {"else", "if", "while", "call", "set", "(", ")", "{", "}"})) {
      ReportParseError("Encountered '" + token + "' at char " + std::to_string(position) +
                       " while expecting a constant near\n" + text);
    }
    if (token == "\"") {
      ++quotes;
      inQuote = !inQuote;
      constant.type = 2;
    } else if (inQuote || (quotes == 0 && !IsBlankText(token))) {
      value += token;
    }
  }

  if (value == "true" || value == "false") {
    constant.number = value == "true" ? 1.0 : 0.0;
    constant.type = 1;
    return;
  }
  constant.text = value.c_str();
  constant.number = LeadingDecimal(value.c_str());
  if (quotes == 2) {
    constant.type = 2;
    return;
  }
  if (quotes == 0) {
    if (constant.number != 0.0 || value == "0") return;
    const std::int32_t code = ScriptConstantFromName(value);
    if (code == 0) {
      ReportParseError(std::string("Error parsing string constant - unidentified constant: \n") +
                       Quoted(text));
    }
    constant.constantCode = code;
    constant.type = ScriptConstantValueType(code);
    return;
  }
  ReportParseError(std::string("Error parsing string constant - quote mismatch: \n") + text);
}

void ParseVariable(ScriptVariable& variable, const char* text) {
  std::string name;
  int bad = 0;
  bool started = false, trailing = false;
  variable.slot = -1;
  variable.bindState = 2;
  for (const std::string& token : ScriptTokens(text)) {
    if (IsOneOf(token, {"else", "if", "while", "call", "set"})) {
      ReportParseError("Encountered '" + token + "' while expecting a variable");
    }
    if (!IsBlankText(token)) {
      if (trailing) ++bad;
      name += token;
      started = true;
    } else if (started) {
      trailing = true;
    }
    if (IsOneOf(token, {"\"", ",", ")", "(", "{", "}", ".", " "})) ++bad;
    if (bad > 0) {
      ReportParseError("Error parsing variable - invalid charachter '" + token + "' in: \n" + text);
    }
  }
  if (name.empty() || name[0] != '$') {
    ReportParseError(std::string("Error parsing variable - '$' expected:\n") + text);
  }
  variable.bindState = 2;
  variable.valueType = 1;
  variable.slot = -1;
  variable.name = name.c_str() + 1;
  if (ScriptProgram* program = CurrentScriptProgram()) {
    variable.slot = program->FindOrAddVariable(variable.name.GetText());
  }
}

void ParseFunctionCall(ScriptCall& call, const char* text) {
  call.functionId = 0;
  const std::vector<std::string> tokens = ScriptTokens(text);
  const std::vector<std::string> arguments = ScriptCallArguments(text);

  std::string name;
  bool bad = false;
  for (const std::string& token : tokens) {
    if (token == "(") break;
    if (token == "\"" || token == ",") bad = true;
    if (!IsBlankText(token)) name += token;
  }
  if (bad) {
    ReportParseError(std::string("Error parsing function call - invalid charachter(s): \n") + text);
  }

  ScriptFunctionRef function;
  ScriptFunctionFromName(name, function);
  call.functionId = function.id;
  call.extra = function.extra;
  if (call.functionId == 0) {
    // Not built in: one of the script's own functions, bound once the whole script is read.
    if (!CurrentScriptProgram()) {
      ReportParseError("Error parsing function call - function '" + name + "' is undefined in: \n" +
                       text);
    }
    call.functionId = kFnUserFunction;
    call.extra = -1;
    ScriptCompilation::AddUserCall(&call, name, text);
  }

  call.argumentCount = static_cast<std::int32_t>(arguments.size());
  for (const std::string& argument : arguments) {
    call.arguments.push_back(std::make_unique<ScriptExpression>());
    ParseExpression(*call.arguments.back(), argument.c_str());
  }
}
