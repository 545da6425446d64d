// What the engine uses of the factions, AI and world-simulation subsystem.
#pragma once

#include <cstdint>

#include "object/zobject.h"

class ScriptThread;
class ConversationPort;

// The type codes of the world-simulation objects: the manager, affiliations and fleets; units;
// groups.
inline constexpr std::int32_t kTypeWorldSimObject = 7001;
inline constexpr std::int32_t kTypeSimUnit = 7002;
inline constexpr std::int32_t kTypeSimGroup = 7003;

// A node of the world simulation; the Engine keeps the root (the affiliation manager).
class WorldSimObjectPort : public zObject {
 public:
  // One step of the simulation.
  virtual void Update(float gameDt) = 0;
  // A notification passed down the simulation; 600001: the player entered world p1 (a
  // dimension pointer) and left world p2.
  virtual void PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                        std::intptr_t p4) = 0;
  // The object's conversation (units and containers fall back on their owner's); null: none.
  virtual ConversationPort* GetConversation() { return nullptr; }
};

// The object as a world-simulation object, by its type code; null for any other object.
inline WorldSimObjectPort* AsWorldSimObject(zObject* object) {
  if (!object) return nullptr;
  const std::int32_t code = object->GetTypeCode();
  return code >= kTypeWorldSimObject && code <= kTypeSimGroup
             ? static_cast<WorldSimObjectPort*>(object)
             : nullptr;
}

// A battle-level faction (type code 9800), registered in the Engine's named table under
// "affiliation-" and its name. The faction is a world object (WorldObjectPort::AsAffiliation
// gives this side of it); the port adds no second object base.
class AffiliationPort {
 public:
  virtual ~AffiliationPort() = default;
  // The faction as an object (its name, its full name, its type code 9800).
  virtual zObject* AsObject() = 0;
};

// The AI controller of a craft (type code 1009).
class AIMindPort : public zObject {
 public:
  // The thread the mind runs as its craft's main script (owned by the mind).
  virtual ScriptThread* GetScriptThread() const = 0;
  virtual void SetScriptThread(ScriptThread* thread) = 0;
  // The craft the mind follows (null: none) and the flag that the mind's craft flies in the
  // player's group, which the world sets from the leaders when the player enters a world.
  virtual zObject* GetLeader() const = 0;
  virtual void SetPlayerGroup(bool on) = 0;
};
