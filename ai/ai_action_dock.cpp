/*
 * Takes a craft aboard another: it flies to the nearest scoop point, keeps station, asks to be
 * docked, waits for the hold that tractorFlag shows, and then steers in. Update resolves the
 * target anew every frame, ends the order when it is gone, and otherwise runs the step of the
 * current state. The steps choose the state that follows, and a wait that runs out leads back to
 * an earlier one. They share one path, the steering, the chosen point and the wait timer.
 */
#include "ai/ai_action_dock.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_mind.h"
#include "craft/craft.h"
#include "craft/tractor_beam.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"

namespace {

float Clamped(float throttle) { return std::clamp(throttle, 0.0f, 1.0f); }

float Speed(WorldObject* object) { return object->GetVelocityRef().GetLength(); }

}  // namespace

AIActionDock::AIActionDock(WorldObject* target, bool board) {
  typeCode = kTypeTravel;
  if (!AsCraftObject(target)) return;
  target->GetHandleInto(target_);
  state_ = board ? kChooseScoop : kDockStart;
  // Starts at a random value, so orders created together do not replan in the same frame.
  replanTimer_ = plat::RandFraction();
}

AIActionDock::~AIActionDock() = default;

void AIActionDock::SendMessage(zObject*, std::int32_t id, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t) {
  // Either message leads to the default case of Update, which switches flight control off and ends
  // the order.
  if (id == kInterrupted || id == TractorBeam::kLetGo) state_ = kAborted;
}

bool AIActionDock::Boards(const zObject* target) const {
  return target && target_.id == target->GetId() && state_ != kDockStart;
}

bool AIActionDock::Update(AIMind* mind, float dt) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  Dimension* world = craft ? craft->GetWorld() : nullptr;
  if (!world) return true;
  Craft* target = AsCraftObject(world->ResolveHandle(target_));
  if (!target) return true;
  // Built in the first step because the path needs the craft's world, which the constructor does
  // not have.
  if (!path_) {
    path_ = std::make_unique<AIPath>();
    path_->Init(world, false);
  }
  switch (state_) {
    case kChooseScoop:
      return ChooseScoop(craft, target);
    case kFlyToScoop:
      FlyToScoop(mind, craft, target, dt);
      return false;
    case kAskPickup:
      AskPickup(craft, target);
      return false;
    case kHoldStation:
      HoldStation(craft, target, dt);
      return false;
    case kRequest:
      Request(craft, target);
      return false;
    case kWaitHeld:
      WaitHeld(craft, dt);
      return false;
    case kChooseBoarding:
      return ChooseBoarding(craft, target);
    case kPulledIn:
      PulledIn(mind, craft, target, dt);
      return false;
    case kHeld:
      Held(craft, target, dt);
      return false;
    case kInert:
      return false;
    default:
      // The dock variant's start, an aborted order, or a state without a step.
      craft->flightControl = false;
      state_ = kChooseScoop;
      return true;
  }
}

void AIActionDock::TakeNearest(Craft* craft, Craft* target, const Vector* points,
                               std::int32_t count) {
  double best = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double d =
        craft->GetDistanceToPosition(target->PositionToLocal(Position::FromVector(points[i])));
    if (i == 0 || d < best) {
      best = d;
      // Kept as the target lists it, not as converted for the distance, so Destination can convert
      // it afresh while the target moves. With a count of 0 the former point stays.
      point_ = points[i];
    }
  }
}

Position AIActionDock::Destination(Craft* target) {
  return target->PositionToLocal(Position::FromVector(point_));
}

void AIActionDock::Plan(Craft* craft, const Position& destination) {
  craft->GetWorld()->FindPath(path_.get(), craft, destination, nullptr);
}

void AIActionDock::ReplanWhenDue(Craft* craft, const Position& destination, float dt) {
  replanTimer_ += dt;
  if (replanTimer_ > replanPeriod_) {
    // Subtracting the period keeps the overshoot: with a period of 1, a timer of 1.2 goes on from
    // 0.2.
    replanTimer_ -= replanPeriod_;
    Plan(craft, destination);
  }
}

