// What an affiliation knows of one star system: the handles of its own crafts there and of the
// crafts hostile to it, and whether one of its crafts there is on alert. The record registers
// with its world, which tells it about crafts that come, go and change sides.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/position.h"
#include "engine/ports/object_handle.h"

class Affiliation;
class Message;
class Craft;
class Dimension;
class WorldObject;

struct AffiliationSystemRecord {
  AffiliationSystemRecord(Affiliation* owner, Dimension* world);
  ~AffiliationSystemRecord();
  AffiliationSystemRecord(const AffiliationSystemRecord&) = delete;
  AffiliationSystemRecord& operator=(const AffiliationSystemRecord&) = delete;

  // Rebuilds the hostile list from the world's table.
  void RefreshHostiles();
  // A craft entered the world, left it, or changed its affiliation (each may be null).
  void NoteCrafts(WorldObject* added, WorldObject* removed, WorldObject* changed);
  // Recomputes the flag from the own crafts; a change raises "affiliation_alert" or
  // "affiliation_dealert".
  void UpdateAlert();

  // ---- Searches and radio (affiliation_targets.cpp) ----------------------------------------
  void FindTarget(WorldObject* searcher, ObjectHandle& handle, std::int32_t mode,
                  std::int32_t selector, std::int32_t excludedId);
  void NextTarget(ObjectHandle& handle, std::int32_t mode, bool includeParented, Craft* detector);
  void PreviousTarget(ObjectHandle& handle, std::int32_t mode, bool includeParented,
                      Craft* detector);
  std::int32_t FindWitness(Craft* craft, std::int32_t selector, WorldObject* target);
  void Relay(const Position& origin, Message* event, std::int32_t targetId, double range);

  Dimension* world;
  // In the order the crafts were listed (target stepping walks it); changed only here.
  std::vector<ObjectHandle> hostile;
  std::vector<ObjectHandle> own;
  Affiliation* owner;
  bool onAlert = false;

 private:
  // The ids of each list, so that noting a craft does not walk the list.
  std::unordered_set<std::int32_t> hostileIds_;
  std::unordered_set<std::int32_t> ownIds_;

  void ClearHostiles();
  void ListHostile(const ObjectHandle& handle);
  void ListOwn(const ObjectHandle& handle);
  void Unlist(std::int32_t id);
};
