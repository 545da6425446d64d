/*
 * Flies the autopilot's trip as a state machine. Engage or EngageTowards leaves kIdle for kCheck,
 * then Update calls Evaluate from time to time, which checks the distance, turns the craft and
 * starts the hop. The end of the hop comes back as the message kHopEnded, and Arrive either
 * finishes the trip or, when a target system is set, goes on to the jump point steps. Update tests
 * owner_ before evaluating, and the turning helpers rely on that.
 */
#include "craft/autopilot_drive.h"

#include <algorithm>
#include <cmath>

#include "craft/craft.h"
#include "craft/hyperdrive.h"
#include "craft/numeric_event.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"

AutopilotDrive::AutopilotDrive() {
  AutopilotDrive::SetDefaults();
  evalTimer_ = 0.0f;
  evalInterval_ = 2.0f;
}

AutopilotDrive::AutopilotDrive(const char* name, const char* configText)
    : CraftComponent(name, configText) {
  AutopilotDrive::SetDefaults();
  evalTimer_ = 0.0f;
  evalInterval_ = 2.0f;
}

void AutopilotDrive::SetDefaults() {
  CraftComponent::SetDefaults();
  owner_ = nullptr;
  state_ = kIdle;
  cruiseMode_ = 0;
  deviceActive_ = false;
  // Set after the base call, so that a type code set there cannot replace this one.
  typeCode = kTypeAutopilot;
}

void AutopilotDrive::LoadConfig() {
  if (configLoaded_) return;
  CraftComponent::LoadConfig();
  configLoaded_ = true;
}

zObject* AutopilotDrive::Duplicate() {
  auto* copy = new AutopilotDrive(GetName(), "");
  copy->Clone(this);
  return copy;
}

// ---- Commands ------------------------------------------------------------------------------

void AutopilotDrive::SetDestination(const Position& position) {
  // Stored even without an owner; kTurn copies it to the craft before the hop starts.
  destination_ = position;
  if (!owner_) return;
  owner_->destinationPosition = position;
  if (Hyperdrive* drive = owner_->hyperdriveUnit) {
    const Position d = position - owner_->GetPosition();
    const double x = d.x.ToDouble(), y = d.y.ToDouble(), z = d.z.ToDouble();
    const double distance = std::sqrt(x * x + y * y + z * z);
    // The hop's duration grows with distance but is at least 15: if speed times kUnitsPerSpeed is
    // 10000, a distance of 100000 gives 10, raised to 15, and 600000 gives 60.
    drive->SetDuration(static_cast<float>(
        std::max(15.0, distance / (drive->GetSpeed() * Hyperdrive::kUnitsPerSpeed))));
  }
}

void AutopilotDrive::Engage() {
  if (!owner_ || state_ != kIdle) return;
  state_ = kCheck;
  // No target system marks a plain trip, which ends at its first arrival.
  targetSystem_ = nullptr;
  Activate();
}

void AutopilotDrive::EngageTowards(StarSystem* targetSystem) {
  if (!owner_ || state_ != kIdle) return;
  Dimension* world = GetWorld();
  WorldObject* jumpPoint = world ? world->FindNearestJumpPoint(owner_->GetPosition()) : nullptr;
  // Leaves before anything is changed, so without a jump point the drive stays idle.
  if (!jumpPoint) return;
  state_ = kCheck;
  targetSystem_ = targetSystem;
  // The first leg aims at the object found nearest the jump point, or at the jump point itself
  // when there is none. HeadForJumpPoint later aims at the jump point proper.
  WorldObject* near = world->FindNearestObject(jumpPoint->GetPosition(), false);
  SetDestination(near ? near->GetPosition() : jumpPoint->GetPosition());
  Activate();
}

void AutopilotDrive::Disengage() {
  state_ = kIdle;
  Deactivate();
}

// ---- The frame -----------------------------------------------------------------------------

Vector AutopilotDrive::Offset() const {
  return WorldUnitsBetween(destination_, owner_->GetPosition());
}

bool AutopilotDrive::Aligned() const {
  return Offset().GetNormalized().GetAngleTo(owner_->GetForwardAxis()) < 0.1f;
}

void AutopilotDrive::StartTurn() {
  // The cross product is perpendicular to both directions. It is worked out once per turn, and
  // each TurnStep reuses it.
  turnUpAxis_ = Offset().GetNormalized().GetCrossWith(owner_->GetForwardAxis());
  // Facing the point (or straight away from it) gives no axis: one to turn about is the
  // craft's own up, else a later turn step would have none and the craft would never turn.
  if (turnUpAxis_.GetLength() < 1e-4f) turnUpAxis_ = owner_->GetUpAxis();
  // The same axis pointing up: the turn towards an axis that points down lost the craft's nose
  // in the up-matching half turn (RotationBetween), so the craft never came round.
  if (turnUpAxis_.y < 0.0f) turnUpAxis_ = -turnUpAxis_;
}

