// Damage taken by a world object: hitpoints, push and spin, hit sparks and sound, and the
// explosion when the hitpoints run out (flash, particle burst, blast fragment, view shake,
// explosion sound), after which the object dies.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "object/type_codes.h"
#include "objects/debris_object.h"
#include "objects/light.h"
#include "objects/object_settings.h"
#include "objects/particle_system.h"
#include "objects/world_object.h"
#include "platform/random/random.h"
#include "world/dimension.h"

namespace {

SoundDriver* Sound() {
  Engine* engine = ObjectEngine();
  return engine ? engine->activeSoundDriver : nullptr;
}

// The explosion effect of the object, or the world's default.
ParticleSystem* ExplosionOf(zObject* effect) {
  // The code is checked before the cast, so null and objects of other kinds both lead to the
  // default effect.
  if (effect && effect->GetTypeCode() == kTypeParticleSystem) {
    return static_cast<ParticleSystem*>(effect);
  }
  return DefaultExplosion();
}

// The flash of an explosion at the point: no glare, fading out over 15 seconds.
void CreateExplosionFlash(Dimension& dimension, const Position& point, float radius) {
  auto* light = new Light();
  light->SetParameters(nullptr, point, Color(1.0f, 0.8f, 0.2f), radius / 10.0f, nullptr, nullptr);
  light->CreateRenderLight(100000.0f, 500.0f, 0.5f);
  light->JoinDimension(&dimension);
  light->SetGlareEnabled(false);
  light->SetSize(radius * 10.0f);
  light->SetFadeTime(15.0f);
}

// Null is allowed and gives false; Explode passes parent, which may be unset.
bool IsPlayerCraft(const zObject* object) {
  Engine* engine = ObjectEngine();
  return engine && object && engine->playerCraft == object;
}

}  // namespace

// The hit point is relative to the camera: the effects add the camera's position to it to get a
// place in the dimension. A hit that destroys the object returns before ShowHitEffects, since
// Explode has its own effects.
std::int32_t WorldObject::ApplyDamage(const Vector& hitPoint, float damage, const Vector& push,
                                      WorldObject* source, std::int32_t kind) {
  if (!dimension_ || detached_) return kHitIgnored;
  Stir();
  // A hit on the attacking craft's target counts towards its lock.
  if (source) {
    const ObjectHandle owner = source->GetOwnerHandle();
    ObjectHandle handle = owner;
    if (owner.id > 0) {
      if (Craft* attacker = AsCraftObject(dimension_->ResolveHandle(handle))) {
        attacker->AccumulateTargetTime(this, damage);
      }
    }
  }
  // Explode leaves hitpoints_ at -1, so this test keeps a destroyed object from exploding again on
  // the next hit.
  if (destructible_ && hitpoints_ > -1.0f) {
    hitpoints_ -= damage;
    if (damageSymbolIndex_ > -1) {
      SetNumberAt(damageSymbolIndex_, GetNumberAt(damageSymbolIndex_) + damage);
    }
    if (!alignToParent_) {
      // No push along a direction of about zero length, no spin about an axis of about zero.
      if (damage > GetSafeMass() * 0.01f && push.GetSquareLength() > 1e-12f) {
        // Only the direction of push counts, not its length. With a mass of 1000 the damage must
        // exceed 10, and a damage of 200 adds 200 x 0.01 / 1000 = 0.002 to the speed.
        velocity_ += push.GetNormalized() * (damage * 0.01f / GetSafeMass());
      }
      // A push straight through the centre gives an axis of about zero, and so no spin.
      const Vector axis = (hitPoint - viewPosition_).GetCrossWith(push);
      if (damage > 10.0f && axis.GetSquareLength() > 1e-12f) {
        // Keeps the division below valid for an object without maximum hitpoints.
        const float maxHp = maxHitpoints_ > 0.0f ? maxHitpoints_ : 1.0f;
        ddelta_ = ddelta_ * Rotation(axis.GetNormalized(), damage * 0.0001f / maxHp);
      }
    }
    if (hitpoints_ <= 0.0f && !models_.empty()) {
      Explode(hitPoint);
      dying_ = true;
      const ObjectHandle owner = source ? source->GetOwnerHandle() : ObjectHandle{0, 0};
      // Set before OnKilled, so that the killer is known when it runs. Without an owner the
      // earlier handle stays.
      if (owner.id > 0) killerHandle_ = owner;
      OnKilled();
      return kHitDestroyed;
    }
  }
  ShowHitEffects(hitPoint, damage, push, source, kind);
  return kHitTaken;
}

