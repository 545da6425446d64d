#include "craft/shot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "craft/shot_type.h"
#include "craft/turn_toward.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "objects/particle_system.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

namespace {

// Trail particles farther from the camera than the square root of this are not emitted.
constexpr float kTrailRangeSquared = 2000000.0f;
// The most trail particles one shot emits in a frame.
constexpr float kMaxTrailSteps = 64.0f;
// Sparks are not emitted on objects this far from the camera or farther.
constexpr float kSparkRange = 200000.0f;
// A bolt's ray looks this many seconds of flight ahead of its previous position.
constexpr float kRaySeconds = 0.05f;
// A frame that carries a bolt farther than its ray is swept in at most this many more rays.
constexpr float kMaxSweepRays = 16.0f;
constexpr float kMaxImpactStrength = 10.0f;
// The answer of a hit that an energy shield took.
constexpr std::int32_t kHitShielded = 2000;

// The rotation whose +z nose looks along -direction (the shot's model faces back along it).
Rotation FacingBackAlong(const Vector& direction) {
  return direction.GetSquareLength() > 0.0f ? RotationFromDirection(direction, 0.0f) : Rotation();
}

}  // namespace

Shot::Shot() {
  typeCode = kTypeShot;
  SetName("s");
}

Shot::~Shot() = default;

WorldObject* Shot::GetEffect() const { return hasFlare_ ? flareLight_ : nullptr; }

void Shot::SetEffect(WorldObject* effect) {
  flareLight_ =
      effect && effect->GetTypeCode() == kTypeLight ? static_cast<Light*>(effect) : nullptr;
  hasFlare_ = flareLight_ != nullptr;
}

void Shot::Launch(Dimension* dimension, const Position& position, const Vector& inheritedVelocity,
                  const Vector& newCourse) {
  typeCode = kTypeShot;
  if (!launchNamed_) {
    SetName("s");
    launchNamed_ = true;
  }
  position_ = position;
  previousPosition_ = position;
  previousInLine_ = false;
  velocity_ = inheritedVelocity;
  course = newCourse;
  lifeLeft = 0.0f;
  SetIdleTime(0.0f);
  direction_ = FacingBackAlong(course);
  ddelta_ = Rotation();
  SetTurnRates(0.0f, 0.0f, 0.0f);
  axesDirty_ = true;
  transformValid_ = false;
  inUse = true;
  isBeam = false;
  aging = true;
  launchPending = true;
  stillFlight_ = false;
  hitCount = 0;
  dimension_ = flightWorld = dimension;
  if (dimension_) dimension_->AttachToScene(this);
  onCourse = true;
  lineWidth = 1.0f;
  shieldEffectIndex = -1;
  SetTrailing(false);
  trailTimer_ = 0.0f;
  SetMaxSpeedSquared(0.0f);
  SetTrackAmount(0.0f);
  acceleration = 10.0f;
  impactEffectTimer = 0.0f;
}

void Shot::Update(float dt) {
  if (!inUse || launchPending) return;
  // In still flight the world is the world object's (every join ends still flight).
  Dimension* world = stillFlight_ ? flightWorld : dimension_;
  if (!world) return;
  const float lifetime = shotType ? shotType->lifetime : 0.0f;
  if (aging) {
    lifeLeft -= dt;
    if (hasFlare_) {
      lifeFraction = lifetime > 0.0f ? std::clamp(lifeLeft / lifetime, 0.0f, 1.0f) : 0.0f;
    }
  }
  if (lifeLeft < 0.0f && aging) {
    // A released shot is back in the pool: nothing more of it runs this frame.
    Release();
    return;
  }
  if (isBeam) {
    viewPosition_ += velocity_ * dt;
  } else {
    // A bolt's view position follows from its place alone.
    MoveOn(dt);
    if (hasFlare_) flareLight_->SetPosition(position_);
    viewPosition_ = world->ToCameraSpace(position_);
    if (idling_) SetIdleTime(idleTimer_ - dt);
    // Neither trails nor homes while it idles.
    if (!idling_) {
      if (hasTrail_) EmitTrail(dt);
      if (homing_) Home(dt);
    }
    if (speedsUp_ && course.GetSquareLength() < maxSpeedSquared_ && onCourse) {
      course = course.GetNormalized() * (course.GetLength() + dt * acceleration);
    }
  }
  viewDistance_ = viewPosition_.GetLength();
  UpdateBody(dt);
}

