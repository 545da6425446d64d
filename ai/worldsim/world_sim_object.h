// The world simulation: the factions' strength moving between star systems as data, beside the
// loaded world. One AffiliationManager (the Engine's world simulation) holds a SimAffiliation
// per affiliation file; each holds one Fleet per star system it is present in, a fleet holds
// SimGroups and a group holds SimUnits. The units of the player's star system stand in the
// world as crafts (sim_unit_materialize.cpp); the others travel by timed legs
// (sim_unit_route.cpp).
//
// WorldSimObject is the base of these five classes: an active flag with an optional lifetime,
// the time of its last timed update, a conversation and the speaker a unit keeps for its
// crafts. The tree lives in each class's own arrays; each level owns the next one.
#pragma once

#include <cstdint>

#include "engine/ports/factions.h"

class Engine;
class ConversationPort;
class ObjectInfo;
class AffiliationManager;

class WorldSimObject : public WorldSimObjectPort {
 public:
  // The notification of a switch of the current world: p1 the world entered, p2 the one left.
  static constexpr std::int32_t kWorldChanged = 600001;

  WorldSimObject();
  ~WorldSimObject() override = default;
  WorldSimObject(const WorldSimObject&) = delete;
  WorldSimObject& operator=(const WorldSimObject&) = delete;

  // The object's own conversation (containers and units fall back on their owner's).
  ConversationPort* GetConversation() override { return conversation; }
  void PassDown(std::int32_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {
  }
  // Ends the object: it stops ageing and the manager deletes it at its next update.
  virtual void Expire();
  // The lifetime step: elapsed time grows while active; past a positive duration it expires.
  void Update(float dt) override;
  // A timed update after a random 2 to 7 seconds of game time, with the whole time elapsed.
  void Tick();

  bool IsRunning() const { return running_; }

  // The Engine every world-simulation object uses (the global one until it is set).
  static void SetEngine(Engine* engine);
  static Engine* GetEngine();

  float duration = -1.0f;  // lifetime in seconds; 0 or below: none
  float elapsed = 0.0f;
  float lastUpdate = 0.0f;  // game time of the last timed update
  ConversationPort* conversation = nullptr;
  ObjectInfo* speaker = nullptr;  // a unit's craft speaker, kept across materialisations

 private:
  bool running_ = true;
};

// The Engine's world simulation when it is an affiliation manager; null otherwise.
AffiliationManager* CurrentWorldSimulation();

// A world-changed parameter as a world: non-null only.
class Dimension;
inline Dimension* WorldParameter(std::intptr_t value) {
  return value != 0 ? reinterpret_cast<Dimension*>(value) : nullptr;
}
