// The shared prototype of the shots of one kind: lifetime, speed and turning, colour, width,
// line material, energy, beam flag, flare and the particle effects of firing, flight and impact.
// Built from a configuration block, kept in the Engine's named table and never placed in a
// world: each time a weapon fires it stamps its values and models onto a pooled shot.
#pragma once

#include <vector>

#include "objects/world_object.h"

class Light;
class ParticleSystem;
class RenderMaterial;
class Shot;

class ShotType : public WorldObject {
 public:
  // name: the weapon's "shottype" value; configLine: "config=" and the block's name.
  ShotType(const char* name, const char* configLine);
  ~ShotType() override;

  // A shot from the weapon's world's pool, launched with the muzzle offset (relative to the
  // shooter), the shooter's velocity and the muzzle velocity, aimed at the target (may be
  // null); null when the pool gives none. extra is not used (weapons pass 0.1).
  Shot* Spawn(WorldObject* weapon, const Position& offset, const Vector& inheritedVelocity,
              const Vector& muzzleVelocity, WorldObject* target, float extra);
  // Draws a shot's textured line from `from` along `extent` (both relative to the viewer), when
  // the world is the one on screen and the type has a line material.
  virtual void DrawLine(Dimension* dimension, const Vector& from, const Vector& extent);

  // The sample of the "activate-sfx" of the type's information, or 0.
  std::int32_t GetActivateSound() const;

  float lifetime = 0.0f;
  Color colour{1.0f, 0.0f, 0.0f};
  float width = 2.0f;
  float energyAmount = 0.0f;
  float velocity = -1.0f;
  float acceleration = 0.1f;
  float trackAmount = 0.0f;
  float idleTime = 0.0f;
  bool drawAsLine = true;
  bool isBeam = false;
  RenderMaterial* material = nullptr;
  ParticleSystem* impactEnergyEffect = nullptr;
  ParticleSystem* impactSolidEffect = nullptr;
  ParticleSystem* shootEffect = nullptr;
  ParticleSystem* shotEffect = nullptr;
  float flareSize = 0.0f;
  std::vector<Light*> flareLights;

 private:
  void ReadKeys();
  void FindEffects();
};

// The shot type of a weapon's "shottype" value from the Engine's named table, made and added
// there on first use (a value with a '.' names its block, otherwise "shot_" + value); null
// without an Engine.
ShotType* FindOrCreateShotType(const char* value);
