// A pooled shot of a weapon, as far as the dimension's shot pool needs it: the active flag, an
// attached effect object and its models. Its flight and hit tests come with the weapons.
#pragma once

#include "objects/world_object.h"

class Shot : public WorldObject {
 public:
  Shot();

  bool IsActive() const { return shotActive_; }
  void SetActive(bool on) { shotActive_ = on; }
  WorldObject* GetEffect() const { return effect_; }
  void SetEffect(WorldObject* effect) { effect_ = effect; }
  // Deletes the shot's models (the pool reuses the shot without them).
  void ReleaseModels() { ClearModels(); }

  // The table index of the shield flash this shot lit (-1: none yet): one flash per shot.
  std::int32_t GetFlashLightIndex() const { return flashLightIndex_; }
  void SetFlashLightIndex(std::int32_t index) { flashLightIndex_ = index; }

  void Update(float) override {}
  void LateUpdate(float) override {}

 private:
  bool shotActive_ = false;
  WorldObject* effect_ = nullptr;
  std::int32_t flashLightIndex_ = -1;
};
