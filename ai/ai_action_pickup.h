// The order behind a craft's pick-up request, run by its autopilot mind: the craft's tractor
// beams hold the object and pull it to the nearest scoop point, then to the nearest cargo
// input point, where the object is docked into the first bay with room and the pilot gets the
// controls back. The order never flies the craft.
#pragma once

#include <cstdint>

#include "ai/ai_action.h"
#include "engine/ports/object_handle.h"
#include "platform/math/math.h"

class Craft;
class WorldObject;

class AIActionAutopilot : public AIAction {
 public:
  // Stages: choose the scoop point, pull to it, choose the cargo input point, pull to it.
  static constexpr std::int32_t kChooseScoop = 0;
  static constexpr std::int32_t kPullToScoop = 1;
  static constexpr std::int32_t kChooseInput = 2;
  static constexpr std::int32_t kPullToInput = 3;

  explicit AIActionAutopilot(WorldObject* object);

  bool Update(AIMind* mind, float dt) override;

  std::int32_t GetState() const { return state_; }
  std::int32_t GetScoopIndex() const { return scoopIndex_; }
  std::int32_t GetInputIndex() const { return inputIndex_; }

  // The index of the point (in the craft's frame) nearest the object; ties keep the first,
  // -1 for none.
  static std::int32_t NearestPoint(Craft* craft, WorldObject* object, const Vector* points,
                                   std::int32_t count);

 private:
  // The beam pulls the object towards the point; the next stage is taken.
  void PullTo(Craft* craft, WorldObject* object, const Vector& point, std::int32_t next);
  // Whether the object lies at the point, as near as the beam lays it.
  static bool HasArrived(Craft* craft, WorldObject* object, const Vector& point);
  // Lets go of the object and gives the controls back to the pilot.
  static void HandBack(Craft* craft);

  ObjectHandle objectHandle_;
  std::int32_t state_ = kChooseScoop;
  std::int32_t inputIndex_ = -1;
  std::int32_t scoopIndex_ = -1;
};
