// An order that flies the craft from one random point to the next within an area around a
// centre (ten craft radii plus the size), for a duration or, with a duration of 0 or less,
// without end, writing the count of points reached into its result. It ends at once, with no
// event or result, on the craft the player flies.
#pragma once

#include <cstdint>

#include "ai/ai_action.h"
#include "core/position.h"

class AIActionAreaPatrol : public AIAction {
 public:
  AIActionAreaPatrol(const Position& centre, float size, float duration);

  bool Update(AIMind* mind, float dt) override;

  const Position& GetPatrolPoint() const { return patrolPoint_; }
  std::int32_t GetPointsReached() const { return pointsReached_; }

 private:
  void PickNextPoint(AIMind* mind, float craftRadius);

  Position centre_;
  float size_;
  Position patrolPoint_;
  float duration_;
  float elapsed_ = 0.0f;
  std::int32_t pointsReached_ = 0;
};
