#include "core/geometry.h"

#include <numbers>

#include "platform/random/random.h"

namespace {

constexpr float kAlignedDot = 0.999999f;

}  // namespace

float Abs(float x) { return x >= 0.0f ? x : -x; }

Rotation RotationFromDirection(const Vector& direction, float angle3, float turn) {
  const Vector n = direction.GetNormalized();
  const Vector2D ground(n.x, n.z);
  const float heading = ground.CalculateAngle();
  const float elevation = Vector2D(ground.GetLength(), n.y).CalculateAngle();
  Rotation r;
  r.MakeFromAngles(elevation, turn - heading - 1.5707964f, angle3);
  return r;
}

Rotation RotationBetween(const Vector& forward, const Vector& up) {
  const Vector f = forward.GetNormalized();
  const Vector u = up.GetNormalized();
  const Vector referenceForward(0.0f, 0.0f, -1.0f);
  Vector turnedUp(0.0f, 1.0f, 0.0f);
  Rotation r;
  const float d = referenceForward.GetDotWith(f);
  if (d <= kAlignedDot) {
    if (d >= -kAlignedDot) {
      r = r * Rotation(f.GetCrossWith(referenceForward).GetNormalized(),
                       f.GetAngleTo(referenceForward));
    } else {
      r = r * Rotation(f.GetCrossWith(u).GetNormalized(), std::numbers::pi_v<float>);
    }
    turnedUp.Rotate(r);
  }
  // The up is corrected by a turn about the forward direction only, towards the part of the
  // wanted up across it: an up that is not square to the forward must not move the forward.
  const Vector across = (u - f * f.GetDotWith(u)).GetNormalized();
  if (across.GetSquareLength() == 0.0f) return r;
  const float d2 = turnedUp.GetDotWith(across);
  if (d2 >= -kAlignedDot && d2 <= kAlignedDot) {
    r = r * Rotation(across.GetCrossWith(turnedUp).GetNormalized(), across.GetAngleTo(turnedUp));
  } else if (d2 < -kAlignedDot) {
    // The turned up points exactly away from the wanted one: half a turn about the forward
    // direction, which the first turn already reached, sets it right.
    r = r * Rotation(f, std::numbers::pi_v<float>);
  }
  return r;
}

Vector MoveVectorTowards(const Vector& current, const Vector& target, float step) {
  if ((current - target).GetSquareLength() < step * step) return target;
  const auto move = [step](float from, float to) {
    if (Abs(from - to) <= step) return to;
    return from < to ? from + step : from - step;
  };
  return Vector(move(current.x, target.x), move(current.y, target.y), move(current.z, target.z));
}

float ConeAttenuation(const ConeView& view, const Vector& point) {
  if (view.IsInsideCone(point)) return 1.0f;
  double factor = 1.0;
  const double a = view.GetViewDirection().GetAngleTo(view.GetDirectionTo(point));
  const double h = view.GetConeAngle() / 2.0;
  if (a > 0.0) factor = 1.0 - 0.05 * (a - h) / a;
  return static_cast<float>(factor < 0.0 ? 0.0 : factor);
}

Rotation RandomTurn() {
  return Rotation(plat::RandSigned() * kPi, plat::RandSigned() * kPi, plat::RandSigned() * kPi);
}
