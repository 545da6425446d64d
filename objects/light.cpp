#include "objects/light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

// The strength of a renderer light at full brightness.
constexpr float kFullIntensity = 1.0f;
// The radius of a glow at its largest, as a share of the screen width.
constexpr float kGlowShare = 0.12f;

std::int32_t gLights = 0;
std::int32_t gFadingLights = 0;

// The places of the flare's reflections along the line from the light through the screen
// centre (1 at the light, -1 mirrored through the centre) and their sizes.
constexpr float kReflectionPlaces[] = {0.55f, 0.2f, -0.25f, -0.6f, -1.0f};
constexpr float kReflectionSizes[] = {0.35f, 0.15f, 0.25f, 0.12f, 0.45f};

}  // namespace

std::int32_t LightCount() { return gLights; }
std::int32_t FadingLightCount() { return gFadingLights; }

Light::Light() { Init(); }

Light::Light(zObject* parent, const Position& position, const Color& color, float intensity,
             float* level, float* level2) {
  Init();
  SetParameters(parent, position, color, intensity, level, level2);
}

Light::~Light() {
  RemoveRenderLight();
  if (fadeTime_ > 0.0f) --gFadingLights;
  --gLights;
}

void Light::Init() {
  ResetFields();
  typeCode = kTypeLight;
  ++gLights;
  phase_ = plat::RandFraction() * 6.2831855f;
}

void Light::SetParameters(zObject* parent, const Position& position, const Color& color,
                          float intensity, float* level, float* level2) {
  SetParent(parent);
  if (WorldObject* owner = AsWorld(parent); owner && owner->GetWorld() != GetWorld()) {
    JoinDimension(owner->GetWorld());
  }
  SetPosition(position);
  color_ = color;
  intensity_ = intensity;
  levelSource_ = level;
  levelSource2_ = level2;
  reflection_ = false;
  flareDistance_ = -1.0f;
  phase_ = plat::RandFraction() * 6.2831855f;
  RemoveRenderLight();
}

void Light::CreateRenderLight(float range, float intensity, float falloff) {
  Engine* engine = ObjectEngine();
  if (!engine || !engine->renderer || !engine->dynamicLighting) return;
  RemoveRenderLight();
  // A light is at most fully bright where it stands: a strength above that is spent on a tighter
  // reach. An explosion's flash (100000, 500) lights what is within 200 units, a hyperspace
  // cloud (100000, 50000 / radius) the craft beside it, instead of washing every hull within
  // 100000 units out to white while they fade.
  if (intensity > kFullIntensity) {
    range /= intensity / kFullIntensity;
    intensity = kFullIntensity;
  }
  rangeFactor_ = range;
  intensityFactor_ = intensity;
  renderLight_ = engine->renderer->CreateLight();
  renderLight_->SetPointLight("lfl", color_, range, intensity);
  renderLight_->SetFalloff(falloff);
  if (dimension_ && dimension_->GetWorldScene()) {
    dimension_->GetWorldScene()->AddItem(renderLight_);
    lightWorld_ = dimension_;
  }
}

void Light::RemoveRenderLight() {
  if (!renderLight_) return;
  if (lightWorld_ && lightWorld_->GetWorldScene() && ObjectEngine()) {
    lightWorld_->GetWorldScene()->RemoveItem(renderLight_);
  }
  renderLight_ = nullptr;  // the renderer keeps its lights until it is released
  lightWorld_ = nullptr;
}

void Light::SetFadeTime(float seconds) {
  if (fadeTime_ <= 0.0f && seconds > 0.0f) ++gFadingLights;
  if (fadeTime_ > 0.0f && seconds <= 0.0f) --gFadingLights;
  fadeTime_ = fadeLeft_ = seconds;
  fade_ = 1.0f;
}

void Light::JoinDimension(DimensionPort* port) {
  Dimension* old = dimension_;
  WorldObject::JoinDimension(port);
  if (!renderLight_ || old == dimension_) return;
  if (lightWorld_ && lightWorld_->GetWorldScene())
    lightWorld_->GetWorldScene()->RemoveItem(renderLight_);
  lightWorld_ = nullptr;
  if (dimension_ && dimension_->GetWorldScene()) {
    dimension_->GetWorldScene()->AddItem(renderLight_);
    lightWorld_ = dimension_;
  }
}

void Light::Update(float dt) {
  WorldObject::Update(dt);
  if (!dimension_ || fadeTime_ <= 0.0f) return;
  fadeLeft_ -= dt;
  fade_ = std::max(0.0f, fadeLeft_ / fadeTime_);
  if (fadeLeft_ > 0.0f) return;
  // Faded out: the light leaves the world by itself.
  --gFadingLights;
  fadeTime_ = 0.0f;
  RemoveFromWorld(false);
}

