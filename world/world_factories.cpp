#include "world/world_factories.h"

#include <memory>
#include <vector>

#include "engine/ports/factories.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/win/exit.h"
#include "world/dimension.h"

namespace {

// The worlds made through the factory live until the end of the program.
std::vector<std::unique_ptr<Dimension>>& Worlds() {
  static std::vector<std::unique_ptr<Dimension>> worlds;
  return worlds;
}

}  // namespace

void DeleteWorlds() { Worlds().clear(); }

void RegisterWorldFactories(EngineFactories& factories) {
  factories.createDimension = [](const char* name, const char* text, std::int32_t particles,
                                 std::int32_t, std::int32_t) -> DimensionPort* {
    if (Worlds().empty()) plat::AtExit(DeleteWorlds);
    Worlds().push_back(std::make_unique<Dimension>(name, text, particles));
    return Worlds().back().get();
  };
  factories.registerObjectSettings = [](Engine& engine) { RegisterObjectSettings(&engine); };
  factories.createWorldObjectFromConfig = [](const char* name,
                                             const char* configReference) -> WorldObjectPort* {
    return new WorldObject(name, configReference, false);
  };
}
