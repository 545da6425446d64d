// Every object placed in a world: its place in the big space coordinate, motion and turning,
// hitpoints, lifetime and death countdown, models, scripts, numbered messages, the nearest
// object its update tracks, and the collision with that object. Built from configuration blocks
// (world_object_config.cpp) or empty; its kinds (crafts, shots, lights ...) derive from it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/position.h"
#include "core/string.h"
#include "engine/ports/object_handle.h"
#include "engine/ports/objects.h"
#include "objects/object_arena.h"
#include "platform/math/math.h"
#include "world/placement_epoch.h"

class Dimension;
class ModelObject;
class ObjectInfo;
class Animator;
class ScriptThread;
class ScriptProgram;
class RenderMesh;
class RenderHelper;
class RenderMaterial;
class Engine;
class IHalcyx3D;
struct RayHit;
class Weapon;
struct DockedEntry;

// World objects, those of every class built on this one, lie in memory of their own
// (objects/object_arena.h): on cache lines, so that the lines their frame reads are the same for
// each, in the order they are made.
class WorldObject : public WorldObjectPort, public object_arena::Placed {
 public:
  // An empty object at the origin with the reset defaults; collision stays off.
  WorldObject();
  // An object from its one-line configuration ("config=objects.rock|x=100"): the builder reads
  // the configuration file, then "x", "y", "z" place it. privateModels keeps its models out of
  // the shared prototypes.
  WorldObject(const char* name, const char* configText, bool privateModels = false);
  // What the configuration constructor makes of an empty line, without building: no models, and
  // no file-system call (a part every craft makes, or a copy that Clone then fills).
  explicit WorldObject(const char* name);
  ~WorldObject() override;
  WorldObject(const WorldObject&) = delete;
  WorldObject& operator=(const WorldObject&) = delete;

  // The defaults every object starts from (type code 1, active).
  void ResetFields();
  void Destroy() override;

  // ---- Handles, table and world ------------------------------------------------------------
  void GetHandleInto(ObjectHandle& out) override;
  std::int32_t* GetIdInto(std::int32_t* out) override;
  // Leaves the old world and joins the new one (null: leaves); a detached object stays out.
  void JoinDimension(DimensionPort* dimension) override;
  DimensionPort* GetDimension() const override;
  Dimension* GetWorld() const { return dimension_; }
  void SetDimension(Dimension* dimension) { dimension_ = dimension; }
  void DetachFromDimension();
  // Leaves the world once (world_object_removal.cpp): throws out the debris pieces, releases
  // the children and is queued for deletion by the world's late update.
  virtual void RemoveFromWorld(bool notify);
  // Credits the killer and raises "destroyed", once per object.
  virtual void OnKilled();
  virtual void OnChildDetached(WorldObject* /*child*/) {}
  WorldObject* GetNearestObject();
  const ObjectHandle& GetNearestHandle() const { return nearestHandle_; }
  // A plain world object, of no class built on this one: its late update is the base's, which
  // does nothing, and so are its other per-frame steps.
  bool IsPlain() const { return typeid(*this) == typeid(WorldObject); }
  // The 64-byte lines among the object's first 32 that the world's passes read, as bits (bit n:
  // bytes 64n to 64n + 63): its update's, its late update's and those any pass reads (the visual
  // and collision passes too); and the lines of its parts (other objects) that its update reads,
  // as bits counted from the line prefetch_ahead::kPartLinesFrom after the object. The world
  // asks for them ahead of its passes.
  struct FrameLines {
    std::uint32_t update = 0;
    std::uint32_t late = 0;
    std::uint32_t any = 0;
    std::uint32_t parts = 0;
  };
  virtual FrameLines GetFrameLines() const;
  float GetNearestDistance() const { return nearestDistance_; }

