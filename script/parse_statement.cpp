#include "script/parse_statement.h"

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/named_list.h"
#include "core/string.h"
#include "script/lexicon.h"
#include "script/parse_expression.h"
#include "script/parse_state.h"
#include "script/quick_statement.h"
#include "script/tokens.h"

namespace {

void ParseBlockTokens(ScriptProgram* first, TokenRun block);

// One statement cut from the front of a block's remaining tokens.
struct StatementText {
  explicit StatementText(TokenRun block) : text(block), rightSide(block) {}
  std::string first;  // the first non-blank token
  TakenTokens text;   // from the first token to the end of the statement, comments left out
  TakenTokens rightSide;
  std::int32_t assignmentCode = 0;
  std::size_t end = 0;  // index of the token after the statement and its ending ";"
  bool endedBySemicolon = false;
};

// Follows the double quotes of a run of tokens: a quoted text, its quotes included, is text,
// so nothing in it (";", braces, parentheses, comment marks) counts as structure.
class QuoteTracker {
 public:
  // Whether the token is part of a quoted text (an opening or closing quote counts).
  bool Quoted(std::string_view token) {
    if (token == "\"") {
      inQuote_ = !inQuote_;
      return true;
    }
    return inQuote_;
  }

 private:
  bool inQuote_ = false;
};

// The remaining text always starts on a token boundary, so its tokens are the rest of the
// block's tokens: the block is cut once and each statement continues where the last ended.
StatementText CutStatement(TokenRun block, std::size_t from, bool& inComment) {
  const std::span<const std::string_view> tokens = block.tokens;
  StatementText statement(block);
  QuoteTracker quotes;
  bool foundOperator = false;
  int braces = 0;
  std::size_t at = from;
  while (at < tokens.size()) {
    const std::size_t index = at;
    const std::string_view token = tokens[at++];
    if (inComment) {
      if (token == "*/") inComment = false;
      continue;
    }
    const bool quoted = quotes.Quoted(token);
    if (!quoted && token == "/*") {
      inComment = true;
      continue;
    }
    if (!quoted && token == ";" && braces == 0) {
      statement.endedBySemicolon = true;
      break;
    }
    const bool isFirst = statement.first.empty() && !IsBlankText(token);
    if (isFirst) statement.first = token;
    if (!statement.first.empty()) statement.text.Take(index);
    if (!isFirst && !statement.first.empty() && statement.first[0] == '$') {
      if (foundOperator) {
        if (quoted || token != ";") statement.rightSide.Take(index);
      } else if (const std::int32_t code = quoted ? 0 : ScriptOperatorFromText(token); code != 0) {
        foundOperator = true;
        statement.assignmentCode = code;
      }
    }
    if (quoted) continue;
    if (token == "{") ++braces;
    if (token == "}") --braces;
  }
  statement.end = statement.endedBySemicolon ? at : tokens.size();
  return statement;
}

bool AllBlank(std::span<const std::string_view> tokens, std::size_t from) {
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (!IsBlankText(tokens[i])) return false;
  }
  return true;
}

// The pieces of a conditional or loop: the condition in its parentheses and the texts of the
// brace groups after it.
struct BlockPieces {
  explicit BlockPieces(TokenRun run) : condition(run), thenText(run), elseText(run) {}
  TakenTokens condition, thenText, elseText;
  bool sawElse = false;
};