void AIActionDock::FollowTarget(Craft* target) {
  steering_.targetVelocity = target->GetWorldVelocity();
}

void AIActionDock::AskRelease(Craft* craft, Craft* target) {
  target->SendMessage(craft, Craft::kReleaseTractor, 10, 0, 0, 0, 0);
}

bool AIActionDock::ChooseScoop(Craft* craft, Craft* target) {
  if (target->cargoInputPointCount <= 0) return true;
  // Without scoop points there is nothing to fly to, so the craft asks for pickup from where it
  // is.
  if (target->scoopPointCount <= 0) {
    state_ = kAskPickup;
    return false;
  }
  if (target->CanDockWith(craft) <= 0) return true;
  TakeNearest(craft, target, target->scoopPoints, target->scoopPointCount);
  steering_.arrivalDistance = craft->GetManeuverRate() + craft->GetRadius();
  FollowTarget(target);
  Plan(craft, Destination(target));
  state_ = kFlyToScoop;
  return false;
}

void AIActionDock::FlyToScoop(AIMind* mind, Craft* craft, Craft* target, float dt) {
  steering_.arrivalDistance = 2.0f * craft->GetManeuverRate() + 4.0f * craft->GetRadius();
  FollowTarget(target);
  craft->flightControl = true;
  const float targetRadius = target->GetRadius();
  // Slows the craft near the target. With a target radius of 100 and an arrival distance of 25, a
  // distance of 300 gives (300 + 200) * 0.1 / 100 = 0.5; the clamp holds 0.25 close in and 1 from
  // 800 outward.
  const float factor = targetRadius > 0.0f
                           ? std::clamp(static_cast<float>(craft->GetDistanceTo(target) +
                                                           8.0 * steering_.arrivalDistance) *
                                            0.1f / targetRadius,
                                        0.25f, 1.0f)
                           : 1.0f;
  ReplanWhenDue(craft, Destination(target), dt);
  // While the target is on autopilot an arrival does not count, and the craft keeps following.
  if (craft->SteerTowards(path_.get(), dt, steering_, nullptr) && !target->autopilotOn) {
    state_ = kAskPickup;
    return;
  }
  const float top = craft->maxSublightVelocity > 0.0f ? craft->maxSublightVelocity : 1.0f;
  // The target's own speed is the base, so the craft keeps up with it: speed 50 over top speed 200
  // gives 0.25, and a factor of 0.5 with a demand of 0.8 adds 0.32, in all 0.57.
  craft->SetThrottle(
      Clamped(Speed(target) / top + factor * steering_.speedDemand * steering_.speedDemand));
  if (mind->IsPlayerGroup()) path_->DebugDraw();
  if (craft->tractorState != 0 && craft->tractorFlag) state_ = kRequest;
}

void AIActionDock::AskPickup(Craft* craft, Craft* target) {
  if (target->CanDockWith(craft) <= 0) {
    // ChooseScoop repeats this test and ends the order there if the target has scoop points.
    state_ = kChooseScoop;
    return;
  }
  TakeNearest(craft, target, target->cargoInputPoints, target->cargoInputPointCount);
  steering_.arrivalDistance =
      craft->GetManeuverRate() + craft->GetRadius() + 0.1f * target->GetRadius();
  FollowTarget(target);
  craft->SetThrottle(0.0f);
  craft->flightControl = true;
  state_ = kHoldStation;
  waitTimer_ = kBeamWait;
  if (!target->autopilotOn) target->RequestDocking(craft, false);
}

