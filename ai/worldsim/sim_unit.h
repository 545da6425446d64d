// One simulated craft of the world simulation, a member of a group of a fleet (whose star
// system is the unit's). While its star system is the player's it stands in the world as a
// Craft (sim_unit_materialize.cpp); otherwise it is data. A travel order (target star system,
// nav point) is carried out in legs (sim_unit_route.cpp); changing star system and arriving
// raise "jump" and "arrive" with their campaign variables.
#pragma once

#include <cstdint>
#include <memory>

#include "ai/worldsim/sim_attributes.h"
#include "ai/worldsim/world_sim_object.h"
#include "core/position.h"
#include "core/string.h"

class Craft;
class Dimension;
class Fleet;
class SimGroup;
class StarSystem;

// An order (target star system and nav point) or the leg under way (target: the star system
// the leg belongs to).
struct TravelOrder {
  String target{""};
  String navPoint{""};
  StarSystem* starSystem = nullptr;
  float length = 60.0f;
  float elapsed = 0.0f;
};

class SimUnit : public WorldSimObject {
 public:
  // Radius within which a craft has reached a nav point or a jump point.
  static constexpr double kArrivalRadius = 120000.0;

  // A unit of the configuration (its "worldsim" blocks read; empty: a copy to be filled).
  SimUnit(Fleet* owner, const char* configName);
  // A unit standing for an existing craft.
  SimUnit(Fleet* owner, Craft* craft);
  // Lets its craft and conversation go and leaves its group.
  ~SimUnit() override;

  void CopyFrom(const SimUnit* other);
  // A new order (the old one dropped), planned at once.
  void SetDestination(const char* target, const char* navPoint);
  void Update(float dt) override;
  void SetStarSystem(Fleet* owner);
  void MoveToStarSystem(StarSystem* system);
  void RaiseArrive();
  void SetNameTag(const char* tag) { locationTag = String(tag ? tag : ""); }
  void SetGroup(SimGroup* newGroup);
  ConversationPort* GetConversation() override;
  // Leaves its group first.
  void Expire() override;
  // Seconds of a stay in hyperspace from this star system to the named one.
  float TravelTime(const char* systemName) const;
  StarSystem* GetStarSystem() const;

  // ---- Conversation (sim_unit_conversation.cpp) --------------------------------------------
  // The conversation a worldship block gives the unit. With a name: the Engine's conversation
  // of that name, which the unit then owns as speaker (none when no conversation has the
  // name). Without one, when the unit has none yet: a new empty conversation of its own, which
  // goes with the unit.
  void TakeConversation(const char* name);

  // ---- Route planning (sim_unit_route.cpp) -------------------------------------------------
  void PlanRoute();

  // ---- Materialising (sim_unit_materialize.cpp) --------------------------------------------
  // The group's Position plus the unit's offset (its own Position without a group).
  Position GetWorldPosition() const;
  void Materialize(Dimension* world);
  void Dematerialize(Dimension* world);
  // The craft that stands for the unit is going: the link goes with it.
  void ForgetCraft(const Craft* craft);
  Craft* GetCraft() const { return craft_; }

  String unitConfig{""};
  std::int32_t craftId = -1;
  Fleet* fleet = nullptr;
  String locationTag{""};
  SimAttributes attributes;
  bool enc = true;
  SimGroup* group = nullptr;
  Position position;
  bool firstFlag = true, secondFlag = true;
  bool needsPlacement = true;
  std::unique_ptr<TravelOrder> order;
  std::unique_ptr<TravelOrder> leg;

 private:
  void LinkCraft(Craft* craft);
  void UnlinkCraft();
  void ForgetSpeakerOf(const Craft& craft);
  // Starts a leg of the own star system towards the position, timed by the hyperdrive.
  void FlyTo(Craft& craft, const Position& destination);

  // Lets the conversation go: its own one is deleted, a listed one loses its owner.
  void ReleaseConversation();

  Craft* craft_ = nullptr;  // the craft standing for the unit, while linked
  bool ownsConversation_ = false;
};