BlockPieces CutConditionAndBlocks(TokenRun run, bool allowElse) {
  enum class Phase { kBefore, kOpen, kClosed } phase = Phase::kBefore;
  const std::string_view text = run.text;
  BlockPieces pieces(run);
  QuoteTracker quotes;
  int parens = 0, braces = 0;
  for (std::size_t at = 0; at < run.tokens.size(); ++at) {
    const std::string_view token = run.tokens[at];
    const bool quoted = quotes.Quoted(token);
    if (phase != Phase::kClosed) {
      if (quoted) {
        if (parens >= 1) pieces.condition.Take(at);
      } else if (token == "(") {
        if (parens >= 1) pieces.condition.Take(at);
        ++parens;
        if (phase == Phase::kBefore) phase = Phase::kOpen;
      } else if (token == ")") {
        --parens;
        if (parens == 0 && phase == Phase::kOpen) {
          phase = Phase::kClosed;
        } else if (parens >= 1) {
          pieces.condition.Take(at);
        }
      } else if (parens >= 1) {
        pieces.condition.Take(at);
      }
      continue;
    }
    if (allowElse && parens == 0 && braces == 0 && token != "{" && token != "}" &&
        !IsBlankText(token) && token != "else" && token != ")") {
      ReportParseError("Error parsing expression for conditional - unexpected '" +
                       std::string(token) + "':\n" + std::string(text));
    }
    if (!quoted) {
      if (token == "(") ++parens;
      if (token == ")") --parens;
      if (token == "{") {
        if (braces++ == 0) continue;
      } else if (token == "}") {
        if (--braces <= 0) continue;
      } else if (token == "else" && braces == 0) {
        if (!allowElse) continue;
        if (pieces.sawElse) {
          ReportParseError("Error parsing conditional - unexpected 'else':\n" + std::string(text));
        }
        pieces.sawElse = true;
        continue;
      }
    }
    if (braces > 0) (pieces.sawElse ? pieces.elseText : pieces.thenText).Take(at);
  }
  const std::string whole(text);
  if (braces > 0) ReportParseError("Error: mismatched '{':\n" + whole);
  if (braces < 0) ReportParseError("Error: mismatched '}':\n" + whole);
  if (parens > 0) ReportParseError("Error: mismatched '(':\n" + whole);
  if (parens < 0) ReportParseError("Error: mismatched ')':\n" + whole);
  return pieces;
}

// "function name($a, $b) { body }", given the text after "function ": the function record is
// the first statement of its body, carries the name and the parameter names, and joins the
// root's function table. The block's tokens from `from` on are the text a missing name names.
void ParseFunctionDefinition(TokenRun run, TokenRun block, std::size_t from) {
  enum class Phase { kName, kParameters, kAfterParameters, kBody, kDone } phase = Phase::kName;
  std::string name, parameters;
  TakenTokens body(run);
  QuoteTracker bodyQuotes;
  bool nameEnded = false;
  int braces = 0;
  for (std::size_t at = 0; at < run.tokens.size(); ++at) {
    const std::string_view token = run.tokens[at];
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
        if (!bodyQuotes.Quoted(token)) {
          if (token == "{") ++braces;
          if (token == "}" && --braces == 0) {
            // Only the first group that holds any token counts.
            phase = body.Text().empty() ? Phase::kAfterParameters : Phase::kDone;
            break;
          }
        }
        body.Take(at);
        break;
      case Phase::kDone:
        break;
    }
  }
  if (IsBlankText(name)) {
    ReportParseError("Expecting function label after 'function' at " +
                     std::string(block.Part(from, block.tokens.size()).text));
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
  ParseBlockTokens(function.get(), body.Run());
  // Outside a compilation there is no function table to join: the record is dropped.
  if (ScriptProgram* root = CurrentScriptProgram()) root->AddFunction(std::move(function));
}

void ParseConditionalTokens(ScriptConditional& conditional, TokenRun run) {
  BlockPieces pieces = CutConditionAndBlocks(run, true);
  const std::string text(run.text);
  if (IsBlankText(pieces.thenText.Text())) {
    ReportParseError("Error: failed to parse expression for conditional:\n" + text);
  }
  if (pieces.sawElse && IsBlankText(pieces.elseText.Text())) {
    ReportParseError("Error: failed to parse expression for else-branch conditional:\n" + text);
  }
  conditional.condition = std::make_unique<ScriptExpression>();
  ParseExpressionTokens(*conditional.condition, pieces.condition.Run());
  conditional.thenBlock = std::make_unique<ScriptProgram>();
  ParseBlockTokens(conditional.thenBlock.get(), pieces.thenText.Run());
  conditional.kind = 1;
  if (pieces.sawElse) {
    conditional.kind = 2;
    conditional.elseBlock = std::make_unique<ScriptProgram>();
    ParseBlockTokens(conditional.elseBlock.get(), pieces.elseText.Run());
  }
}

