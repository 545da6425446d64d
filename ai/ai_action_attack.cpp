/*
 * Runs a fight as a state machine over the craft's target: approach and fire, set up a break-away,
 * fly past, turn and fire, then approach again. Begin comes first, until it has a target; after
 * that Update checks that the fight may go on and hands the frame to the method of the current
 * state. These methods share the aim point, the path and steering_, and a state they set takes
 * effect in the next frame. A suspended craft is stepped through Run instead, which skips the
 * manoeuvres and only exchanges damage.
 */
#include "ai/ai_action_attack.h"

#include <algorithm>

#include "ai/affiliation.h"
#include "ai/ai_mind.h"
#include "craft/craft.h"
#include "craft/weapon.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"

namespace {

constexpr std::int32_t kDamageKind = 1;

bool Chance(float p) { return plat::RandFraction() < p; }

// The distance between the two centres.
float CentreDistance(WorldObject* a, WorldObject* b) {
  return WorldUnitsBetween(a->GetPosition(), b->GetPosition()).GetLength();
}

// The firepower a side brings: weighted by agility when it has any.
float EffectiveFirepower(const Craft& craft) {
  return craft.GetAgility() > 0.0f ? craft.firepower * craft.GetAgility() : craft.firepower;
}

}  // namespace

AIActionAttack::AIActionAttack() { typeCode = kTypeAttack; }

AIActionAttack::~AIActionAttack() = default;

void AIActionAttack::SendMessage(zObject*, std::int32_t id, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t, std::int32_t) {
  // Only marks the order; the next Update that reaches its switch finishes it, without a result or
  // finish event.
  if (id == kInterrupted) state_ = kBrokenOff;
}

float AIActionAttack::RunDistance(Craft* craft, WorldObject* target) {
  const float radii = 2.0f * target->GetRadius() + 3.0f * craft->GetRadius();
  const float top = craft->maxSublightVelocity;
  const float mass = craft->GetMass();
  if (!(mass > 0.0f)) return radii;
  // Top speed cancels out of the quotient below as long as it is positive. With top speed 200,
  // turn rate 1, agility 1, braking thrust 10 and mass 1000 the braking is 3, so 2.25 * 200 / 3
  // gives 150; a target radius of 50 and a craft radius of 10 add 130, in all 280.
  const float braking =
      1.5f * craft->turnRate * craft->GetAgility() * (top * craft->decelerationThrust / mass);
  if (!(braking > 0.0f)) return radii;
  return 2.25f * top / braking + radii;
}

AIActionAttack::Start AIActionAttack::Begin(AIMind* mind, Craft* craft, float dt, bool suspended) {
  if (craft->targetHandle.id > 0) {
    started_ = true;
    timer_ = 0.001f;
    steering_.alignmentAngle = 0.01f;
    steering_.targetVelocity = Vector();
    weaponReach_ = 0.0f;
    if (suspended) {
      craft->SelectWeaponById(0);
      weaponReach_ = craft->weaponRange;
    }
    SetUpRuns(craft);
    return Start::kGoOn;
  }
  if (timer_ > 0.0f) {
    timer_ -= dt;
    return Start::kWait;
  }
  if (Affiliation* side = craft->GetAffiliation()) {
    side->FindTarget(craft, craft->targetHandle, Affiliation::kModeHostile, 0, 0);
  }
  craft->SetTarget(craft->GetTarget(), true);
  craft->ShareTargetWithChildren(true);
  timer_ = 1.0f + plat::RandFraction();
  // A target just found is taken up at the next call, where the handle test at the top comes
  // before the timer; a search without success ends the order.
  if (craft->targetHandle.id > 0) return Start::kWait;
  FireFinishEvent(mind);
  craft->SetBattleStations(false, 1);
  return Start::kEnd;
}

