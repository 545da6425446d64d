// The invisible blast fragment an explosion leaves behind: for one to three seconds it shakes
// the player's view and damages every object within its blast range, then leaves the world.
#pragma once

#include "objects/world_object.h"

class DebrisObject : public WorldObject {
 public:
  DebrisObject(const Position& position, const Vector& velocity, float blastDamage, float shake,
               float blastRange, float lifetime);

  void Update(float dt) override;
  // This frame's share of the shake at the camera; never below 0, and 0 without a range.
  float GetShakeAt(float dt);

  // A fragment has no models and never collides.
  void SyncModels() override {}
  void CallSyncModels(float) override {}
  void Collide(float, std::int32_t) override {}

  float GetBlastRange() const { return blastRange_; }
  float GetBlastDamage() const { return blastDamage_; }
  float GetShake() const { return shake_; }
  float GetLifetime() const { return lifetime_; }

 private:
  void Blast();

  float blastRange_ = 0.0f;
  float blastDamage_ = 0.0f;
  float shake_ = 0.0f;
  float lifetime_ = 0.0f;
  float damageFactor_ = 0.5f;
  float blastTimer_ = 0.0f;
};