void AutopilotDrive::TurnStep(float dt) {
  float rate = dt * owner_->turnRate;
  // Small steps are doubled: a dt of 0.02 with a turnRate of 2 gives 0.04, used as 0.08.
  if (rate < 0.2f) rate *= 2.0f;
  owner_->TurnTowards(Offset().GetNormalized(), turnUpAxis_, rate);
  // Puts the timer past the interval, so the next Update evaluates again and the craft turns every
  // frame instead of once per interval.
  evalTimer_ = evalInterval_ + 0.01f;
}

void AutopilotDrive::Update(float dt) {
  if (state_ == kIdle || !owner_) return;
  RunCountdown(dt);
  evalTimer_ += dt;
  // kCheck does not wait for the interval, so a newly engaged drive is evaluated on its next
  // Update.
  if (evalTimer_ <= evalInterval_ && state_ != kCheck) return;
  // Restarts the timer near zero with some scatter: a draw of 0 gives -0.2, 16383 gives 0. This
  // must come before Evaluate, which may set the timer itself to shorten the wait.
  evalTimer_ = (static_cast<float>(plat::Rand()) / 16383.0f - 1.0f) * 0.2f;
  Evaluate(dt);
}

void AutopilotDrive::Evaluate(float dt) {
  switch (state_) {
    case kCheck: {
      const Position d = destination_ - owner_->GetPosition();
      const double x = d.x.ToDouble(), y = d.y.ToDouble(), z = d.z.ToDouble();
      if (std::sqrt(x * x + y * y + z * z) < kMinimumDistance) {
        // A route already near its jump point goes on to it; a plain trip that short is refused.
        if (targetSystem_) {
          state_ = kRouteHead;
        } else {
          Disengage();
        }
      } else {
        state_ = kTurn;
        StartTurn();
      }
      break;
    }
    case kTurn:
      if (!Aligned()) {
        TurnStep(dt);
      } else if (!owner_->hyperdriveUnit) {
        // Only a hyperdrive ends a hop: without one the engines would stay off for good.
        Disengage();
      } else {
        state_ = kHop;
        // Marks the hop as running. If the mode is changed through SetCruiseMode, the next
        // evaluation in kHop disengages.
        cruiseMode_ = 2;
        owner_->destinationPosition = destination_;
        owner_->SendMessage(this, kStartHop, 4, 0, 0, 0, 0);
        // Stops the rotation left over from turning before the craft hops.
        owner_->SetAngleDelta(0.0f, 0.0f, 0.0f);
      }
      break;
    case kHop:
      if (cruiseMode_ != 2) Disengage();
      break;
    case kRouteDone:
      Disengage();
      break;
    case kRouteHead:
      HeadForJumpPoint();
      break;
    case kRouteTurn:
      if (Aligned()) {
        JumpAtRoutePoint();
      } else {
        TurnStep(dt);
      }
      break;
    case kRouteJumped:
      // The destination was already moved to the exit portal before the jump, so the distance
      // check and turn start over from here.
      state_ = kCheck;
      break;
    default:
      break;
  }
}

void AutopilotDrive::Arrive() {
  // A hop made for a route only brings the craft near a jump point, so the drive stays active and
  // the next evaluation heads for it.
  if (targetSystem_ && state_ == kHop) {
    state_ = kRouteHead;
    return;
  }
  Engine* engine = ObjectEngine();
  Dimension* world = GetWorld();
  // The states are compared by number: kHop and the route states above it report the place
  // reached, while kCheck (4) and kTurn (5) end silently. JumpAtRoutePoint also calls this, in
  // kRouteDone or kRouteJumped.
  if (engine && owner_ && engine->playerCraft == owner_ && state_ >= kHop && world) {
    if (WorldObject* near = world->FindNearestObject(owner_->GetPosition(), false)) {
      engine->PrintMenuText(near->GetFullName(), Color(0.05f, 1.0f, 0.1f));
    }
  }
  state_ = kIdle;
  Deactivate();
}

// ---- Messages ------------------------------------------------------------------------------

void AutopilotDrive::SendMessage(zObject* sender, std::int32_t id, std::int32_t hops,
                                 std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  switch (id) {
    case kEngage:
      Engage();
      return;
    case kDisengage:
      Disengage();
      return;
    case kDestinationObject: {
      Dimension* world = GetWorld();
      zObject* object = world ? world->FindObjectById(a, false) : nullptr;
      if (WorldObject* placed = AsWorld(object)) SetDestination(placed->GetPosition());
      // The id is kept even when no placed object was found; the destination then stays as it was.
      destinationObjectId_ = a;
      return;
    }
    case kHopEnded:
      Arrive();
      // Sent after Arrive whether the trip is over or a route goes on, since the engines are off
      // during the hop and the next turn or flight follows it.
      if (owner_) owner_->SendMessage(this, kEnginesOn, 4, 0, 0, 0, 0);
      return;
    default:
      zObject::SendMessage(sender, id, hops, a, b, c, d);
  }
}

void AutopilotDrive::HandleEvent(Message* event) { HandleNumericEvent(*this, event, "hyperdrive"); }
