/*
 * Fills two slots of the engine's factory table; each call of the creator makes a new manager.
 */
#include "ai/worldsim/world_sim_factories.h"

#include "ai/worldsim/affiliation_manager.h"
#include "engine/ports/factories.h"

void RegisterWorldSimFactories(EngineFactories& factories) {
  factories.worldSimSetEngine = WorldSimObject::SetEngine;
  factories.createAffiliationManager = []() -> WorldSimObjectPort* {
    return new AffiliationManager();
  };
}
