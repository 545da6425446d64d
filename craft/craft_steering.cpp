// The path steering of the AI orders: the craft turns towards the next waypoint of its path
// and tells the order how fast it may fly; the order sets the throttle from that.
#include <cmath>

#include "ai/ai_path.h"
#include "craft/craft.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"

namespace {

constexpr float kRightAngle = 1.5707964f;

}  // namespace

bool Craft::SteerTowards(AIPath* path, float dt, PathSteering& steering, WorldObject* target) {
  steering.speedDemand = 0.0f;
  Dimension* world = GetWorld();
  if (!world || !path || path->GetCount() < 2) return true;
  const Position here = GetPosition();
  Position* next = path->waypoints[1];
  if (path->GetCount() == 2) {
    if (!next) return true;
    steering.approachDistance = static_cast<float>(GetDistanceToPosition(*next));
    if (steering.approachDistance < steering.arrivalDistance) return true;
  } else {
    steering.approachDistance = steering.arrivalDistance;
    // A detour point reached (or a gap in the path) gives way to the next one.
    if (!next || GetDistanceToPosition(*next) < steering.arrivalDistance) {
      delete next;
      path->waypoints.erase(path->waypoints.begin() + 1);
      if (path->waypoints[0]) *path->waypoints[0] = here;
    }
    steering.rebuildTimer += dt;
    const float rebuild = GetObjectSettings().pathRebuild;
    if (steering.rebuildTimer > rebuild) {
      if (Position* last = path->waypoints.back()) {
        const Position destination = *last;
        world->FindPath(path, this, destination, world->ResolveHandle(steering.targetHandle));
      }
      steering.rebuildTimer = -plat::RandFraction() * rebuild * 0.5f;
    }
    if (path->GetCount() < 2 || !path->waypoints[1]) return false;
    next = path->waypoints[1];
  }

  Vector toward = WorldUnitsBetween(*next, here);
  const float length = toward.GetLength();
  if (!(length > 0.0f)) return false;
  toward = toward / length;
  const float angle = toward.GetAngleTo(GetForwardAxis());
  if (angle < steering.alignmentAngle) {
    steering.speedDemand = 1.0f;
    steering.alongTrackSpeed =
        maxSublightVelocity > 0.0f ? velocity_.GetDotWith(toward) / maxSublightVelocity : 0.0f;
  } else {
    steering.speedDemand = angle < kRightAngle ? 0.5f : 0.1f;
    steering.alongTrackSpeed = 0.0f;
  }
  const float turn = dt * turnRate;
  if (target) {
    // Bank with the object the craft is flying against.
    const Vector up = target->GetUpAxis();
    if (std::fabs(toward.GetDotWith(up)) < 0.9999f) {
      TurnTowards(toward, toward.GetCrossWith(up).GetCrossWith(toward), turn);
      return false;
    }
  }
  TurnNoseTowards(toward, turn);
  return false;
}
