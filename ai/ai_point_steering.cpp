#include "ai/ai_point_steering.h"

#include "craft/craft.h"
#include "objects/position_units.h"

void SteerTowardPoint(Craft& craft, const Position& target, float throttle, float dt) {
  const Vector dir = WorldUnitsBetween(target, craft.GetPosition()).GetNormalized();
  if (dir.GetAngleTo(craft.GetForwardAxis()) < 0.1f) {
    craft.SetThrottle(throttle);
    craft.flightControl = true;
    return;
  }
  craft.SetThrottle(0.0f);
  craft.TurnTowards(dir, dir.GetCrossWith(craft.GetRightAxis()), dt * craft.turnRate);
}