  // ---- Update (world_object_update.cpp) ----------------------------------------------------
  void Update(float dt) override;
  // Called by the world after a plain object's update: whether its next updates would only
  // forget the place cached since (no motion, turn, script, controller, countdown, suspension
  // range or collision), until something stirs it. Such an object is noted at rest, and the
  // world gives it UpdateAtRest instead until it is stirred.
  bool SettleAtRest();
  bool IsAtRest() const { return atRest_; }
  // The whole update of an object at rest, in the one line of its flags: the forgetting of the
  // world place cached since its last update (the world calls it only when one was cached).
  void UpdateAtRest() { transformValid_ = false; }
  const void* GetRestLine() const { return &transformValid_; }
  void AddController(Animator* controller);
  // Collision with the nearest object (world_object_collide.cpp).
  virtual void Collide(float dt, std::int32_t tableIndex);

  // ---- Motion (world_object_motion.cpp) ----------------------------------------------------
  virtual void SetAngleDelta(float x, float y, float z);
  virtual void SetRotationDelta(const Rotation& r);
  Rotation GetRotationDelta() const { return ddelta_; }
  void SetYawRate(float r) {
    Stir();
    yawRate_ = r;
  }
  void SetTurnRates(float yaw, float pitch, float roll);
  void AddTorque(float x, float y, float z);
  void DampRotationDelta(float f);
  virtual void Thrust(float a, float b);
  void TurnTowards(const Vector& forward, const Vector& up, float rate);
  const Vector& GetForwardAxis() override;
  const Vector& GetRightAxis() override;
  const Vector& GetUpAxis() override;
  Rotation GetWorldRotation();
  Position GetParentPosition();
  Rotation GetDirection() const { return direction_; }
  Rotation GetWorldDirection();
  void SetDirection(const Rotation& r);
  Position& GetPositionRef() { return position_; }
  Position GetPosition() const override;
  Position GetPredictedPosition(float frames);
  // Where a shot of the weapon fired now from the shooter meets this object, to first order
  // (this object's position without a weapon, without a shot type or for a beam).
  Position PredictMotion(const Position& shooterPosition, const Vector& shooterVelocity,
                         Weapon* weapon, float leadFactor);
  void SetPosition(const Position& p) override;
  // A world object in a table that takes a parent stands relative to it from then on: its
  // world's spatial index hears of it.
  void AddChild(zObject* child) override;
  // Whether the world position follows another object's (a parent's): such an object moves
  // without a change of its own position.
  virtual bool FollowsAnother() const;
  // The reference may be written through: the object is stirred.
  Vector& GetVelocityRef() {
    Stir();
    return velocity_;
  }
  Vector GetWorldVelocity() override;
  void SetVelocity(const Vector& v) {
    Stir();
    velocity_ = v;
  }
  void SetSpeedAlong(const Vector& dir, float speed);
  void AddVelocity(const Vector& dir, float scale) {
    Stir();
    velocity_ += dir * scale;
  }
  void ApplyToCamera(const Position& offset);
  double GetDistanceTo(WorldObjectPort* other) override;
  double GetDistanceToPosition(const Position& p) const;
  Position PositionToLocal(const Position& local);

  // ---- Messages and scripts (world_object_messages.cpp) ------------------------------------
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  void HandleEvent(Message* event) override;
  virtual bool AcceptsMessage(std::int32_t id);
  // Jettison: a docked object is released by its cargo bay.
  virtual void LeaveCarrier();
  virtual void OnScrap() {}
  virtual void OnLaunch() {}
  void SetNotJettisonable(bool on);
  bool IsJettisonable() const;
  bool IsScrapable() const;
  virtual bool CanLaunch() const { return false; }
  void AddScript(ScriptProgram* program);
  std::int32_t GetScriptCount() const {
    return rare_ ? static_cast<std::int32_t>(rare_->scripts.size()) : 0;
  }

