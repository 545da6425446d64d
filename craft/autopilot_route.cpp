// The autopilot's route through jump points towards another star system: head for the nearest
// jump point, jump into the hyperspace world linked to this system (aiming at the portal named
// after the target system), hop there, and jump out through the portal.
#include "craft/autopilot_drive.h"
#include "craft/craft.h"
#include "world/dimension.h"
#include "world/nav_point.h"
#include "world/star_system.h"

void AutopilotDrive::HeadForJumpPoint() {
  Dimension* world = GetWorld();
  WorldObject* jumpPoint = world ? world->FindNearestJumpPoint(owner_->GetPosition()) : nullptr;
  if (!jumpPoint || AsStarSystem(world->GetStarSystem()) == targetSystem_) {
    Disengage();
    return;
  }
  SetDestination(jumpPoint->GetPosition());
  StartTurn();
  state_ = kRouteTurn;
  evalTimer_ = evalInterval_ + 2.0f;
}

void AutopilotDrive::JumpAtRoutePoint() {
  Dimension* world = GetWorld();
  JumpPoint* gate =
      world ? AsJumpPoint(world->FindNearestJumpPoint(owner_->GetPosition())) : nullptr;
  if (!gate) {
    Disengage();
    return;
  }
  const bool leadsToTarget = gate->destinationSystem && gate->destinationSystem == targetSystem_;
  StarSystem* target = targetSystem_;
  if (leadsToTarget) {
    targetSystem_ = nullptr;
    state_ = kRouteDone;
  } else {
    state_ = kRouteJumped;
  }
  owner_->SetAngleDelta(0.0f, 0.0f, 0.0f);
  // A gate straight to the target is taken as in hyperspace: the target's name is not needed.
  if (world->hyperspace || leadsToTarget) {
    gate->Jump(owner_, nullptr, "");
    Arrive();
    return;
  }
  Dimension* hyperspace = world->GetHyperspaceLink();
  WorldObject* portal =
      hyperspace && target ? AsWorld(hyperspace->FindObjectByName(target->GetName())) : nullptr;
  if (!portal) {
    Disengage();
    return;
  }
  SetDestination(portal->GetPosition());
  gate->Jump(owner_, hyperspace, world->GetName());
  state_ = kRouteJumped;
}