void AIActionDock::HoldStation(Craft* craft, Craft* target, float dt) {
  craft->TurnTowards(target->GetForwardAxis(), target->GetUpAxis(), dt * craft->turnRate);
  const float top = craft->maxSublightVelocity > 0.0f ? craft->maxSublightVelocity : 1.0f;
  craft->SetThrottle(Clamped(Speed(target) / top));
  const float own = Speed(craft);
  // Speeds count as matched when less than 10 apart, such as 52 and 60; a craft slower than 10
  // passes at whatever speed the target flies.
  if ((std::fabs(own - Speed(target)) < 10.0f || own < 10.0f) && !target->autopilotOn) {
    state_ = kRequest;
  }
  waitTimer_ -= dt;
  // The order of the tests decides: a wait that has run out overrides the match above, and
  // tractorFlag below overrides both.
  if (waitTimer_ < 0.0f) {
    state_ = kAskPickup;
    AskRelease(craft, target);
  }
  if (craft->tractorFlag) state_ = kRequest;
}

void AIActionDock::Request(Craft* craft, Craft* target) {
  target->RequestDocking(craft, false);
  // The craft answers its own boarding; an order run in this one's place queues it in the
  // waiting state set below.
  craft->HandleBoardingRequest(target, false);
  waitTimer_ = plat::RandFraction() * 3.0f;
  state_ = kWaitHeld;
  craft->flightControl = false;
}

void AIActionDock::WaitHeld(Craft* craft, float dt) {
  craft->flightControl = false;
  if (craft->tractorFlag) state_ = kChooseBoarding;
  waitTimer_ -= dt;
  // Tested last, so the timeout wins over a tractorFlag seen in the same frame.
  if (waitTimer_ < 0.0f) state_ = kAskPickup;
}

bool AIActionDock::ChooseBoarding(Craft* craft, Craft* target) {
  if (target->scoopPointCount <= 0) {
    state_ = kChooseScoop;
    return true;
  }
  TakeNearest(craft, target, target->scoopPoints, target->scoopPointCount);
  state_ = kPulledIn;
  steering_.arrivalDistance = craft->GetManeuverRate() + craft->GetRadius() + target->GetRadius();
  FollowTarget(target);
  // Three carrier radii from the craft toward the scoop point.
  const Position here = craft->GetPosition();
  const Position scoop = Destination(target);
  Vector toward = WorldUnitsBetween(scoop, here);
  const float length = toward.GetLength();
  // A craft exactly at the scoop point has no direction toward it, so its nose supplies one and
  // the division by zero is avoided.
  toward = length > 0.0f ? toward / length : craft->GetForwardAxis();
  // Unlike point_, this is a fixed position that does not move with the target; PulledIn replans
  // toward it unchanged.
  boardingPoint_ = Position::AddVector(here, toward * (3.0f * target->GetRadius()));
  Plan(craft, boardingPoint_);
  return false;
}

void AIActionDock::PulledIn(AIMind* mind, Craft* craft, Craft* target, float dt) {
  steering_.arrivalDistance = craft->GetManeuverRate() + craft->GetRadius();
  FollowTarget(target);
  craft->flightControl = true;
  ReplanWhenDue(craft, boardingPoint_, dt);
  const bool arrived = craft->SteerTowards(path_.get(), dt, steering_, nullptr);
  // Steering goes on only while the craft is unheld, has not arrived and stays within one target
  // radius; otherwise Held takes over.
  if (arrived || craft->GetDistanceTo(target) > target->GetRadius() || craft->tractorFlag) {
    state_ = kHeld;
    craft->flightControl = false;
    unheldTime_ = 0.0f;
    return;
  }
  craft->SetThrottle(Clamped(steering_.speedDemand));
  if (mind->IsPlayerGroup()) path_->DebugDraw();
}

void AIActionDock::Held(Craft* craft, Craft* target, float dt) {
  if (craft->tractorFlag) {
    unheldTime_ = 0.0f;
  } else {
    unheldTime_ += dt;
  }
  // Only an unbroken stretch without the hold counts, since each held frame sets the time back to
  // 0. Past the limit the approach starts over from ChooseScoop. This step does not end the order
  // itself; that takes an abort message or the loss of the target or world, both handled in
  // Update.
  if (unheldTime_ > kUnheldLimit) {
    unheldTime_ = 0.0f;
    state_ = kChooseScoop;
    AskRelease(craft, target);
  }
}
