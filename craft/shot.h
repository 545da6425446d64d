// One bolt or live beam in flight, taken from its dimension's shot pool and handed back to it.
// Every frame the dimension runs its update (life, motion, trail, homing, acceleration) and then
// its hit test (a ray along its path, damage to what it hit, sparks, a scorch mark, the line).
// A bolt ends at its first hit or when its life runs out; a beam lives as long as its weapon
// goes on firing it. Shots are made in the object arena: a battle's thousands lie one after
// another in 2 MB pages, in the pool's order, which is the order the frame's passes read them in.
#pragma once

#include <array>
#include <cstdint>

#include "engine/ports/object_handle.h"
#include "objects/world_object.h"

class Light;
class ParticleSystem;
class ShotType;

class Shot final : public WorldObject {
 public:
  Shot();
  ~Shot() override;

  // The pool's in-use flag.
  bool IsActive() const { return inUse; }
  void SetActive(bool on) { inUse = on; }
  // The shot's entry in its world's pool (set by the pool).
  std::int32_t GetPoolSlot() const { return poolSlot_; }
  void SetPoolSlot(std::int32_t slot) { poolSlot_ = slot; }
  // The flare light that goes with the shot (null: none); the pool removes it on release. A
  // shot without one answers from its own line.
  WorldObject* GetEffect() const;
  void SetEffect(WorldObject* effect);
  // Deletes the shot's models (the pool reuses the shot without them).
  void ReleaseModels() {
    if (mayCarry_) ClearModels();
    RenoteCarried();
  }
  // The models of the shot's type in place of its own; a bolt without models of a type without
  // any reads neither list: it only forgets its radius, as the copy would.
  void TakeModelsOf(WorldObject* type);
  // WorldObject::RestoreNoCollision, reading the model list only when the shot may have models.
  void RestoreNoCollision();

  // The table index of the shield flash this shot lit (-1: none yet): one flash per shot.
  std::int32_t GetFlashLightIndex() const { return shieldEffectIndex; }
  void SetFlashLightIndex(std::int32_t index) { shieldEffectIndex = index; }

  // Starts the shot at the position (the muzzle offset from its shooter until the first hit
  // test) with the shooter's velocity and its own course.
  void Launch(Dimension* dimension, const Position& position, const Vector& inheritedVelocity,
              const Vector& course);
  void Update(float dt) override;
  // Whether the shot's next update in that pool's world is plain flight: an aging bolt in
  // still flight that neither idles, homes, speeds up nor has a flare, and whose trail emits
  // nothing then. That update only counts its life down and moves it: the pool may count the
  // life down itself and leave the move to FlyPlain, just before the shot's next hit test, so
  // that a frame reads the shot once.
  bool FliesPlainIn(const Dimension* pool) const;
  // The rest of a plain flight's update (FliesPlainIn), the life left after it counted down by
  // the pool: the move, seen from the camera where it was at the update.
  void FlyPlain(float dt, float life, const Position& camera);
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
  // A parent, models, children, configuration and the name are noted in the shot's own line.
  void SetParent(zObject* newParent) override;
  void AddChild(zObject* child) override;
  void SetName(const char* text) override;
  void AdoptName(String::OwnedText text) override;
  void SetPosition(const Position& p) override;
  void LoadConfig() override;
  void Clone(zObject* source) override;
  void Load(const String& key, const String* value, zObject** objects, std::int32_t count) override;

  ObjectHandle GetOwnerHandle() const override { return ownerHandle; }
  bool IsBeam() const override { return isBeam; }

  // Read only at launch, release and on a hit, or for flares; they fill the line of the world
  // object's last fields, so that a launch writes as few lines of the shot as it can.
  float lifeSpan = 0.0f;
  std::int32_t shieldEffectIndex = -1;
  std::int32_t hitCount = 0;

 private:
  std::int32_t poolSlot_ = -1;

 public:
  // The fade, kept while the shot has a flare (whose intensity follows it).
  float lifeFraction = 1.0f;
  // Read only while the bolt speeds up.
  float acceleration = 10.0f;
  float hitEnergy = 100.0f;
  float impactEffectTimer = 0.0f;
  float lineWidth = 1.0f;
  Color lineColor{1.0f, 1.0f, 1.0f};
  ObjectHandle targetHandle;

  // What the update of a flying bolt reads, in one cache line, the hit test too (the rest is
  // read at launch, on a hit, when a trail emits, while it idles, homes or speeds up, or for
  // flares only).
  alignas(64) ShotType* shotType = nullptr;
  // The world the shot flies in: the world object's, set with it wherever the shot joins or
  // leaves one, and kept here so that neither pass need read the world object's line of it.
  Dimension* flightWorld = nullptr;

 private:
  using CellIndices = std::array<std::int64_t, 3>;
  // Where the shot was at its last hit test, while it is still in the same cells as now
  // (previousInLine_): the offsets of that place; the cells are the shot's own. Else the whole
  // place is in previousPosition_ (PreviousPosition).
  double previousOffsets_[3] = {0.0, 0.0, 0.0};

 public:
  Vector course;
  float lifeLeft = 0.0f;

 private:
  float trailTimer_ = 0.0f;

 public:
  bool inUse : 1 = false;
  bool isBeam : 1 = false;
  bool aging : 1 = true;
  bool launchPending : 1 = true;
  // Whether a homing bolt is on course (read only while it speeds up).
  bool onCourse : 1 = true;

