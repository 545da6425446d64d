#include "mission/worldsim_script_functions.h"

#include <cstdint>

#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_group.h"
#include "ai/worldsim/sim_unit.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "world/dimension.h"
#include "world/star_system.h"

namespace {

using script_call::TextArg;

constexpr std::int32_t kUnitSetDestination = 82;
constexpr std::int32_t kShipSetDestination = 83;
constexpr std::int32_t kShipJoinUnit = 84;
constexpr std::int32_t kAllowAutopilot = 86;
constexpr std::int32_t kDenyAutopilot = 87;
// The cockpit's request to refresh its list of hyperdrive destinations.
constexpr std::int32_t kRefreshDestinations = -3;
// An allowed destination that no destination carries: the gate then denies every one.
constexpr const char* kNoDestination = "jyas_dtgko_ybpy!";
// The nav point a unit makes for when the one it joins stands nowhere in the world.
constexpr const char* kJoinNavPoint = "jp1np";

// The unit or group an argument names: a number above 1 is an id, anything else a name.
WorldSimObject* SimObjectArg(const ScriptCallFrame& frame, int index) {
  AffiliationManager* manager = CurrentWorldSimulation();
  if (!manager) return nullptr;
  const ScriptValue& value = frame.args[index];
  return value.number > 1.0 ? manager->FindSimObjectById(ScriptNumberToInt(value.number))
                            : manager->FindSimObjectByName(value.text.GetText());
}

SimUnit* AsUnit(WorldSimObject* object) {
  return object && object->GetTypeCode() == kTypeSimUnit ? static_cast<SimUnit*>(object) : nullptr;
}

SimGroup* AsGroup(WorldSimObject* object) {
  return object && object->GetTypeCode() == kTypeSimGroup ? static_cast<SimGroup*>(object)
                                                          : nullptr;
}

// The two forms of a travel order: (nav point) in the current star system, or (star system,
// nav point). False when the current star system is unknown.
template <class Traveller>
bool GiveOrder(const ScriptCallFrame& frame, Traveller& traveller, const StarSystem* current) {
  if (frame.call.argumentCount >= 3) {
    traveller.SetDestination(TextArg(frame, 1), TextArg(frame, 2));
    return true;
  }
  if (!current) return false;
  traveller.SetDestination(current->GetName(), TextArg(frame, 1));
  return true;
}

void UnitSetDestination(ScriptCallFrame& frame) {
  WorldSimObject* who = SimObjectArg(frame, 0);
  SimGroup* group = AsGroup(who);
  if (SimUnit* unit = AsUnit(who)) group = unit->group;
  if (!group) return;
  GiveOrder(frame, *group, group->fleet ? group->fleet->starSystem : nullptr);
}

void ShipSetDestination(ScriptCallFrame& frame) {
  if (SimUnit* unit = AsUnit(SimObjectArg(frame, 0)))
    GiveOrder(frame, *unit, unit->GetStarSystem());
}

// Where a unit meets the one it joins: the nav point nearest to that unit's craft, or
// "jp1np" while it has no craft in the world (or nothing lies near it).
const char* MeetingNavPoint(const SimUnit& target, Dimension& world) {
  WorldObject* craft =
      target.craftId > 0 ? AsWorld(world.FindObjectById(target.craftId, false)) : nullptr;
  WorldObject* nearest = craft ? world.FindNearestObject(craft->GetPosition(), false) : nullptr;
  return nearest ? nearest->GetName() : kJoinNavPoint;
}

// The ship travels to the target unit (a group: its leader) and joins the target's group.
void ShipJoinUnit(ScriptCallFrame& frame) {
  Dimension* world = gEngine ? AsDimension(gEngine->currentDimension) : nullptr;
  SimUnit* ship = AsUnit(SimObjectArg(frame, 0));
  if (!world || !ship) return;
  WorldSimObject* target = SimObjectArg(frame, 1);
  SimGroup* group = AsGroup(target);
  SimUnit* meet = group ? group->leader : AsUnit(target);
  if (meet && !group) group = meet->group;
  if (!group || meet == ship) return;
  // A group without a leader is met at its star system's gate approach.
  const StarSystem* system = meet ? meet->GetStarSystem() : nullptr;
  if (!meet && group->fleet) system = group->fleet->starSystem;
  if (!system) return;
  ship->SetDestination(system->GetName(), meet ? MeetingNavPoint(*meet, *world) : kJoinNavPoint);
  ship->SetGroup(group);
}

// The fleet of the player's side in the current star system; null without one.
Fleet* PlayerFleet() {
  Craft* player = gEngine ? AsCraftObject(gEngine->playerCraft) : nullptr;
  return player && player->GetAffiliation() ? player->FindFleetRecord() : nullptr;
}

void AllowAutopilot(ScriptCallFrame& frame) {
  Fleet* fleet = PlayerFleet();
  if (!fleet) return;
  const String destination(TextArg(frame, 0));
  if (destination == "*") {
    fleet->DenyAutopilotTo("*");
  } else {
    fleet->AllowAutopilotTo(destination.GetText());
  }
  gEngine->PerformAction(kRefreshDestinations, 0, 0);
}

void DenyAutopilot(ScriptCallFrame& frame) {
  Fleet* fleet = PlayerFleet();
  if (!fleet) return;
  const String destination(TextArg(frame, 0));
  if (destination == "*") {
    fleet->AllowAutopilotTo(kNoDestination);
  } else {
    fleet->DenyAutopilotTo(destination.GetText());
  }
  gEngine->PerformAction(kRefreshDestinations, 0, 0);
}

}  // namespace

void RegisterWorldSimScriptFunctions() {
  static constexpr script_call::FunctionEntry kFunctions[] = {
      {kUnitSetDestination, UnitSetDestination},
      {kShipSetDestination, ShipSetDestination},
      {kShipJoinUnit, ShipJoinUnit},
      {kAllowAutopilot, AllowAutopilot},
      {kDenyAutopilot, DenyAutopilot},
  };
  script_call::RegisterFunctions(kFunctions);
}
