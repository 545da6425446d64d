#include "ai/ai_point_steering.h"

#include "craft/craft.h"
#include "objects/position_units.h"

void SteerTowardPoint(Craft& craft, const Position& target, float throttle, float dt) {
  const Vector dir = WorldUnitsBetween(target, craft.GetPosition()).GetNormalized();
  const bool aligned = dir.GetAngleTo(craft.GetForwardAxis()) < 0.1f;
  craft.SetThrottle(aligned ? throttle : 0.0f);
  if (aligned) craft.flightControl = true;
  // The nose keeps turning onto the point while the craft flies: a turn left to the craft's
  // own spin carries the nose out of the 0.1 rad cone again, where the throttle drops to 0 and
  // the engines stop the craft dead, so it would never get under way.
  craft.TurnTowards(dir, dir.GetCrossWith(craft.GetRightAxis()), dt * craft.turnRate);
}
