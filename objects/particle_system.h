// A world object that emits short-lived textured particles into its world's particle pool:
// smoke, sparks, explosion debris. Built from a configuration block of emission parameters,
// each with an optional random spread. It emits by itself while its emission lifetime lasts
// (a negative lifetime: one burst), or serves as an emitter that other code calls (explosions,
// hit sparks, shots). A copy made by CopyInto shares the original's material and probability
// tables and removes itself from its world once its emission lifetime has run out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/world_object.h"

class RenderMaterial;

class ParticleSystem : public WorldObject {
 public:
  ParticleSystem(const char* name, const char* configText);
  ~ParticleSystem() override = default;

  void Update(float dt) override;

  // One particle into the dimension's pool (null: nothing). count does not change the result;
  // sizeScale multiplies the size and the size cap.
  void Emit(Dimension* dimension, const Position& position, const Vector& baseVelocity,
            const Vector& direction, const Rotation& rotation, std::int32_t count, float sizeScale);

  std::int32_t ChooseMaterial();
  // Every emission parameter back to its default (colour white, no material) and new zeroed
  // tables of materialCount + 1 entries. The size cap, the spin and the shared flag stay.
  void Reset(std::int32_t materialCount);
  // Makes target a copy of this system at the position with the velocity: it shares this
  // system's tables, copies its models and the emission parameters from the transparency on
  // (the target keeps its own lifetime and creation interval), and gets the shared flag.
  void CopyInto(const Position& position, const Vector& velocity, ParticleSystem* target);
  bool IsShared() const { return shared_; }
  // Entries of the material and probability tables (materials + 1).
  std::int32_t GetTableCapacity() const {
    return static_cast<std::int32_t>(tables_->materials.size());
  }

  RenderMaterial* GetMaterial(std::int32_t index) const;
  void SetMaterial(std::int32_t index, RenderMaterial* material);
  std::int32_t GetMaterialCount() const { return materialCount_; }
  float GetProbability(std::int32_t index) const { return tables_->probabilities[index]; }
  float GetLifetime() const { return lifetime_; }
  void SetLifetime(float seconds) { lifetime_ = seconds; }
  float GetCreationInterval() const { return creationInterval_; }
  float GetCreationIntervalSpread() const { return creationIntervalSpread_; }
  void SetCreationInterval(float seconds) { creationInterval_ = seconds; }
  void SetCreationIntervalSpread(float seconds) { creationIntervalSpread_ = seconds; }
  float GetFieldX() const { return fieldX_; }
  float GetFieldY() const { return fieldY_; }
  void SetField(float x, float y) {
    fieldX_ = x;
    fieldY_ = y;
  }
  void SetEmissionSpeed(float velocity, float spread) {
    velocity_ = velocity;
    velocitySpread_ = spread;
  }
  void SetColor(float r, float g, float b) { color_ = Color(r, g, b); }
  Color GetColor() const { return color_; }
  float GetLineSize() const { return lineSize_; }
  std::int32_t GetChosenMaterial() const { return chosenMaterial_; }

 private:
  void ReadConfig();

  struct Tables {
    std::vector<RenderMaterial*> materials;  // the Engine's; an entry may be null
    std::vector<float> probabilities;        // running sums, one per material
  };
  void NewTables(std::size_t capacity);

  // Held by every copy that shares them (CopyInto), so none outlives them.
  std::shared_ptr<Tables> tables_;
  bool shared_ = false;  // the tables are another system's; leave the world when finished
  std::int32_t materialCount_ = 0;
  float lifetime_ = 0.0f;
  float creationInterval_ = 999999.0f;
  float creationIntervalSpread_ = 0.0f;
  float transparency_ = 0.0f;
  float creationTimer_ = 0.0f;
  float fieldX_ = 0.0f, fieldY_ = 0.0f;
  float velocity_ = 0.0f, velocitySpread_ = 0.0f;
  float fadeInTime_ = 0.0f, fadeOutTime_ = 0.0f;
  float fadeInSpread_ = 0.0f, fadeOutSpread_ = 0.0f;
  float particleLifetime_ = 0.0f, particleLifetimeSpread_ = 0.0f;
  float particleSize_ = 0.0f, particleSizeSpread_ = 0.0f;
  float particleMaxSize_ = 1000000000.0f;
  float expansion_ = 0.0f, expansionSpread_ = 0.0f;
  float lineSize_ = 0.0f;
  float angularVelocity_ = 0.0f;
  Vector emissionDirection_;
  Vector baseDirection_;
  Color color_{1.0f, 1.0f, 1.0f};
  std::int32_t chosenMaterial_ = 0;
};

// The shared explosion effect of that name ("explosion-" + name in the Engine's table), built
// from "config=effects.ps_" + name on first use; null when the entry is something else.
ParticleSystem* FindOrBuildExplosion(const char* name);
// The world's default explosion ("expl1", from "config=effects.ps_expl2d"), built once.
ParticleSystem* DefaultExplosion();
