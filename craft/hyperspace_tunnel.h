// One element of the hyperspace tunnel a viewer sees around a jumping craft: an endless tube of
// repeated mesh segments that scrolls past the craft, turns with the direction of travel and,
// in the element with lights, glows with two coloured lights and throws off sparks. It only
// draws; the hyperdrive feeds it a motion vector each travel frame.
#pragma once

#include <cstdint>

#include "objects/world_object.h"

class Light;
class RenderMaterial;

class HyperspaceTunnel : public WorldObject {
 public:
  // The camera target changed (a = the new target's root object id, 0 for none).
  static constexpr std::int32_t kCameraChanged = 800009;

  // A bare element, as a copy starts.
  HyperspaceTunnel();
  // An element of the configuration ("config=effects.hyperspace-element") at that scale.
  HyperspaceTunnel(const char* name, const char* configText, bool withLights, float scale);

  void SetShown(bool shown);
  // Tracks whether a world holds the element (and so deletes it with its lights).
  void JoinDimension(DimensionPort* dimension) override;
  bool IsHeldByWorld() const { return heldByWorld_; }
  // Takes the element out of the world and deletes it with its lights, unless a world still
  // holds it and deletes it itself.
  static void Discard(HyperspaceTunnel* element);
  // Hidden mode keeps the element running with its lights out of the world.
  virtual void SetHiddenMode(bool hidden);
  void Update(float dt) override;
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  void HandleEvent(Message* event) override;
  zObject* Duplicate() override;

  Vector motion;

  float GetSegmentLength() const { return segmentLength_; }
  float GetScrollOffset() const { return scrollOffset_; }
  void SetScrollOffset(float offset) { scrollOffset_ = offset; }
  float GetSpeedMultiplier() const { return speedMultiplier_; }
  float GetIntensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  bool IsShown() const { return shown_; }
  bool IsHiddenMode() const { return hiddenMode_; }
  std::int32_t GetShowCount() const { return showCount_; }
  Light* GetFirstLight() const { return firstLight_; }
  Light* GetSecondLight() const { return secondLight_; }
  RenderMaterial* GetDynamicMaterial() const { return material_; }
  const Color& GetColor() const { return color_; }

 private:
  void BuildTube(float scale);
  Light* MakeLight(const Color& color, float z, float range, float scale);
  void Spark();

  float segmentLength_ = 0.0f;
  float speedMultiplier_ = 1.1111111e-06f;
  float scrollOffset_ = 0.0f;
  float materialLevel_ = 0.0f;
  float maxFtlVelocity_ = 700.0f;
  float speedRatio_ = 0.0f;
  float intensity_ = 0.0f;
  float rollAngle_ = 0.0f;
  float materialResetLevel_ = 0.5f;
  Light* firstLight_ = nullptr;
  Light* secondLight_ = nullptr;
  bool shown_ = false;
  bool hiddenMode_ = false;
  RenderMaterial* material_ = nullptr;  // the renderer's
  std::int32_t showCount_ = 0;
  Color color_{1.0f, 1.0f, 1.0f};
  float sparkTimer_ = 0.0f;
  bool heldByWorld_ = false;
  // What the lights read in hidden mode: they stay with the element, dark.
  float darkLevel_ = 0.0f;
};
