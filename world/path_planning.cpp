// Waypoint paths around blocking objects, and a free place for an arriving object.
#include <cmath>

#include "ai/ai_path.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

constexpr std::int32_t kRepairPasses = 3;
constexpr std::int32_t kPlacementVisits = 90000;
constexpr float kTouchTolerance = 0.01f;

// b - a per axis, in units.
Vector SegmentVector(const Position& a, const Position& b) {
  const Position d = b - a;
  return Vector(static_cast<float>(d.x.ToDouble()), static_cast<float>(d.y.ToDouble()),
                static_cast<float>(d.z.ToDouble()));
}

// The ray test of one segment with the mover and its target out of collision, so that
// neither blocks its own path. A segment of no length is never blocked.
class SegmentTester {
 public:
  SegmentTester(Dimension& world, WorldObject* mover, WorldObject* target)
      : world_(world), mover_(mover), target_(target) {}

  WorldObject* Test(const Position& a, const Position& b, RayHit& hit) {
    hit.Clear();
    const Vector v = SegmentVector(a, b);
    const float length = v.GetLength();
    if (!(length > 0.0f)) return nullptr;
    mover_->SetNoCollision(true, false);
    if (target_) target_->SetNoCollision(true, false);
    WorldObject* blocker = world_.LineOfSight(world_.ToCameraSpace(a), v / length, length, hit);
    mover_->RestoreNoCollision();
    if (target_) target_->RestoreNoCollision();
    return blocker;
  }

 private:
  Dimension& world_;
  WorldObject* mover_;
  WorldObject* target_;
};

void Restart(AIPath& path, const Position& from, const Position& to) {
  path.Free();
  path.AddWaypoint(from, -1);
  path.AddWaypoint(to, -1);
}

}  // namespace

void Dimension::FindPath(AIPath* path, WorldObject* mover, const Position& destination,
                         WorldObject* target) {
  if (!path || !mover) return;
  SegmentTester tester(*this, mover, target);
  RayHit hit;
  bool rebuild = true;
  if (path->GetCount() >= 2 && path->waypoints[0] && path->waypoints[1]) {
    *path->waypoints[0] = mover->GetPosition();
    if (path->GetCount() == 2) *path->waypoints[1] = destination;
    if (!tester.Test(*path->waypoints[0], *path->waypoints[1], hit)) {
      if (path->GetCount() == 2) return;
      const double d = mover->GetDistanceToPosition(*path->waypoints[1]);
      const float s = mover->GetVelocityRef().GetLength();
      if (2.0 * s < d) {
        Position* last = path->waypoints.back();
        if (last) *last = destination;
        // A detour stays while the straight line is blocked.
        if (tester.Test(*path->waypoints[0], destination, hit)) rebuild = false;
      }
    }
  }
  if (!rebuild) return;
  Restart(*path, mover->GetPosition(), destination);

  for (std::int32_t pass = 0; pass < kRepairPasses; ++pass) {
    // Every pass walks from the start: the previous waypoint starts empty.
    const Position* previous = nullptr;
    std::int32_t blockedAt = -1;
    WorldObject* blocker = nullptr;
    Vector segment;
    for (std::int32_t i = 0; i < path->GetCount(); ++i) {
      const Position* w = path->waypoints[static_cast<std::size_t>(i)];
      if (!w) continue;
      if (previous) {
        blocker = tester.Test(*previous, *w, hit);
        if (blocker) {
          blockedAt = i;
          segment = SegmentVector(*previous, *w);
          break;
        }
      }
      previous = w;
    }
    if (blockedAt < 0) return;
    // Sideways from the segment, using the surface normal of the hit as the reference.
    const Vector h = hit.normal.GetNormalized();
    Vector v = segment.GetNormalized();
    if (std::fabs(v.GetDotWith(h)) > 0.99f) v.Rotate(Rotation(0.01f, 0.01f, 0.01f));
    const Vector side = v.GetCrossWith(h).GetNormalized();
    const Position detour =
        Position::AddVector(blocker->GetPosition(), side * blocker->GetRadiusField());
    path->AddWaypoint(detour, blockedAt);
  }
}

AIPath* Dimension::SpatialQueryList(WorldObject* mover, const Position& destination,
                                    WorldObject* target) {
  if (!mover) return nullptr;
  auto* path = new AIPath();
  path->Init(this, false);
  FindPath(path, mover, destination, target);
  return path;
}

Position Dimension::FindFreePosition(Position& result, const Position& wanted, float radius,
                                     WorldObject* excluded) {
  Position candidate = wanted;
  std::int32_t visits = 0;
  for (std::int32_t i = 0; visits < kPlacementVisits && i < count_;) {
    WorldObject* object = table_[static_cast<std::size_t>(i)];
    ++visits;
    ++i;
    if (!object || !object->active || object->isPlanet) continue;
    // The excluded object goes with its parts (a craft's weapons stand in the table too).
    if (excluded && (object == excluded || object->GetRoot() == excluded)) continue;
    const Position centre = object->GetPosition();
    const float reach = radius + object->GetRadius();
    const Vector rel = SegmentVector(candidate, centre);
    const float length = rel.GetLength();
    // A candidate that only touches (one this search or an earlier one put at the edge, up to
    // rounding) is free: pushed through the centre it would jump to the object's other side.
    if (!(length < reach - kTouchTolerance)) continue;
    // Out to the far side of the object along the line through its centre.
    const Vector away = length >= 0.001f ? rel / length : Vector(0.0f, 0.0f, 1.0f);
    candidate = Position::AddVector(centre, away * reach);
    i = 0;
  }
  result = candidate;
  return result;
}