  // ---- Models (world_object_models.cpp) ----------------------------------------------------
  std::int32_t GetModelCount() const final { return static_cast<std::int32_t>(models_.size()); }
  ModelObject* GetModel(std::int32_t index) const { return models_[index]; }
  const std::vector<ModelObject*>& GetModels() const { return models_; }
  RenderModel* GetRenderModel(std::int32_t index) const final;
  void AddModel(ModelObject* model);
  void CopyModelsFrom(WorldObject* other);
  virtual void ComputeRadius();
  float GetRadius() override;
  float GetRadiusField() const { return radius_; }
  // Length over width of the largest model (0 without one).
  float GetModelAspect() const { return sizeRatio1_; }
  bool IsInRange(const Vector& origin, const Vector& direction, double range, float factor);
  void RefreshVisibility();
  void SetVisible(bool show, bool remember);
  bool IsHidden() const { return hidden_; }
  void SetScale(float x, float y, float z);
  void RestoreNoCollision();
  void SetNoCollision(bool off, bool remember);
  bool HasNoCollision() const { return noCollision_; }
  const Vector& GetViewPosition() const override { return viewPosition_; }
  float GetViewDistance() const { return viewDistance_; }
  virtual void SyncModels();
  virtual void CallSyncModels(float frameSeconds);
  // CallSyncModels of an object that the caller knows to be plain (IsPlain, as its world's table
  // notes): the same work without a virtual call, which leaves unread the object's first line
  // (what a virtual call reads of it, and nothing else the sync needs).
  void SyncPlainModels();
  void WalkChildren(const Vector& origin, const Vector& direction, float length, RayHit& hit);
  bool WalkChildrenFrom(const Vector& direction);
  Vector AttachCamera(Vector& out, std::int32_t n);
  RenderMesh* FindMesh(const char* name);
  RenderMesh* GetMeshAt(std::int32_t index);
  RenderHelper* FindHelper(const char* name);
  // The material of the first mesh (over all models) whose name matches, or the first mesh
  // material that carries the name as one of its words.
  RenderMaterial* FindRenderObject(const char* name);
  // Puts the object on the surface of its parent's first model, facing out of it.
  void PlaceModelOnParent();

  // ---- Configuration (world_object_config.cpp) ---------------------------------------------
  virtual void BuildFromConfig(bool privateModels);
  virtual void LoadConfig();
  void AddCollisionSphere(const Vector& centre, float radius);
  std::int32_t GetCollisionSphereCount() const {
    return static_cast<std::int32_t>(sphereRadii_.size());
  }
  const Vector& GetSphereCentre(std::int32_t i) const { return sphereCentres_[i]; }
  float GetSphereRadius(std::int32_t i) const { return sphereRadii_[i]; }
  const String& GetTypeName() const { return typeName_; }
  std::int32_t GetDebrisCount() const { return static_cast<std::int32_t>(debris_.size()); }

  // ---- Damage (world_object_damage.cpp) ----------------------------------------------------
  // Result codes of ApplyDamage.
  static constexpr std::int32_t kHitIgnored = 0;
  static constexpr std::int32_t kHitTaken = 1000;
  static constexpr std::int32_t kHitDestroyed = 9000;
  // Kinds of damage: shots, and the blast of an explosion.
  static constexpr std::int32_t kDamageShot = 1;
  static constexpr std::int32_t kDamageCollision = 2;
  static constexpr std::int32_t kDamageBlast = 3;
  // The share of a collision's impulse (mass x speed change) that each side takes as damage.
  static constexpr float kCollisionDamagePerImpulse = 0.01f;
  // hitPoint is relative to the viewer; only the direction of push is used.
  virtual std::int32_t ApplyDamage(const Vector& hitPoint, float damage, const Vector& push,
                                   WorldObject* source, std::int32_t kind);
  // The craft that owns a damage source (id 0 or less: none) and whether it is a beam; shots
  // answer them.
  virtual ObjectHandle GetOwnerHandle() const { return ObjectHandle{0, 0}; }
  virtual bool IsBeam() const { return false; }
  void SetExplosion(zObject* effect) { explosion_ = effect; }
  void SetExplosiveStrength(float s) { explosiveStrength_ = s; }
  const ObjectHandle& GetKillerHandle() const { return killerHandle_; }
  bool IsDying() const { return dying_; }

  // ---- State and cloning (world_object_state.cpp) ------------------------------------------
  void Save(NamedList<String>& list) override;
  void Load(const String& key, const String* value, zObject** objects, std::int32_t count) override;
  void SetId(std::int32_t value) override;
  void Clone(zObject* source) override;
  zObject* Duplicate() override;
  const Vector& GetAngleDelta() const { return angleDelta_; }