void AIActionAttack::SetUpRuns(Craft* craft) {
  directAim_ = false;
  if (WorldObject* target = craft->GetWorld()->ResolveHandle(craft->targetHandle)) {
    // Against a much smaller target the craft does not aim at the centre: radius 50 against 4
    // fails 50 < 40, and Approach then aims beside it.
    directAim_ = craft->GetRadius() < 10.0f * target->GetRadius();
    runDistance_ = RunDistance(craft, target);
    // weaponReach_ must be set before this call; Begin leaves it 0 unless the craft is suspended.
    // A run distance of 400 gives 600, and a reach of 1000 raises that to 750.
    breakOffDistance_ = std::max(1.5f * runDistance_, 0.75f * weaponReach_);
    steering_.arrivalDistance = runDistance_;
    target->GetHandleInto(steering_.targetHandle);
    craft->SetBattleStations(true, 1);
  }
  // Mounted turrets fire on their own while the craft attacks.
  craft->SendMessage(this, Craft::kArmMounts, 3, 1, Craft::kSelectMounted, 0, 0);
}

void AIActionAttack::Replan(Craft* craft, const Position& point, WorldObject* endObject) {
  craft->GetWorld()->FindPath(path_.get(), craft, point, endObject);
}

void AIActionAttack::DrawPath(AIMind* mind) const {
  if (mind->IsPlayerGroup() && path_) path_->DebugDraw();
}

bool AIActionAttack::Update(AIMind* mind, float dt) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (!craft || craft->playerFlown) return true;
  Dimension* world = craft->GetWorld();
  if (!world) return false;
  if (!started_) {
    const Start start = Begin(mind, craft, dt, false);
    if (start != Start::kGoOn) return start == Start::kEnd;
  }
  WorldObject* target = world->ResolveHandle(craft->targetHandle);
  if (!target) return true;
  if (!craft->CanDetect(target, false)) {
    craft->SetTarget(nullptr, true);
    return true;
  }
  if (leash_ > 0.0f && WorldUnitsBetween(craft->GetPosition(), leashPoint_).GetLength() > leash_) {
    craft->SetTarget(nullptr, true);
    ReportResultNumber(mind, 1.0);
    FireFinishEvent(mind);
    return true;
  }

  float speedRatio = 0.0f;
  const Vector velocity = craft->GetVelocityRef();
  if (velocity.GetSquareLength() > 1.0f && craft->maxSublightVelocity > 0.0f) {
    // Drift off the nose lowers the ratio: an angle of 0.02 gives a slip of 2, so a craft at its
    // top speed counts as 0.5.
    const float slip = std::max(1.0f + 50.0f * craft->GetForwardAxis().GetAngleTo(velocity), 1.0f);
    speedRatio = velocity.GetLength() / (slip * craft->maxSublightVelocity);
    // Faster than the craft can fly on its own: pushed, not flying; no speed to speak of.
    if (speedRatio > 1.05f) speedRatio = 0.0f;
  }
  const auto distance = static_cast<float>(craft->GetDistanceTo(target));

  const float explosive = craft->GetExplosiveStrength();
  // A craft whose explosive strength exceeds its own hitpoints turns the damage on itself near the
  // target: a strength of 5000 does so within 1000 units.
  if (explosive > craft->GetHitpoints() && 0.2f * explosive > distance) {
    craft->ApplyDamage(Vector(), craft->GetHitpoints() * 1000.0f, craft->GetForwardAxis(), nullptr,
                       kDamageKind);
    return true;
  }

  switch (state_) {
    case kApproach:
      Approach(mind, craft, target, dt, distance, speedRatio);
      return false;
    case kBreakAwaySetUp:
      SetUpBreakAway(craft, target, dt);
      return false;
    case kBreakAway:
      BreakAway(mind, craft, target, dt);
      return false;
    case kTurnAndFire:
      TurnAndFire(mind, craft, target, dt);
      return false;
    case kBrokenOff:
      return true;
    default:
      return false;
  }
}

