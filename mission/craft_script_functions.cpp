#include "mission/craft_script_functions.h"

#include <cstdint>

#include "ai/affiliation.h"
#include "ai/ai_mind.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "objects/object_info.h"
#include "script/script_thread.h"
#include "world/dimension.h"
#include "world/script_dimension.h"

namespace craft_script {

using script_call::IntArg;
using script_call::SetDefined;
using script_call::SetDefinedIfPositive;
using script_call::TextArg;

// The request that has the cockpit refresh its list of hyperdrive destinations.
constexpr std::int32_t kRefreshDestinations = -3;

Craft* CraftOf(ScriptCallFrame& frame, int index) {
  return AsCraftObject(frame.thread.ResolveObject(IntArg(frame, index)));
}

// The craft of the first argument, for a script run by a craft.
Craft* CraftForCraftOwner(ScriptCallFrame& frame) {
  return frame.ownerCraft ? CraftOf(frame, 0) : nullptr;
}

// Whether a docked object is the one to launch: the id asked for, or (id 0) a craft marked as
// the carrier's slave.
bool IsLaunchChoice(WorldObject* object, std::int32_t id) {
  if (!object) return false;
  if (id != 0) return object->GetId() == id;
  Craft* craft = AsCraftObject(object);
  return craft && craft->GetNumber("is_slave") > 0.0;
}

void LaunchCraft(ScriptCallFrame& frame) {
  if (!frame.world) return;
  Craft* carrier = CraftOf(frame, 0);
  if (!carrier) return;
  if (gEngine && gEngine->playerCraft == carrier) {
    gEngine->PerformAction(kRefreshDestinations, 0, 0);
  }
  const std::int32_t wanted = IntArg(frame, 1);
  for (CargoBay* bay : carrier->cargoBays) {
    if (!bay) continue;
    for (std::int32_t slot = 0; slot < bay->GetDockedCount(); ++slot) {
      WorldObject* object = bay->GetEntry(slot)->object;
      if (!IsLaunchChoice(object, wanted)) continue;
      const std::int32_t id = object->GetId();
      if (bay->LaunchByIndex(slot, 0)) SetDefined(frame.result, id);
      return;
    }
  }
}

void GetShieldHp(ScriptCallFrame& frame) {
  if (Craft* craft = CraftForCraftOwner(frame)) {
    SetDefinedIfPositive(frame.result, craft->GetShieldHp());
  }
}

void GetShieldProportional(ScriptCallFrame& frame) {
  Craft* craft = CraftForCraftOwner(frame);
  if (!craft) return;
  const float maximum = craft->GetShieldMaxHp();
  SetDefinedIfPositive(frame.result, maximum > 0.0f ? craft->GetShieldHp() / maximum : 0.0);
}

// The target the craft's side would pick (-1: none, also when the search cleared the handle); a
// second argument above 0 makes it the craft's target, shared with its armed parts.
void FindTarget(ScriptCallFrame& frame, std::int32_t mode) {
  if (!frame.ownerCraft) return;
  Craft* craft = CraftOf(frame, 0);
  Affiliation* side = craft ? craft->GetAffiliation() : nullptr;
  if (!side) return;
  ObjectHandle handle;
  side->FindTarget(craft, handle, mode, 0, 0);
  if (frame.args[1].number > 0.0) {
    Dimension* world = AsDimensionObject(frame.world);
    craft->SetTarget(world ? world->GetObjectByHandle(handle) : nullptr, false);
    craft->ShareTargetWithChildren(true);
  }
  SetDefined(frame.result, handle.id > 0 ? handle.id : -1);
}

void GetHostileTarget(ScriptCallFrame& frame) { FindTarget(frame, Affiliation::kModeHostile); }
void GetFriendlyTarget(ScriptCallFrame& frame) { FindTarget(frame, Affiliation::kModeFriendly); }
void GetAnyTarget(ScriptCallFrame& frame) { FindTarget(frame, Affiliation::kModeAny); }

void CraftAware(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  Craft* craft = CraftOf(frame, 0);
  if (!craft) return;
  WorldObject* object = AsWorld(frame.thread.ResolveObject(IntArg(frame, 1)));
  frame.result.text = "";
  SetDefinedIfPositive(frame.result, craft->CanDetect(object, false) ? 1 : 0);
}

// The owner's craft for a handle not above 0, else the craft of the handle.
Craft* AlertedCraft(ScriptCallFrame& frame) {
  if (frame.args[0].number <= 0.0) return AsCraftObject(frame.ownerCraft);
  return CraftOf(frame, 0);
}

void Alert(ScriptCallFrame& frame) {
  if (Craft* craft = AlertedCraft(frame)) craft->RaiseAlert(craft);
}

void Dealert(ScriptCallFrame& frame) {
  if (Craft* craft = AlertedCraft(frame)) craft->AlertOff(craft);
}

// A craft without a mind is given one.
void SetEventHandler(ScriptCallFrame& frame) {
  if (!gEngine) return;
  Craft* craft = CraftOf(frame, 0);
  if (!craft) return;
  if (!craft->aiMind) craft->aiMind = new AIMind(craft);
  if (AIMind* mind = AsAIMind(craft->aiMind)) {
    mind->SetEventHandler(TextArg(frame, 1), TextArg(frame, 2));
  }
}

void TriggerEvent(ScriptCallFrame& frame) {
  if (!gEngine) return;
  if (Craft* craft = CraftOf(frame, 0)) craft->TriggerEvent(TextArg(frame, 1));
}

// The phrases a craft speaks: its speaker's, else its side's default person's; null when it
// has neither (no speaker, or no phrases and no side).
SpeakerInfo* PhraseSource(Craft& craft) {
  ObjectInfo* speaker = craft.GetSpeaker();
  if (!speaker) return nullptr;
  if (SpeakerInfo* own = speaker->GetSpeakerReference()) return own;
  Affiliation* side = craft.GetAffiliation();
  return side ? side->GetDefaultPerson() : nullptr;
}

// The text of a phrase; the result keeps type 1.
void GetPhrase(ScriptCallFrame& frame) {
  Craft* craft = AsCraftObject(frame.ownerCraft);
  if (!craft && frame.owner) craft = CraftOf(frame, 1);
  SpeakerInfo* source = craft ? PhraseSource(*craft) : nullptr;
  if (!source) return;
  const char* key = TextArg(frame, 0);
  const char* phrase = source->GetPhrases().PickPhrase(key, -1);
  if (!phrase && source->GetFallback())
    phrase = source->GetFallback()->GetPhrases().PickPhrase(key, -1);
  if (!phrase) return;
  frame.result.text = phrase;
  frame.result.truth = 1;
}

constexpr script_call::FunctionEntry kFunctions[] = {
    {32, LaunchCraft},
    {33, GetShieldHp},
    {34, GetShieldProportional},
    {44, GetHostileTarget},
    {45, GetFriendlyTarget},
    {46, GetAnyTarget},
    {48, CraftAware},
    {57, Alert},
    {58, Dealert},
    {59, SetEventHandler},
    {60, TriggerEvent},
    {62, GetPhrase},
};

}  // namespace craft_script

void RegisterCraftScriptFunctions() { script_call::RegisterFunctions(craft_script::kFunctions); }
