// The process-wide state of one compilation and the fatal parse-error report. One script is
// compiled at a time.
#pragma once

#include <string>
#include <string_view>

#include "core/string.h"

struct ScriptCall;
class ScriptProgram;

// The script being compiled: its name (for error messages) and its root record (null outside a
// compilation).
const String& CurrentScriptName();
ScriptProgram* CurrentScriptProgram();

// Sets both for the length of one compilation; restores "" and null when it ends.
class ScriptCompilation {
 public:
  ScriptCompilation(const char* name, ScriptProgram* program);
  ~ScriptCompilation();
  ScriptCompilation(const ScriptCompilation&) = delete;
  ScriptCompilation& operator=(const ScriptCompilation&) = delete;

  // Remembers a call of a name that is not built in, to be bound to the script's own function
  // of that name once every definition has been read.
  static void AddUserCall(ScriptCall* call, std::string name, std::string text);
  // Binds the remembered calls; a name that no function carries is a parse error.
  void BindUserCalls();
};

// Counts one level of nesting (an expression inside another, a call's argument, a block
// inside a statement, a pair of operators) for as long as it lives. Each level scans its own
// run of tokens, so the depth is bounded to keep compiling near-linear in the text's length
// (and the parser's stack small): a text nested deeper than kMaxParseDepth, which no script
// written by hand reaches, is a parse error.
class ParseDepth {
 public:
  static constexpr int kMaxParseDepth = 200;

  explicit ParseDepth(std::string_view text);
  ~ParseDepth();
  ParseDepth(const ParseDepth&) = delete;
  ParseDepth& operator=(const ParseDepth&) = delete;
};

// Shows "Parse error in script " + name + ": " + message and ends the program with the fatal
// data-error code.
[[noreturn]] void ReportParseError(const std::string& message);
// Script text quoted for a parse error: in single quotes, escaped and shortened (QuotedData).
std::string QuotedText(std::string_view text);
