// Units of the player's star system stand in the world as crafts: built from a prototype per
// configuration, flown by the world simulation's AI script, placed around their group. Leaving
// turns them back into data; the group keeps its leader's last Position.
#include <cmath>

#include "ai/affiliation.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_group.h"
#include "ai/worldsim/sim_unit.h"
#include "core/error_box.h"
#include "craft/craft.h"
#include "craft/kept_for_run.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "objects/clone_object.h"
#include "objects/object_info.h"
#include "platform/random/random.h"
#include "platform/win/exit.h"
#include "script/script_holder.h"
#include "script/script_thread.h"
#include "world/dimension.h"

namespace {

constexpr const char* kUnitScript = "ai.basic.ai_test1";
constexpr const char* kPlacementNames[] = {"jp1np", "nav1"};

// The prototype of a configuration, built once and kept in the Engine's named table.
Craft* Prototype(Engine& engine, const String& config, const char* unitName) {
  const String key = String("craft-") + config;
  if (zObject* entry = engine.FindNamedEntry(key.GetText())) return AsCraftObject(entry);
  // The Engine's table only names it: it is kept for the run, as the loader's prototypes are.
  Craft* prototype =
      KeepForRun(new Craft(unitName, (String("x=0|y=0|z=0|config=") + config).GetText(), nullptr));
  engine.AddNamedEntry(prototype, key.GetText());
  return prototype;
}

// The compiled AI script of materialised units, kept under "ai-" + its name; null when the
// script is missing.
ScriptProgram* UnitScript(Engine& engine) {
  const String key = String("ai-") + kUnitScript;
  zObject* holder = engine.FindNamedEntry(key.GetText());
  if (!holder) {
    holder = CompileScriptHolder(key.GetText(), kUnitScript, "");
    if (holder) engine.AddNamedEntry(holder, key.GetText());
  }
  return ScriptOfEntry(holder);
}

// The battle-level side of the unit: its group's fleet's, else its own fleet's.
Affiliation* SideOf(const SimUnit& unit) {
  const Fleet* fleet = unit.group && unit.group->fleet ? unit.group->fleet : unit.fleet;
  return fleet && fleet->affiliation ? fleet->affiliation->battleAffiliation : nullptr;
}

}  // namespace

Position SimUnit::GetWorldPosition() const { return group ? group->position + position : position; }

void SimUnit::Materialize(Dimension* world) {
  Engine* engine = GetEngine();
  if (!world || !engine || world->FindObjectById(craftId, false)) return;
  Craft* prototype = Prototype(*engine, unitConfig, GetName());
  Craft* craft = AsCraftObject(CloneObject(prototype, nullptr));
  if (!craft) return;
  craft->SetName(GetName());
  craft->SetFullName(GetFullName());
  LinkCraft(craft);
  if (ObjectInfo* own = craft->GetSpeaker()) own->SetName(craft->GetFullName());
  if (speaker) {
    craft->SetSpeaker(speaker);
  } else {
    speaker = craft->GetSpeaker();
  }
  craft->SetAffiliation(SideOf(*this));

  if (ScriptProgram* script = UnitScript(*engine)) {
    AIMindPort* mind = craft->GetAIMind();
    if (!mind && Factories().createAIMind) {
      mind = Factories().createAIMind(craft);
      craft->SetAIMind(mind);
    }
    if (mind) mind->SetScriptThread(new ScriptThread(this, craft, script));
  }

  if (locationTag.GetLength() > 0 || needsPlacement) {
    needsPlacement = true;
    const char* names[] = {locationTag.GetText(), kPlacementNames[0], kPlacementNames[1]};
    for (const char* navName : names) {
      WorldObject* nav = AsWorld(world->FindObjectByName(navName));
      if (!nav) continue;
      craft->SetPosition(nav->GetPosition());
      if (group && group->leader == this) group->position = craft->GetPosition();
      needsPlacement = false;
      break;
    }
    if (needsPlacement) {
      ShowError("Could not find a nav point for unit repositioning");
      needsPlacement = false;
    }
  }
  const Position wanted = group ? group->position : position;
  world->FindFreePosition(position, wanted, 3.0f * craft->GetRadius(), nullptr);
  if (group) position = position - group->position;
  craft->SetPosition(GetWorldPosition());
  // A re-materialised unit keeps the identity its craft had.
  if (craftId > 1) {
    craft->SetId(craftId);
  } else {
    craftId = craft->GetId();
  }
  craft->JoinDimension(world);
}

void SimUnit::Dematerialize(Dimension* world) {
  Engine* engine = GetEngine();
  if (!world) return;
  if (engine && engine->playerCraft && engine->playerCraft->GetId() == craftId) return;
  // A unit without a craft (the jump code asks once more after it has taken it) has nothing
  // to give back.
  if (craftId <= 0) return;
  Craft* craft = AsCraftObject(world->FindObjectById(craftId, false));
  if (!craft) {
    ShowError("craft not found");
    return;
  }
  if (group && group->leader == this) group->position = craft->GetPosition();
  if (craft_ == craft) UnlinkCraft();
  craft->RemoveFromWorld(false);
  craft->JoinDimension(nullptr);
  craftId = -1;
  leg.reset();
}

void SimGroup::PlaceInDimension(Dimension* world) {
  if (placed || !world) return;
  const std::int32_t count = world->GetTableCount();
  WorldObject* chosen = nullptr;
  if (count > 0) {
    std::int32_t index = 0;
    for (int pick = 0; pick < 26 && !chosen; ++pick) {
      index = static_cast<std::int32_t>(
                  std::floor(static_cast<double>(plat::Rand()) / 32767.0 * count + 1.0)) %
              count;
      chosen = world->GetObjectAt(index);
    }
    for (std::int32_t i = 0; i < count && !chosen; ++i) chosen = world->GetObjectAt(i);
  }
  if (!chosen) {
    ShowError("Error: there are zero navigateable objects in this dimension!");
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  position = chosen->GetPosition();
  for (SimUnit* unit : units) unit->needsPlacement = false;
  placed = true;
}

void SimGroup::MaterializeAll(Dimension* world) {
  PlaceInDimension(world);
  for (std::size_t i = 0; i < units.size(); ++i) units[i]->Materialize(world);
}

void SimGroup::DematerializeAll(Dimension* world) {
  for (std::size_t i = 0; i < units.size(); ++i) units[i]->Dematerialize(world);
}
