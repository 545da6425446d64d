#include "mission/objective_script_functions.h"

#include "engine/core/engine.h"
#include "mission/objective.h"
#include "script/call_dispatch.h"
#include "script/script_thread.h"

namespace {

// The player-action request that refreshes the objectives display.
constexpr std::int32_t kRefreshObjectives = -8;

// The objective a call acts on, and the argument that is its parameter.
struct Target {
  Objective* objective = nullptr;
  const ScriptValue* parameter = nullptr;
};

// The script's own objective: the one the thread acts for, else its global store, else its
// owner, when that is an objective.
Objective* OwnObjective(const ScriptThread& thread) {
  if (Objective* slot = AsObjective(thread.GetObjective())) return slot;
  if (Objective* store = AsObjective(thread.GetGlobalStore())) return store;
  return AsObjective(thread.GetOwner());
}

// With fewer than two arguments the script's own objective and a1; otherwise (or without an own
// objective) the objective named a1 and a2.
Target TargetOf(const ScriptCallFrame& frame) {
  if (frame.call.argumentCount < 2) {
    if (Objective* own = OwnObjective(frame.thread)) return {own, &frame.args[0]};
  }
  ObjectivePort* named = gEngine ? gEngine->FindObjective(frame.args[0].text.GetText()) : nullptr;
  return {AsObjective(named), &frame.args[1]};
}

void SetDone(ScriptValue& result) {
  result.type = ScriptValue::kNumber;
  result.number = 1.0;
  result.truth = 1;
}

// One objective operation with the parameter's text; the result is 1, defined, also when there
// is no objective.
template <void (*Operation)(Objective&, const char*)>
void OnObjective(ScriptCallFrame& frame) {
  const Target target = TargetOf(frame);
  if (target.objective) Operation(*target.objective, target.parameter->text.GetText());
  SetDone(frame.result);
}

void CompleteSubObjectives(Objective& objective, const char*) {
  // The list is copied: a completion's script may not change it, but it runs other code.
  const std::vector<Objective*> children = objective.GetSubObjectives();
  for (Objective* child : children) child->Complete("");
}
void CompleteObjective(Objective& objective, const char* message) { objective.Complete(message); }
void OpenObjective(Objective& objective, const char*) { objective.Activate(); }
void FailObjective(Objective& objective, const char* message) { objective.Fail(message); }
void DescribeObjective(Objective& objective, const char* text) {
  objective.SetDescription(text);
  if (gEngine) gEngine->PerformAction(kRefreshObjectives, 0, 0);
}

void ObjectiveEvent(ScriptCallFrame& frame) {
  if (gEngine) gEngine->SendObjectiveEvent(frame.args[0].text.GetText());
}

void ObjectiveEventTimeout(ScriptCallFrame& frame) {
  if (gEngine) {
    gEngine->AddTimer(frame.args[0].text.GetText(), static_cast<float>(frame.args[1].number));
  }
}

void SetEventParam(ScriptCallFrame& frame) {
  if (frame.call.argumentCount < 2) return;
  if (gEngine) {
    const char* name = frame.args[0].text.GetText();
    const ScriptValue& value = frame.args[1];
    if (value.type == ScriptValue::kNumber) {
      gEngine->SetWorldSimNumber(name, static_cast<float>(value.number));
    } else {
      gEngine->SetWorldSimSymbol(name, value.text.GetText());
    }
  }
  SetDone(frame.result);
}

struct FunctionRow {
  std::int32_t id;
  ScriptFunctionHandler handler;
};

// clang-format off
constexpr FunctionRow kFunctions[] = {
    {67, OnObjective<CompleteSubObjectives>},  // sub_objectives_complete
    {68, OnObjective<CompleteObjective>},      // objective_complete
    {69, OnObjective<OpenObjective>},          // objective_open
    {70, OnObjective<FailObjective>},          // objective_fail
    {71, ObjectiveEvent},                      // objective_event
    {72, ObjectiveEventTimeout},               // objective_event_timeout
    {73, OnObjective<DescribeObjective>},      // objective_set_description
    {74, SetEventParam},                       // set_event_param
};
// clang-format on

}  // namespace

void RegisterObjectiveScriptFunctions() {
  for (const FunctionRow& row : kFunctions) SetScriptFunctionHandler(row.id, row.handler);
}
