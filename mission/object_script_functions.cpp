/*
 * Answers script calls that look up, name, measure, open or destroy objects and that send messages
 * or radio lines. Each behaviour takes its arguments from a ScriptCallFrame, turns handles into
 * objects through the calling thread, and puts any answer in the frame's result. Plain lookups
 * give positive ids, while opening gives negated ones, and both kinds go back through the thread's
 * ResolveObject. A missing engine, owner or target generally ends a call early and quietly.
 */
#include "mission/object_script_functions.h"

#include <cstdint>

#include "ai/affiliation.h"
#include "core/math_text.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "object/message.h"
#include "objects/object_info.h"
#include "objects/world_object.h"
#include "script/script_thread.h"
#include "world/dimension.h"
#include "world/script_dimension.h"

namespace object_script {

using script_call::HasArgs;
using script_call::IntArg;
using script_call::SetDefined;
using script_call::SetDefinedIfPositive;
using script_call::SetText;
using script_call::TextArg;

// The colour of a notice given without one.
constexpr Color kNoticeColor{0.05f, 1.0f, 0.1f};

// Null when the handle's object is not a world object, so callers test the result before using it.
WorldObject* WorldObjectOf(ScriptCallFrame& frame, int index) {
  return AsWorld(frame.thread.ResolveObject(IntArg(frame, index)));
}

void SendMessage(ScriptCallFrame& frame) {
  if (!HasArgs(frame, 1) || !gEngine) return;
  // Only the first argument is required. The event lives on the stack and is gone once this
  // function returns.
  CommandEvent event(frame.call.extra, frame.owner, 10, IntArg(frame, 0), TextArg(frame, 1),
                     TextArg(frame, 2), "", "");
  gEngine->HandleMessage(&event);
}

void Notify(ScriptCallFrame& frame) {
  if (!gEngine) return;
  const Color color = HasArgs(frame, 2) ? ParseColor(TextArg(frame, 1)) : kNoticeColor;
  gEngine->PrintMenuText(TextArg(frame, 0), color);
}

// The sender of a radio line: the object of a defined second argument, else a craft that runs
// the script.
zObject* RadioSender(ScriptCallFrame& frame) {
  // A defined argument that resolves to nothing gives a null sender; it does not fall back to the
  // craft.
  if (frame.args[1].truth) return frame.thread.ResolveObject(IntArg(frame, 1));
  return frame.ownerCraft;
}

// Callers check gEngine first. A null sender is allowed: the line is then printed without a
// speaker.
void PrintRadio(ScriptCallFrame& frame, zObject* sender) {
  const WorldObject* object = AsWorld(sender);
  ObjectInfo* speaker = object ? object->GetSpeaker() : nullptr;
  gEngine->PrintText(TextArg(frame, 0), speaker ? speaker->AsPort() : nullptr, sender);
}

void Broadcast(ScriptCallFrame& frame) {
  if (!HasArgs(frame, 1) || !gEngine) return;
  PrintRadio(frame, RadioSender(frame));
}

// Paced by the sender's affiliation; a sender without parts (no children) stays silent.
void Chatter(ScriptCallFrame& frame) {
  if (!HasArgs(frame, 1) || !gEngine) return;
  Craft* craft = AsCraftObject(RadioSender(frame));
  // A null craft leaves side null, so the test below returns before craft is used.
  Affiliation* side = craft ? craft->GetAffiliation() : nullptr;
  if (!side || !side->ChatterDue() || craft->GetChildCount() <= 0) return;
  PrintRadio(frame, craft);
}

// Also a name that matches nothing opens (a null entry) and starts the critical section.
void OpenObjectByName(ScriptCallFrame& frame) {
  WorldObject* owner = AsWorld(frame.owner);
  Dimension* world = owner ? owner->GetWorld() : nullptr;
  if (!world) return;
  zObject* object = world->FindObjectByName(TextArg(frame, 0));
  frame.thread.OpenObject(object);
  frame.thread.RaiseOpenCount();
  // An object with id 12 gives -12; no match gives 0, still marked as defined.
  SetDefined(frame.result, object ? -object->GetId() : 0);
}

void GetObject(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  Dimension* world = ScriptLookupDimension(frame.owner);
  zObject* object = world ? world->FindObjectByName(TextArg(frame, 0)) : nullptr;
  // Nothing is opened here, and a name without a match leaves the result as it came.
  if (object) SetDefined(frame.result, object->GetId());
}

void GetObjectName(ScriptCallFrame& frame) {
  // Set before the checks, so a failed lookup still hands back a result of text type.
  frame.result.type = ScriptValue::kText;
  if (!frame.owner) return;
  if (zObject* object = frame.thread.ResolveObject(IntArg(frame, 0))) {
    SetText(frame.result, object->GetName());
    SetDefined(frame.result, 1.0);
  }
}

// Assigns no type up front, unlike GetObjectName, so a failed lookup leaves the result's type
// unchanged.
void GetObjectFullName(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  if (zObject* object = frame.thread.ResolveObject(IntArg(frame, 0))) {
    SetText(frame.result, object->GetFullName());
    SetDefined(frame.result, 1.0);
  }
}

ObjectInfo* SpeakerOf(ScriptCallFrame& frame) {
  if (!frame.owner) return nullptr;
  WorldObject* object = WorldObjectOf(frame, 0);
  return object ? object->GetSpeaker() : nullptr;
}

// The handle is the negated id; the defined flag stays clear.
void OpenSpeaker(ScriptCallFrame& frame) {
  ObjectInfo* speaker = SpeakerOf(frame);
  // Unlike OpenObjectByName, a missing speaker opens nothing and leaves the open count alone.
  if (!speaker) return;
  frame.thread.OpenObject(speaker);
  frame.thread.RaiseOpenCount();
  frame.result.number = -speaker->GetId();
}

void GetSpeakerFullName(ScriptCallFrame& frame) {
  if (ObjectInfo* speaker = SpeakerOf(frame)) {
    SetText(frame.result, speaker->GetName());
    SetDefined(frame.result, 1.0);
  }
}

void GetObjectHp(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  if (WorldObject* object = WorldObjectOf(frame, 0)) {
    SetDefinedIfPositive(frame.result, object->GetHitpoints());
  }
}

void GetObjectHpProportional(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  WorldObject* object = WorldObjectOf(frame, 0);
  if (!object) return;
  const float maximum = object->GetMaxHitpoints();
  // The test avoids dividing by a maximum of 0, which counts as a share of 0. With 30 of 120
  // hitpoints the share is 0.25.
  SetDefinedIfPositive(frame.result, maximum > 0.0f ? object->GetHitpoints() / maximum : 0.0);
}

void SetDamageAccumulate(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  if (WorldObject* object = WorldObjectOf(frame, 0)) object->AttachSymbolIndex(TextArg(frame, 1));
}

// No argument: the owner. A text names an object (in the world that handles are looked up
// in); a number is a handle, opened ones included.
WorldObject* DestroyTarget(ScriptCallFrame& frame) {
  if (!HasArgs(frame, 1)) return AsWorld(frame.owner);
  if (frame.args[0].IsText()) {
    // A text needs an owner to find its world; a number is resolved below without that check.
    Dimension* world = frame.owner ? ScriptLookupDimension(frame.owner) : nullptr;
    return world ? AsWorld(world->FindObjectByName(TextArg(frame, 0))) : nullptr;
  }
  return WorldObjectOf(frame, 0);
}

void Destroy(ScriptCallFrame& frame) {
  WorldObject* target = DestroyTarget(frame);
  if (!target) return;
  // The target may be the script's own owner, so after the removal only the frame's result is
  // touched.
  target->RemoveFromWorld(true);
  SetDefined(frame.result, 1.0);
}

// Pairs function numbers with behaviours. The numbers 32 to 34, absent here, are in the craft
// functions' table.
constexpr script_call::FunctionEntry kFunctions[] = {
    {2, SendMessage},
    {3, Notify},
    {4, Broadcast},
    {5, Chatter},
    {6, OpenObjectByName},
    {7, GetObject},
    {8, GetObjectName},
    {9, GetObjectFullName},
    {10, OpenSpeaker},
    {11, GetSpeakerFullName},
    {35, GetObjectHp},
    {36, GetObjectHpProportional},
    {37, SetDamageAccumulate},
    {85, Destroy},
};

}  // namespace object_script

// The table has static lifetime, so it outlasts this call.
void RegisterObjectScriptFunctions() { script_call::RegisterFunctions(object_script::kFunctions); }
