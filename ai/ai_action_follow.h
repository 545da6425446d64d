// The order that keeps a craft in formation on a leader: it takes the leader's heading and
// speed, flies along a planned path to its slot (a point fixed in the leader's frame) and holds
// it, chasing it again whenever the leader pulls away. It ends only when the craft or the
// leader leaves the world; another order run in its place leaves it as it was.
#pragma once

#include <cstdint>
#include <memory>

#include "ai/ai_action.h"
#include "ai/ai_path.h"
#include "engine/ports/object_handle.h"

class Craft;
class WorldObject;

class AIActionFollow : public AIAction {
 public:
  static constexpr std::int32_t kNoLeader = 0;
  static constexpr std::int32_t kMatch = 1;
  static constexpr std::int32_t kPlan = 2;
  static constexpr std::int32_t kCloseIn = 3;
  static constexpr std::int32_t kHold = 4;

  // Without a leader the order ends on its first step.
  AIActionFollow(const Vector& offset, Craft* leader);
  ~AIActionFollow() override;

  bool Update(AIMind* mind, float dt) override;
  // Every message is ignored, the interruption included.
  void SendMessage(zObject*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t) override {}

  std::int32_t GetState() const { return state_; }
  const Vector& GetOffset() const { return offset_; }
  float GetReplanTimer() const { return replanTimer_; }
  AIPath* GetPath() const { return path_.get(); }
  const PathSteering& GetSteering() const { return steering_; }

 private:
  // Takes the leader's heading and its speed through the throttle.
  void MatchLeader(Craft* craft, Craft* leader, float dt);
  void SetArrivalDistance(Craft* craft);
  void Plan(Craft* craft, const Position& slot);
  void CloseIn(Craft* craft, Craft* leader, const Position& slot, float dt);

  ObjectHandle leader_;
  Vector offset_;
  std::int32_t state_ = kNoLeader;
  std::unique_ptr<AIPath> path_;
  PathSteering steering_;
  float replanPeriod_ = 1.0f;
  float replanTimer_ = 0.0f;
  float leaderRadius_ = 0.0f;
};
