/*
 * Each step looks the leader up again by handle, turns the stored offset into a slot in the world
 * and runs one state. The craft matches the leader, plans once and closes in, and from then on it
 * swaps between closing in and holding. The states share one path and one set of steering values.
 */
#include "ai/ai_action_follow.h"

#include <algorithm>

#include "ai/ai_mind.h"
#include "craft/craft.h"
#include "platform/random/random.h"
#include "world/dimension.h"

AIActionFollow::AIActionFollow(const Vector& offset, Craft* leader) {
  typeCode = kTypeFollow;
  if (!leader) return;
  leader->GetHandleInto(leader_);
  offset_ = offset;
  state_ = kMatch;
  replanTimer_ = plat::RandFraction();
  leaderRadius_ = leader->GetRadius();
}

AIActionFollow::~AIActionFollow() = default;

void AIActionFollow::MatchLeader(Craft* craft, Craft* leader, float dt) {
  craft->TurnTowards(leader->GetForwardAxis(), leader->GetUpAxis(), dt * craft->turnRate);
  // A craft without sublight speed divides by 1 instead of 0. With a top speed of 200, a leader at
  // 150 gives throttle 0.75 and one at 300 is clamped to 1.
  const float top = craft->maxSublightVelocity > 0.0f ? craft->maxSublightVelocity : 1.0f;
  craft->SetThrottle(std::clamp(leader->GetWorldVelocity().GetLength() / top, 0.0f, 1.0f));
}

void AIActionFollow::SetArrivalDistance(Craft* craft) {
  steering_.arrivalDistance = craft->GetManeuverRate() + 4.0f * craft->GetRadius();
}

void AIActionFollow::Plan(Craft* craft, const Position& slot) {
  craft->GetWorld()->FindPath(path_.get(), craft, slot, nullptr);
}

bool AIActionFollow::Update(AIMind* mind, float dt) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  Dimension* world = craft ? craft->GetWorld() : nullptr;
  if (!world) return true;
  Craft* leader = AsCraftObject(world->ResolveHandle(leader_));
  if (!leader) return true;
  if (!path_) {
    path_ = std::make_unique<AIPath>();
    path_->Init(world, false);
  }
  const Position slot = leader->PositionToLocal(Position::FromVector(offset_));
  switch (state_) {
    case kMatch:
      MatchLeader(craft, leader, dt);
      if ((craft->GetWorldVelocity() - leader->GetWorldVelocity()).GetLength() <
          0.1f * leaderRadius_) {
        state_ = kPlan;
      }
      return false;
    case kPlan:
      SetArrivalDistance(craft);
      Plan(craft, slot);
      state_ = kCloseIn;
      return false;
    case kCloseIn:
      CloseIn(craft, leader, slot, dt);
      return false;
    case kHold:
      MatchLeader(craft, leader, dt);
      if (craft->GetDistanceToPosition(slot) > leaderRadius_) state_ = kCloseIn;
      return false;
    default:
      return true;
  }
}

void AIActionFollow::CloseIn(Craft* craft, Craft* leader, const Position& slot, float dt) {
  replanTimer_ += dt;
  SetArrivalDistance(craft);
  steering_.targetVelocity = leader->GetWorldVelocity();
  craft->flightControl = true;
  // In a two-point path the second point is the slot, so it is moved along on each step; a longer
  // path keeps its old end until the next plan.
  if (path_->GetCount() == 2 && path_->waypoints[1]) *path_->waypoints[1] = slot;
  if (replanTimer_ > replanPeriod_) {
    // Subtracting keeps the remainder: 1.02 goes on from 0.02.
    replanTimer_ -= replanPeriod_;
    Plan(craft, slot);
  }
  if (craft->SteerTowards(path_.get(), dt, steering_, nullptr)) {
    state_ = kHold;
    return;
  }
  const float top = craft->maxSublightVelocity > 0.0f ? craft->maxSublightVelocity : 1.0f;
  if (craft->GetDistanceTo(leader) > 20.0 * craft->maxSublightVelocity) {
    craft->SetThrottle(1.0f);
  } else {
    // The extra 0.05 lets the craft gain on its leader: at half its top speed and full demand, the
    // throttle is 0.55.
    craft->SetThrottle((leader->GetWorldVelocity().GetLength() / top + 0.05f) *
                       steering_.speedDemand);
  }
  path_->DebugDraw();
}