void Shot::MoveOn(float dt) {
  const CellIndices cells = Cells();
  position_ = Position::AddVector(position_, course, dt);
  KeepPreviousFrom(cells);
}

bool Shot::FliesPlainIn(const Dimension* pool) const {
  // Still flight keeps the world object's world the flight world: that line is left unread.
  return inUse && !launchPending && !isBeam && aging && stillFlight_ && pool &&
         flightWorld == pool && !hasFlare_ && !idling_ && !homing_ && !speedsUp_ &&
         !(hasTrail_ && TrailDue());
}

void Shot::FlyPlain(float dt, float life, const Position& camera) {
  lifeLeft = life;
  MoveOn(dt);
  viewPosition_ = WorldUnitsBetween(position_, camera);
  if (hasTrail_) trailTimer_ += dt;
  viewDistance_ = viewPosition_.GetLength();
}

void Shot::UpdateBody(float dt) {
  // The world object's update would find nothing to load, count down, suspend, move, turn or
  // run, and would write every field with the value it holds.
  if (stillFlight_) return;
  // A shot runs no scripts or scan.
  const CellIndices cells = Cells();
  UpdateOwn(dt, false);
  KeepPreviousFrom(cells);
  stillFlight_ = FliesStill();
}

void Shot::NotePrevious() {
  previousOffsets_[0] = position_.x.offset;
  previousOffsets_[1] = position_.y.offset;
  previousOffsets_[2] = position_.z.offset;
  previousInLine_ = true;
}

void Shot::KeepPrevious() {
  if (previousInLine_) KeepPreviousAt(Cells());
}

void Shot::KeepPreviousAt(const CellIndices& cells) {
  previousPosition_ = PreviousIn(cells);
  previousInLine_ = false;
}

Position Shot::PreviousIn(const CellIndices& cells) const {
  return Position{PositionAxis::FromCells(cells[0], previousOffsets_[0]),
                  PositionAxis::FromCells(cells[1], previousOffsets_[1]),
                  PositionAxis::FromCells(cells[2], previousOffsets_[2])};
}

bool Shot::FliesStill() const {
  // Without a parent nothing computes its transform, so the transform stays marked stale. A
  // speed of zero after the update: the velocity is zero too.
  return !mayCarry_ && dimension_ && dimension_ == flightWorld && configLoaded_ && !dying_ &&
         !suspended_ && !axesDirty_ && !transformValid_ && !collided_ && !collidedThisFrame_ &&
         !(countdown_ > 0.0f) && !(ignoreRangeSquared_ > 0.0f) && !HasControllers() &&
         speed_ == 0.0f && yawRate_ == 0.0f && pitchRate_ == 0.0f && rollRate_ == 0.0f &&
         ddelta_.IsIdentity();
}

bool Shot::TrailDue() const {
  const float interval = shotType->shotEffect->GetCreationInterval();
  return trailTimer_ > interval && interval > 0.0f;
}

