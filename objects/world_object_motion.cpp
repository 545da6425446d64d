// Turning, axes, positions of objects that ride on a parent, velocity, distances and steering.
#include <cmath>

#include "core/geometry.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "objects/world_object.h"
#include "world/dimension.h"

namespace {

// Turns and moves an object and works out its place when it rides on a parent. Most setters only
// leave rates, deltas or velocities in fields, which the update step then applies. Position,
// direction and velocity are held as the object's own values, and the getters climb the parent
// chain to combine them with the parent's. In a world the stored axes can trail a newly set
// direction until the next update rebuilds them.
constexpr float kTwoPi = 6.2831855f;

float WrappedAngle(float x, float y) {
  float a = Vector2D(x, y).CalculateAngle();
  // Brings angles above pi down by a full turn: 4.71 becomes about -1.57, the short way round.
  if (a > kPi) a -= kTwoPi;
  return a;
}

Vector WorldUnits(const Position& p) {
  return Vector(static_cast<float>(p.x.ToDouble()), static_cast<float>(p.y.ToDouble()),
                static_cast<float>(p.z.ToDouble()));
}

}  // namespace

void WorldObject::SetAngleDelta(float x, float y, float z) {
  Stir();
  angleDelta_ = Vector(x, y, z);
  ddelta_ = Rotation(x, y, z);
}

void WorldObject::SetRotationDelta(const Rotation& r) {
  Stir();
  // Only for the object the camera follows, the new turn is also taken off the angle deltas. Each
  // base axis is turned by r, and its angle away from where it began is read in one plane.
  if (dimension_ && dimension_->GetCameraTarget() == this) {
    Vector v(0.0f, 0.0f, 1.0f);
    v.Rotate(r);
    angleDelta_.x -= WrappedAngle(v.z, v.x) * WorldUpdateStep;
    v = Vector(1.0f, 0.0f, 0.0f);
    v.Rotate(r);
    angleDelta_.y -= WrappedAngle(v.x, v.y) * WorldUpdateStep;
    v = Vector(0.0f, 1.0f, 0.0f);
    v.Rotate(r);
    angleDelta_.z -= WrappedAngle(v.y, v.x) * WorldUpdateStep;
  }
  ddelta_ = r;
}

void WorldObject::SetTurnRates(float yaw, float pitch, float roll) {
  Stir();
  yawRate_ = yaw;
  pitchRate_ = pitch;
  rollRate_ = roll;
}

// The update clears the rates after applying them, so a torque acts for one update and must be
// added again to go on.
void WorldObject::AddTorque(float x, float y, float z) {
  Stir();
  const float mass = GetSafeMass();
  yawRate_ += x / mass;
  pitchRate_ += y / mass;
  rollRate_ += z / mass;
}

void WorldObject::DampRotationDelta(float f) {
  // The blend goes towards no turn at all: f = 1 keeps the delta, f = 0.5 takes 1 percent off the
  // way, f = 0 takes 2 percent.
  Stir();
  StoreChanged(ddelta_, ddelta_.GetSLInterpolationWith(Rotation(0.0f, 0.0f, 0.0f, 1.0f),
                                                       (1.0f - f) * 0.02f));
}

void WorldObject::Thrust(float a, float b) {
  Stir();
  // The target keeps the present speed and only points along the nose, so an object that stands
  // still gains nothing from this.
  const Vector target = forward_ * velocity_.GetLength();
  velocity_ = MoveVectorTowards(velocity_, target, a * b);
}

void WorldObject::TurnTowards(const Vector& forward, const Vector& up, float rate) {
  if (rate <= 0.0f) return;
  const float s = forward.GetAngleTo(forward_) + up.GetAngleTo(up_);
  if (s < 0.00001f) return;
  const Rotation wanted = RotationBetween(-forward, up);
  Vector u(1.0f, 1.0f, 1.0f), w(1.0f, 1.0f, 1.0f);
  u.Rotate(direction_);
  w.Rotate(wanted);
  const float angle = std::fabs(u.GetAngleTo(w));
  // The turn still missing: direction_ times q gives wanted, the same order in which the update
  // applies the delta.
  const Rotation q = direction_.GetInverse() * wanted;
  // Limits the step to the rate: with 0.4 left and a rate of 0.1, f is 0.25.
  const float f = angle > rate ? rate / angle : 1.0f;
  const Rotation t = Rotation(0.0f, 0.0f, 0.0f, 1.0f).GetSLInterpolationWith(q, f);
  // Close enough to finish in one step, so the direction is set outright and the delta cleared;
  // otherwise the object would turn past it.
  if (s < rate) {
    SetDirection(wanted);
    SetAngleDelta(0.0f, 0.0f, 0.0f);
    return;
  }
  // The blend quickens as the error shrinks: at rate 0.2 an error of 1 gives 0.3, an error of 0.25
  // gives 0.36.
  float k = rate / (s + 1.0f) + rate;
  if (k < 0.1f) k = 0.1f;
  SetRotationDelta(ddelta_.GetSLInterpolationWith(t, k).GetNormalized());
}