  // ---- Small members -----------------------------------------------------------------------
  void AttachSymbolIndex(const char* name);
  std::int32_t GetDamageSymbolIndex() const { return damageSymbolIndex_; }
  ObjectInfo* CreateInfo(ObjectInfo* templateInfo, bool keepName);
  ObjectInfo* GetInfo() const { return info_; }
  ObjectInfo* GetSpeaker() const { return speaker_; }
  // A speaker record that someone else owns (an affiliation's person).
  void SetSpeaker(ObjectInfo* speaker) { speaker_ = speaker; }
  // Whether the speaker is the object's own record, which goes with the object.
  bool OwnsSpeaker() const {
    return rare_ && rare_->ownedSpeaker && speaker_ == rare_->ownedSpeaker.get();
  }
  void SetDestructible(bool on) { destructible_ = on; }
  bool IsDetached() const { return detached_; }
  void ClearDetached() { detached_ = false; }
  // Neither holding independent children itself nor a dependent part of another object: a
  // world object without a parent, or a child of an active one that holds independents.
  bool IsIndependent() const;
  bool IsInObjectField() const;
  bool IsPlanet() const override { return false; }
  bool GetAlignToParent() const { return alignToParent_; }
  void SetAlignToParent(bool on) { alignToParent_ = on; }
  void SetAlignToCamera(bool on) { alignToCamera_ = on; }
  void SetIgnoreRange(float range) {
    Stir();
    ignoreRangeSquared_ = range * range;
  }
  float GetIgnoreRangeSquared() const { return ignoreRangeSquared_; }

  float GetHitpoints() const override { return hitpoints_; }
  void SetHitpoints(float hp) { hitpoints_ = hp; }
  float GetMaxHitpoints() const override { return maxHitpoints_; }
  float GetMass() const { return mass_; }
  void SetMass(float mass) { mass_ = mass; }
  float GetCountdown() const { return countdown_; }
  void SetCountdown(float seconds) {
    Stir();
    countdown_ = seconds;
  }
  float GetDestroyTime() const { return destroyTime_; }
  void RequestDeath() {
    Stir();
    dying_ = true;
  }
  bool IsKilled() const { return killed_; }
  bool IsSuspended() const { return suspended_; }
  void SetSuspended(bool on) {
    Stir();
    suspended_ = on;
  }
  bool IsNavigable() const { return navigable_; }
  void SetNavigable(bool on) {
    navigable_ = on;
    NotePlacementChange(typeCode);
  }
  bool HasCollided() const { return collided_; }
  bool HasCollidedThisFrame() const { return collidedThisFrame_; }
  bool IsInShadow() const { return inShadow_; }
  void SetInShadow(bool on) { inShadow_ = on; }
  float GetSpeed() const { return speed_; }
  std::int32_t GetTargetable() const { return targetable_; }
  void SetTargetable(std::int32_t value) { targetable_ = value; }
  float GetExplosiveStrength() const { return explosiveStrength_; }
  zObject* GetExplosion() const { return explosion_; }
  std::int32_t GetChildDependencyLevel() const { return childDependencyLevel_; }
  // The surface distance of the two objects' spheres (cell units, as the scan measures).
  float ScanDistanceTo(WorldObject& other);
  // The world-simulation unit that placed the object, or 0.
  std::intptr_t GetLookupKey() const { return rare_ ? rare_->lookupKey : 0; }
  void SetLookupKey(std::intptr_t key) {
    if (key || rare_) Rare().lookupKey = key;
  }

  // The cargo-bay entry that holds the object while it is docked; null otherwise.
  DockedEntry* GetDockEntry() const { return rare_ ? rare_->dockEntry : nullptr; }
  void SetDockEntry(DockedEntry* entry) {
    if (entry || rare_) Rare().dockEntry = entry;
  }

  // The mass that divisions use: at least 1.
  float GetSafeMass() const { return mass_ > 0.0f ? mass_ : 1.0f; }

