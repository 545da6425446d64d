// A craft's tractor beam: takes hold of one world object, draws a visible beam to it and pulls
// it towards a point given in a carrier craft's frame (a scoop point or a cargo input point).
// It never docks anything itself: the pick-up order that drives it reads the held craft's
// arrived flag and docks the object.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "craft/craft_component.h"
#include "engine/ports/object_handle.h"
#include "platform/render/halcyx3d.h"

class Light;
class RenderNode;

class TractorBeam : public CraftComponent {
 public:
  // Messages the beam sends: taken by a beam, let go by a beam, take a target.
  static constexpr std::int32_t kTaken = 100601;
  static constexpr std::int32_t kLetGo = 100602;
  static constexpr std::int32_t kTakeTarget = 100103;
  // The beam's hum.
  static constexpr std::int32_t kHumSample = 7001;
  static constexpr float kRayInterval = 0.15f;
  static constexpr float kMaxPull = 450.0f;
  // A held object lies at its point once within this fraction of its radius.
  static constexpr float kArrivalFraction = 0.1f;

  TractorBeam(Craft* craft, const char* effectName);
  // A beam that Clone makes a copy of another (CloneObject): no owner, no effect, and no
  // configuration read.
  TractorBeam();
  ~TractorBeam() override;

  void SetDefaults() override;
  // The component fields, the effect name, power and range; nothing is held.
  void Clone(zObject* source) override;
  // Takes hold of the object, to be pulled to the point in the carrier's frame (no carrier: the
  // owner's); no object lets go.
  void SetTractoring(WorldObject* object, const Vector& point, Craft* carrier);
  void Update(float dt) override;

  bool IsHolding() const { return holding_; }
  // The held object while it still exists.
  WorldObject* GetHeld();
  float GetRange() const { return range_; }
  void SetRange(float range) { range_ = range; }
  float GetPower() const { return power_; }
  float GetExtension() const { return extension_; }
  float GetFraction() const { return fraction_; }
  float GetPullStrength() const { return pullStrength_; }
  WorldObject* GetEffect() const { return effect_; }
  Light* GetLight() const { return light_; }
  const String& GetEffectName() const { return effectName_; }
  const RayHit& GetObstructionHit() const { return obstructionHit_; }
  const RayHit& GetHeldHit() const { return heldHit_; }

 private:
  // The constructors' common part: the owner and the effect's name.
  void Start(Craft* craft, const char* effectName);
  // The effect object and its light, made on the first frame of the first hold.
  void MakeEffect();
  // Effect and light into the beam's world or out of every world.
  void ShowEffect(bool show);
  // The pull of a frame: a, b are the fade values, halved with the fraction when an obstruction
  // stands before the held object.
  void Pull(WorldObject* held, float dt, float& a, float& b);
  void ResetHits();

  float extension_ = 0.0f;
  float power_ = 1000.0f;
  bool holding_ = false;
  WorldObject* effect_ = nullptr;
  zObject* root_ = nullptr;
  String effectName_;
  float range_ = 20000.0f;
  float fraction_ = 0.0f;
  float beamModelLength_ = 100.0f;
  float fadeScale_ = 0.1f;
  float fadeOffset_ = 0.0f;
  float pullStrength_ = 0.0f;
  float beamWidth_ = 3.0f;
  Color colour_{1.0f, 1.0f, 1.0f};
  WorldObject* held_ = nullptr;
  ObjectHandle heldHandle_;
  Vector targetPoint_;
  Craft* carrier_ = nullptr;
  RenderNode* beamNode_ = nullptr;
  RayHit obstructionHit_;
  RayHit heldHit_;
  float rayCountdown_ = 0.0f;
  Light* light_ = nullptr;
  // Whether the beam has put the effect and light into a world (the world owns them there).
  bool effectShown_ = false;
};
