// A world object that keeps a population of clones of one prototype (asteroids and the like)
// around the viewer: up to "density" children, of which only as many stay in the world as the
// viewer's distance allows, each placed near the viewer when it is activated.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "objects/world_object.h"

class ObjectField : public WorldObject {
 public:
  static constexpr std::int32_t kCreatedPerFrame = 10;
  static constexpr std::int32_t kExaminedPerFrame = 30;

  ObjectField(const char* name, const char* configText);
  ~ObjectField() override;

  void Update(float dt) override;
  // A destroyed child leaves the world and waits to be made anew.
  void OnChildDetached(WorldObject* child) override;
  // The number of children that should be in the world now.
  float GetActiveTarget();
  // A new place for a child, written to position and returned.
  Position& PlaceObject(Position& position);

  WorldObject* GetPrototype() const { return prototype_; }
  std::int32_t GetDensity() const { return density_; }
  std::int32_t GetActiveCount() const { return activeCount_; }
  std::int32_t GetScanCursor() const { return scanCursor_; }
  float GetDecay() const { return decay_; }
  float GetCreateRange() const { return createRange_; }
  float GetOrbit() const { return orbit_; }

 private:
  void CreateChildren();
  void Activate(WorldObject& child);

  float decay_ = 0.0f;
  WorldObject* prototype_ = nullptr;  // owned
  std::int32_t activeCount_ = 0;
  std::int32_t density_ = 0;
  float createRange_ = 0.0f;
  float orbit_ = 0.0f;
  std::int32_t scanCursor_ = 0;
  std::unordered_set<WorldObject*> outside_;  // children out of the world, owned by the field
};
