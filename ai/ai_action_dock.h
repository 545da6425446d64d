// The order that brings a craft aboard a carrier: it flies along a planned path to one of the
// carrier's scoop points, asks to be picked up, takes the carrier's heading and speed while the
// carrier's tractor beam catches it, and lets itself be pulled in until a cargo bay takes it,
// which takes it out of the world and ends the order. The dock variant (board not set) has no
// steps of its own and ends on its first one.
#pragma once

#include <cstdint>
#include <memory>

#include "ai/ai_action.h"
#include "ai/ai_path.h"
#include "core/position.h"
#include "engine/ports/object_handle.h"

class Craft;
class WorldObject;

class AIActionDock : public AIAction {
 public:
  static constexpr std::int32_t kDockStart = 0;
  static constexpr std::int32_t kChooseScoop = 1;
  static constexpr std::int32_t kFlyToScoop = 2;
  static constexpr std::int32_t kAskPickup = 3;
  static constexpr std::int32_t kHoldStation = 4;
  static constexpr std::int32_t kRequest = 5;
  static constexpr std::int32_t kWaitHeld = 6;
  static constexpr std::int32_t kChooseBoarding = 20;
  static constexpr std::int32_t kPulledIn = 21;
  static constexpr std::int32_t kHeld = 22;
  static constexpr std::int32_t kInert = 100;
  static constexpr std::int32_t kAborted = -999;
  // How long the craft waits for the beam in state 4, and may go unheld in state 22.
  static constexpr float kBeamWait = 15.0f;
  static constexpr float kUnheldLimit = 10.0f;

  // A target that is no craft leaves the order without one: it ends on its first step.
  AIActionDock(WorldObject* target, bool board);
  ~AIActionDock() override;

  bool Update(AIMind* mind, float dt) override;
  // Another order run in this one's place, or a beam that let go, ends it; nothing is passed on.
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;

  // Whether it boards that craft (the order of a craft that answered a boarding request).
  bool Boards(const zObject* target) const;

  std::int32_t GetState() const { return state_; }
  void SetState(std::int32_t state) { state_ = state; }
  const Vector& GetPoint() const { return point_; }
  const Position& GetBoardingPoint() const { return boardingPoint_; }
  float GetWaitTimer() const { return waitTimer_; }
  float GetUnheldTime() const { return unheldTime_; }
  float GetReplanTimer() const { return replanTimer_; }
  AIPath* GetPath() const { return path_.get(); }
  const PathSteering& GetSteering() const { return steering_; }

 private:
  // The states' steps; each answers whether the order ends.
  bool ChooseScoop(Craft* craft, Craft* target);
  void FlyToScoop(AIMind* mind, Craft* craft, Craft* target, float dt);
  void AskPickup(Craft* craft, Craft* target);
  void HoldStation(Craft* craft, Craft* target, float dt);
  void Request(Craft* craft, Craft* target);
  void WaitHeld(Craft* craft, float dt);
  bool ChooseBoarding(Craft* craft, Craft* target);
  void PulledIn(AIMind* mind, Craft* craft, Craft* target, float dt);
  void Held(Craft* craft, Craft* target, float dt);

  // The point of the list nearest the craft becomes the order's point.
  void TakeNearest(Craft* craft, Craft* target, const Vector* points, std::int32_t count);
  Position Destination(Craft* target);
  void Plan(Craft* craft, const Position& destination);
  // Re-plans to the destination once per period.
  void ReplanWhenDue(Craft* craft, const Position& destination, float dt);
  void FollowTarget(Craft* target);
  // The target's beam is told to let go of the craft.
  void AskRelease(Craft* craft, Craft* target);

  ObjectHandle target_;
  Vector point_;
  Position boardingPoint_;
  std::int32_t state_ = kDockStart;
  std::unique_ptr<AIPath> path_;
  PathSteering steering_;
  float replanPeriod_ = 1.0f;
  float replanTimer_ = 0.0f;
  float unheldTime_ = 0.0f;
  float waitTimer_ = 0.0f;
};