void ParseLoopTokens(ScriptLoop& loop, TokenRun run) {
  BlockPieces pieces = CutConditionAndBlocks(run, false);
  if (IsBlankText(pieces.thenText.Text())) {
    ReportParseError("Error: failed to parse expression for loop:\n" + std::string(run.text));
  }
  loop.condition = std::make_unique<ScriptExpression>();
  ParseExpressionTokens(*loop.condition, pieces.condition.Run());
  loop.body = std::make_unique<ScriptProgram>();
  ParseBlockTokens(loop.body.get(), pieces.thenText.Run());
  loop.kind = 1;
}

void ParseBlockTokens(ScriptProgram* first, TokenRun block) {
  const ParseDepth level(block.text);
  const std::span<const std::string_view> tokens = block.tokens;
  std::size_t from = 0;
  bool inComment = false;
  for (ScriptProgram* statement = first;; statement = statement->next.get()) {
    statement->kind = ScriptProgram::kUnparsed;
    StatementText cut = CutStatement(block, from, inComment);

    if (cut.first == "if") {
      statement->kind = ScriptProgram::kConditional;
      statement->conditional = std::make_unique<ScriptConditional>();
      TakenTokens rest = cut.text.Without(3);
      ParseConditionalTokens(*statement->conditional, rest.Run());
    } else if (cut.first == "while") {
      statement->kind = ScriptProgram::kLoop;
      statement->loop = std::make_unique<ScriptLoop>();
      TakenTokens rest = cut.text.Without(6);
      ParseLoopTokens(*statement->loop, rest.Run());
    } else if (cut.first == "function") {
      statement->kind = ScriptProgram::kFunction;
      TakenTokens rest = cut.text.Without(9);
      ParseFunctionDefinition(rest.Run(), block, from);
    } else if (cut.first == "label") {
      statement->kind = ScriptProgram::kLabel;
    } else if (cut.first == "return") {
      statement->kind = ScriptProgram::kReturn;
      TakenTokens value = cut.text.Without(7);
      if (!IsBlankText(value.Text())) {
        statement->expression = std::make_unique<ScriptExpression>();
        ParseExpressionTokens(*statement->expression, value.Run());
      }
    } else if (!cut.first.empty() && cut.first[0] == '$') {
      statement->kind = ScriptProgram::kAssignment;
      if (IsBlankText(cut.rightSide.Text())) {
        ReportParseError("5 Expecting term near\n" + QuotedText(block.text));
      }
      statement->operatorCode = cut.assignmentCode;
      statement->variable = std::make_unique<ScriptVariable>();
      ParseVariable(*statement->variable, cut.first.c_str());
      statement->expression = std::make_unique<ScriptExpression>();
      ParseExpressionTokens(*statement->expression, cut.rightSide.Run());
    } else {
      statement->kind = ScriptProgram::kExpression;
      if (IsBlankText(cut.text.Text())) {
        ReportParseError("6 Expecting term near\n" + QuotedText(block.text));
      }
      statement->expression = std::make_unique<ScriptExpression>();
      ParseExpressionTokens(*statement->expression, cut.text.Run());
    }

    CompileQuickForm(*statement);
    from = cut.end;
    statement->next = nullptr;
    if (AllBlank(tokens, from)) return;
    statement->next = std::make_unique<ScriptProgram>();
  }
}

}  // namespace

void ParseConditional(ScriptConditional& conditional, const char* text) {
  const OwnTokens own(text);
  ParseConditionalTokens(conditional, own.All());
}

void ParseLoop(ScriptLoop& loop, const char* text) {
  const OwnTokens own(text);
  ParseLoopTokens(loop, own.All());
}

void ParseStatementBlock(ScriptProgram* first, const char* text) {
  const OwnTokens own(text);
  ParseBlockTokens(first, own.All());
}

void ParseScript(ScriptProgram* program, const char* name, const char* text) {
  ScriptCompilation compilation(name, program);
  if (IsBlankText(text)) ReportParseError("The script is blank!");
  ParseStatementBlock(program, text);
  compilation.BindUserCalls();
}
