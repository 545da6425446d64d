/*
 * Routes a script's function call to the handler registered for its id, held in one table at index
 * id minus one. CallScriptFunction evaluates the arguments into a frame, adds the owner, runs the
 * handler and moves the result out. A plain call of a script's own function skips both frame and
 * table, which is right only while the built-in handler is registered, so setting a handler keeps
 * gBuiltInUserCalls in step.
 */
#include "script/call_dispatch.h"

#include <algorithm>
#include <array>
#include <utility>

#include "object/type_codes.h"
#include "object/zobject.h"
#include "script/evaluate.h"
#include "script/lexicon.h"
#include "script/pure_evaluate.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"
#include "script/thread_functions.h"

namespace {

using HandlerTable = std::array<ScriptFunctionHandler, kScriptFunctionCount>;

HandlerTable ThreadFunctionHandlers() {
  // Starts all null, so an id that RegisterThreadFunctions leaves out counts as having no handler.
  HandlerTable handlers{};
  RegisterThreadFunctions([&handlers](std::int32_t id, ScriptFunctionHandler handler) {
    handlers[static_cast<std::size_t>(id - 1)] = handler;
  });
  return handlers;
}

// Inline in the dispatch: only the first use makes the table.
[[gnu::always_inline]] inline HandlerTable& Handlers() {
  static HandlerTable table = ThreadFunctionHandlers();
  return table;
}

bool ValidId(std::int32_t id) { return id >= 1 && id <= kScriptFunctionCount; }

// An argument evaluated in its place in the frame (which holds the default value): a pure
// expression on the number path only sets the number and the truth flag, as its evaluation
// into a value would.
[[gnu::always_inline]] inline void EvaluateArgument(const ScriptExpression& argument,
                                                    ScriptThread& thread, ScriptValue& into) {
  if (EvaluatePureNumber(argument, thread, into.number, into.truth)) return;
  into = ScriptEvaluateExpression(argument, thread);
}

[[gnu::always_inline]] inline void FillCallContext(ScriptCallFrame& frame) {
  zObject* owner = frame.thread.GetOwner();
  frame.owner = owner;
  if (!owner) return;
  if (owner->typeCode == kTypeCraft) frame.ownerCraft = owner;
  frame.world.Of(owner);
}

}  // namespace

bool script_dispatch::gBuiltInUserCalls = true;

void SetScriptFunctionHandler(std::int32_t id, ScriptFunctionHandler handler) {
  if (!ValidId(id)) return;
  Handlers()[static_cast<std::size_t>(id - 1)] = handler;
  // Another handler for this id, or null, ends the shortcut in IsPlainUserCall, so that those
  // calls go through the table again.
  if (id == kFnUserFunction) script_dispatch::gBuiltInUserCalls = handler == CallUserFunction;
}

ScriptFunctionHandler GetScriptFunctionHandler(std::int32_t id) {
  return ValidId(id) ? Handlers()[static_cast<std::size_t>(id - 1)] : nullptr;
}

zObject* ScriptOwnerWorld(zObject* owner) {
  const auto ownerWorld = GetScriptHooks().ownerWorld;
  return owner && ownerWorld ? ownerWorld(owner) : nullptr;
}

void SetCallContext(ScriptCallFrame& frame) { FillCallContext(frame); }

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
  const std::int32_t count =
      std::min({call.argumentCount, 4, static_cast<std::int32_t>(call.arguments.size())});
  // At most four arguments run: with six, the fifth and sixth are not evaluated at all, so calls
  // inside them have no effect.
  for (std::int32_t i = count - 1; i >= 0; --i) {
    EvaluateArgument(*call.arguments[static_cast<std::size_t>(i)], thread,
                     frame.args[static_cast<std::size_t>(i)]);
  }
  // Read after the arguments, so the handler sees the owner the thread has once they have run.
  FillCallContext(frame);
  if (ValidId(call.functionId)) {
    if (const ScriptFunctionHandler handler =
            Handlers()[static_cast<std::size_t>(call.functionId - 1)]) {
      handler(frame);
    }
  }
  // Without a handler this still resets out to the frame's default result.
  out = std::move(frame.result);
}
