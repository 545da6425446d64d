/*
 * Steers a craft at low throttle toward a current point and draws a new random one around the
 * centre on arrival. The first point is the centre itself, so reaching it already counts as one.
 */
#include "ai/ai_action_area_patrol.h"

#include "ai/ai_mind.h"
#include "ai/ai_point_steering.h"
#include "craft/craft.h"
#include "objects/position_units.h"
#include "platform/random/random.h"

namespace {

constexpr float kPatrolThrottle = 0.1f;
constexpr float kPatrolHalfTurn = 3.1415927f;

}  // namespace

AIActionAreaPatrol::AIActionAreaPatrol(const Position& centre, float size, float duration)
    : centre_(centre), size_(size), patrolPoint_(centre), duration_(duration) {
  typeCode = kTypeTravel;
}

void AIActionAreaPatrol::PickNextPoint(AIMind* mind, float craftRadius) {
  // A size of 500 and a craft radius of 20 give a reach of 700.
  const float reach = 10.0f * craftRadius + size_;
  const float d = plat::RandFraction() * reach;
  // Drawn third angle first.
  const float a3 = plat::RandSigned() * kPatrolHalfTurn;
  const float a2 = plat::RandSigned() * kPatrolHalfTurn;
  const float a1 = plat::RandSigned() * kPatrolHalfTurn;
  Vector offset(0.0f, 0.0f, d);
  offset.Rotate(Rotation(a1, a2, a3));
  patrolPoint_ = Position::AddVector(centre_, offset);
  ++pointsReached_;
  // Only an endless patrol reports its count; a timed one leaves the result for the 1.0 written
  // when it ends.
  if (duration_ <= 0.0f) ReportResultNumber(mind, pointsReached_);
}

bool AIActionAreaPatrol::Update(AIMind* mind, float dt) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (!craft) return false;
  if (craft->playerFlown) return true;
  SteerTowardPoint(*craft, patrolPoint_, kPatrolThrottle, dt);
  elapsed_ += dt;
  if (duration_ > 0.0f && elapsed_ > duration_) {
    ReportResultNumber(mind, 1.0);
    FireFinishEvent(mind);
    return true;
  }
  const float distance =
      CellUnitsBetween(patrolPoint_, craft->GetPosition()).GetLength() * 10000.0f;
  const float radius = craft->GetRadius();
  // Arrival means within ten radii, 200 units for a radius of 20, so a new point drawn that near
  // can count as reached in the next frame.
  if (distance < 10.0f * radius) PickNextPoint(mind, radius);
  return false;
}
