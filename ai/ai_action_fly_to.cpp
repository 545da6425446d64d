/*
 * Stage 0 steers and tests for arrival on each step; a long leg moves to stage 1, where only the
 * drive's state is watched and neither steering nor the distance test runs again.
 */
#include "ai/ai_action_fly_to.h"

#include "ai/ai_mind.h"
#include "ai/ai_point_steering.h"
#include "craft/autopilot_drive.h"
#include "craft/craft.h"

AIActionFlyTo::AIActionFlyTo(const Position& destination, float speed)
    : destination_(destination), speed_(speed) {
  typeCode = kTypeTravel;
}

bool AIActionFlyTo::Finish(AIMind* mind) {
  FireFinishEvent(mind);
  ReportResultNumber(mind, 1.0);
  return true;
}

bool AIActionFlyTo::Update(AIMind* mind, float dt) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (!craft) return false;
  AutopilotDrive* drive = craft->autopilotDrive;
  if (stage_ == 1) {
    // The drive decides when the leg is over.
    return drive && drive->GetState() > AutopilotDrive::kIdle ? false : Finish(mind);
  }
  SteerTowardPoint(*craft, destination_, speed_, dt);
  const double distance = craft->GetDistanceToPosition(destination_);
  if (distance < 10.0 * craft->GetRadius()) return Finish(mind);
  // At exactly 60000 units, or while the drive is busy or the craft is in hyperspace, the order
  // keeps steering and asks again next step.
  if (distance > kAutopilotDistance && drive && !craft->inHyperspace &&
      drive->GetState() == AutopilotDrive::kIdle) {
    drive->SetDestination(destination_);
    drive->Engage();
    stage_ = 1;
  }
  return false;
}
