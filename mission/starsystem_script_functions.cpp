#include "mission/starsystem_script_functions.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "object/type_codes.h"
#include "objects/world_object.h"
#include "script/script_thread.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/star_system.h"

namespace {

using script_call::IntArg;
using script_call::SetDefined;
using script_call::TextArg;

constexpr std::int32_t kGetClosestNavpoint = 75;
constexpr std::int32_t kGetStarSystemFullName = 76;
constexpr std::int32_t kLoadObjects = 81;

// The nearest nav point (a2 > 0: any navigable object or planet) to the owner's craft, or to
// the object a1 names in the script's world. Scripts whose globals are no world (objectives,
// conversations) have nothing to search.
void GetClosestNavpoint(ScriptCallFrame& frame) {
  zObject* store = frame.thread.GetGlobalStore();
  if (!store || store->GetTypeCode() != kTypeDimension) return;
  auto* world = static_cast<Dimension*>(store);
  const std::int32_t handle = IntArg(frame, 0);
  Position from;
  WorldObject* craft = AsWorld(frame.ownerCraft);
  if (craft && (handle <= 0 || handle == craft->GetId())) {
    from = craft->GetPosition();
  } else if (WorldObject* object = AsWorld(world->FindObjectById(handle, false))) {
    from = object->GetPosition();
  }
  if (WorldObject* nearest = world->FindNearestObject(from, IntArg(frame, 1) > 0)) {
    SetDefined(frame.result, nearest->GetId());
  }
}

void GetStarSystemFullName(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  frame.result.type = ScriptValue::kText;
  frame.result.text = "";
  if (StarSystem* system = FindStarSystem(TextArg(frame, 0))) {
    frame.result.text = system->GetFullName();
    SetDefined(frame.result, 1.0);
  }
}

// Without a star system the file loads into the current world at once; a star system of the
// galaxy gets it queued for the next time the player arrives there (also the one the player
// is in).
void LoadObjects(ScriptCallFrame& frame) {
  const char* file = TextArg(frame, 0);
  const char* systemName = TextArg(frame, 1);
  if (systemName[0] == 0) {
    Dimension* current = gEngine ? AsDimension(gEngine->currentDimension) : nullptr;
    if (current && current->GetName()[0] != 0) current->LoadObjectFile(file, nullptr);
    return;
  }
  if (StarSystem* system = FindStarSystem(systemName)) system->AddPendingObject(file);
}

}  // namespace

void RegisterStarSystemScriptFunctions() {
  static constexpr script_call::FunctionEntry kFunctions[] = {
      {kGetClosestNavpoint, GetClosestNavpoint},
      {kGetStarSystemFullName, GetStarSystemFullName},
      {kLoadObjects, LoadObjects},
  };
  script_call::RegisterFunctions(kFunctions);
}