void AIActionAttack::Approach(AIMind* mind, Craft* craft, WorldObject* target, float dt,
                              float distance, float speedRatio) {
  craft->flightControl = true;
  timer_ -= dt;
  const Position here = craft->GetPosition();
  const Position there = target->GetPosition();
  const float radii = target->GetRadius() + craft->GetRadius();
  if (directAim_) {
    aimPoint_ = there;
  } else if (timer_ <= 0.0f) {
    timer_ = 1.0f + plat::RandFraction();
    const Vector toward = WorldUnitsBetween(there, here);
    // The cross product is at right angles to the line to the target, so the aim point lies to the
    // target's side.
    const Vector beside = craft->GetRightAxis().GetCrossWith(toward).GetNormalized();
    aimPoint_ = Position::AddVector(there, beside * (2.0f * radii));
  }

  if (!path_) {
    path_.reset(craft->GetWorld()->SpatialQueryList(craft, aimPoint_, target));
    path_->flag = true;
  } else {
    // Two waypoints mean a straight line with nothing to fly around. Such a path is planned again
    // at random moments, more often near full speed, beside the regular replans below.
    const bool direct = path_->GetCount() == 2;
    if (direct && Chance(0.01f)) {
      Replan(craft, aimPoint_, target);
    } else if (speedRatio > 0.99f && direct && Chance(0.1f)) {
      Replan(craft, aimPoint_, target);
    }
    if (path_->replanTimer > 0.5f) {
      Replan(craft, aimPoint_, target);
      // Taking 0.3 plus a random share of 0.7 off a timer just above 0.5 puts the next regular
      // replan about that much later, so the craft in a fight do not replan in step.
      path_->replanTimer -= 0.3f + 0.7f * plat::RandFraction();
    } else {
      path_->replanTimer += dt;
    }
  }

  // Read again, because a replan above may have changed the number of waypoints.
  const bool direct = path_->GetCount() == 2;
  const Position* next = path_->GetCount() >= 2 ? path_->waypoints[1] : nullptr;
  const Position& heading = direct || !next ? aimPoint_ : *next;
  const float off = WorldUnitsBetween(heading, here).GetAngleTo(craft->GetForwardAxis());
  // On a path around an obstacle the nose points at a waypoint and not at the target, so the guns
  // need a straight one. Mounted turrets are left out here because SetUpRuns has them fire on
  // their own.
  if (off < 0.05f && direct && distance < craft->weaponRange) {
    for (std::int32_t group = 0; group < 4; ++group) {
      craft->FireWeaponGroup(group, Craft::kSelectUnmounted);
    }
  }
  // Carries the end of a straight path along with the aim point between replans.
  if (direct && next) *path_->waypoints[1] = aimPoint_;

  if (craft->SteerTowards(path_.get(), dt, steering_, nullptr)) {
    state_ = kBreakAwaySetUp;
    if (Chance(0.4f)) craft->Say("taunt", true);
    return;
  }
  craft->SetThrottle(steering_.speedDemand);
  DrawPath(mind);
}

void AIActionAttack::SetUpBreakAway(Craft* craft, WorldObject* target, float dt) {
  // Takes the target out of the steering while the craft flies past it; ResumeApproach puts it
  // back.
  steering_.targetHandle.id = -1;
  const Position here = craft->GetPosition();
  const Position there = target->GetPosition();
  const Vector toward = WorldUnitsBetween(there, here);
  Vector side;
  switch (ChooseApproachSide(craft, target)) {
    case 2:
      side = -craft->GetUpAxis();
      break;
    case 3:
      side = -craft->GetRightAxis();
      break;
    case 4:
      side = craft->GetRightAxis();
      break;
    default:
      side = craft->GetUpAxis();
      break;
  }
  side = side.GetCrossWith(toward).GetNormalized();
  // The passing point lies beside the target at twice the sum of the radii, 100 units for 30 and
  // 20. The aim point is breakOffDistance_ from the craft in that direction, so the craft heads
  // past the target and not into it.
  const Position passing =
      Position::AddVector(there, side * (2.0f * (target->GetRadius() + craft->GetRadius())));
  aimPoint_ = Position::AddVector(
      here, WorldUnitsBetween(passing, here).GetNormalized() * breakOffDistance_);
  timer_ = 10.0f;
  // path_ exists here because only Approach leads to this state, and it creates the path first.
  // With no end object the path also avoids the target.
  Replan(craft, aimPoint_, nullptr);
  craft->SteerTowards(path_.get(), dt, steering_, nullptr);
  state_ = kBreakAway;
  craft->SetBattleStations(true, 1);
}

