/*
 * Ages world-simulation objects on game time and passes expired ones to the affiliation manager.
 * Tick gathers the time since the last update and gives it to Update, which may call Expire.
 */
#include "ai/worldsim/world_sim_object.h"

#include "ai/worldsim/affiliation_manager.h"
#include "engine/core/engine.h"
#include "platform/random/random.h"

namespace {
Engine* gWorldSimEngine = nullptr;
}

void WorldSimObject::SetEngine(Engine* engine) { gWorldSimEngine = engine; }

Engine* WorldSimObject::GetEngine() { return gWorldSimEngine ? gWorldSimEngine : gEngine; }

AffiliationManager* CurrentWorldSimulation() {
  Engine* engine = WorldSimObject::GetEngine();
  return engine ? dynamic_cast<AffiliationManager*>(engine->worldSimulation) : nullptr;
}

WorldSimObject::WorldSimObject() {
  typeCode = kTypeWorldSimObject;
  Engine* engine = GetEngine();
  lastUpdate = engine ? engine->gameTime : 0.0f;
}

void WorldSimObject::Expire() {
  running_ = false;
  if (AffiliationManager* manager = CurrentWorldSimulation()) manager->Retire(this);
}

void WorldSimObject::Update(float dt) {
  if (!running_) return;
  elapsed += dt;
  if (duration > 0.0f && elapsed > duration) Expire();
}

void WorldSimObject::Tick() {
  Engine* engine = GetEngine();
  const float now = engine ? engine->gameTime : 0.0f;
  const float since = now - lastUpdate;
  // The wait is drawn anew at each call: with 3 seconds gone, a draw of 0.1 (wait 2.5) updates
  // now, one of 0.5 (wait 4.5) leaves the time to add up.
  const float wait = plat::RandFraction() * 5.0f + 2.0f;
  if (wait < since) {
    lastUpdate = now;
    Update(since);
  }
}
