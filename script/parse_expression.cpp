#include "script/parse_expression.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/string.h"
#include "core/text_number.h"
#include "core/tokenizer.h"
#include "platform/base/quoted_data.h"
#include "script/lexicon.h"
#include "script/parse_state.h"
#include "script/pure_evaluate.h"
#include "script/tokens.h"

namespace {

bool IsOneOf(std::string_view token, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (token == word) return true;
  }
  return false;
}

void ParseLevel(ScriptExpression& node, TokenRun part);
void ParsePrimitiveTokens(ScriptPrimitive& primitive, TokenRun part);
void ParseCallTokens(ScriptCall& call, TokenRun part);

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
void ParseNode(ScriptExpression& node, TokenRun part) {
  ParseLevel(node, part);
  node.pure = IsPure(node);
}

// One level of the tree; the children go through ParseNode. The parts (left of the first
// top-level operator, between the operators, after the second, inside the first group of
// parentheses) are kept as token positions.
void ParseLevel(ScriptExpression& node, TokenRun part) {
  const ParseDepth level(part.text);
  node.kind = ScriptExpression::kUnparsed;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::span<const std::string_view> tokens = part.tokens;
  std::string_view firstNonBlank, firstOperator;
  std::size_t quoteStart = 0, processedEnd = 0;
  std::size_t first = kNone, second = kNone, innerFrom = kNone, innerTo = kNone;
  std::int32_t firstCode = 0, secondCode = 0;
  bool inQuote = false, middleBlank = true, innerBlank = true;
  int depth = 0, groups = 1;

  for (std::size_t at = 0; at < tokens.size(); ++at) {
    std::string_view token = tokens[at];
    std::size_t tokenFrom = at;
    if (token == "\"") {
      inQuote = !inQuote;
      if (inQuote) quoteStart = at;
      // A quoted run counts as one token, from its opening quote to its closing one.
      if (!inQuote) {
        tokenFrom = quoteStart;
        token = part.Part(quoteStart, at + 1).text;
      }
    }
    if (inQuote) continue;
    processedEnd = at + 1;
    if (token == "(") {
      if (firstNonBlank == "(" && depth == 0) ++groups;
      ++depth;
    }
    if (token == ")") --depth;
    if (firstNonBlank == "(" && depth > 0) {
      if (innerFrom == kNone) innerFrom = tokenFrom;
      innerTo = at + 1;
      innerBlank = innerBlank && IsBlankText(token);
    }
    if (!IsBlankText(token) && firstNonBlank.empty()) firstNonBlank = token;

    if (first != kNone && second == kNone) {
      const std::int32_t code = ScriptOperatorFromText(token);
      if (depth == 0 && !middleBlank && code != 0) {
        second = at;
        secondCode = code;
      } else {
        middleBlank = middleBlank && IsBlankText(token);
      }
    }
    if (first == kNone) {
      const std::int32_t code = depth == 0 ? ScriptOperatorFromText(token) : 0;
      if (code != 0) {
        first = at;
        firstOperator = token;
        firstCode = code;
      }
    }
  }

  const std::string_view text = part.text;
  if (depth > 0) ReportParseError("Error parsing term: mismatched '(':\n" + QuotedData(text));
  if (depth < 0) ReportParseError("Error parsing term: mismatched ')':\n" + QuotedData(text));

  const bool foundFirst = first != kNone, foundSecond = second != kNone;
  const bool operatorInFront = foundFirst && firstNonBlank == firstOperator;
  if (foundFirst && !foundSecond) {
    const TokenRun middle = part.Part(first + 1, processedEnd);
    if (operatorInFront) {
      node.kind = ScriptExpression::kUnary;
      node.operatorCode = firstCode;
      node.right = std::make_unique<ScriptExpression>();
      if (IsBlankText(middle.text))
        ReportParseError("1 Expecting primitive near\n" + QuotedText(text));
      ParseNode(*node.right, middle);
    } else {
      node.kind = ScriptExpression::kBinary;
      node.operatorCode = firstCode;
      node.left = std::make_unique<ScriptExpression>();
      ParseNode(*node.left, part.Part(0, first));
      node.right = std::make_unique<ScriptExpression>();
      if (IsBlankText(middle.text))
        ReportParseError("3 Expecting primitive near\n" + QuotedText(text));
      ParseNode(*node.right, middle);
    }
  } else if (foundSecond) {
    const TokenRun rest = part.Part(second + 1, processedEnd);
    if (IsBlankText(rest.text)) {
      ReportParseError("Error parsing operators; expecting primitive near\n" + QuotedText(text));
    }
    node.kind = ScriptExpression::kBinary;
    node.operatorCode = secondCode;
    // The blanks before an operator in front are left out.
    node.left = std::make_unique<ScriptExpression>();
    ParseNode(*node.left, part.Part(operatorInFront ? first : 0, second));
    node.right = std::make_unique<ScriptExpression>();
    ParseNode(*node.right, rest);
  } else if (!innerBlank) {
    if (groups >= 2) {
      ReportParseError("Parse error: error in the use of parenthesis near\n" + QuotedText(text));
    }
    // One group: these are the tokens inside its parentheses.
    ParseNode(node, part.Part(innerFrom, innerTo));
  } else {
    if (IsBlankText(text)) ReportParseError("4 Expecting primitive near\n" + QuotedText(text));
    node.kind = ScriptExpression::kPrimitive;
    node.primitive = std::make_unique<ScriptPrimitive>();
    ParsePrimitiveTokens(*node.primitive, part);
  }
}