void Shot::EmitTrail(float dt) {
  if (TrailDue()) {
    ParticleSystem* trailEmitter = shotType->shotEffect;
    const float interval = trailEmitter->GetCreationInterval();
    // An emitter with an absurd rate must not stall the frame.
    const auto n = static_cast<std::int32_t>(std::min(trailTimer_ / interval, kMaxTrailSteps));
    const Vector travelled = WorldUnitsBetween(position_, lastTrailPosition);
    const Vector step = n > 0 ? travelled / static_cast<float>(n) : Vector();
    for (std::int32_t k = 0; k < n; ++k) {
      lastTrailPosition = Position::AddVector(lastTrailPosition, step);
      if (dimension_->ToCameraSpace(lastTrailPosition).GetSquareLength() < kTrailRangeSquared) {
        const Vector velocity =
            velocity_ * 0.9f - GetForwardAxis() * (5.0f + 5.0f * plat::RandFraction());
        trailEmitter->Emit(dimension_, position_, velocity, GetForwardAxis(), direction_, 1, 1.0f);
      }
    }
    lastTrailPosition = position_;
    trailTimer_ = 0.0f;
  }
  trailTimer_ += dt;
}

void Shot::Home(float dt) {
  if (targetHandle.id <= 0) return;
  WorldObject* target = dimension_->ResolveHandle(targetHandle);
  if (!target) return;
  const Vector v = course.GetNormalized();
  const Vector toTarget = dimension_->ToCameraSpace(target->GetPosition()) - viewPosition_;
  if (v.GetSquareLength() == 0.0f || toTarget.GetSquareLength() == 0.0f) return;
  const Vector d = toTarget.GetNormalized();
  const float a = v.GetAngleTo(d);
  const float step = trackAmount_ * dt;
  // A target straight behind gives no plane to turn in: the turn goes about the shot's up axis.
  const Vector u = step > a ? d : TurnToward(v, d, step, GetUpAxis());
  direction_ = FacingBackAlong(u);
  axesDirty_ = true;
  stillFlight_ = false;
  course = u * course.GetLength();
  onCourse = 0.5f * step > a;
  if (velocity_.GetSquareLength() > 0.0f) {
    const float k = std::min(dt * trackAmount_, 1.0f);
    course += velocity_ * k;
    velocity_ -= velocity_ * k;
  }
}

void Shot::CheckHits(float dt) {
  if (!inUse || !flightWorld) return;
  WorldObject::LateUpdate(dt);
  Dimension* world = flightWorld;
  const bool first = launchPending;
  WorldObject* owner = first ? world->ResolveHandle(ownerHandle) : nullptr;
  if (owner) {
    // The launch position is the muzzle offset from the shooter.
    const Position muzzle = owner->GetPosition() + position_;
    previousPosition_ = muzzle;
    previousInLine_ = false;
    position_ = Position::AddVector(muzzle, course, dt);
    if (hasFlare_) flareLight_->SetPosition(position_);
  }
  const Vector origin =
      isBeam ? world->ToCameraSpace(GetPosition()) : world->ToCameraSpace(PreviousPosition());
  // The way the bolt went this frame, from its previous position to its new one.
  const Vector travelled = isBeam ? Vector() : world->ToCameraSpace(position_) - origin;
  NotePrevious();
  const Vector ray = isBeam ? course : course * kRaySeconds;

  // The first test cannot hit the shooter or the one carrying it.
  WorldObject* excluded[2] = {owner, owner ? AsWorld(owner->GetParent()) : nullptr};
  for (WorldObject* object : excluded) {
    if (object) object->SetNoCollision(true, false);
  }
  RayHit hit;
  WorldObject* struck = Strike(*world, origin, ray, travelled, hit);
  for (WorldObject* object : excluded) {
    if (object) object->RestoreNoCollision();
  }
  launchPending = false;

  Vector line = isBeam ? course : Vector();
  if (struck) {
    const float k = isBeam ? dt : 1.0f;
    const float damage = hitEnergy * k;
    const float strength = std::min((hitEnergy / 100.0f + 1.0f) * k, kMaxImpactStrength);
    const std::int32_t answer = struck->ApplyDamage(hit.point, damage, course, this, kDamageShot);
    ShowImpact(*struck, hit, answer, dt, strength);
    line = hit.point - origin;
  }
  if (shotType) shotType->DrawLine(world, origin, line);
  if (struck && !isBeam) Release();
}

