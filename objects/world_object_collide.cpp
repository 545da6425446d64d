// The collision of a moving object with the nearest object its update found. The bounding
// spheres are swept along the relative motion of the step first; then the models' collision
// spheres are swept pair by pair, and a side without spheres is tested with its models' ray
// test along the same motion, so that fast objects do not pass through each other. On contact
// the two are moved back to touching, their velocities are reflected about the contact normal
// by their masses, and both are marked collided.
#include <cmath>
#include <vector>

#include "objects/model_object.h"
#include "objects/world_object.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

struct Contact {
  bool found = false;
  float time = 2.0f;  // share of the step's relative motion at which they touch
  Vector normal;      // from the other object towards this one
};

// The earliest s in [0, 1] at which start + motion x s lies within reach of the origin; false
// when it never does.
bool SweepSphere(const Vector& start, const Vector& motion, float reach, float& s) {
  const float a = motion.GetSquareLength();
  const float c = start.GetSquareLength() - reach * reach;
  if (c <= 0.0f) {
    s = 0.0f;
    return true;
  }
  if (a <= 0.0f) return false;
  const float b = start.GetDotWith(motion);
  const float disc = b * b - a * c;
  if (b >= 0.0f || disc < 0.0f) return false;
  s = (-b - std::sqrt(disc)) / a;
  return s <= 1.0f;
}

void Keep(Contact& best, float s, const Vector& normal) {
  if (s >= best.time || normal.GetSquareLength() <= 0.0f) return;
  best.found = true;
  best.time = s;
  best.normal = normal.GetNormalized();
}

// The object's collision spheres in camera space.
void Spheres(WorldObject& o, const Vector& at, std::vector<Vector>& centres,
             std::vector<float>& radii) {
  const Rotation turn = o.GetWorldDirection();
  for (std::int32_t i = 0; i < o.GetCollisionSphereCount(); ++i) {
    Vector c = o.GetSphereCentre(i);
    c.Rotate(turn);
    centres.push_back(at + c);
    radii.push_back(o.GetSphereRadius(i));
  }
}

// The other object's models along the ray from origin (camera space) over motion, reaching
// reach beyond its end; the time and normal of the first hit.
void RayAgainstModels(WorldObject& target, const Vector& origin, const Vector& motion, float reach,
                      Contact& best, float sign) {
  const float length = motion.GetLength();
  if (length <= 0.0f) return;
  const Vector dir = motion / length;
  for (std::int32_t m = 0; m < target.GetModelCount(); ++m) {
    RenderModel* model = target.GetRenderModel(m);
    if (!model) continue;
    RayHit hit;
    hit.Clear();
    if (!model->RayTest(origin, dir, length + reach, hit)) continue;
    // Only a surface the ray enters counts (a ray that starts inside meets an exit face).
    if (hit.normal.GetDotWith(motion * sign) >= 0.0f) continue;
    const float s = std::fmax(0.0f, (hit.distance - reach) / length);
    Keep(best, s, hit.normal * sign);
  }
}

}  // namespace

void WorldObject::Collide(float dt, std::int32_t /*tableIndex*/) {
  // The flags and the parent first: a part riding on its parent (a turret, a weapon), which
  // collides through the parent, is turned away from the line of its flags, without the speed's.
  if (suspended_ || dt < 0.0001f || noCollision_ || !dimension_ || AsWorld(parent)) return;
  if (speed_ == 0.0f) return;
  collisionTimer_ += dt + plat::RandFraction() * 0.01f;
  if (collisionTimer_ > 100.0f) collisionTimer_ = 100.0f;
  WorldObject* other = GetNearestObject();
  if (!other || other == this || other->noCollision_ || other->suspended_) return;
  // A pair that met this frame has its answer: the velocities no longer tell the step's motion.
  if (collidedThisFrame_ && other->collidedThisFrame_) return;

  const Vector here = dimension_->ToCameraSpace(GetPosition());
  const Vector there = dimension_->ToCameraSpace(other->GetPosition());
  const Vector relativeVelocity = GetWorldVelocity() - other->GetWorldVelocity();
  // This object's motion relative to the other over the step that has just been taken.
  const Vector motion = relativeVelocity * dt;
  const Vector start = here - motion - there;
  float s = 0.0f;
  if (!SweepSphere(start, motion, GetRadius() + other->GetRadius(), s)) return;

  std::vector<Vector> ownCentres, otherCentres;
  std::vector<float> ownRadii, otherRadii;
  Spheres(*this, here, ownCentres, ownRadii);
  Spheres(*other, there, otherCentres, otherRadii);
  Contact contact;
  if (!ownCentres.empty() && !otherCentres.empty()) {
    for (std::size_t i = 0; i < ownCentres.size(); ++i) {
      for (std::size_t j = 0; j < otherCentres.size(); ++j) {
        const Vector pairStart = ownCentres[i] - motion - otherCentres[j];
        float t = 0.0f;
        if (SweepSphere(pairStart, motion, ownRadii[i] + otherRadii[j], t)) {
          Keep(contact, t, pairStart + motion * t);
        }
      }
    }
  } else if (!ownCentres.empty()) {
    for (std::size_t i = 0; i < ownCentres.size(); ++i) {
      RayAgainstModels(*other, ownCentres[i] - motion, motion, ownRadii[i], contact, 1.0f);
    }
  } else if (!otherCentres.empty()) {
    for (std::size_t j = 0; j < otherCentres.size(); ++j) {
      RayAgainstModels(*this, otherCentres[j] + motion, -motion, otherRadii[j], contact, -1.0f);
    }
  } else {
    RayAgainstModels(*other, here - motion, motion, 0.0f, contact, 1.0f);
  }
  if (!contact.found) return;

  // Back to where they touched (each by its share of the masses), then the reflection. Objects
  // that already part are not pulled back together.
  const float ownMass = GetSafeMass(), otherMass = other->GetSafeMass();
  const float total = ownMass + otherMass;
  const Vector back =
      motion.GetDotWith(contact.normal) < 0.0f ? motion * (1.0f - contact.time) : Vector();
  if (!AsWorld(other->parent)) {
    SetPosition(Position::AddVector(GetPosition(), -back * (otherMass / total)));
    other->SetPosition(Position::AddVector(other->GetPosition(), back * (ownMass / total)));
  } else {
    SetPosition(Position::AddVector(GetPosition(), -back));
  }
  const Vector n = contact.normal;
  const float approach = (velocity_ - other->velocity_).GetDotWith(n);
  float impulse = 0.0f;
  if (approach < 0.0f) {
    impulse = -2.0f * approach / (1.0f / ownMass + 1.0f / otherMass);
    velocity_ += n * (impulse / ownMass);
    other->velocity_ -= n * (impulse / otherMass);
  }
  other->Stir();
  collided_ = collidedThisFrame_ = true;
  other->collided_ = other->collidedThisFrame_ = true;
  ApplyCollisionDamage(*other, impulse, n, here, there);
}
