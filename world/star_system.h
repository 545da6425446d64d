// One star system of the galaxy: its place on the galaxy map, names, section and cluster,
// flags, connections to other star systems and its sun's look on the map, read from the head
// and sun blocks of its star-system file. The system's space itself is loaded into a
// Dimension from the same file. Object files queued for the system ("load_objects") load
// when the player arrives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/string.h"
#include "engine/ports/world.h"
#include "object/zobject.h"
#include "platform/math/math.h"

class Galaxy;
class StarSystem;
class RenderMaterial;

// One "connection" entry of a head block. The star map draws it while the draw flag is set and
// the target is known.
struct StarSystemConnection {
  std::int32_t drawFlag = 1;
  std::int32_t shown = 1;
  StarSystem* owner = nullptr;
  StarSystem* target = nullptr;  // null until resolved, and for a name no system carries
  String ownerName;
  String destinationName;
};

class StarSystem : public zObject, public StarSystemPort {
 public:
  // Reads "starsystems\" + fileName + ".ini" (the name without ".ini").
  StarSystem(Galaxy* galaxy, const char* fileName);
  // Reads the file again for a new galaxy, from the defaults up (no connections, nothing
  // queued); the record and its flare material stay, so the worlds and jump points that
  // point at it see the new reading.
  void Read(Galaxy* galaxy);
  ~StarSystem() override;
  StarSystem(const StarSystem&) = delete;
  StarSystem& operator=(const StarSystem&) = delete;

  // The defaults of a system whose file says nothing, with no name; the flare material (made
  // once) takes the look of the material "flare-small" when it exists.
  void InitDefaults();
  void AddConnection(const char* destination);
  // Every connection's owner is this system and its target the galaxy's system of that name.
  void ResolveConnections();
  // 0 without a connection of that name; else 1 when the first one's draw flag is clear, 2
  // when it is set.
  std::int32_t HasConnectionTo(const char* destination) const;
  void SetConnectionFlag(const char* destination, std::int32_t flag);

  // Queues an object file for the system's next arrival.
  void AddPendingObject(const char* fileName);
  // Loads every queued file into the Engine's current dimension, in order, then empties the
  // queue.
  void FlushPendingObjects() override;
  const std::vector<String>& GetPendingObjects() const { return pendingObjects_; }

  const std::vector<std::unique_ptr<StarSystemConnection>>& GetConnections() const {
    return connections_;
  }
  Galaxy* GetGalaxy() const { return galaxy_; }

  // A gate of the system's file and the "starsystem" it names, checked when the galaxy loads.
  struct GateTarget {
    String gate;
    String starSystem;
  };
  std::vector<GateTarget> gateTargets;

  // The record, read by the maps, the portals, the jumps and the world simulation.
  Vector galaxyPosition{100.0f, 100.0f, 0.0f};
  // 0 without a sun "size": no sun size on the star map.
  float sunSize = 0.0f;
  String fileName;
  String cluster;
  String section;
  String sectionName;
  std::int32_t visible = 1;
  std::int32_t discovered = 1;
  std::int32_t hyperspace = 0;
  RenderMaterial* flareMaterial = nullptr;  // the renderer's
  float flareAngle = 0.0f;

 private:
  void ReadHead(ConfigBlock& block);
  void ReadSun(ConfigBlock& block);

  Galaxy* galaxy_ = nullptr;
  std::vector<std::unique_ptr<StarSystemConnection>> connections_;
  std::vector<String> pendingObjects_;
};

// The star system behind a dimension's star-system port (the world's only kind), or null.
inline StarSystem* AsStarSystem(StarSystemPort* port) { return static_cast<StarSystem*>(port); }
