#include "ai/affiliation_factories.h"

#include <memory>
#include <vector>

#include "ai/affiliation.h"
#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/world_sim_object.h"
#include "core/config_file.h"
#include "core/data_paths.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "object/type_codes.h"
#include "script/script_hooks.h"
#include "world/dimension.h"
#include "world/script_dimension.h"

namespace {

// Crafts, prototypes and the world simulation point at the affiliations for the rest of the
// run, so they are kept after the Engine's array lets them go.
std::vector<std::unique_ptr<Affiliation>>& KeptAffiliations() {
  static auto* kept = new std::vector<std::unique_ptr<Affiliation>>();
  return *kept;
}

Affiliation* MakeOrReload(Engine& engine, const String& name) {
  const String config = String("config=affiliations.") + name;
  zObject* entry = engine.FindNamedEntry((String("affiliation-") + name).GetText());
  if (entry && entry->GetTypeCode() == kTypeAffiliation) {
    auto* affiliation = static_cast<Affiliation*>(entry);
    affiliation->Reload(config.GetText());
    return affiliation;
  }
  KeptAffiliations().push_back(std::make_unique<Affiliation>(name.GetText(), config.GetText()));
  return KeptAffiliations().back().get();
}

Dimension* CurrentDimension() {
  Engine* engine = gEngine;
  return engine ? AsDimension(engine->currentDimension) : nullptr;
}

// The owner of an objective's scripts: the objective for its general script, the world
// simulation (the campaign's variables) for its event scripts.
bool IsObjectiveOwner(zObject* owner) {
  Engine* engine = gEngine;
  return owner->GetTypeCode() == kTypeObjective || (engine && owner == engine->worldSimulation);
}

void RegisterScriptHooks() {
  ScriptHooks& hooks = GetScriptHooks();
  hooks.craftWingCommanderId = [](zObject* owner) -> std::int32_t {
    // No commander reads as 0 (a craft that never had one keeps the handle of none, -1).
    Craft* craft = AsCraftObject(owner);
    return craft && craft->wingCommander.id > 0 ? craft->wingCommander.id : 0;
  };
  hooks.craftTargetId = [](zObject* owner) -> std::int32_t {
    Craft* craft = AsCraftObject(owner);
    WorldObject* target = craft ? craft->GetTarget() : nullptr;
    return target ? target->GetId() : 0;
  };
  // An objective acts in the Engine's current world and keeps its variables in the world
  // simulation; a world object acts in its own world, which holds its variables while it is
  // active. Other owners (the Engine running a conversation's or a menu's script) act in no
  // world and keep the store their thread was given.
  hooks.ownerWorld = [](zObject* owner) -> zObject* {
    if (IsObjectiveOwner(owner)) return CurrentDimension();
    return OwnerDimension(owner);
  };
  hooks.ownerGlobalStore = [](zObject* owner, zObject* current) -> zObject* {
    if (IsObjectiveOwner(owner)) {
      Engine* engine = gEngine;
      return engine && engine->worldSimulation ? engine->worldSimulation : current;
    }
    return owner->active ? OwnerDimension(owner) : current;
  };
  hooks.findObjectById = [](zObject* owner, std::int32_t id) -> zObject* {
    Dimension* world = ScriptLookupDimension(owner);
    return world && id > 0 ? world->FindObjectById(id, true) : nullptr;
  };
}

}  // namespace

void ResetAffiliations(Engine& engine) {
  engine.affiliations.clear();
  engine.timers.clear();
  const std::unique_ptr<BlockList> files =
      ScanDirectory((ScriptPath() + "affiliations\\*.ini").GetText());
  for (const auto* node = files ? files->FirstNode() : nullptr; node; node = node->next) {
    const String& file = *node->value;
    if (file.GetLength() < 4) continue;
    Affiliation* affiliation = MakeOrReload(engine, file.Mid(0, file.GetLength() - 4));
    engine.affiliations.push_back(affiliation);
    if (engine.console) {
      ConsoleColorScope(engine.console, affiliation->GetThemeColor())
          .Print((String("Reset: ") + affiliation->GetFullName()).GetText());
    }
  }
  // The reloads cleared the relations, which the world simulation applies to its sides when it
  // is made; one that lives on through this reset (a second star system loaded in a run)
  // applies them again.
  if (AffiliationManager* simulation = CurrentWorldSimulation()) {
    for (SimAffiliation* side : simulation->GetAffiliations()) {
      if (side->battleAffiliation) side->battleAffiliation->ApplyOwnRelations();
    }
  }
}

void ReleaseAffiliations() { KeptAffiliations().clear(); }

void RegisterAffiliationFactories(EngineFactories& factories) {
  factories.resetAffiliations = ResetAffiliations;
  RegisterScriptHooks();
}
