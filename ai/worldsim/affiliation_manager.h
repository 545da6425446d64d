// The root of the world simulation and the Engine's one way into it: a SimAffiliation per
// affiliation file, updated one per frame in turn, the retire list of expired objects, the
// world-changed notification passed down the tree, crafts placed by star-system files bound to
// units, and finds by id or name. Its own symbols are the campaign variables, with the
// "_home" and "_id" symbols of each affiliation.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/worldsim/world_sim_object.h"

class Craft;
class StarSystem;
class SimAffiliation;

class AffiliationManager : public WorldSimObject {
 public:
  // Reads every "affiliations\*.ini" file (its full name printed in its colour).
  AffiliationManager();
  // Releases the whole tree and the objects still waiting to be retired.
  ~AffiliationManager() override;

  // Releases the tree, empties the campaign variables and reads the files again; threads bound
  // to the manager's symbols keep their bindings.
  void Rebuild();
  void StartSimulation(std::int32_t unused = 0);
  // Every side's relations from its file applied again, after a reset of the battle-level sides.
  void ApplyRelations();
  // Deletes retired objects, updates the next affiliation in turn, then its own lifetime.
  void Update(float dt) override;
  void PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                std::intptr_t p4) override;
  // Queues an expired object for deletion (once).
  void Retire(WorldSimObject* object);
  // Binds a craft placed into a star system to a unit of its affiliation's fleet there; red
  // console lines for a craft without affiliation or without a simulated one.
  void AssignCraft(Craft* craft, StarSystem* system, const char* unitName);

  SimAffiliation* FindAffiliation(const char* name) const;
  WorldSimObject* FindSimObjectById(std::int32_t id) const;
  WorldSimObject* FindSimObjectByName(const char* name) const;
  const std::vector<SimAffiliation*>& GetAffiliations() const { return affiliations_; }
  std::int32_t GetRetireCount() const { return static_cast<std::int32_t>(retired_.size()); }

  // The index of the affiliation the next update of any manager updates.
  static std::int32_t& RotatingIndex();

 private:
  void ReadAffiliations();
  void ReleaseTree();

  std::vector<SimAffiliation*> affiliations_;  // owned
  std::vector<WorldSimObject*> retired_;       // owned
};
