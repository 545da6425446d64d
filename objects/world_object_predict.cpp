// The lead of a weapon's aim: where its shot meets a moving object.
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "objects/position_units.h"
#include "objects/world_object.h"

Position WorldObject::PredictMotion(const Position& shooterPosition, const Vector& shooterVelocity,
                                    Weapon* weapon, float leadFactor) {
  const ShotType* type = weapon ? weapon->GetShotType() : nullptr;
  if (!type || type->isBeam) return GetPosition();
  const float distance = WorldUnitsBetween(GetPosition(), shooterPosition).GetLength();
  // distance x the inverse shot speed is the time the shot needs.
  const Vector lead =
      (GetWorldVelocity() - shooterVelocity) * distance * leadFactor * weapon->inverseShotSpeed;
  return Position::AddVector(GetPosition(), lead);
}
