// A group of simulated units that an affiliation keeps in one star system: its units, their
// aggregate attributes, a shared Position the units stand around and the leader whose moves
// carry the group along. An affiliation's group templates are groups without a fleet.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/worldsim/sim_attributes.h"
#include "ai/worldsim/world_sim_object.h"
#include "core/position.h"

class Craft;
class Dimension;
class Fleet;
class SimUnit;

class SimGroup : public WorldSimObject {
 public:
  // Joins the fleet (none: a template).
  explicit SimGroup(Fleet* owner);
  // Leaves its fleet and releases its units.
  ~SimGroup() override;

  // Leaves the old fleet and joins the new one; with moveUnits every unit moves along.
  void SetFleet(Fleet* owner, bool moveUnits);
  // A unit read from the configuration, then count - 1 copies named group name + "-" + i.
  void CreateUnits(const char* configName, std::int32_t count);
  // A copy of each unit of the other group, named group name + "-" + (i + 1).
  void CopyUnitsFrom(const SimGroup& other);
  // A new unit standing for the craft.
  SimUnit* AddCraft(Craft* craft);
  void AddUnit(SimUnit* unit);
  void RemoveUnit(SimUnit* unit);
  // Sums, maxima and minima of the units' attributes; the leader is the first unit of the
  // largest tu above 0 (one that left the group is no longer the leader).
  void UpdateStats();
  void SetDestination(const char* target, const char* navPoint);
  WorldSimObject* FindById(std::int32_t id);
  WorldSimObject* FindByName(const char* text);

  void Update(float dt) override;
  // The world-changed event clears the placed flag (after the fleet has placed the group).
  void PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                std::intptr_t p4) override;

  // ---- Materialising (sim_unit_materialize.cpp) --------------------------------------------
  // Once per visit: the group's Position := that of a random object of the world.
  void PlaceInDimension(Dimension* world);
  void MaterializeAll(Dimension* world);
  void DematerializeAll(Dimension* world);

  std::int32_t useCount = 0;
  SimUnit* leader = nullptr;
  std::vector<SimUnit*> units;  // owned
  float weight = 1.0f;          // a template's draw weight ("weight"; 1 when absent)
  Fleet* fleet = nullptr;
  SimAttributes attributes;
  Position position;
  bool placed = false;
};
