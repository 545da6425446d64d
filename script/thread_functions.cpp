#include "script/thread_functions.h"

#include <cstdint>

#include "core/error_box.h"
#include "object/type_codes.h"
#include "object/zobject.h"
#include "script/evaluate.h"
#include "script/lexicon.h"
#include "script/quick_statement.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"

namespace {

// The most statements "exit" pops before it terminates the thread.
constexpr int kExitPops = 1001;
// Calls of the script's own functions nested deeper than this (a function calling itself
// without end) are refused instead of exhausting the program's stack, and every call in
// progress ends.
constexpr int kMaxUserCallDepth = 200;
int gUserCallDepth = 0;

void SetDone(ScriptValue& result) {
  result.type = ScriptValue::kNumber;
  result.truth = 1;
  result.number = 1.0;
}

void Wait(ScriptCallFrame& frame) {
  frame.thread.AddWait(static_cast<float>(frame.args[0].number));
  SetDone(frame.result);
}

// Closes the opened object of an id; the negated handles of opened objects close too.
void Close(ScriptCallFrame& frame) {
  std::int32_t id = ScriptNumberToInt(frame.args[0].number);
  if (id < 0 && id != INT32_MIN) id = -id;
  if (frame.thread.CloseObject(id)) frame.thread.LowerOpenCount();
}

void Exit(ScriptCallFrame& frame) {
  for (int pops = 0; pops < kExitPops && frame.thread.PopStatement(); ++pops) {
  }
  frame.thread.Terminate();
}

// The hand-over of an opened AI action to a craft's mind; after ai_exec_action the thread waits
// until the action ends.
void HandOver(ScriptCallFrame& frame, AiHandOver how) {
  const ScriptHooks& hooks = GetScriptHooks();
  ScriptThread& thread = frame.thread;
  zObject* craft = thread.ResolveObject(ScriptNumberToInt(frame.args[0].number));
  if (!craft || craft->typeCode != kTypeCraft || !hooks.craftMind || !hooks.giveActionToMind) {
    return;
  }
  zObject* mind = hooks.craftMind(craft);
  if (!mind) return;
  zObject* action = thread.FindOpenedObject(ScriptNumberToInt(frame.args[1].number));
  if (!action) return;
  const std::int32_t actionId = action->GetId();
  if (thread.CloseObject(actionId)) thread.LowerOpenCount();
  thread.ReleaseMadeObject(action);
  hooks.giveActionToMind(mind, action, how);
  if (how == AiHandOver::kExec) thread.AddPendingAction(actionId);
  SetDone(frame.result);
}

}  // namespace

// Runs one of the script's own functions to its end or its return statement. A frame marker on
// the thread's stack keeps the function's blocks from running into the caller's continuation.
bool RunUserFunction(ScriptThread& thread, std::int32_t index) {
  ScriptProgram* program = thread.GetProgram();
  if (!program || index < 0 || index >= program->FunctionCount()) {
    ShowError("Error: called user function not found!");
    return false;
  }
  if (thread.FunctionBudgetSpent()) return false;
  if (gUserCallDepth >= kMaxUserCallDepth) {
    ShowError("Error: user function calls nested too deeply!");
    thread.EndFunctionCalls();
    return false;
  }
  ScriptProgram* body = program->functions[static_cast<std::size_t>(index)].get();
  if (body->kind == ScriptProgram::kReturn && (!body->expression || body->expression->pure) &&
      !thread.IsFinished()) {
    // A function that only returns a pure expression needs no frame on the stack: nothing in
    // it can call further, wait or see the stack. Its one statement is counted all the same.
    thread.EnterFunction();
    if (thread.CountFunctionStatement()) {
      ScriptExecuteReturn(*body, thread);
    } else {
      ScriptReturnRegister() = ScriptValue();
    }
    thread.LeaveFunction();
    return !thread.FunctionBudgetSpent();
  }
  ++gUserCallDepth;
  thread.EnterFunction();
  ScriptReturnRegister() = ScriptValue();
  // One marker per nesting level: a pop removes every entry equal to the top one.
  static ScriptProgram frameMarkers[kMaxUserCallDepth + 1];
  ScriptProgram& frameEnd = frameMarkers[gUserCallDepth];
  thread.PushStatement(&frameEnd);
  const bool outerReturned = thread.HasReturned();
  thread.SetReturned(false);

  ScriptProgram* statement = body;
  std::int32_t count = 0;
  while (statement && statement != &frameEnd && count < ScriptThread::kStatementsPerRun &&
         !thread.IsFinished() && thread.CountFunctionStatement()) {
    ++count;
    statement = RunStatement(thread, statement);
    if (thread.HasReturned()) break;
    if (!statement) statement = thread.PopStatement();
  }
  // The marker came back: the function ran off its end without a return statement.
  const bool ranOffEnd = statement == &frameEnd;
  // Otherwise drop what it left on the stack.
  if (!ranOffEnd && !thread.IsFinished()) {
    while (ScriptProgram* popped = thread.PopStatement()) {
      if (popped == &frameEnd) break;
    }
  }
  thread.SetReturned(outerReturned);
  thread.LeaveFunction();
  --gUserCallDepth;
  // When the run's budget ran out, every call in progress ends at once without a value.
  if (thread.FunctionBudgetSpent()) return false;
  // Without a return it gives the default value, not what a function it called returned.
  if (ranOffEnd) {
    ShowError("Error: function never returned!");
    ScriptReturnRegister() = ScriptValue();
  }
  if (count > ScriptThread::kRunTimeWarning) {
    ShowError("Error in use function - maximum run time exceeded!");
  }
  return true;
}

void CallUserFunction(ScriptCallFrame& frame) {
  if (RunUserFunction(frame.thread, frame.call.extra)) frame.result = ScriptReturnRegister();
}

void RegisterThreadFunctions(
    const std::function<void(std::int32_t, ScriptFunctionHandler)>& registerHandler) {
  registerHandler(kFnWait, Wait);
  registerHandler(kFnClose, Close);
  registerHandler(kFnExit, Exit);
  registerHandler(kFnUserFunction, CallUserFunction);
  registerHandler(kFnAiSubmitAction, [](ScriptCallFrame& f) { HandOver(f, AiHandOver::kSubmit); });
  registerHandler(kFnAiExecAction, [](ScriptCallFrame& f) { HandOver(f, AiHandOver::kExec); });
  registerHandler(kFnAiChangeAction, [](ScriptCallFrame& f) { HandOver(f, AiHandOver::kChange); });
}
