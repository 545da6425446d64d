/*
 * Lets scripts run console commands and read or write console variables and the global variables
 * of their thread's store. Handlers take their arguments from the call frame and put answers into
 * its result; registration binds them to their function numbers. Without the engine, console or
 * store they need, they return and leave the result as it was.
 */
#include "mission/console_script_functions.h"

#include "core/string.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "object/zobject.h"
#include "script/call_dispatch.h"
#include "script/script_thread.h"

namespace {

constexpr std::int32_t kExec = 39;
constexpr std::int32_t kGetConsoleVar = 40;
constexpr std::int32_t kSetConsoleVar = 41;
constexpr std::int32_t kSetGlobal = 53;
constexpr std::int32_t kGetGlobal = 54;

void Exec(ScriptCallFrame& frame) {
  if (gEngine) gEngine->ExecuteConsoleCommand(frame.args[0].text.GetText());
}

void GetConsoleVar(ScriptCallFrame& frame) {
  if (!gEngine || !gEngine->console) return;
  ScriptValue& result = frame.result;
  result.text = gEngine->console->GetVariableText(frame.args[0].text.GetText()).GetText();
  // The number is parsed from the text just stored, so the text must be set first.
  result.number = String::ParseFloat(&result.text);
  // Text that is not empty counts as true whatever its number: "0" gives 0 and true.
  result.truth = result.number > 0.0 || result.text.GetText()[0] != 0;
}

void SetConsoleVar(ScriptCallFrame& frame) {
  if (!gEngine || !gEngine->console) return;
  gEngine->console->SetVariable(frame.args[0].text.GetText(), frame.args[1].text.GetText());
}

void SetGlobal(ScriptCallFrame& frame) {
  if (zObject* store = frame.thread.GetGlobalStore()) {
    script_call::WriteSymbol(*store, frame.args[0].text.GetText(), frame.args[1]);
  }
}

void GetGlobal(ScriptCallFrame& frame) {
  if (zObject* store = frame.thread.GetGlobalStore()) {
    script_call::ReadSymbol(frame.result, *store, frame.args[0].text.GetText());
  }
}

}  // namespace

void RegisterConsoleScriptFunctions() {
  SetScriptFunctionHandler(kExec, Exec);
  SetScriptFunctionHandler(kGetConsoleVar, GetConsoleVar);
  SetScriptFunctionHandler(kSetConsoleVar, SetConsoleVar);
  SetScriptFunctionHandler(kSetGlobal, SetGlobal);
  SetScriptFunctionHandler(kGetGlobal, GetGlobal);
}
