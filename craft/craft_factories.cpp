#include "craft/craft_factories.h"

#include <vector>

#include "craft/craft.h"
#include "engine/ports/factories.h"

void RegisterCraftFactories(EngineFactories& factories) {
  // The engine makes prototypes with it ("craft-" entries of its table) and places clones of
  // them: the prototypes live as long as the program.
  factories.createCraft = [](const char* name, const char* configReference) -> WorldObjectPort* {
    static auto* prototypes = new std::vector<Craft*>();
    prototypes->push_back(new Craft(name, configReference, nullptr));
    return prototypes->back();
  };
}
