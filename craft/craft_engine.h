// A craft's engine: turns the speed its craft asks for into motion along the craft's nose,
// burns hydrogen while it works, and shows the exhaust: a flame effect at a node of the craft's
// model and an optional flame light, both following the work done, with other colours and a
// flicker while the afterburner is lit.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "craft/craft_component.h"

class Light;
class RenderEffect;
class RenderNode;

class CraftEngine final : public CraftComponent {
 public:
  // Switch every engine of a craft off and on again (the autopilot's hop).
  static constexpr std::int32_t kEnginesOff = 101006;
  static constexpr std::int32_t kEnginesOn = 101007;

  // An engine from its block's entries; mountName names the model node of its flame.
  CraftEngine(const char* name, const char* configText, const char* mountName);
  // An engine with the defaults whose flame sits at mountName, for a copy that Clone then fills:
  // made without reading configuration (nor asking the file system where the models lie).
  explicit CraftEngine(const char* mountName);
  ~CraftEngine() override;

  // Records the speed the craft asks for (the second value, the frame's seconds, is unused).
  // True when it holds the craft still (on, no speed asked, the craft slower than one step: it
  // stores a velocity of 0). Asked again while the craft stands still and no speed is asked, it
  // answers the same until its owner is woken (CraftComponent::WakeOwner).
  bool SetThrust(float targetSpeed, float unused);
  // The per-frame law that changes the craft's velocity towards the asked speed.
  void LateUpdate(float dt) override;
  void ApplyThrust(float dt) { LateUpdate(dt); }
  // Adds |x| to the work shown by the flame when the engine may work in x's direction.
  void AccumulateThrust(float x);
  // The flame's level, colours and effect values for this frame.
  void CallSyncModels(float frameSeconds) override;
  void UpdateFlame() { CallSyncModels(0.0f); }

  void Update(float dt) override;
  // Whether its update would change nothing: loaded, with no flame light to keep in the craft's
  // world. Only a copy (Clone, which wakes the owner) loads it again.
  bool AtRest() const { return configLoaded_ && !lightAdopted_; }
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  void HandleEvent(Message* event) override;
  void Clone(zObject* source) override;
  zObject* Duplicate() override;
  void LoadConfig() override;
  void SetDefaults() override;

  float GetThrust() const { return thrust_; }
  float GetSpeedDemand() const { return speedDemand_; }
  float GetTargetSpeed() const { return targetSpeed_; }
  float GetThrustAccumulator() const { return thrustAccumulator_; }
  float GetFlameLevel() const { return flameLevel_; }
  void SetFlameLevel(float level) { flameLevel_ = level; }
  float GetAfterburn() const { return afterburn_; }
  float GetConsumption() const { return consumption_; }
  bool MayAccelerate() const { return mayAccelerate_; }
  bool MayDecelerate() const { return mayDecelerate_; }
  bool IsAfterburnerShown() const { return afterburnerShown_; }
  Light* GetFlameLight() const { return flameLight_; }
  RenderEffect* GetFlameEffect() const { return flameEffect_; }
  const String& GetMountName() const { return mountName_; }

 private:
  // The fields both constructors start from (one random draw: the flame's flicker phase).
  void StartFields();
  void ReadKeys();
  void Accelerate(float amount, float dt);
  void Decelerate(float amount, float dt);
  // Burns the fuel of dt seconds of work; false (the tank emptied) when there was too little.
  bool BurnFuel(float dt);
  // The node of that name in the craft's models, or null.
  RenderNode* FindMountNode() const;
  // Whether the effect is the flame of another engine of the craft.
  bool IsAnotherEnginesFlame(const RenderEffect* effect) const;
  void MakeFlameEffect(RenderNode* node, float& scale);

  // What the engine's frame reads (its update, thrust, flame and the law of speed), in the line
  // of the component's fields: a battle's thousands of engines are read from memory the cache no
  // longer holds, a line at a time.
  float speedDemand_ = 0.0f;
  float targetSpeed_ = 0.0f;
  float thrust_ = 0.5f;
  float thrustAccumulator_ = 0.0f;
  float flameLevel_ = 0.0f;
  float consumption_ = 0.0f;
  bool afterburnerShown_ = false;
  bool lightAdopted_ = false;  // a child of the craft from then on, deleted with it
  bool mayAccelerate_ = true;
  bool mayDecelerate_ = true;
  Light* flameLight_ = nullptr;
  RenderEffect* flameEffect_ = nullptr;  // the renderer node's
  // Read while the afterburner burns, and when the engine is made.
  float afterburn_ = 0.0f;
  float flamePhase_ = 0.0f;
  Color flameColor_{1.0f, 1.0f, 1.0f};
  Color afterburnColor_{1.0f, 1.0f, 1.0f};
  Color savedFlameColor_{1.0f, 1.0f, 1.0f};
  String mountName_;
};

// The engine behind an object of type code 1101, or null.
inline CraftEngine* AsEngine(zObject* object) {
  return object && object->GetTypeCode() == CraftComponent::kTypeEngine
             ? static_cast<CraftEngine*>(object)
             : nullptr;
}
