#include "script/call_dispatch.h"

#include <array>

#include "object/type_codes.h"
#include "object/zobject.h"
#include "script/evaluate.h"
#include "script/lexicon.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"
#include "script/thread_functions.h"

namespace {

using HandlerTable = std::array<ScriptFunctionHandler, kScriptFunctionCount>;

HandlerTable& Handlers() {
  static HandlerTable table = [] {
    HandlerTable handlers{};
    RegisterThreadFunctions([&handlers](std::int32_t id, ScriptFunctionHandler handler) {
      handlers[id - 1] = handler;
    });
    return handlers;
  }();
  return table;
}

bool ValidId(std::int32_t id) { return id >= 1 && id <= kScriptFunctionCount; }

}  // namespace

bool script_dispatch::gBuiltInUserCalls = true;

void SetScriptFunctionHandler(std::int32_t id, ScriptFunctionHandler handler) {
  if (!ValidId(id)) return;
  Handlers()[static_cast<std::size_t>(id - 1)] = handler;
  if (id == kFnUserFunction) script_dispatch::gBuiltInUserCalls = handler == CallUserFunction;
}

ScriptFunctionHandler GetScriptFunctionHandler(std::int32_t id) {
  return ValidId(id) ? Handlers()[static_cast<std::size_t>(id - 1)] : nullptr;
}

void SetCallContext(ScriptCallFrame& frame) {
  frame.owner = frame.thread.GetOwner();
  if (!frame.owner) return;
  if (frame.owner->typeCode == kTypeCraft) frame.ownerCraft = frame.owner;
  if (const auto ownerWorld = GetScriptHooks().ownerWorld) frame.world = ownerWorld(frame.owner);
}

void CallScriptFunction(ScriptValue& out, const ScriptCall& call, ScriptThread& thread) {
  if (IsPlainUserCall(call)) {
    if (RunUserFunction(thread, call.extra)) {
      out = ScriptReturnRegister();
    } else {
      out = ScriptValue();
    }
    return;
  }
  ScriptCallFrame frame(thread, call);
  for (std::int32_t i = 3; i >= 0; --i) {
    if (i < call.argumentCount && static_cast<std::size_t>(i) < call.arguments.size()) {
      frame.args[i] =
          ScriptEvaluateExpression(*call.arguments[static_cast<std::size_t>(i)], thread);
    }
  }
  SetCallContext(frame);
  if (const ScriptFunctionHandler handler = GetScriptFunctionHandler(call.functionId)) {
    handler(frame);
  }
  out = frame.result;
}
