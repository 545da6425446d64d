/*
 * Fills two entries of the engine's factory table with captureless lambdas: one makes planets, the
 * other clones an object.
 */
#include "objects/object_factories.h"

#include "engine/ports/factories.h"
#include "objects/clone_object.h"
#include "objects/planet.h"

void RegisterObjectFactories(EngineFactories& factories) {
  factories.createPlanet = [](const char* name, const char* configReference) -> WorldObjectPort* {
    return new Planet(name, configReference);
  };
  factories.cloneObject = [](zObject* source) { return CloneObject(source, nullptr); };
}
