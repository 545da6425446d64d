#include "script/parse_state.h"

#include <utility>
#include <vector>

#include "core/data_place.h"
#include "core/error_box.h"
#include "platform/base/quoted_data.h"
#include "platform/win/exit.h"
#include "script/lexicon.h"
#include "script/nodes.h"

namespace {

struct UserCall {
  ScriptCall* call;
  std::string name;
  std::string text;
};

struct CompileState {
  String name;
  ScriptProgram* program = nullptr;
  std::vector<UserCall> userCalls;
  int depth = 0;
};

CompileState& State() {
  static CompileState state;
  return state;
}

}  // namespace

const String& CurrentScriptName() { return State().name; }
ScriptProgram* CurrentScriptProgram() { return State().program; }

ScriptCompilation::ScriptCompilation(const char* name, ScriptProgram* program) {
  State().name = name;
  State().program = program;
  State().userCalls.clear();
  State().depth = 0;
}

ScriptCompilation::~ScriptCompilation() {
  State().name = "";
  State().program = nullptr;
  State().userCalls.clear();
}

void ScriptCompilation::AddUserCall(ScriptCall* call, std::string name, std::string text) {
  State().userCalls.push_back({call, std::move(name), std::move(text)});
}

void ScriptCompilation::BindUserCalls() {
  for (const UserCall& user : State().userCalls) {
    const std::int32_t index = State().program->FindFunction(user.name.c_str());
    if (index < 0) {
      ReportParseError("Error parsing function call - function '" + user.name +
                       "' is undefined in: \n" + user.text);
    }
    user.call->functionId = kFnUserFunction;
    user.call->extra = index;
  }
  State().userCalls.clear();
}

std::string QuotedText(std::string_view text) {
  // Built in place: "'" + a temporary string makes GCC 12 warn (-Wrestrict) in Release builds.
  std::string quoted = QuotedData(text);
  quoted.insert(quoted.begin(), '\'');
  quoted += '\'';
  return quoted;
}

ParseDepth::ParseDepth(std::string_view text) {
  if (++State().depth <= kMaxParseDepth) return;
  // The start of the text is enough to find the place.
  ReportParseError("Error parsing term: nested too deeply (more than " +
                   std::to_string(kMaxParseDepth) + " levels of parentheses, calls, blocks or " +
                   "operator pairs) near\n" + QuotedText(text));
}

ParseDepth::~ParseDepth() { --State().depth; }

void ReportParseError(const std::string& message) {
  std::string text =
      std::string("Parse error in script ") + CurrentScriptName().GetText() + ": " + message;
  // Where the script was written, when its loader said.
  if (const std::string place = CurrentDataPlace(); !place.empty()) text += "\n(in " + place + ")";
  ShowError(text.c_str());
  plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
}
