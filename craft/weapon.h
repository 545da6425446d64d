// One gun or beam emitter mounted on a craft (a child of it): an energy battery that recharges
// in steps, a cooldown between shots, a fire group, a muzzle velocity in the craft's frame and
// the shared shot type that turns each shot into a pooled shot. Fire requests come in the first
// pass of the frame (message 100101, or by itself in auto mode) and the weapon fires in the
// second, aimed at the craft's target, the mouse position or straight ahead.
#pragma once

#include <cstdint>

#include "objects/world_object.h"

class Light;
class Shot;
class ShotType;

class Weapon : public WorldObject {
 public:
  // Messages a weapon answers.
  static constexpr std::int32_t kFireRequest = 100101;
  static constexpr std::int32_t kAutoMode = 100102;
  // The fire modes of 100101: fire anyway, or only when not in auto mode.
  static constexpr std::int32_t kFireAlways = -1;
  static constexpr std::int32_t kFireUnlessAuto = -2;
  // The widest angle between muzzle and aim point at which an auto-mode bolt weapon fires.
  static constexpr float kAutoCone = 0.9424779f;

  // A weapon from its one-line configuration, mounted on the parent at the position, its muzzle
  // along the direction, in the fire group (the "group" key overrides it).
  Weapon(const char* configLine, zObject* parent, float mountX, float mountY, float mountZ,
         float dirX, float dirY, float dirZ, std::int32_t group);
  // An empty weapon for cloning.
  Weapon();
  ~Weapon() override;

  void SetDefaults();
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  void Update(float dt) override;
  void LateUpdate(float dt) override;
  void Fire(float dt);
  // The fire group, not the object id.
  std::int32_t GetId() const override { return group; }
  void Clone(zObject* source) override;
  zObject* Duplicate() override;
  void LoadConfig() override;
  void RemoveFromWorld(bool withDebris) override;
  void JoinDimension(DimensionPort* dimension) override;
  void CallSyncModels(float) override {}
  virtual ShotType* GetShotType() const { return shotType; }

  // Copies the craft's target into the crafts above it (not into the outermost one).
  void ShareTargetWithParents();
  // No model of the outermost craft's tree lies along the muzzle within its radius.
  bool IsLineOfFireClear();

  // The lines of the weapon that the world's passes read (the fire request, the update and the
  // late update of a weapon that does not fire this frame, the collision pass).
  FrameLines GetFrameLines() const override;

  // Read only when firing; it fills the last bytes of the world object's fields.
  float shotSpeed = 0.0f;
  // What a frame reads of a weapon that does not fire, in one cache line of its own: the fire
  // request (group, mode), the cooldown, the battery's recharge, the flame's fade.
  alignas(64) ShotType* shotType = nullptr;
  Light* flameLight = nullptr;
  float cooldown = 0.0f;
  float beamTime = 0.0f;
  float batteryLevel = 1000.0f;
  float batteryCapacity = 1000.0f;
  float rechargeStepTimer = 0.0f;
  float rechargeInterval = 0.5f;
  float rechargeRate = 200.0f;
  float retargetTimer = 0.0f;
  float flameLevel = 0.0f;
  std::int32_t group = 0;
  std::int32_t autoMode = 0;
  bool isBeam = false;
  bool fireRequested = false;

  bool aimPointValid = false;
  Shot* currentShot = nullptr;
  Vector muzzleVelocity;
  Vector mountOffset;
  Rotation spreadRotation;
  float recharge = 1.0f;
  float aimAmount = 0.0f;
  float accuracy = 1.0f;
  float energyCostFactor = 2.0f;
  float inverseShotSpeed = 1e-7f;
  float flameIntensity = 0.0f;
  Position aimPoint;

 private:
  void ReadKeys();
  void MakeFlameLight(const Color& color);
  // Ends the live beam (its life runs out at the next update).
  void EndBeam();
  void DropCurrentShot();
  // The aim point of this shot; false when an auto-mode weapon holds its fire.
  bool Aim(Vector& v, WorldObject* target);
  void FireBeam(float cost, Vector v, WorldObject* target);
  void FireBolt(float cost, Vector v, WorldObject* target);
};

// The side of other from which self should approach it (1 to 4; 0 when either is null).
std::int32_t ChooseApproachSide(WorldObject* self, WorldObject* other);
