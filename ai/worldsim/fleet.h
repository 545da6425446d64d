// The presence of one simulated affiliation in one star system: its groups there, its
// neighbouring fleets along the connections, its share weight, whether the player's world is
// its star system (its units then stand there as crafts), and the autopilot gate of that star
// system: an allow list of destination names, empty for "everything allowed".
#pragma once

#include <cstdint>
#include <vector>

#include "ai/worldsim/world_sim_object.h"
#include "core/string.h"

class Craft;
class Dimension;
class SimAffiliation;
class SimGroup;
class StarSystem;

class Fleet : public WorldSimObject {
 public:
  // Named after its star system.
  Fleet(SimAffiliation* owner, StarSystem* system);
  // Releases its groups.
  ~Fleet() override;

  // Its own conversation, else its affiliation's.
  ConversationPort* GetConversation() override;
  // The world-changed event first leaves the left world (its units turn back into data, empty
  // groups go), then enters the new one; every notification then reaches the groups.
  void PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                std::intptr_t p4) override;
  void Update(float dt) override;

  void AddNeighbour(Fleet* fleet);
  // Depth-first from the home fleet: the first visit fixes 1 / depth (1 at the home fleet).
  void SpreadWeight(std::int32_t depth);
  // Binds a craft placed into this star system as a unit of a group (named by unitName when
  // one has units; a new group otherwise); a craft already bound stays as it is.
  void AddCraft(Craft* craft, const char* unitName);
  void EnterStarSystem(Dimension* world);
  void LeaveStarSystem(Dimension* world);
  void AddGroup(SimGroup* group);
  void RemoveGroup(SimGroup* group);
  WorldSimObject* FindById(std::int32_t id);
  WorldSimObject* FindByName(const char* text);

  bool IsAutopilotAllowed(const char* destination) const;
  void AllowAutopilotTo(const char* destination);
  // Takes the last equal entry out; "*" empties the list.
  void DenyAutopilotTo(const char* destination);

  float weight = -1.0f;
  std::vector<SimGroup*> groups;  // owned
  SimAffiliation* affiliation = nullptr;
  StarSystem* starSystem = nullptr;
  std::vector<Fleet*> neighbours;
  bool present = false;
  std::vector<String> allowedDestinations;
};