 private:
  // Whether the shot may have a parent, models or children (false: it has none), kept wherever
  // any can change, so that a bolt's update, release and launch read none of their lines.
  bool mayCarry_ : 1 = true;
  // Whether the name is the one every launch gives (kept wherever the name can change): a
  // launch then leaves the name's lines unread. A shot is in no world's table, so renaming it
  // to the name it has notes no change.
  bool launchNamed_ : 1 = false;
  // Whether it has a flare light (GetEffect), so that the update reads that line only then.
  bool hasFlare_ : 1 = false;
  // Whether the world object's fields that its own update reads (its flags, countdown, ignore
  // range, controllers, velocity, speed, turn rates and turn delta) were idle at the end of the
  // shot's last update, with neither a parent nor models, and have not been written since: the
  // update then leaves their lines unread and clean (FliesStill). Every launch, join,
  // configuration, parent and homing turn ends it.
  bool stillFlight_ : 1 = false;
  // Whether the place of the last hit test is in previousOffsets_ (see there).
  bool previousInLine_ : 1 = false;
  // Whether the idle time, homing and top speed are set (each as its setter notes), so that
  // the update reads their line only then; whether the shot trails its type's shot effect.
  bool idling_ : 1 = true;
  bool hasTrail_ : 1 = false;
  bool homing_ : 1 = false;
  bool speedsUp_ : 1 = false;

  // Read by the hit test only at the first test and on a hit, or while the last place is not
  // in the shot's own line.
  Position previousPosition_;

 public:
  ObjectHandle ownerHandle;
  // Where the shot was at its last hit test (the start of the next test's ray).
  Position PreviousPosition() const {
    return previousInLine_ ? PreviousIn(Cells()) : previousPosition_;
  }
  // The seconds the shot flies before it trails or homes (> 0: it idles). Each of these values
  // is read only while its flag is set, and written only then: a launch writes none of their line.
  void SetIdleTime(float seconds) {
    idling_ = seconds > 0.0f;
    if (idling_) idleTimer_ = seconds;
  }
  // Whether the shot emits its type's shot effect behind it as it flies.
  void SetTrailing(bool on) { hasTrail_ = on; }
  // Radians a second the shot turns toward its target (> 0: it homes).
  void SetTrackAmount(float amount) {
    homing_ = !(amount <= 0.0f);
    if (homing_) trackAmount_ = amount;
  }
  // The square of the speed a homing shot on course speeds up to (> 0: it speeds up).
  void SetMaxSpeedSquared(float squared) {
    speedsUp_ = squared > 0.0f;
    if (speedsUp_) maxSpeedSquared_ = squared;
  }

 private:
  Light* flareLight_ = nullptr;  // GetEffect
  float maxSpeedSquared_ = 0.0f;
  float trackAmount_ = 0.0f;
  float idleTimer_ = 150.0f;

 public:
  Position lastTrailPosition;

 private:
  // Notes whether the shot has a parent, models or children now, and ends still flight: each
  // caller may have written the world object's fields.
  void NoteCarried() {
    mayCarry_ = parent || !models_.empty() || !children.empty();
    stillFlight_ = false;
  }
  // The same where none can have been given to the shot: one without any reads none of them.
  void RenoteCarried() {
    if (mayCarry_) {
      NoteCarried();
    } else {
      stillFlight_ = false;
    }
  }
  // The hit test's end: the place is the next test's start.
  void NotePrevious();
  // Writes the previous place out whole before the shot may leave the cells it is in
  // (anything but the update's own move, which checks the cells after it).
  void KeepPrevious();
  // After a move from those cells: keeps the previous place if the cells changed.
  void KeepPreviousFrom(const CellIndices& cells) {
    if (previousInLine_ && Cells() != cells) KeepPreviousAt(cells);
  }
  void KeepPreviousAt(const CellIndices& cells);
  // The cells of the shot's place, per axis.
  CellIndices Cells() const { return {position_.x.cells, position_.y.cells, position_.z.cells}; }
  // The previous place's offsets (previousOffsets_) in those cells.
  Position PreviousIn(const CellIndices& cells) const;
  // The world object's own update of the shot; nothing for a shot in still flight
  // (stillFlight_), whose fields that update would leave as they are.
  void UpdateBody(float dt);
  // Whether the world object's fields that stillFlight_ covers are idle now.
  bool FliesStill() const;
  // The trail of a shot that trails (hasTrail_) and does not idle.
  void EmitTrail(float dt);
  // Whether the trail emits at the next update (else it only counts the time).
  bool TrailDue() const;
  // A bolt's move along its course, keeping the place of the last hit test.
  void MoveOn(float dt);
  // What the hit test strikes: the ray from origin first (a bolt's look ahead, a beam's
  // length), then the rest of the way travelled this frame beyond it; null for nothing.
  WorldObject* Strike(Dimension& world, const Vector& origin, const Vector& ray,
                      const Vector& travelled, struct RayHit& hit);
  // The first object (not the shooter) on one ray of the world's line-of-sight test.
  WorldObject* StrikeAlong(Dimension& world, const Vector& from, const Vector& direction,
                           float length, struct RayHit& hit);
  // The turn of a shot that homes (homing_) and does not idle.
  void Home(float dt);
  // The hit's sparks and scorch mark, the shield flash moved to it.
  void ShowImpact(WorldObject& object, const struct RayHit& hit, std::int32_t answer, float dt,
                  float strength);
};
