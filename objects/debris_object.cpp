#include "objects/debris_object.h"

#include <algorithm>
#include <cmath>

#include "world/dimension.h"

DebrisObject::DebrisObject(const Position& position, const Vector& velocity, float blastDamage,
                           float shake, float blastRange, float lifetime)
    : blastRange_(blastRange), blastDamage_(blastDamage), shake_(shake), lifetime_(lifetime) {
  position_ = position;
  velocity_ = velocity;
}

float DebrisObject::GetShakeAt(float dt) {
  if (!dimension_ || blastRange_ <= 0.0f) return 0.0f;
  const float d = std::max(dimension_->ToCameraSpace(GetPosition()).GetLength(), 1.0f);
  return std::max(0.0f, (1.0f - d / blastRange_) * dt * shake_);
}

void DebrisObject::Update(float dt) {
  if (!dimension_) return;
  // The world-object step runs once a frame: on blast frames too, so the centre moves at the
  // fragment's own speed.
  bool updated = false;
  if (shake_ != 0.0f || suspended_) {
    WorldObject::Update(dt);
    updated = true;
    if (!dimension_) return;
  }
  if (shake_ != 0.0f) dimension_->shakeSum += GetShakeAt(dt);
  lifetime_ -= dt;
  if (lifetime_ < 0.0f) {
    RemoveFromWorld(true);
    return;
  }
  if (blastDamage_ > 0.0f && (blastTimer_ -= dt) <= 0.0f) {
    if (!updated) WorldObject::Update(dt);
    blastTimer_ = 0.0f;
    if (dimension_) Blast();
  }
}

void DebrisObject::Blast() {
  viewPosition_ = dimension_->ToCameraSpace(GetPosition());
  viewDistance_ = viewPosition_.GetLength();
  const Position centre = GetPosition();
  const float rangeSquared = blastRange_ * blastRange_;
  // In table order; the table is read again after each hit: a hit may add or remove objects.
  Dimension* world = dimension_;
  world->VisitNear(centre, blastRange_, [&](std::int32_t i) {
    if (!dimension_) return false;
    WorldObject* object = world->GetObjectAt(i);
    if (!object || object == this || !object->active || object->IsSuspended() || object->isPlanet ||
        object->GetModelCount() == 0) {
      return true;
    }
    if (viewDistance_ - object->GetViewDistance() > blastRange_) return true;
    const Position d = object->GetPosition() - centre;
    const Vector v(static_cast<float>(d.x.ToDouble()), static_cast<float>(d.y.ToDouble()),
                   static_cast<float>(d.z.ToDouble()));
    const float squared = v.GetSquareLength();
    if (squared > rangeSquared) return true;
    const float distance = std::sqrt(squared);
    // At about zero distance the damage stays capped and there is no push.
    const float damage = distance > 1e-6f
                             ? std::min(blastDamage_ * damageFactor_ / distance, blastDamage_)
                             : blastDamage_;
    const Vector push = distance > 1e-6f ? -(v / distance) : Vector();
    object->ApplyDamage(object->GetViewPosition(), damage, push, nullptr, kDamageBlast);
    return true;
  });
}