 protected:
  // The fields every constructor sets before ResetFields.
  void InitParts();
  // The named constructors' start before the build from configuration, and after it at the
  // place given.
  void StartUnbuilt();
  void StartAt(const Position& position);
  void SetChildDependencyLevel(std::int32_t level) {
    childDependencyLevel_ = level;
    holdsIndependents_ = level == 5;
  }
  // The own position changed: the world's spatial index hears of the move.
  void NoteMoved();
  // Every writer of what an update at rest reads calls this first: an object at rest leaves it,
  // and its world updates it again from the next pass.
  void Stir() const {
    if (atRest_) Wake();
  }
  void Wake() const;
  // Stores the value unless the field holds those very bits already: a line whose values stand
  // is left clean, and a world of thousands of objects writes none of it back to memory.
  template <class T>
  static void StoreChanged(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) != 0) field = value;
  }
  void RunControllers(float dt);
  // The update, for a caller that knows more of the object than its fields: scripted false
  // leaves out the scripts and the nearest-object scan (a shot's).
  void UpdateOwn(float dt, bool scripted);
  // Whether controllers run with the update (their list is read only when routines run).
  bool HasControllers() const { return routinesRun_ && !rare_->controllers.empty(); }
  // Notes whether a script or a controller runs with the update, after either list changed.
  void NoteRoutines() {
    routinesRun_ = rare_ && (!rare_->scripts.empty() || !rare_->controllers.empty());
  }
  void Explode(const Vector& hitPoint);
  void ShowHitEffects(const Vector& hitPoint, float damage, const Vector& push, WorldObject* source,
                      std::int32_t kind);
  void ThrowDebris();
  // Both sides of a collision take the impulse's damage at their touching surfaces (here and
  // there: the centres relative to the viewer; normal from other towards this object).
  void ApplyCollisionDamage(WorldObject& other, float impulse, const Vector& normal,
                            const Vector& here, const Vector& there);
  void RunScripts(float dt);
  // SyncModels, with the place asked for by a virtual call unless the object is known plain.
  template <bool kPlain>
  void SyncModelsOf();
  void ScanForNearest();
  void RebuildAxes();
  void ClearModels();
  // A 64 x 64 picture of the object's models as a new icon material; null when none is drawn.
  RenderMaterial* RenderIcon(Engine& engine, IHalcyx3D& renderer);

  // What every frame's update and position reads or writes comes first, in a few cache lines
  // just after the object record's table fields: a world of thousands of objects is updated
  // from memory the cache no longer holds, and each further line an object's update touches is
  // one more wait for memory. A craft's update reads all of it up to the turn delta but the
  // models and the cached world place (a part's); its sensors read the flags, the radius and the
  // place of the craft they look at, which lie close together.
  mutable bool transformValid_ = false;
  bool axesDirty_ = true;
  bool configLoaded_ = false;
  bool dying_ = false;
  bool suspended_ = false;
  bool collided_ = false;
  bool collidedThisFrame_ = false;
  bool noCollision_ = true;
  bool alignToParent_ = true;
  bool alignToCamera_ = false;
  // Read by the sensors of the crafts that look at the object.
  bool navigable_ = false;
  // Noted at rest by its world (SettleAtRest), until stirred.
  mutable bool atRest_ = false;
  bool radiusComputed_ = false;
  // Whether a script or a controller runs with the update (the lists in rare_ hold one):
  // the lists lie with the fields that the frame does not read.
  bool routinesRun_ = false;
  // Whether the children stand on their own (the dependency level is 5), kept with the level:
  // IsIndependent reads it here, in the line of the flags, for the object and its parent.
  bool holdsIndependents_ = false;
  float countdown_ = 0.0f;
  float radius_ = 0.0f;
  float mass_ = 10.0f;
  float ignoreRangeSquared_ = 0.0f;
  Dimension* dimension_ = nullptr;
  // What a moving object writes at each update lies in the next line: the nearest object and the
  // scan's cursor and distance, the motion, speed and turn, and the collision timer. An object
  // in flight (a rock, a craft that speeds up or slows down) leaves the line of its flags clean.
  ObjectHandle nearestHandle_;
  // The motion and the turn: an object that stands still (a camera riding on its craft, a rock)
  // reads the velocity, the turn rates and the turn delta, not its place, direction or axes.
  Vector velocity_;
  float speed_ = 0.001f;
  float yawRate_ = 0.0f, pitchRate_ = 0.0f, rollRate_ = 0.0f;
  Rotation ddelta_;
  // Run by the collision pass, which reads the nearest handle and the velocity in this line.
  float collisionTimer_ = 0.0f;
  float nearestDistance_ = 10000000.0f;
  std::int32_t scanCursor_ = 0;
  // The place and the view fields in one line of their own (a shot starts on a line): a flying
  // bolt moves and writes them without reading the lines of its turn and axes.
  Position position_;
  float viewDistance_ = 0.0f;
  Vector viewPosition_;
  Rotation direction_;
  Vector right_, up_, forward_;
  Vector angleDelta_;
  // The world place cached by an object that rides on a parent, and the models (what the model
  // sync, the ray grid and the nearest-object scan read of other objects). The models are
  // deleted by ClearModels; those still here when a fatal exit leaves the constructor go with
  // the vector (the destructor's ClearModels has emptied it otherwise).
  mutable Position cachedWorldPosition_;
  struct OwnedModels : std::vector<ModelObject*> {
    ~OwnedModels();
  };
  OwnedModels models_;
  // What few objects have, in a block of its own made when first set: a line less for every
  // object (a cloned fighter makes fifteen of them). The script and controller lists are read
  // when routinesRun_ says that one of them holds something.
  struct RareFields {
    RareFields();
    ~RareFields();
    std::vector<ScriptThread*> scripts;
    std::vector<Animator*> controllers;
    // The world-simulation unit that placed the object, or 0.
    std::intptr_t lookupKey = 0;
    DockedEntry* dockEntry = nullptr;
    // The speaker record this object's configuration made, which speaker_ then points at.
    std::unique_ptr<ObjectInfo> ownedSpeaker;
  };
  RareFields& Rare();
  std::unique_ptr<RareFields> rare_;

  // Life and the rest, packed so that the fields of the classes built on this one keep their
  // places within their lines (the block above took one line out).
  std::vector<String> debris_;
  ObjectInfo* info_ = nullptr;
  ObjectInfo* speaker_ = nullptr;
  // The record this object's configuration made, which info_ then points at; owned here (the
  // speaker's in rare_) so that they go even when a fatal exit leaves the constructor.
  std::unique_ptr<ObjectInfo> ownedInfo_;
  zObject* explosion_ = nullptr;
  String typeName_;
  std::vector<Vector> sphereCentres_;
  std::vector<float> sphereRadii_;
  float sizeRatio1_ = 0.0f, sizeRatio2_ = 0.0f;
  float destroyTime_ = 0.0f;
  ObjectHandle killerHandle_;
  std::int32_t damageSymbolIndex_ = -1;
  std::int32_t targetable_ = 1;
  std::int32_t childDependencyLevel_ = 0;
  std::int32_t loadedModelCount_ = -1;  // "NumModels" of the state being loaded
  float hitpoints_ = 900.0f, maxHitpoints_ = 900.0f;
  float explosiveStrength_ = 0.0f;
  bool rememberedNoCollision_ = true;
  bool inShadow_ = false;
  bool destructible_ = true;
  bool detached_ = false;
  bool killed_ = false;
  bool hidden_ = false, rememberedHidden_ = false;
};

// The world object behind an object with the world-object flag; null for any other.
inline WorldObject* AsWorld(zObject* object) {
  return object && object->IsWorldObject() ? static_cast<WorldObject*>(object) : nullptr;
}

inline bool WorldObject::IsIndependent() const {
  if (holdsIndependents_) return false;
  if (!parent) return true;
  const WorldObject* parentObject = AsWorld(parent);
  return parentObject && parentObject->active && parentObject->holdsIndependents_;
}
