// The autopilot's route through jump points towards another star system.
#include "craft/autopilot_drive.h"
#include "craft/craft.h"
#include "world/dimension.h"

void AutopilotDrive::HeadForJumpPoint() {
  Dimension* world = GetWorld();
  WorldObject* jumpPoint = world ? world->FindNearestJumpPoint(owner_->GetPosition()) : nullptr;
  if (!jumpPoint) {
    Disengage();
    return;
  }
  SetDestination(jumpPoint->GetPosition());
  StartTurn();
  state_ = kRouteTurn;
  evalTimer_ = evalInterval_ + 2.0f;
}

void AutopilotDrive::JumpAtRoutePoint(float /*dt*/) { Disengage(); }
