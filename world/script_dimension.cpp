/*
 * Resolves an object to a world, testing for a world itself before asking a world object for the
 * one it stands in; only the script lookup falls back on the Engine's current world.
 */
#include "world/script_dimension.h"

#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/world_object.h"
#include "world/dimension.h"

Dimension* AsDimensionObject(zObject* object) {
  return object && object->GetTypeCode() == kTypeDimension ? static_cast<Dimension*>(object)
                                                           : nullptr;
}

Dimension* OwnerDimension(zObject* owner) {
  if (!owner) return nullptr;
  if (Dimension* world = AsDimensionObject(owner)) return world;
  WorldObject* object = AsWorld(owner);
  return object ? object->GetWorld() : nullptr;
}

Dimension* ScriptLookupDimension(zObject* owner) {
  // Returns even when the result is null, so a world object outside every world never reaches the
  // fallback.
  if (owner && (owner->GetTypeCode() == kTypeDimension || owner->IsWorldObject())) {
    return OwnerDimension(owner);
  }
  Engine* engine = gEngine;
  return engine ? AsDimension(engine->currentDimension) : nullptr;
}
