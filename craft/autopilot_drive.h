// The autopilot drive: carries its craft across a star system to a far destination. It turns
// the craft until the nose points at the destination, then has the hyperdrive hop there with
// the engines off. Asked for another star system, it routes the craft through the nearest jump
// point, across hyperspace to the exit named after the target system, and out again.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "craft/craft_component.h"

class StarSystem;

class AutopilotDrive : public CraftComponent {
 public:
  static constexpr std::int32_t kEngage = 100201;
  static constexpr std::int32_t kDisengage = 100202;
  static constexpr std::int32_t kDestinationObject = 100203;
  static constexpr std::int32_t kStartHop = 101006;
  static constexpr std::int32_t kEnginesOn = 101007;
  static constexpr std::int32_t kHopEnded = 101008;
  // States: idle, checking the distance, turning, hop under way, route finished, and the
  // route's jump point steps.
  static constexpr std::int32_t kIdle = 0;
  static constexpr std::int32_t kCheck = 4;
  static constexpr std::int32_t kTurn = 5;
  static constexpr std::int32_t kHop = 10;
  static constexpr std::int32_t kRouteDone = 20;
  static constexpr std::int32_t kRouteHead = 100;
  static constexpr std::int32_t kRouteTurn = 101;
  static constexpr std::int32_t kRouteJumped = 102;
  // Destinations nearer than this are refused.
  static constexpr double kMinimumDistance = 60000.0;

  AutopilotDrive();
  AutopilotDrive(const char* name, const char* configText);

  void SetDestination(const Position& position);
  void Engage();
  void EngageTowards(StarSystem* targetSystem);
  void Disengage();

  void Update(float dt) override;
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  void HandleEvent(Message* event) override;
  void LoadConfig() override;
  void SetDefaults() override;
  zObject* Duplicate() override;

  std::int32_t GetState() const { return state_; }
  void SetState(std::int32_t state) { state_ = state; }
  const Position& GetDestination() const { return destination_; }
  float GetEvalTimer() const { return evalTimer_; }
  void SetEvalTimer(float seconds) { evalTimer_ = seconds; }
  float GetEvalInterval() const { return evalInterval_; }
  std::int32_t GetCruiseMode() const { return cruiseMode_; }
  void SetCruiseMode(std::int32_t mode) { cruiseMode_ = mode; }
  const Vector& GetTurnUpAxis() const { return turnUpAxis_; }
  StarSystem* GetTargetSystem() const { return targetSystem_; }
  std::int32_t GetDestinationObjectId() const { return destinationObjectId_; }

 private:
  void Evaluate(float dt);
  void Arrive();
  // The offset to the destination in world units.
  Vector Offset() const;
  bool Aligned() const;
  void StartTurn();
  void TurnStep(float dt);
  void HeadForJumpPoint();
  void JumpAtRoutePoint();

  Position destination_;
  std::int32_t state_ = kIdle;
  float evalTimer_ = 0.0f;
  float evalInterval_ = 2.0f;
  std::int32_t cruiseMode_ = 0;
  Vector turnUpAxis_;
  StarSystem* targetSystem_ = nullptr;
  std::int32_t destinationObjectId_ = 0;
};

inline AutopilotDrive* AsAutopilotDrive(zObject* object) {
  return object && object->GetTypeCode() == CraftComponent::kTypeAutopilot
             ? static_cast<AutopilotDrive*>(object)
             : nullptr;
}
