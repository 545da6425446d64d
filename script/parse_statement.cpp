#include "script/parse_statement.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/named_list.h"
#include "core/string.h"
#include "script/lexicon.h"
#include "script/parse_expression.h"
#include "script/parse_state.h"
#include "script/tokens.h"

namespace {

// The text without its first n characters ("" when it is shorter).
std::string Without(const std::string& text, std::size_t n) {
  return n < text.size() ? text.substr(n) : std::string();
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// One statement cut from the front of a block's remaining tokens.
struct StatementText {
  std::string first;  // the first non-blank token
  std::string text;   // from the first token to the end of the statement
  std::string rightSide;
  std::int32_t assignmentCode = 0;
  std::size_t end = 0;  // index of the token after the statement and its ending ";"
  bool endedBySemicolon = false;
};

// The remaining text always starts on a token boundary, so its tokens are the rest of the
// block's tokens: the block is cut once and each statement continues where the last ended.
StatementText CutStatement(const std::vector<std::string_view>& tokens, std::size_t from,
                           bool& inComment) {
  StatementText statement;
  bool foundOperator = false;
  int braces = 0;
  std::size_t at = from;
  while (at < tokens.size()) {
    const std::string_view token = tokens[at++];
    if (inComment) {
      if (token == "*/") inComment = false;
      continue;
    }
    if (token == "/*") {
      inComment = true;
      continue;
    }
    if (token == ";" && braces == 0) {
      statement.endedBySemicolon = true;
      break;
    }
    const bool isFirst = statement.first.empty() && !IsBlankText(token);
    if (isFirst) statement.first = token;
    if (!statement.first.empty()) statement.text += token;
    if (!isFirst && !statement.first.empty() && statement.first[0] == '$') {
      if (foundOperator) {
        if (token != ";") statement.rightSide += token;
      } else if (const std::int32_t code = ScriptOperatorFromText(token); code != 0) {
        foundOperator = true;
        statement.assignmentCode = code;
      }
    }
    if (token == "{") ++braces;
    if (token == "}") --braces;
  }
  statement.end = statement.endedBySemicolon ? at : tokens.size();
  return statement;
}

// The text of tokens [from, end).
std::string Join(const std::vector<std::string_view>& tokens, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < tokens.size(); ++i) text += tokens[i];
  return text;
}

bool AllBlank(const std::vector<std::string_view>& tokens, std::size_t from) {
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (!IsBlankText(tokens[i])) return false;
  }
  return true;
}

// The pieces of a conditional or loop: the condition in its parentheses and the texts of the
// brace groups after it.
struct BlockPieces {
  std::string condition, thenText, elseText;
  bool sawElse = false;
};

BlockPieces CutConditionAndBlocks(const std::string& text, bool allowElse) {
  enum class Phase { kBefore, kOpen, kClosed } phase = Phase::kBefore;
  BlockPieces pieces;
  int parens = 0, braces = 0;
  for (std::string_view token : ScriptTokens(text)) {
    if (phase != Phase::kClosed) {
      if (token == "(") {
        if (parens >= 1) pieces.condition += token;
        ++parens;
        if (phase == Phase::kBefore) phase = Phase::kOpen;
      } else if (token == ")") {
        --parens;
        if (parens == 0 && phase == Phase::kOpen) {
          phase = Phase::kClosed;
        } else if (parens >= 1) {
          pieces.condition += token;
        }
      } else if (parens >= 1) {
        pieces.condition += token;
      }
      continue;
    }
    if (allowElse && parens == 0 && braces == 0 && token != "{" && token != "}" &&
        !IsBlankText(token) && token != "else" && token != ")") {
      ReportParseError("Error parsing expression for conditional - unexpected '" +
                       std::string(token) + "':\n" + text);
    }
    if (token == "(") ++parens;
    if (token == ")") --parens;
    if (token == "{") {
      if (braces++ == 0) continue;
    } else if (token == "}") {
      if (--braces <= 0) continue;
    } else if (token == "else" && braces == 0) {
      if (!allowElse) continue;
      if (pieces.sawElse) {
        ReportParseError("Error parsing conditional - unexpected 'else':\n" + text);
      }
      pieces.sawElse = true;
      continue;
    }
    if (braces > 0) (pieces.sawElse ? pieces.elseText : pieces.thenText) += token;
  }
  if (braces > 0) ReportParseError("Error: mismatched '{':\n" + text);
  if (braces < 0) ReportParseError("Error: mismatched '}':\n" + text);
  if (parens > 0) ReportParseError("Error: mismatched '(':\n" + text);
  if (parens < 0) ReportParseError("Error: mismatched ')':\n" + text);
  return pieces;
}