void WorldObject::ShowHitEffects(const Vector& hitPoint, float damage, const Vector& push,
                                 WorldObject* source, std::int32_t kind) {
  // Small hits show nothing: the damage must exceed a fiftieth of the hitpoints left, or 100. With
  // 1000 left, more than 20 is needed; with 10000 left, more than 100 is enough.
  if (hitpoints_ <= 0.0f || !(hitpoints_ / 50.0f < damage || damage > 100.0f)) return;
  ParticleSystem* sparks = ExplosionOf(explosion_);
  if (sparks && hitPoint.GetLength() < GetRadius() * 10000.0f) {
    // A damage of 350 gives n = 4 and two bursts; below 100, n is 1 and n / 2 gives none. The
    // velocity uses n before the cap of 10, so heavier hits still throw the sparks faster.
    auto n = static_cast<std::int32_t>(damage / 100.0f + 1.0f);
    const Vector velocity = GetWorldVelocity() * 0.9f + push * (static_cast<float>(n) * 0.1f);
    n = std::min(n, 10);
    const Position at = Position::AddVector(dimension_->GetCameraPosition(), hitPoint);
    const Rotation turn = GetWorldDirection();
    for (std::int32_t i = 0; i < n / 2; ++i)
      sparks->Emit(dimension_, at, velocity, push, turn, 1, 1.0f);
  }
  SoundDriver* sound = Sound();
  // Blast damage is heard only on the player's craft.
  if (viewDistance_ < 50000.0f && (kind != kDamageBlast || IsPlayerCraft(this)) && sound) {
    const float f = std::min(damage / 10.0f, 1.0f);
    std::int32_t sample = 5007;
    if (source) {
      sample = source->IsBeam()
                   ? 5006
                   : 5001 + static_cast<std::int32_t>(std::floor(plat::RandFraction() * 2.99999f));
    }
    sound->PlaySample3D(sample, GetId(), GetPosition(), GetWorldVelocity(), f, 1.0f);
  }
}

void WorldObject::Explode(const Vector& hitPoint) {
  // Set before the distance check, so that a far explosion also counts as done for ApplyDamage.
  hitpoints_ = -1.0f;
  const float radius = GetRadius();
  // Far from the viewer an explosion shows and does nothing.
  if (!(hitPoint.GetLength() < radius * 50000.0f)) return;
  const Position point = Position::AddVector(dimension_->GetCameraPosition(), hitPoint);
  CreateExplosionFlash(*dimension_,
                       Position::AddVector(point, Vector(0.0f, 0.0f, radius * plat::RandSigned())),
                       radius);

  if (ParticleSystem* burst = ExplosionOf(explosion_)) {
    // A radius of 100 gives 60 particles; the cap of 500 is reached at a radius of 2300.
    const auto n = std::min(static_cast<std::int32_t>(radius * 0.2f + 40.0f), 500);
    const Rotation turn = GetWorldDirection();
    const float strength = explosiveStrength_ * 0.2f + radius;
    Vector dir(0.0f, 0.0f, 1.0f);
    dir.Rotate(RandomTurn());
    float steps = plat::RandFraction() * static_cast<float>(n) * 0.5f;
    const Position from = GetPosition();
    for (std::int32_t i = 0; i < n; ++i) {
      // The particles form streaks. As steps runs down from 15, each is slower, larger and turned
      // further from the last, until a new direction starts. Past the check below steps is above
      // zero, so the divisions by steps + 1 hold.
      steps -= 1.0f;
      if (steps <= 0.0f || plat::RandFraction() < 0.05f) {
        dir.Rotate(RandomTurn());
        steps = 15.0f;
      }
      // Copied before the drift turns dir, so the turn only affects the next particle.
      const Vector v = dir;
      const float drift = 1.0f / (steps + 1.0f);
      dir.Rotate(Rotation(plat::RandSigned() * drift, plat::RandSigned() * drift,
                          plat::RandSigned() * drift));
      const float speed = (plat::RandFraction() * 0.1f + steps + 0.1f) * strength * 0.15f;
      const float size = 10.0f / (steps + 1.0f) * strength * 0.02f;
      burst->Emit(dimension_, from, v * speed, Vector(), turn, 1, size);
    }
  }

  // Radii up to 1000 give 1, 2000 gives 2, and 3000 or more gives 3. The explosive strength is
  // divided by this below, so a longer blast is weaker at each moment.
  const float lifetime = std::clamp(radius * 0.001f, 1.0f, 3.0f);
  const float shake = std::min(radius * maxHitpoints_ * 0.05f + explosiveStrength_, 120.0f);
  const float blastDamage = explosiveStrength_ / lifetime + radius * maxHitpoints_ * 0.001f;
  const float blastRange = radius * 20.0f + explosiveStrength_ * 0.1f;
  auto* fragment =
      new DebrisObject(GetPosition(), GetWorldVelocity(), blastDamage, shake, blastRange, lifetime);
  fragment->JoinDimension(dimension_);
  if (IsPlayerCraft(parent)) dimension_->shakeSum += shake;
  if (SoundDriver* sound = Sound()) {
    sound->PlaySample3D(1001 + static_cast<std::int32_t>(plat::RandFraction() * 6.99f), GetId(),
                        GetPosition(), GetWorldVelocity(), 1.0f, 1.0f);
  }
}

// Collide passes an impulse of zero when the objects already part, which ends here without damage.
// Otherwise both take the same damage whatever their masses. The normal points from other to this
// object, so the hit points lie on the facing sides and the pushes drive the two apart.
void WorldObject::ApplyCollisionDamage(WorldObject& other, float impulse, const Vector& normal,
                                       const Vector& here, const Vector& there) {
  const float damage = impulse * kCollisionDamagePerImpulse;
  if (!(damage > 0.0f)) return;
  ApplyDamage(here - normal * GetRadius(), damage, normal, &other, kDamageCollision);
  other.ApplyDamage(there + normal * other.GetRadius(), damage, -normal, this, kDamageCollision);
}
