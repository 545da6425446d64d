#include "mission/console_script_functions.h"

#include "core/string.h"
#include "core/text_number.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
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
  result.number = String::ParseFloat(&result.text);
  result.truth = result.number > 0.0 || result.text.GetText()[0] != 0;
}

void SetConsoleVar(ScriptCallFrame& frame) {
  if (!gEngine || !gEngine->console) return;
  gEngine->console->SetVariable(frame.args[0].text.GetText(), frame.args[1].text.GetText());
}

void SetGlobal(ScriptCallFrame& frame) {
  zObject* store = frame.thread.GetGlobalStore();
  if (!store) return;
  const char* name = frame.args[0].text.GetText();
  const ScriptValue& value = frame.args[1];
  if (value.type == ScriptValue::kNumber) {
    store->SetNumberOrAdd(name, value.number);
  } else {
    store->SetTextOrAdd(name, value.text.GetText());
  }
}

void GetGlobal(ScriptCallFrame& frame) {
  zObject* store = frame.thread.GetGlobalStore();
  if (!store) return;
  const std::int32_t index = store->FindIndex(frame.args[0].text.GetText());
  if (index < 0) return;
  ScriptValue& result = frame.result;
  if (store->GetTypeAt(index) == ScriptValue::kNumber) {
    result.type = ScriptValue::kNumber;
    result.number = store->GetNumberAt(index);
    return;
  }
  result.type = ScriptValue::kText;
  result.text = store->GetTextAt(index).GetText();
  result.number = TextToFloat(result.text.GetText());
}

}  // namespace

void RegisterConsoleScriptFunctions() {
  SetScriptFunctionHandler(kExec, Exec);
  SetScriptFunctionHandler(kGetConsoleVar, GetConsoleVar);
  SetScriptFunctionHandler(kSetConsoleVar, SetConsoleVar);
  SetScriptFunctionHandler(kSetGlobal, SetGlobal);
  SetScriptFunctionHandler(kGetGlobal, GetGlobal);
}
