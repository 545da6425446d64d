// One bolt or live beam in flight, taken from its dimension's shot pool and handed back to it.
// Every frame the dimension runs its update (life, motion, trail, homing, acceleration) and then
// its hit test (a ray along its path, damage to what it hit, sparks, a scorch mark, the line).
// A bolt ends at its first hit or when its life runs out; a beam lives as long as its weapon
// goes on firing it. Shots are made in the object arena: a battle's thousands lie one after
// another in 2 MB pages, in the pool's order, which is the order the frame's passes read them in.
#pragma once

#include <cstdint>

#include "engine/ports/object_handle.h"
#include "objects/object_arena.h"
#include "objects/world_object.h"

class Light;
class ParticleSystem;
class ShotType;

class Shot final : public WorldObject, public object_arena::Placed {
 public:
  Shot();
  ~Shot() override;

  // The pool's in-use flag.
  bool IsActive() const { return inUse; }
  void SetActive(bool on) { inUse = on; }
  // The shot's entry in its world's pool (set by the pool).
  std::int32_t GetPoolSlot() const { return poolSlot_; }
  void SetPoolSlot(std::int32_t slot) { poolSlot_ = slot; }
  // The flare light that goes with the shot (null: none); the pool removes it on release.
  WorldObject* GetEffect() const;
  void SetEffect(WorldObject* effect);
  // Deletes the shot's models (the pool reuses the shot without them).
  void ReleaseModels() {
    ClearModels();
    NoteCarried();
  }

  // The table index of the shield flash this shot lit (-1: none yet): one flash per shot.
  std::int32_t GetFlashLightIndex() const { return shieldEffectIndex; }
  void SetFlashLightIndex(std::int32_t index) { shieldEffectIndex = index; }

  // Starts the shot at the position (the muzzle offset from its shooter until the first hit
  // test) with the shooter's velocity and its own course.
  void Launch(Dimension* dimension, const Position& position, const Vector& inheritedVelocity,
              const Vector& course);
  void Update(float dt) override;
  // The late update: the ray test and the damage.
  void LateUpdate(float dt) override { CheckHits(dt); }
  void CheckHits(float dt);
  // Ends the shot and hands it back to the pool.
  void Release();

  void JoinDimension(DimensionPort* dimension) override;
  void RemoveFromWorld(bool withDebris) override;
  // A shot is never destroyed by the world, only released; it takes no collisions.
  void Destroy() override {}
  void Collide(float, std::int32_t) override {}
  void CallSyncModels(float frameSeconds) override;
  // The cache lines of the shot (bit n: bytes 64n to 64n + 63) that each of the world's passes
  // over its shots reads of a flying bolt: the update, the model sync and the hit test. Not the
  // table pointer's: the passes call the shot's own functions directly.
  struct PassLines {
    std::uint32_t update = 0, sync = 0, hits = 0;
  };
  PassLines GetPassLines() const;
  // Whether the model sync of the shot may do anything: it has models to place, or a parent
  // (a beam under its weapon). The pool passes the others by without reading them; a bolt
  // without either answers from its own line.
  bool NeedsModelSync() const { return mayCarry_ && (!models_.empty() || parent); }
  // A parent, models and configuration are noted in the shot's own line.
  void SetParent(zObject* newParent) override;
  void LoadConfig() override;
  void Clone(zObject* source) override;
  void Load(const String& key, const String* value, zObject** objects, std::int32_t count) override;

  ObjectHandle GetOwnerHandle() const override { return ownerHandle; }
  bool IsBeam() const override { return isBeam; }

  // Read only at launch and on a hit; they fill the last bytes of the world object's fields.
  float lifeSpan = 0.0f;
  std::int32_t shieldEffectIndex = -1;
  std::int32_t hitCount = 0;
  // What the hit test reads of a flying bolt besides the update's line, in a cache line of its
  // own that the update leaves unread: where it was, whose it is.
  alignas(64) Position previousPosition;
  ObjectHandle ownerHandle;

 private:
  Light* flareLight_ = nullptr;  // GetEffect

 public:
  // What the update of a flying bolt reads, in one cache line, the hit test too (the rest is
  // read at launch, on a hit, when a trail emits or for flares only).
  ShotType* shotType = nullptr;
  // The world the shot flies in: the world object's, set with it wherever the shot joins or
  // leaves one, and kept here so that neither pass need read the world object's line of it.
  Dimension* flightWorld = nullptr;
  ParticleSystem* trailEmitter = nullptr;
  Vector course;
  float lifeLeft = 0.0f;
  float lifeFraction = 1.0f;  // the fade; the flare's intensity follows it
  float maxSpeedSquared = 0.0f;
  float trackAmount = 0.0f;
  float idleTimer = 150.0f;
  float trailTimer = 0.0f;
  bool inUse : 1 = false;
  bool isBeam : 1 = false;
  bool aging : 1 = true;
  bool launchPending : 1 = true;

 private:
  // Whether the shot may have a parent or models (false: it has neither), kept wherever either
  // can change, so that a bolt's update and the pool read neither field's line.
  bool mayCarry_ : 1 = true;
  // Whether it has a flare light (GetEffect), so that the update reads that line only then.
  bool hasFlare_ : 1 = false;
  // Whether the world object's fields that its own update reads (its flags, countdown, ignore
  // range, controllers, velocity, speed, turn rates and turn delta) were idle at the end of the
  // shot's last update, with neither a parent nor models, and have not been written since: the
  // update then leaves their lines unread and clean (FliesStill). Every launch, join,
  // configuration, parent and homing turn ends it.
  bool stillFlight_ : 1 = false;

 public:
  // Read only while the bolt speeds up.
  float acceleration = 10.0f;
  bool onCourse = true;
  float hitEnergy = 100.0f;
  float impactEffectTimer = 0.0f;
  float lineWidth = 1.0f;
  Color lineColor{1.0f, 1.0f, 1.0f};
  ObjectHandle targetHandle;
  Position lastTrailPosition;

 private:
  // Notes whether the shot has a parent or models now, and ends still flight: each caller may
  // have written the world object's fields.
  void NoteCarried() {
    mayCarry_ = parent || !models_.empty();
    stillFlight_ = false;
  }
  // The world object's own update of the shot; nothing for a shot in still flight
  // (stillFlight_), whose fields that update would leave as they are.
  void UpdateBody(float dt);
  // Whether the world object's fields that stillFlight_ covers are idle now.
  bool FliesStill() const;
  void EmitTrail(float dt);
  // What the hit test strikes: the ray from origin first (a bolt's look ahead, a beam's
  // length), then the rest of the way travelled this frame beyond it; null for nothing.
  WorldObject* Strike(Dimension& world, const Vector& origin, const Vector& ray,
                      const Vector& travelled, struct RayHit& hit);
  // The first object (not the shooter) on one ray of the world's line-of-sight test.
  WorldObject* StrikeAlong(Dimension& world, const Vector& from, const Vector& direction,
                           float length, struct RayHit& hit);
  void Home(float dt);
  // The hit's sparks and scorch mark, the shield flash moved to it.
  void ShowImpact(WorldObject& object, const struct RayHit& hit, std::int32_t answer, float dt,
                  float strength);

  std::int32_t poolSlot_ = -1;
};