WorldObject* Shot::StrikeAlong(Dimension& world, const Vector& from, const Vector& direction,
                               float length, RayHit& hit) {
  if (!(length > 0.0f)) return nullptr;
  hit.Clear();
  WorldObject* struck = world.LineOfSight(from, direction, length, hit);
  // A hit on the shooter itself counts as none.
  return struck && struck->GetId() != ownerHandle.id ? struck : nullptr;
}

WorldObject* Shot::Strike(Dimension& world, const Vector& origin, const Vector& ray,
                          const Vector& travelled, RayHit& hit) {
  const float reach = ray.GetLength();
  if (WorldObject* struck =
          StrikeAlong(world, origin, reach > 0.0f ? ray / reach : ray, reach, hit)) {
    return struck;
  }
  // A long frame carried the bolt past the end of its ray: the rest of its way is swept too,
  // nearest part first, so that it cannot pass through a craft between two frames.
  const float way = travelled.GetLength();
  if (!(way > reach) || !std::isfinite(way)) return nullptr;
  const Vector along = travelled / way;
  const float piece = std::max(reach, (way - reach) / kMaxSweepRays);
  for (float done = reach; done < way; done += piece) {
    const float length = std::min(piece, way - done);
    if (WorldObject* struck = StrikeAlong(world, origin + along * done, along, length, hit)) {
      return struck;
    }
  }
  return nullptr;
}

void Shot::ShowImpact(WorldObject& object, const RayHit& hit, std::int32_t answer, float dt,
                      float strength) {
  Dimension* world = dimension_;
  const Position at = Position::AddVector(world->GetCameraPosition(), hit.point);
  ParticleSystem* sparks = shotType ? shotType->impactSolidEffect : nullptr;
  if (answer == kHitTaken && sparks && object.GetViewDistance() < kSparkRange) {
    bool due = false;
    if (impactEffectTimer <= 0.0f) {
      due = true;
      impactEffectTimer += 0.05f + 0.1f * plat::RandFraction();
    } else {
      impactEffectTimer -= dt;
    }
    if (due) {
      const Vector base = object.GetWorldVelocity() * 0.9f;
      for (std::int32_t i = 0; static_cast<float>(i) < strength; ++i) {
        const Vector jitter(plat::RandSigned(), plat::RandSigned(), plat::RandSigned());
        sparks->Emit(world, at, base + jitter, GetForwardAxis(), direction_, 1, 1.0f);
      }
    }
    // One budget of scorch marks for all shots per frame, and only a shot's first hit marks.
    const float budget = ShotCheckBudget;
    ShotCheckBudget -= 1.0f;
    if (budget > 0.0f && hitCount < 1 && hit.mesh)
      hit.mesh->AddScorchMark(hit.localPoint, strength * 20.0f);
  }
  if (answer != kHitIgnored) ++hitCount;
  if (answer == kHitShielded && shieldEffectIndex > -1 &&
      shieldEffectIndex < world->GetTableCount()) {
    WorldObject* flash = world->GetObjectAt(shieldEffectIndex);
    if (flash && flash->GetTypeCode() == kTypeLight) {
      flash->SetPosition(at);
      static_cast<Light*>(flash)->SetFadeTime(0.5f);
    }
  }
}

void Shot::Release() {
  lifeLeft = 0.0f;
  // A beam hangs under its weapon: the pool takes it back without a parent.
  if (mayCarry_ && parent) SetParent(nullptr);
  if (dimension_) {
    // Only models and children are in the scene.
    if (mayCarry_) dimension_->DetachFromScene(this);
    dimension_->ReleaseShot(this);
  }
  inUse = false;
  if (hasFlare_) {
    flareLight_->RemoveFromWorld(true);
    SetEffect(nullptr);
  }
}

void Shot::SetParent(zObject* newParent) {
  WorldObject::SetParent(newParent);
  NoteCarried();
}

void Shot::AddChild(zObject* child) {
  WorldObject::AddChild(child);
  NoteCarried();
}

