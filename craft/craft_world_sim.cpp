// What a craft knows of the world simulation: the fleet of its side in its star system, the
// unit it stands for, and that unit's end when the craft is destroyed.
#include "ai/affiliation.h"
#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_unit.h"
#include "craft/craft.h"
#include "world/dimension.h"
#include "world/star_system.h"

Fleet* Craft::FindFleetRecord() const {
  Affiliation* side = GetAffiliation();
  Dimension* world = GetWorld();
  AffiliationManager* manager = CurrentWorldSimulation();
  if (!side || !world || !manager) return nullptr;
  SimAffiliation* affiliation = manager->FindAffiliation(side->GetName());
  return affiliation ? affiliation->FindFleetByStarSystem(AsStarSystem(world->GetStarSystem()))
                     : nullptr;
}

void Craft::RemoveFromWorld(bool withDebris) {
  if (withDebris && simUnit && !IsDetached()) simUnit->Expire();
  WorldObject::RemoveFromWorld(withDebris);
}
