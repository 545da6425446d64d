// Geometry helpers over the math types. The reference frame of the two rotation helpers is
// forward (0, 0, -1) and up (0, 1, 0); callers that want an object's +z nose along a direction
// pass the negated direction.
#pragma once

#include <numbers>

#include "platform/math/math.h"

inline constexpr float kPi = std::numbers::pi_v<float>;

// |x|.
float Abs(float x);

// A random rotation: each of its three angles drawn in -pi..pi.
Rotation RandomTurn();

// The rotation that turns the reference forward onto the direction: heading and elevation of
// the normalised direction through MakeFromAngles(elevation, turn - heading - 1.5707964,
// angle3). angle3 is the roll.
Rotation RotationFromDirection(const Vector& direction, float angle3, float turn = 0.0f);

// The rotation that turns the reference forward onto forward and the reference up onto up.
Rotation RotationBetween(const Vector& forward, const Vector& up);

// current moved towards target by at most step per component; the target itself when it lies
// closer than step.
Vector MoveVectorTowards(const Vector& current, const Vector& target, float step);

// A view with a cone (a spot light's or a camera's), as ConeAttenuation sees it.
class ConeView {
 public:
  virtual ~ConeView() = default;
  virtual bool IsInsideCone(const Vector& point) const = 0;
  // The view's own direction and the direction from the view to the point.
  virtual Vector GetViewDirection() const = 0;
  virtual Vector GetDirectionTo(const Vector& point) const = 0;
  // The full opening angle of the cone, in radians.
  virtual float GetConeAngle() const = 0;
};

// 1 inside the cone; outside it 1 - 0.05 x (a - h) / a with a the angle from the view's
// direction to the point and h half the cone angle; never below 0.
float ConeAttenuation(const ConeView& view, const Vector& point);
