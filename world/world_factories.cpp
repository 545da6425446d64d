#include "world/world_factories.h"

#include "engine/ports/factories.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "world/dimension.h"

void RegisterWorldFactories(EngineFactories& factories) {
  factories.createDimension = [](const char* name, const char* text, std::int32_t particles,
                                 std::int32_t, std::int32_t) -> DimensionPort* {
    return new Dimension(name, text, particles);
  };
  factories.registerObjectSettings = [](Engine& engine) { RegisterObjectSettings(&engine); };
  factories.createWorldObjectFromConfig = [](const char* name,
                                             const char* configReference) -> WorldObjectPort* {
    return new WorldObject(name, configReference, false);
  };
}