namespace {

const Vector& RebuiltAxis(Vector& axis, const Vector& base, const Rotation& direction) {
  axis = base;
  axis.Rotate(direction);
  return axis;
}

}  // namespace

const Vector& WorldObject::GetForwardAxis() {
  // Outside a world the update returns before it rebuilds the axes, so the axis is worked out from
  // the direction on each call.
  if (dimension_) return forward_;
  return RebuiltAxis(forward_, Vector(0.0f, 0.0f, 1.0f), direction_);
}

const Vector& WorldObject::GetRightAxis() {
  if (dimension_) return right_;
  return RebuiltAxis(right_, Vector(1.0f, 0.0f, 0.0f), direction_);
}

const Vector& WorldObject::GetUpAxis() {
  if (dimension_) return up_;
  return RebuiltAxis(up_, Vector(0.0f, 1.0f, 0.0f), direction_);
}

// Combines the directions of the ancestors only; GetWorldDirection adds the object's own.
Rotation WorldObject::GetWorldRotation() {
  WorldObject* parentObject = AsWorld(parent);
  if (!parentObject) return Rotation(0.0f, 0.0f, 0.0f, 1.0f);
  return parentObject->GetDirection() * parentObject->GetWorldRotation();
}

Position WorldObject::GetParentPosition() {
  WorldObject* parentObject = AsWorld(parent);
  return parentObject ? parentObject->GetPosition() : Position();
}

Rotation WorldObject::GetWorldDirection() { return direction_ * GetWorldRotation(); }

void WorldObject::SetDirection(const Rotation& r) {
  Stir();
  direction_ = r;
  transformValid_ = false;
  axesDirty_ = true;
}

Position WorldObject::GetPosition() const {
  WorldObject* parentObject = AsWorld(parent);
  // Without an active parent, or with alignToParent_ off, the stored position is returned as the
  // world position.
  if (!parentObject || !parentObject->active || !alignToParent_) return position_;
  if (transformValid_) return cachedWorldPosition_;
  Vector local = WorldUnits(position_);
  local.Rotate(parentObject->GetWorldDirection());
  cachedWorldPosition_ = Position::AddVector(parentObject->GetPosition(), local);
  transformValid_ = true;
  // An object at rest forgets the place at its world's next update, which passes it by otherwise.
  if (atRest_ && dimension_) dimension_->NotePlaceCached(*this);
  return cachedWorldPosition_;
}

Position WorldObject::GetPredictedPosition(float frames) {
  Engine* engine = ObjectEngine();
  // Without an engine the time is 0 and the prediction is the present position.
  const float seconds = engine ? engine->frameSeconds : 0.0f;
  return Position::AddVector(GetPosition(), GetWorldVelocity() * frames * seconds);
}

void WorldObject::SetPosition(const Position& p) {
  position_ = p;
  transformValid_ = false;
  NoteMoved();
}

bool WorldObject::FollowsAnother() const { return AsWorld(parent) != nullptr; }

void WorldObject::NoteMoved() {
  if (dimension_) dimension_->NoteObjectMoved(*this);
}

void WorldObject::AddChild(zObject* child) {
  zObject::AddChild(child);
  WorldObject* object = AsWorld(child);
  if (object && object->dimension_ && object->parent == this) object->dimension_->NoteParentTaken();
}

Vector WorldObject::GetWorldVelocity() {
  WorldObject* parentObject = AsWorld(parent);
  return parentObject ? parentObject->GetWorldVelocity() + velocity_ : velocity_;
}

void WorldObject::SetSpeedAlong(const Vector& dir, float speed) {
  Stir();
  if (velocity_.GetLength() < 0.001f) {
    velocity_ = dir * speed;
    return;
  }
  const float d = dir.GetDotWith(velocity_);
  // Replaces only the part along dir, which must have unit length: (3, 0, 4) with dir (0, 0, 1)
  // and speed 10 becomes (3, 0, 10).
  velocity_ = (velocity_ - dir * d) + dir * speed;
}

void WorldObject::ApplyToCamera(const Position& offset) {
  if (dimension_) dimension_->SetCameraOffset(position_ + offset);
}

double WorldObject::GetDistanceTo(WorldObjectPort* other) {
  WorldObject* target = AsWorld(other);
  if (!target) return 0.0;
  const Vector v = CellUnitsBetween(GetPosition(), target->GetPosition());
  // Measured from surface to surface, so it is negative when the spheres overlap: centres 100
  // apart with radii 30 and 40 give 30.
  return static_cast<double>(v.GetLength()) * 10000.0 - (target->GetRadius() + radius_);
}

double WorldObject::GetDistanceToPosition(const Position& p) const {
  const Vector v = CellUnitsBetween(GetPosition(), p);
  return static_cast<double>(v.GetLength()) * 10000.0 - radius_;
}

// Takes an offset in this object's own frame and returns the matching world position.
Position WorldObject::PositionToLocal(const Position& local) {
  Vector v = WorldUnits(local);
  v.Rotate(GetWorldDirection());
  return Position::AddVector(GetPosition(), v);
}
