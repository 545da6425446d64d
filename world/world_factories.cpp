/*
 * Fills the engine's factory table with captureless lambdas and owns the dimensions and star
 * systems handed to the keep functions. Two function-local lists hold them, and callers get plain
 * pointers that stay valid until DeleteWorlds empties both lists.
 */
#include "world/world_factories.h"

#include <memory>
#include <vector>

#include "engine/ports/factories.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/win/exit.h"
#include "world/dimension.h"
#include "world/star_system.h"

namespace {

// The worlds made through the factory live until the end of the program.
std::vector<std::unique_ptr<Dimension>>& Worlds() {
  static std::vector<std::unique_ptr<Dimension>> worlds;
  return worlds;
}

std::vector<std::unique_ptr<StarSystem>>& StarSystems() {
  static std::vector<std::unique_ptr<StarSystem>> systems;
  return systems;
}

// The first kept world or system registers the clean-up at exit.
void RegisterCleanUp() {
  // Must run before the new entry is added, because only two empty lists trigger the registration.
  // After DeleteWorlds, the next kept item registers again.
  if (Worlds().empty() && StarSystems().empty()) plat::AtExit(DeleteWorlds);
}

}  // namespace

void DeleteWorlds() {
  Worlds().clear();
  StarSystems().clear();
}

Dimension* KeepWorld(Dimension* dimension) {
  RegisterCleanUp();
  // The list takes ownership here, so passing the same pointer twice would delete it twice.
  Worlds().emplace_back(dimension);
  return dimension;
}

StarSystem* KeepStarSystem(StarSystem* system) {
  RegisterCleanUp();
  StarSystems().emplace_back(system);
  return system;
}

StarSystem* FindKeptStarSystem(const char* fileName) {
  for (const auto& system : StarSystems()) {
    // A null name is compared as an empty one; with duplicates, the earliest kept system wins.
    if (system->fileName == (fileName ? fileName : "")) return system.get();
  }
  return nullptr;
}

std::size_t KeptStarSystemCount() { return StarSystems().size(); }

void RegisterWorldFactories(EngineFactories& factories) {
  // The last two integers are ignored.
  factories.createDimension = [](const char* name, const char* text, std::int32_t particles,
                                 std::int32_t, std::int32_t) -> DimensionPort* {
    return KeepWorld(new Dimension(name, text, particles));
  };
  factories.registerObjectSettings = [](Engine& engine) { RegisterObjectSettings(&engine); };
  factories.createWorldObjectFromConfig = [](const char* name,
                                             const char* configReference) -> WorldObjectPort* {
    // Unlike a dimension, this object joins no list here, so DeleteWorlds does not free it through
    // them.
    return new WorldObject(name, configReference, false);
  };
}