void Light::CallSyncModels(float frameSeconds) {
  WorldObject::CallSyncModels(frameSeconds);
  if (!dimension_) return;
  level_ = levelSource_ ? *levelSource_ : 1.0f;
  if (levelSource2_) level_ *= *levelSource2_;
  if (flareDistance_ < 0.0f) {
    WorldObject* owner = AsWorld(parent);
    flareDistance_ = owner ? owner->GetRadius() * intensity_ * intensity_ : 100.0f;
  }
  if (renderLight_) {
    const bool lit = level_ >= 0.01f && fade_ > 0.0f;
    renderLight_->SetVisible(lit);
    renderLight_->SetPosition(viewPosition_);
    renderLight_->SetColor(0, color_);
    // A level (an engine's thrust, a beam's extension) drives the light at ten times its value,
    // but never past the light's own strength: unbounded, the tractor beam's light washed every
    // hull near the carrier's bay out to white while it drew a craft in.
    const float drive = levelSource_ ? std::min(10.0f * level_, 1.0f) : 1.0f;
    renderLight_->SetIntensity(intensityFactor_ * fade_ * drive);
  }
  if (level_ >= 0.01f) DrawFlare(frameSeconds);
}

void Light::DrawFlare(float frameSeconds) {
  Engine* engine = ObjectEngine();
  if (!engine || !glare_ || flareSize_ < 0.01f || !engine->currentCamera) return;
  const ObjectSettings& settings = GetObjectSettings();
  const float distance = viewDistance_;
  if (distance > settings.maxFlareRange) return;
  // Whether something stands between the camera and the light, checked every r_flarecheck s.
  flareCheckTimer_ -= frameSeconds;
  if (flareCheckTimer_ <= 0.0f) {
    flareCheckTimer_ = settings.flareCheck;
    RayHit hit;
    hit.Clear();
    const Vector toLight = viewPosition_.GetNormalized();
    WorldObject* blocker =
        dimension_->LineOfSight(Vector(), toLight, std::max(0.0f, distance - radius_ - 1.0f), hit);
    occluded_ = blocker && blocker != this && blocker != parent;
  }
  if (occluded_) return;
  Vector screen;
  float depth = 0.0f;
  if (!viewPosition_.GetTransformedToScreen(engine->currentCamera, screen, depth)) return;
  if (screen.x < -0.2f || screen.x > 1.2f || screen.y < -0.2f || screen.y > 1.2f) return;
  // The draw queue takes a sprite's centre and size as fractions of the screen width, on both
  // axes.
  const float width = static_cast<float>(engine->screenWidth);
  const float aspect = static_cast<float>(engine->screenHeight) / std::max(width, 1.0f);
  const float pixel = 1.0f / std::max(width, 1.0f);
  // The glow shrinks with distance past the flare distance and flickers a little. A larger
  // light keeps its glow full size farther out, but no glow grows past that of a light of size 1
  // at hand: the tractor beam's (size 1000) covered the whole screen many times over as the
  // camera neared its mount, and whitened it.
  const float scale = std::min(1.0f, flareDistance_ / std::max(distance, 1.0f));
  phase_ += frameSeconds * 7.0f;
  const float flicker = 0.95f + 0.05f * std::sin(phase_);
  const float reach = std::min(size_ * scale, 1.0f);
  const float glow = kGlowShare * reach * flareSize_ * flicker * fade_ * level_;
  const Color c = color_;
  const std::int32_t materials = engine->GetReflectionMaterialCount();
  RenderMaterial* main = materials > 0 ? engine->reflectionMaterials[0] : nullptr;
  if (glow >= pixel && main) {
    engine->DrawTexturedRect(screen.x, screen.y * aspect, 0.0f, glow * 2.0f, glow * 2.0f, 0.0f, c.r,
                             c.g, c.b, main, 1);
  }
  // Near the centre of the view the light dazzles.
  const float off = std::hypot(screen.x - 0.5f, screen.y - 0.5f);
  if (off < 0.5f) {
    const float weight = (0.5f - off) * 0.4f * scale * fade_ * level_ * flareSize_;
    engine->AddScreenFlash(c.r, c.g, c.b, std::min(weight, 0.3f));
  }
  // Close lights are simple glows; far ones (and reflecting ones) throw reflections.
  if (distance < settings.flareSimpleRange && !reflection_) return;
  for (std::size_t i = 0; i < std::size(kReflectionPlaces); ++i) {
    RenderMaterial* material =
        materials > 1 ? engine->reflectionMaterials[1 + i % (materials - 1)] : main;
    if (!material) continue;
    const float t = kReflectionPlaces[i];
    const float rx = 0.5f + (screen.x - 0.5f) * t;
    const float ry = (0.5f + (screen.y - 0.5f) * t) * aspect;
    const float r = 0.05f * kReflectionSizes[i] * flareSize_ * fade_;
    if (r < pixel) continue;
    engine->DrawTexturedRect(rx, ry, 0.0f, r * 2.0f, r * 2.0f, 0.6f, c.r, c.g, c.b, material, 1);
  }
}
