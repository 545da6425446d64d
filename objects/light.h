// A light in the world: a world object that carries a renderer point light ("lfl"), with a
// glare and a lens flare drawn on the screen, an optional fade-out after which it leaves the
// world, and level sources that dim it from outside (an engine's thrust). The sun's lens flare
// is a light whose flare size the world sets every frame.
#pragma once

#include <cstdint>

#include "objects/world_object.h"

class RenderLight;
class RenderHelper;

// The settings of a light at a named point of a model, read from the point's settings text
// ("flare|col=1 0.6 0.2|int=2|refl=1", a "config" entry adds that file's head entries): colour,
// intensity and the reflection flag. Read once, they serve every light made at such a point.
struct PointLightSettings {
  Color color{1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  bool reflection = false;

  static PointLightSettings Read(const char* settings);
};

class Light : public WorldObject {
 public:
  Light();
  Light(zObject* parent, const Position& position, const Color& color, float intensity,
        float* level, float* level2);
  ~Light() override;
  // A light made from a named point of a model, its name read as the point's settings; it sits
  // at the point, a child of parent.
  static Light* FromModelPoint(zObject* parent, RenderHelper* point, float* level, float* level2);
  // The same from a point's settings, at the position (relative to parent).
  static Light* FromPointSettings(zObject* parent, const Vector& at,
                                  const PointLightSettings& settings, float* level, float* level2);

  // The world-object reset, type code 1004, counted among the lights, a new phase.
  void Init();
  void SetParameters(zObject* parent, const Position& position, const Color& color, float intensity,
                     float* level, float* level2);
  // The renderer light "lfl" with the colour, range and intensity and the fall-off factor
  // (nothing while the renderer's lights are off).
  void CreateRenderLight(float range, float intensity, float falloff);
  void SetGlareEnabled(bool on) { glare_ = on; }
  void SetSize(float size) { size_ = size; }
  // Fades out over the seconds, then leaves the world.
  void SetFadeTime(float seconds);
  void StartFadeOut(float seconds) { SetFadeTime(seconds); }
  void SetFlareDistance(float distance) { flareDistance_ = distance; }
  void SetReflection(bool on) { reflection_ = on; }
  bool HasReflection() const { return reflection_; }
  // The lens flare's size (the world sets it for the sun's flare); below 0.01 none is drawn.
  void SetFlareSize(float size) { flareSize_ = size; }
  float GetFlareSize() const { return flareSize_; }
  void SetColor(const Color& c) { color_ = c; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  // The value the light reads its level from at each refresh (null: full level).
  void SetLevelSource(float* level) { levelSource_ = level; }

  const Color& GetColor() const { return color_; }
  float GetIntensity() const { return intensity_; }
  float GetLevel() const { return level_; }
  float GetFade() const { return fade_; }
  RenderLight* GetRenderLight() const { return renderLight_; }

  void JoinDimension(DimensionPort* dimension) override;
  void Update(float dt) override;
  // Places the renderer light and draws the glare and flare for this frame.
  void CallSyncModels(float frameSeconds) override;

 private:
  void RemoveRenderLight();
  void DrawFlare(float frameSeconds);

  Color color_{1.0f, 1.0f, 1.0f};
  float intensity_ = 1.0f;
  float rangeFactor_ = 0.0f, intensityFactor_ = 0.0f;
  float* levelSource_ = nullptr;
  float* levelSource2_ = nullptr;
  float level_ = 1.0f;
  float phase_ = 0.0f;
  bool glare_ = true;
  float size_ = 1.0f;
  float fadeTime_ = 0.0f, fadeLeft_ = 0.0f;
  float fade_ = 1.0f;
  float flareDistance_ = -1.0f;
  bool reflection_ = false;
  float flareSize_ = 1.0f;
  float flareCheckTimer_ = 0.0f;
  bool occluded_ = false;
  RenderLight* renderLight_ = nullptr;
  Dimension* lightWorld_ = nullptr;  // whose scenes hold the renderer light
};

// Lights made and not yet destroyed, and those fading out.
std::int32_t LightCount();
std::int32_t FadingLightCount();
