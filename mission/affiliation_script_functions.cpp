/*
 * Lets mission scripts read and change which side a craft is on and how sides regard each other. A
 * numbered table binds each script function to a handler, which takes its arguments and gives its
 * result through the call frame. Handlers check the objects they look up and, when a check fails,
 * return without touching the result, so a bad handle or name does nothing.
 */
#include "mission/affiliation_script_functions.h"

#include <cstdint>
#include <string>

#include "ai/affiliation.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "object/type_codes.h"
#include "script/script_thread.h"

namespace affiliation_script {

using script_call::HasArgs;
using script_call::IntArg;
using script_call::SetDefinedIfPositive;
using script_call::SetText;
using script_call::TextArg;

// The value of "any selector" that affiliation_aware passes when the call gives none.
constexpr std::int32_t kAnySelector = -1;

// Scripts pass objects as integer handles, which the running thread resolves; callers must expect
// null when the handle gives no craft.
Craft* CraftOf(ScriptCallFrame& frame, int index) {
  return AsCraftObject(frame.thread.ResolveObject(IntArg(frame, index)));
}

// The side of a craft that the first argument names, for a script run by a craft.
Affiliation* SideOfCraftArgument(ScriptCallFrame& frame) {
  if (!frame.ownerCraft) return nullptr;
  Craft* craft = CraftOf(frame, 0);
  return craft ? craft->GetAffiliation() : nullptr;
}

// The Engine's affiliation registered under "affiliation-" and the name.
Affiliation* NamedSide(const char* name) {
  if (!gEngine) return nullptr;
  zObject* entry = gEngine->FindNamedEntry((std::string("affiliation-") + name).c_str());
  // The name "red" looks up "affiliation-red"; the type code is tested first because the cast
  // itself checks nothing.
  return entry && entry->GetTypeCode() == kTypeAffiliation ? static_cast<Affiliation*>(entry)
                                                           : nullptr;
}

// The two affiliations of the Engine's list that the arguments name; false unless both exist.
bool ListedPair(ScriptCallFrame& frame, Affiliation*& first, Affiliation*& second) {
  if (!frame.owner || !gEngine) return false;
  AffiliationPort* a = gEngine->FindAffiliation(TextArg(frame, 0));
  AffiliationPort* b = gEngine->FindAffiliation(TextArg(frame, 1));
  if (!a || !b) return false;
  // Written only once both are found, so callers never see half a pair.
  first = AsAffiliationObject(a);
  second = AsAffiliationObject(b);
  return true;
}

// The defined flag stays clear.
void GetAffiliation(ScriptCallFrame& frame) {
  if (Affiliation* side = SideOfCraftArgument(frame)) frame.result.number = side->GetId();
}

void GetAffiliationName(ScriptCallFrame& frame) {
  if (Affiliation* side = SideOfCraftArgument(frame)) SetText(frame.result, side->GetName());
}

void SetAffiliationEnemy(ScriptCallFrame& frame) {
  Affiliation* first = nullptr;
  Affiliation* second = nullptr;
  if (!ListedPair(frame, first, second)) return;
  // Set both ways, since IsHostile asks just one side for its view of the other.
  first->SetEnemy(second);
  second->SetEnemy(first);
}

void SetAffiliationAlly(ScriptCallFrame& frame) {
  Affiliation* first = nullptr;
  Affiliation* second = nullptr;
  if (!ListedPair(frame, first, second)) return;
  first->SetAlly(second);
  second->SetAlly(first);
}

// Whether the side has a witness of the craft.
void AffiliationAware(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  Affiliation* side = NamedSide(TextArg(frame, 0));
  Craft* craft = CraftOf(frame, 1);
  if (!side || !craft) return;
  // With two arguments the selector is -1; with three, the third is used.
  const std::int32_t selector = HasArgs(frame, 3) ? IntArg(frame, 2) : kAnySelector;
  frame.result.text = "";
  SetDefinedIfPositive(frame.result, side->IsCraftDetected(craft, selector, nullptr) != 0 ? 1 : 0);
}

void SetAffiliation(ScriptCallFrame& frame) {
  if (!frame.ownerCraft) return;
  Craft* craft = CraftOf(frame, 0);
  Affiliation* side = NamedSide(TextArg(frame, 1));
  if (craft && side) craft->SetAffiliation(side);
}

void IsHostile(ScriptCallFrame& frame) {
  // The question runs from the side of the script's own craft to that of the named craft, not
  // back. Without an own craft, a side for it or a named craft, the result is left as it was.
  Craft* owner = AsCraftObject(frame.ownerCraft);
  Affiliation* side = owner ? owner->GetAffiliation() : nullptr;
  Craft* craft = side ? CraftOf(frame, 0) : nullptr;
  if (!craft) return;
  SetDefinedIfPositive(frame.result, side->IsEnemy(craft->GetAffiliation()) ? 1 : 0);
}

// Each number picks the script function that its handler serves, so changing one ties the handler
// to a different call.
constexpr script_call::FunctionEntry kFunctions[] = {
    {12, GetAffiliation},     {13, GetAffiliationName}, {14, SetAffiliationEnemy},
    {15, SetAffiliationAlly}, {47, AffiliationAware},   {49, SetAffiliation},
    {63, IsHostile},
};

}  // namespace affiliation_script

void RegisterAffiliationScriptFunctions() {
  script_call::RegisterFunctions(affiliation_script::kFunctions);
}