// "function name($a, $b) { body }", given the text after "function ": the function record is
// the first statement of its body, carries the name and the parameter names, and joins the
// root's function table. The block's tokens from `from` on are the text a missing name names.
void ParseFunctionDefinition(const std::string& text, const std::vector<std::string_view>& tokens,
                             std::size_t from) {
  enum class Phase { kName, kParameters, kAfterParameters, kBody, kDone } phase = Phase::kName;
  std::string name, parameters, body;
  bool nameEnded = false;
  int braces = 0;
  for (std::string_view token : ScriptTokens(text)) {
    switch (phase) {
      case Phase::kName:
        if (token == "(") {
          phase = Phase::kParameters;
        } else if (IsBlankText(token)) {
          nameEnded = nameEnded || !name.empty();
        } else if (!nameEnded) {
          name += token;
        }
        break;
      case Phase::kParameters:
        if (token == ")") {
          phase = Phase::kAfterParameters;
        } else {
          parameters += token;
        }
        break;
      case Phase::kAfterParameters:
        if (token == "{") {
          braces = 1;
          phase = Phase::kBody;
        }
        break;
      case Phase::kBody:
        if (token == "{") ++braces;
        if (token == "}" && --braces == 0) {
          // Only the first group that holds any token counts.
          phase = body.empty() ? Phase::kAfterParameters : Phase::kDone;
          break;
        }
        body += token;
        break;
      case Phase::kDone:
        break;
    }
  }
  if (IsBlankText(name)) {
    ReportParseError("Expecting function label after 'function' at " + Join(tokens, from));
  }

  auto function = std::make_unique<ScriptProgram>();
  function->name = name.c_str();
  NamedList<String> pieces(true);
  const String parameterText(parameters.c_str());
  String::Split(&pieces, ",", &parameterText, String::kNoSplitLimit);
  for (pieces.Rewind(); !pieces.IsAtEnd(); pieces.Advance()) {
    const char* piece = pieces.GetCurrent()->GetText();
    const char* dollar = std::strchr(piece, '$');
    if (dollar) function->FindOrAddVariable(FirstWord(dollar + 1).GetText());
  }
  ParseStatementBlock(function.get(), body.c_str());
  // Outside a compilation there is no function table to join: the record is dropped.
  if (ScriptProgram* root = CurrentScriptProgram()) root->AddFunction(std::move(function));
}

}  // namespace

void ParseConditional(ScriptConditional& conditional, const char* text) {
  const BlockPieces pieces = CutConditionAndBlocks(text, true);
  if (IsBlankText(pieces.thenText)) {
    ReportParseError(std::string("Error: failed to parse expression for conditional:\n") + text);
  }
  if (pieces.sawElse && IsBlankText(pieces.elseText)) {
    ReportParseError(
        std::string("Error: failed to parse expression for else-branch conditional:\n") + text);
  }
  conditional.condition = std::make_unique<ScriptExpression>();
  ParseExpression(*conditional.condition, pieces.condition.c_str());
  conditional.thenBlock = std::make_unique<ScriptProgram>();
  ParseStatementBlock(conditional.thenBlock.get(), pieces.thenText.c_str());
  conditional.kind = 1;
  if (pieces.sawElse) {
    conditional.kind = 2;
    conditional.elseBlock = std::make_unique<ScriptProgram>();
    ParseStatementBlock(conditional.elseBlock.get(), pieces.elseText.c_str());
  }
}

void ParseLoop(ScriptLoop& loop, const char* text) {
  const BlockPieces pieces = CutConditionAndBlocks(text, false);
  if (IsBlankText(pieces.thenText)) {
    ReportParseError(std::string("Error: failed to parse expression for loop:\n") + text);
  }
  loop.condition = std::make_unique<ScriptExpression>();
  ParseExpression(*loop.condition, pieces.condition.c_str());
  loop.body = std::make_unique<ScriptProgram>();
  ParseStatementBlock(loop.body.get(), pieces.thenText.c_str());
  loop.kind = 1;
}

void ParseStatementBlock(ScriptProgram* first, const char* text) {
  const ParseDepth level(text);
  const std::string block = text;
  const std::vector<std::string_view> tokens = ScriptTokens(block);
  std::size_t from = 0;
  bool inComment = false;
  for (ScriptProgram* statement = first;; statement = statement->next.get()) {
    statement->kind = ScriptProgram::kUnparsed;
    const StatementText cut = CutStatement(tokens, from, inComment);

    if (cut.first == "if") {
      statement->kind = ScriptProgram::kConditional;
      statement->conditional = std::make_unique<ScriptConditional>();
      ParseConditional(*statement->conditional, Without(cut.text, 3).c_str());
    } else if (cut.first == "while") {
      statement->kind = ScriptProgram::kLoop;
      statement->loop = std::make_unique<ScriptLoop>();
      ParseLoop(*statement->loop, Without(cut.text, 6).c_str());
    } else if (cut.first == "function") {
      statement->kind = ScriptProgram::kFunction;
      ParseFunctionDefinition(Without(cut.text, 9), tokens, from);
    } else if (cut.first == "label") {
      statement->kind = ScriptProgram::kLabel;
    } else if (cut.first == "return") {
      statement->kind = ScriptProgram::kReturn;
      const std::string value = Without(cut.text, 7);
      if (!IsBlankText(value)) {
        statement->expression = std::make_unique<ScriptExpression>();
        ParseExpression(*statement->expression, value.c_str());
      }
    } else if (!cut.first.empty() && cut.first[0] == '$') {
      statement->kind = ScriptProgram::kAssignment;
      if (IsBlankText(cut.rightSide)) ReportParseError("5 Expecting term near\n" + Quoted(block));
      statement->operatorCode = cut.assignmentCode;
      statement->variable = std::make_unique<ScriptVariable>();
      ParseVariable(*statement->variable, cut.first.c_str());
      statement->expression = std::make_unique<ScriptExpression>();
      ParseExpression(*statement->expression, cut.rightSide.c_str());
    } else {
      statement->kind = ScriptProgram::kExpression;
      if (IsBlankText(cut.text)) ReportParseError("6 Expecting term near\n" + Quoted(block));
      statement->expression = std::make_unique<ScriptExpression>();
      ParseExpression(*statement->expression, cut.text.c_str());
    }

    from = cut.end;
    statement->next = nullptr;
    if (AllBlank(tokens, from)) return;
    statement->next = std::make_unique<ScriptProgram>();
  }
}

void ParseScript(ScriptProgram* program, const char* name, const char* text) {
  ScriptCompilation compilation(name, program);
  if (IsBlankText(text)) ReportParseError("The script is blank!");
  ParseStatementBlock(program, text);
  compilation.BindUserCalls();
}