void ParsePrimitiveTokens(ScriptPrimitive& primitive, TokenRun part) {
  primitive.kind = ScriptPrimitive::kUnparsed;
  const std::span<const std::string_view> tokens = part.tokens;
  std::size_t at = 0;
  while (at < tokens.size() && IsBlankText(tokens[at])) ++at;
  const std::string head = at < tokens.size() ? std::string(tokens[at]) : std::string();
  std::size_t from = at + 1;
  while (from < tokens.size() && IsBlankText(tokens[from])) ++from;

  if (!head.empty() && head[0] == '$') {
    primitive.kind = ScriptPrimitive::kVariable;
    primitive.variable = std::make_unique<ScriptVariable>();
    ParseVariable(*primitive.variable, head.c_str());
  } else if (head == "call") {
    primitive.kind = ScriptPrimitive::kCall;
    primitive.call = std::make_unique<ScriptCall>();
    ParseCallTokens(*primitive.call, part.Part(std::min(from, tokens.size()), tokens.size()));
  } else {
    primitive.kind = ScriptPrimitive::kConstant;
    primitive.constant = std::make_unique<ScriptConstant>();
    ParseConstant(*primitive.constant, std::string(part.text).c_str());
  }
}

// The tokens after the keyword "call".
void ParseCallTokens(ScriptCall& call, TokenRun part) {
  call.functionId = 0;
  const std::string text(part.text);
  std::string name;
  bool bad = false;
  for (std::string_view token : part.tokens) {
    if (token == "(") break;
    if (token == "\"" || token == ",") bad = true;
    if (!IsBlankText(token)) name += token;
  }
  if (bad) {
    ReportParseError("Error parsing function call - invalid charachter(s): \n" + QuotedData(text));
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

  const std::vector<CallArgument> arguments = CallArguments(part.tokens);
  call.argumentCount = static_cast<std::int32_t>(arguments.size());
  for (const CallArgument& argument : arguments) {
    call.arguments.push_back(std::make_unique<ScriptExpression>());
    if (argument.joined) {
      ParseExpressionTokens(*call.arguments.back(), part.Part(argument.from, argument.to));
    } else {
      // Line breaks were dropped from it: its own cut may differ.
      const OwnTokens own(argument.text);
      ParseExpressionTokens(*call.arguments.back(), own.All());
    }
  }
}

}  // namespace

void ParseExpressionTokens(ScriptExpression& node, TokenRun part) {
  ParseNode(node, part);
  CompileNumberSteps(node);
}

void ParseExpression(ScriptExpression& node, const char* text) {
  const OwnTokens own(text);
  ParseExpressionTokens(node, own.All());
}

void ParsePrimitive(ScriptPrimitive& primitive, const char* text) {
  const OwnTokens own(text);
  ParsePrimitiveTokens(primitive, own.All());
}

void ParseFunctionCall(ScriptCall& call, const char* text) {
  const OwnTokens own(text);
  ParseCallTokens(call, own.All());
}

void ParseConstant(ScriptConstant& constant, const char* text) {
  std::string value;
  int quotes = 0;
  bool inQuote = false;
  std::size_t position = 0;
  constant.type = 1;
  for (std::string_view token : ScriptTokens(text)) {
    position += token.size();
    if (!inQuote && IsOneOf(token, {"else", "if", "while", "call", "set", "(", ")", "{", "}"})) {
      ReportParseError("Encountered '" + QuotedData(token) + "' at char " +
                       std::to_string(position) + " while expecting a constant near\n" +
                       QuotedData(text));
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
                       QuotedText(text));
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
  for (std::string_view token : ScriptTokens(text)) {
    if (IsOneOf(token, {"else", "if", "while", "call", "set"})) {
      ReportParseError("Encountered '" + std::string(token) + "' while expecting a variable");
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
      ReportParseError("Error parsing variable - invalid charachter '" + std::string(token) +
                       "' in: \n" + text);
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
