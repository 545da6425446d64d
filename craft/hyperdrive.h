// The hyperdrive: carries its craft faster than light to a far point of the star system it is
// in. A jump has four phases: entry (the craft faces the destination, events, the entry cloud),
// travel (an ease-in-out path, with the tunnel and the hyperspace look for the viewer's craft),
// hand-over (the craft's other parts hear 101008, the normal look returns, the exit cloud) and
// a two-second exit slide, after which the craft flies on at its top sublight speed.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "craft/craft_component.h"

class HyperspaceTunnel;

class Hyperdrive : public CraftComponent {
 public:
  static constexpr std::int32_t kStartHop = 101006;
  static constexpr std::int32_t kEndHop = 101007;
  static constexpr std::int32_t kHopEnded = 101008;
  static constexpr std::int32_t kCameraChanged = 800009;
  // The drive's states.
  static constexpr std::int32_t kIdle = 0;
  static constexpr std::int32_t kTravel = 10;
  static constexpr std::int32_t kHandOver = 11;
  static constexpr std::int32_t kExit = 12;
  // World units a second per unit of speed.
  static constexpr double kUnitsPerSpeed = 90000000.0;

  Hyperdrive();
  Hyperdrive(const char* name, const char* configText);
  ~Hyperdrive() override;

  // Stores a free spot near the point; when idle, also prepares the jump from here.
  virtual void SetDestination(const Position& requested);
  virtual void EnterHyperspace();
  virtual void ExitHyperspace();

  void Update(float dt) override;
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  void HandleEvent(Message* event) override;
  void SetDefaults() override;
  void Clone(zObject* source) override;
  zObject* Duplicate() override;

  // Switches the hyperspace look and the tunnel on or off for the owner's world.
  void SetHyperspaceView(bool on);

  std::int32_t GetState() const { return state_; }
  void SetState(std::int32_t state) { state_ = state; }
  float GetSpeed() const { return speed_; }
  float GetDuration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  float GetElapsed() const { return elapsed_; }
  float GetJumpFactor() const { return jumpFactor_; }
  double GetDistance() const { return distance_; }
  const Position& GetDestination() const { return destination_; }
  const Position& GetStart() const { return start_; }
  const Position& GetTravelPosition() const { return travelPosition_; }
  const Vector& GetJumpDirection() const { return jumpDirection_; }
  HyperspaceTunnel* GetFirstTunnel() const { return firstTunnel_; }
  HyperspaceTunnel* GetSecondTunnel() const { return secondTunnel_; }
  bool IsViewOn() const { return viewOn_; }

 private:
  void Arrive();
  void Travel(float dt);
  void HandOver();
  void Slide();
  void SpawnCloud(bool exit);
  HyperspaceTunnel* ShowTunnel(HyperspaceTunnel* element, const char* name, bool withLights);
  void RemoveTunnel();
  void TellWingmen();
  // Whether the camera shows the owner's craft tree.
  bool CameraOnOwnerTree() const;

  Position destination_;
  Position start_;
  Position jumpVector_;
  float speed_ = 5.0f;
  float elapsed_ = 0.0f;
  float duration_ = 0.0f;
  float jumpFactor_ = 0.0f;
  double distance_ = 0.0;
  HyperspaceTunnel* firstTunnel_ = nullptr;
  HyperspaceTunnel* secondTunnel_ = nullptr;
  std::int32_t state_ = kIdle;
  Position travelPosition_;
  Vector jumpDirection_;
  bool viewOn_ = false;  // the hyperspace look is on for the owner's world
};

inline Hyperdrive* AsHyperdrive(zObject* object) {
  return object && object->GetTypeCode() == CraftComponent::kTypeHyperdrive
             ? static_cast<Hyperdrive*>(object)
             : nullptr;
}
