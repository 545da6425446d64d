#include "mission/ai_script_functions.h"

#include <cstdint>

#include "ai/ai_action_area_patrol.h"
#include "ai/ai_action_attack.h"
#include "ai/ai_action_composite.h"
#include "ai/ai_action_dock.h"
#include "ai/ai_action_fly_to.h"
#include "ai/ai_action_follow.h"
#include "ai/ai_action_idle.h"
#include "craft/craft.h"
#include "craft/hyperdrive.h"
#include "mission/script_call_values.h"
#include "script/call_dispatch.h"
#include "script/evaluate.h"
#include "script/script_thread.h"

namespace {

constexpr std::int32_t kSetResult = 23;
constexpr std::int32_t kSetFinishEvent = 24;
constexpr std::int32_t kNewIdle = 25;
constexpr std::int32_t kNewFlyTo = 26;
constexpr std::int32_t kNewAreaPatrol = 27;
constexpr std::int32_t kNewAttack = 28;
constexpr std::int32_t kNewDock = 29;
constexpr std::int32_t kNewBoard = 30;
constexpr std::int32_t kNewFollow = 31;

using script_call::FloatArg;
using script_call::HasArgs;
using script_call::IntArg;

// The new order joins the thread's opened objects, the thread's until a mind takes it; its id is
// the defined result.
void OpenOrder(ScriptCallFrame& frame, AIAction* action) {
  frame.thread.OpenMadeObject(action);
  frame.result.number = action->GetId();
  frame.result.truth = 1;
}

// The world object of a handle; null for none or another kind of object.
WorldObject* WorldObjectOf(ScriptCallFrame& frame, std::int32_t handle) {
  return AsWorld(frame.thread.ResolveObject(handle));
}

void BeginComposite(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  frame.thread.RaiseOpenCount();
  OpenOrder(frame, new AIActionComposite());
}

// The opened order of the first argument, or null.
AIAction* OpenedAction(ScriptCallFrame& frame) {
  if (!frame.owner) return nullptr;
  return AsAIAction(frame.thread.FindOpenedObject(IntArg(frame, 0)));
}

void SetResult(ScriptCallFrame& frame) {
  if (AIAction* action = OpenedAction(frame)) {
    action->SetResultVariable(frame.args[1].text.GetText());
  }
}

void SetFinishEvent(ScriptCallFrame& frame) {
  if (AIAction* action = OpenedAction(frame)) action->SetFinishEvent(frame.args[1].text.GetText());
}

void NewIdle(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  frame.thread.RaiseOpenCount();
  OpenOrder(frame, new AIActionIdle(FloatArg(frame, 0), true));
}

void NewFlyTo(ScriptCallFrame& frame) {
  if (!frame.world) return;
  // The section starts before the target is looked at.
  frame.thread.RaiseOpenCount();
  WorldObject* target = WorldObjectOf(frame, IntArg(frame, 0));
  if (!target) return;
  // A craft in hyperspace is met where its hyperdrive comes out.
  Craft* craft = AsCraftObject(target);
  const Position destination = craft && craft->inHyperspace && craft->hyperdriveUnit
                                   ? craft->hyperdriveUnit->GetDestination()
                                   : target->GetPosition();
  OpenOrder(frame, new AIActionFlyTo(destination, FloatArg(frame, 1)));
}

void NewAreaPatrol(ScriptCallFrame& frame) {
  if (!frame.world) return;
  frame.thread.RaiseOpenCount();
  const std::int32_t handle = IntArg(frame, 0);
  WorldObject* centre = handle > 0 ? WorldObjectOf(frame, handle) : nullptr;
  if (!centre) centre = AsWorld(frame.ownerCraft);
  if (!centre) return;
  OpenOrder(frame,
            new AIActionAreaPatrol(centre->GetPosition(), FloatArg(frame, 1), FloatArg(frame, 2)));
}

// The one-argument form keeps its number without effect, as scripts written for it expect. With a
// second argument, a first above 0 puts the order on a leash of that length from the object of
// the second (else, no such object, from where the script's craft is now).
void NewAttack(ScriptCallFrame& frame) {
  if (!frame.world) return;
  frame.thread.RaiseOpenCount();
  auto* attack = new AIActionAttack();
  if (const float leash = FloatArg(frame, 0); HasArgs(frame, 2) && leash > 0.0f) {
    const std::int32_t handle = IntArg(frame, 1);
    WorldObject* point = handle > 0 ? WorldObjectOf(frame, handle) : nullptr;
    if (!point) point = AsWorld(frame.ownerCraft);
    if (point) attack->SetLeash(leash, point->GetPosition());
  }
  OpenOrder(frame, attack);
}

// The craft of the first argument (a handle above 0), or null.
Craft* CraftArg(ScriptCallFrame& frame) {
  const std::int32_t handle = IntArg(frame, 0);
  return handle > 0 ? AsCraftObject(frame.thread.ResolveObject(handle)) : nullptr;
}

// Dock (board false) or board: the section starts once the target is known to be a craft.
void NewDock(ScriptCallFrame& frame, bool board) {
  if (!frame.world) return;
  Craft* target = CraftArg(frame);
  if (!target) return;
  frame.thread.RaiseOpenCount();
  OpenOrder(frame, new AIActionDock(target, board));
}

void NewFollow(ScriptCallFrame& frame) {
  Craft* craft = AsCraftObject(frame.ownerCraft);
  if (!frame.world || !craft) return;
  Craft* leader = CraftArg(frame);
  if (!leader) return;
  // The leader becomes the wing commander; the slot follows from the place in its wing.
  craft->InitWingCommander(leader);
  frame.thread.RaiseOpenCount();
  OpenOrder(frame, new AIActionFollow(craft->WingFormationPosition(), leader));
}

}  // namespace

void RegisterAIScriptFunctions() {
  SetScriptFunctionHandler(kFnAiBeginComposite, BeginComposite);
  SetScriptFunctionHandler(kSetResult, SetResult);
  SetScriptFunctionHandler(kSetFinishEvent, SetFinishEvent);
  SetScriptFunctionHandler(kNewIdle, NewIdle);
  SetScriptFunctionHandler(kNewFlyTo, NewFlyTo);
  SetScriptFunctionHandler(kNewAreaPatrol, NewAreaPatrol);
  SetScriptFunctionHandler(kNewAttack, NewAttack);
  SetScriptFunctionHandler(kNewDock, [](ScriptCallFrame& frame) { NewDock(frame, false); });
  SetScriptFunctionHandler(kNewBoard, [](ScriptCallFrame& frame) { NewDock(frame, true); });
  SetScriptFunctionHandler(kNewFollow, NewFollow);
}
