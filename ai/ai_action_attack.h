// The order to fight the craft's target: attack runs at an aim point with the guns firing when
// the nose is on it, a break-away at full throttle, a turn about while sliding away with the
// guns firing again, and a new run. Without a target it asks the craft's side for the nearest
// hostile one. While the craft is suspended it only trades damage with its target. A leash, when
// given, ends the chase of a target that draws the craft too far from the point it keeps.
#pragma once

#include <cstdint>
#include <memory>

#include "ai/ai_action.h"
#include "ai/ai_path.h"
#include "core/position.h"

class Craft;
class WorldObject;

class AIActionAttack : public AIAction {
 public:
  // Manoeuvre states; a message from an order run in this one's place marks it interrupted.
  static constexpr std::int32_t kApproach = 0;
  static constexpr std::int32_t kBreakAwaySetUp = 1;
  static constexpr std::int32_t kBreakAway = 2;
  static constexpr std::int32_t kTurnAndFire = 3;
  static constexpr std::int32_t kBrokenOff = -999;

  AIActionAttack();
  ~AIActionAttack() override;

  bool Update(AIMind* mind, float dt) override;
  // The suspended step: damage in proportion to the other side's firepower, no flying.
  bool Run(AIMind* mind, float dt) override;
  // Only the interruption is taken; nothing is passed on.
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;

  // Beyond the distance from the point the craft lets its target go and the order ends, with the
  // result 1 and the finish event; 0 (the default): no leash.
  void SetLeash(float distance, const Position& point) {
    leash_ = distance;
    leashPoint_ = point;
  }
  float GetLeash() const { return leash_; }
  const Position& GetLeashPoint() const { return leashPoint_; }

  // How near an attack run comes before it breaks away: the craft's braking allowance plus the
  // two radii; without turn rate, agility, braking thrust, top speed or mass the radii alone.
  static float RunDistance(Craft* craft, WorldObject* target);

  std::int32_t GetState() const { return state_; }
  bool IsStarted() const { return started_; }
  bool IsDirectAim() const { return directAim_; }
  const Position& GetAimPoint() const { return aimPoint_; }
  float GetRunDistance() const { return runDistance_; }
  float GetBreakOffDistance() const { return breakOffDistance_; }
  float GetTimer() const { return timer_; }
  AIPath* GetPath() const { return path_.get(); }
  const PathSteering& GetSteering() const { return steering_; }

 private:
  enum class Start { kGoOn, kWait, kEnd };
  // Takes the craft's target (or searches one) and sets the run up.
  Start Begin(AIMind* mind, Craft* craft, float dt, bool suspended);
  void SetUpRuns(Craft* craft);
  // Re-plans the path towards the point, around everything but the end object.
  void Replan(Craft* craft, const Position& point, WorldObject* endObject);
  void Approach(AIMind* mind, Craft* craft, WorldObject* target, float dt, float distance,
                float speedRatio);
  void SetUpBreakAway(Craft* craft, WorldObject* target, float dt);
  void BreakAway(AIMind* mind, Craft* craft, WorldObject* target, float dt);
  void TurnAndFire(AIMind* mind, Craft* craft, WorldObject* target, float dt);
  // Back to the approach towards the target; the taunt's chance is the caller's.
  void ResumeApproach(Craft* craft, WorldObject* target, float tauntChance);
  void DrawPath(AIMind* mind) const;

  bool started_ = false;
  bool directAim_ = false;
  std::int32_t state_ = kApproach;
  Position aimPoint_;
  float timer_ = 0.0f;
  float runDistance_ = 0.0f;
  float breakOffDistance_ = 0.0f;
  float weaponReach_ = 0.0f;
  float leash_ = 0.0f;
  Position leashPoint_;
  std::unique_ptr<AIPath> path_;
  PathSteering steering_;
};
