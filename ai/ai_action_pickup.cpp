/*
 * Each step looks the object up again by handle and runs one stage; if the object is gone, the
 * controls are handed back. A choosing stage stores the index of a point and sets the beams
 * pulling, and the pull stage after it tests arrival at that same index, so the two have to run in
 * this order.
 */
#include "ai/ai_action_pickup.h"

#include "ai/ai_mind.h"
#include "craft/craft.h"
#include "craft/tractor_beam.h"
#include "objects/position_units.h"
#include "world/dimension.h"

namespace {

// A point of the craft's own frame in the world.
Position WorldPoint(Craft* craft, const Vector& offset) {
  Vector turned = offset;
  turned.Rotate(craft->GetWorldDirection());
  return Position::AddVector(craft->GetPosition(), turned);
}

}  // namespace

AIActionAutopilot::AIActionAutopilot(WorldObject* object) {
  if (object) object->GetHandleInto(objectHandle_);
}

std::int32_t AIActionAutopilot::NearestPoint(Craft* craft, WorldObject* object,
                                             const Vector* points, std::int32_t count) {
  // A point 1.0e11 units away or farther is not taken, so -1 can also come back for a list that
  // has points.
  float best = 1.0e11f;
  std::int32_t index = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto d = static_cast<float>(object->GetDistanceToPosition(WorldPoint(craft, points[i])));
    if (d < best) {
      best = d;
      index = i;
    }
  }
  return index;
}

bool AIActionAutopilot::HasArrived(Craft* craft, WorldObject* object, const Vector& point) {
  // Measured between the centres, as the beam lays the object.
  return WorldUnitsBetween(WorldPoint(craft, point), object->GetPosition()).GetLength() <=
         TractorBeam::kArrivalFraction * object->GetRadius();
}

void AIActionAutopilot::PullTo(Craft* craft, WorldObject* object, const Vector& point,
                               std::int32_t next) {
  craft->CancelDockingRecursive(object, point, craft);
  state_ = next;
}

void AIActionAutopilot::HandBack(Craft* craft) {
  craft->CancelDockingRecursive(nullptr, Vector(), nullptr);
  craft->autopilotOn = false;
  craft->autopilotManual = true;
}

bool AIActionAutopilot::Update(AIMind* mind, float) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  Dimension* world = craft ? craft->GetWorld() : nullptr;
  if (!world) {
    FireFinishEvent(mind);
    return true;
  }
  WorldObject* object = world->ResolveHandle(objectHandle_);
  if (!object) {
    HandBack(craft);
    FireFinishEvent(mind);
    return true;
  }
  switch (state_) {
    case kChooseScoop:
      scoopIndex_ = NearestPoint(craft, object, craft->scoopPoints, craft->scoopPointCount);
      if (scoopIndex_ >= 0) {
        PullTo(craft, object, craft->scoopPoints[scoopIndex_], kPullToScoop);
        return false;
      }
      // No scoop point: straight on to the cargo input point.
      [[fallthrough]];
    case kChooseInput:
      inputIndex_ =
          NearestPoint(craft, object, craft->cargoInputPoints, craft->cargoInputPointCount);
      // With no cargo input point to pull to, the object is let go without being docked and the
      // order ends.
      if (inputIndex_ < 0) {
        HandBack(craft);
        return true;
      }
      PullTo(craft, object, craft->cargoInputPoints[inputIndex_], kPullToInput);
      return false;
    case kPullToScoop:
      if (HasArrived(craft, object, craft->scoopPoints[scoopIndex_])) state_ = kChooseInput;
      return false;
    case kPullToInput:
      if (!HasArrived(craft, object, craft->cargoInputPoints[inputIndex_])) return false;
      // The object is told and the beams let go before the bay takes it, so it is not still being
      // pulled once docked.
      object->SendMessage(this, TractorBeam::kLetGo, 10, 0, 0, 0, 0);
      HandBack(craft);
      craft->DockIntoFirstBay(object);
      return true;
    default:
      return false;
  }
}
