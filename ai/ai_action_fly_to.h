// An order that takes the craft to a point: it steers there itself, and hands a leg longer
// than 60000 units to the craft's autopilot drive when the drive is free, finishing when the
// drive is idle again. It finishes (finish event, then result 1.0) within ten craft radii of
// the point.
#pragma once

#include <cstdint>

#include "ai/ai_action.h"
#include "core/position.h"

class AIActionFlyTo : public AIAction {
 public:
  // Legs longer than this go to the autopilot drive.
  static constexpr double kAutopilotDistance = 60000.0;

  AIActionFlyTo(const Position& destination, float speed);

  bool Update(AIMind* mind, float dt) override;

  // 0: the order steers; 1: the autopilot drive flies the leg.
  std::int32_t GetStage() const { return stage_; }

 private:
  bool Finish(AIMind* mind);

  std::int32_t stage_ = 0;
  Position destination_;
  float speed_;
};