void AIActionAttack::ResumeApproach(Craft* craft, WorldObject* target, float tauntChance) {
  state_ = kApproach;
  if (Chance(tauntChance)) craft->Say("taunt", true);
  craft->flightControl = true;
  target->GetHandleInto(steering_.targetHandle);
  Replan(craft, target->GetPosition(), target);
}

void AIActionAttack::BreakAway(AIMind* mind, Craft* craft, WorldObject* target, float dt) {
  Replan(craft, aimPoint_, nullptr);
  const bool arrived = craft->SteerTowards(path_.get(), dt, steering_, target);
  if (arrived || CentreDistance(craft, target) > breakOffDistance_) {
    ResumeApproach(craft, target, 0.2f);
  }
  craft->SetThrottle(1.0f);
  if (steering_.alongTrackSpeed > 0.99f) {
    state_ = kTurnAndFire;
    // With flight control off the craft slides on while TurnAndFire brings the nose back to the
    // target; ResumeApproach switches it on again.
    craft->flightControl = false;
    if (Chance(0.5f)) craft->Say("taunt", true);
  }
  DrawPath(mind);
}

void AIActionAttack::TurnAndFire(AIMind* mind, Craft* craft, WorldObject* target, float dt) {
  if (Chance(0.02f) || craft->HasCollided()) Replan(craft, aimPoint_, nullptr);
  // More than two waypoints mean that something now stands in the way of the slide.
  if (path_->GetCount() > 2 || CentreDistance(craft, target) > breakOffDistance_) {
    ResumeApproach(craft, target, 0.4f);
  }
  craft->AimAtTarget(dt, true);
  DrawPath(mind);
}

bool AIActionAttack::Run(AIMind* mind, float dt) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (!craft || craft->playerFlown) return true;
  Dimension* world = craft->GetWorld();
  if (!world) return true;
  if (!started_) {
    const Start start = Begin(mind, craft, dt, true);
    if (start != Start::kGoOn) return start == Start::kEnd;
  }
  WorldObject* target = world->ResolveHandle(craft->targetHandle);
  if (!target) {
    // Update ends the order when the target is gone; here the next step goes through Begin again.
    started_ = false;
    return false;
  }
  const float own = EffectiveFirepower(*craft);
  float other = 0.0f;
  float targetSpeed = 1.0f;
  if (Craft* enemy = AsCraftObject(target)) {
    targetSpeed = 1.0f + enemy->maxSublightVelocity;
    other = EffectiveFirepower(*enemy);
  }
  const Vector at = world->ToCameraSpace(craft->GetPosition());
  // Each side's loss is the other's firepower divided by its own top speed plus 1: firepower 100
  // with agility 2 against a top speed of 199 costs 200 * 0.05 / 200 = 0.05 per unit of time. The
  // added 1 avoids a division by zero for a craft without speed.
  craft->ApplyDamage(at, other * 0.05f * dt / (1.0f + craft->maxSublightVelocity),
                     craft->GetForwardAxis(), nullptr, kDamageKind);
  target->ApplyDamage(at, own * 0.05f * dt / targetSpeed, target->GetForwardAxis(), nullptr,
                      kDamageKind);
  return false;
}
