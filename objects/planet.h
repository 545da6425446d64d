// A world object that stands still in a star system, drawn from its models scaled to a
// configured radius, with an optional atmosphere shell (its second model). Objects that come
// within its atmosphere range are pulled toward it and damaged by friction; what reaches the
// surface is destroyed. Planets never act on one another.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ports/object_handle.h"
#include "objects/world_object.h"

class RenderElement;

class Planet : public WorldObject {
 public:
  Planet(const char* name, const char* configText);

  void Update(float dt) override;
  void LateUpdate(float) override {}
  bool IsPlanet() const override { return true; }
  void ComputeRadius() override { radius_ = planetRadius_; }
  float GetRadius() override { return radius_ = planetRadius_; }
  void CallSyncModels(float) override { DrawAtmosphere(); }

  // A ray from point (relative to the viewer) along direction meets the planet's sphere ahead.
  bool IsInside(const Vector& point, const Vector& direction);
  // Places and scales the first model for this frame's view, and sets the shell's strength.
  void DrawAtmosphere();

  bool HasAtmosphere() const { return atmosphere_; }
  Color GetColor() const { return color_; }
  float GetPlanetRadius() const { return planetRadius_; }
  float GetAtmosphereRange() const { return atmosphereRange_; }
  float GetDrawnRadius() const { return drawnRadius_; }
  std::int32_t GetScanCursor() const { return scanCursor_; }
  const std::vector<ObjectHandle>& GetTracked() const { return tracked_; }
  RenderElement* GetAtmosphereElement() const { return atmosphereElement_; }

  static constexpr float kFarLimit = 8999999488.0f;

 private:
  void Scan();
  // True when the handle leaves the tracked list.
  bool Act(WorldObject& object, float dt);
  void ScaleModels(float scale);

  bool atmosphere_ = false;
  Color color_{1.0f, 1.0f, 1.0f};
  float modelRadius_ = 0.0f;
  ModelObject* firstModel_ = nullptr;
  RenderElement* atmosphereElement_ = nullptr;
  float scale_ = 1.0f;
  float planetRadius_ = 0.0f;
  float drawnRadius_ = 0.0f;
  std::vector<ObjectHandle> tracked_;
  std::int32_t scanCursor_ = 0;
  float atmosphereRange_ = 0.0f;
};
