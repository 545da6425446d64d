// Turning a direction toward another by at most an angle: the aiming help of weapons and the
// homing of shots.
#pragma once

#include <cmath>

#include "platform/math/math.h"

// v (unit length) turned toward d (unit length) by angle radians in the plane of the two; when
// d lies straight behind v (no plane), about the axis fallback, which must be perpendicular to
// v. The result has unit length.
inline Vector TurnToward(const Vector& v, const Vector& d, float angle, const Vector& fallback) {
  Vector side = d - v * v.GetDotWith(d);
  if (side.GetSquareLength() < 1e-10f) side = fallback.GetCrossWith(v);
  if (side.GetSquareLength() < 1e-10f) return v;
  side.Normalize();
  return (v * std::cos(angle) + side * std::sin(angle)).GetNormalized();
}