void Shot::SetName(const char* text) {
  WorldObject::SetName(text);
  launchNamed_ = false;
}

void Shot::AdoptName(String::OwnedText text) {
  WorldObject::AdoptName(std::move(text));
  launchNamed_ = false;
}

void Shot::TakeModelsOf(WorldObject* type) {
  if (mayCarry_ || type->GetModelCount() > 0) {
    CopyModelsFrom(type);
    NoteCarried();
    return;
  }
  radius_ = 0.0f;
  radiusComputed_ = false;
}

void Shot::RestoreNoCollision() {
  if (mayCarry_) {
    WorldObject::RestoreNoCollision();
  } else {
    noCollision_ = rememberedNoCollision_;
  }
}

void Shot::SetPosition(const Position& p) {
  KeepPrevious();
  WorldObject::SetPosition(p);
}

void Shot::LoadConfig() {
  KeepPrevious();
  // Only loading the configuration can give the shot models.
  const bool loads = !configLoaded_;
  WorldObject::LoadConfig();
  if (loads) {
    NoteCarried();
  } else {
    RenoteCarried();
  }
}

void Shot::Clone(zObject* source) {
  KeepPrevious();
  WorldObject::Clone(source);
  NoteCarried();
}

void Shot::Load(const String& key, const String* value, zObject** objects, std::int32_t count) {
  KeepPrevious();
  WorldObject::Load(key, value, objects, count);
  NoteCarried();
}

void Shot::JoinDimension(DimensionPort* port) {
  Dimension* next = AsDimension(port);
  LoadConfig();
  transformValid_ = false;
  axesDirty_ = true;
  if (mayCarry_ && dimension_ && !models_.empty()) dimension_->DetachFromScene(this);
  if (!next && dimension_) dimension_->ReleaseShot(this);
  dimension_ = flightWorld = next;
  if (!mayCarry_) return;
  if (dimension_ && !models_.empty()) dimension_->AttachToScene(this);
  for (zObject* child : std::vector<zObject*>(children)) {
    if (WorldObject* object = AsWorld(child)) object->JoinDimension(dimension_);
  }
}

void Shot::RemoveFromWorld(bool /*withDebris*/) {
  if (detached_) return;
  JoinDimension(nullptr);
  if (parent) SetParent(nullptr);
  for (zObject* child : std::vector<zObject*>(children)) {
    if (!child) continue;
    child->parent = nullptr;
    delete child;
  }
  children.clear();
  detached_ = true;
}

Shot::PassLines Shot::GetPassLines() const {
  using prefetch_ahead::LinesSpanning;
  const std::uint32_t record = LinesSpanning(this, &id, &typeCode + 1);
  // The bit fields (the pool's flags among them) end the own line, just after the trail timer.
  const char* bits = reinterpret_cast<const char*>(&trailTimer_ + 1);
  const std::uint32_t flags = LinesSpanning(this, bits, bits + 2);
  const std::uint32_t own = LinesSpanning(this, &shotType, &trailTimer_ + 1) | flags;
  PassLines lines;
  // Not the record: a bolt without a parent or models reads neither field, and one in still
  // flight none of the world object's frame fields but its place and view.
  lines.update = LinesSpanning(this, &position_, &position_ + 1) |
                 LinesSpanning(this, &viewDistance_, &viewPosition_ + 1) | own;
  lines.sync = record | LinesSpanning(this, &transformValid_, &dimension_ + 1) |
               LinesSpanning(this, &alignToCamera_, &alignToCamera_ + 1) |
               LinesSpanning(this, &models_, &models_ + 1) | flags;
  // The previous place is in the own line (previousInLine_) but at the first test.
  lines.hits = LinesSpanning(this, &position_, &position_ + 1) | own;
  return lines;
}

void Shot::CallSyncModels(float frameSeconds) {
  if (inUse && dimension_) WorldObject::CallSyncModels(frameSeconds);
}
