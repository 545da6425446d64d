/*
 * Turns a configuration block into emission parameters and spawns particles from them with random
 * variation. The constructor has ReadConfig fill the fields and the material and probability
 * tables; Emit then draws the values of one particle and hands it to the dimension's pool. Update
 * calls Emit on a timer while the lifetime lasts, and other code can call Emit directly on a
 * system whose lifetime is 0. The two explosion functions build a named system on first use and
 * hand out that same object afterwards.
 */
#include "objects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "core/config_block.h"
#include "core/text_number.h"
#include "core/text_pieces.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "world/dimension.h"

namespace {

// -1 .. about 1.

// The shared effects live as long as the program; the Engine's table only names them.
ParticleSystem* KeepShared(ParticleSystem* system) {
  // Takes ownership of the pointer, so callers must neither delete the system nor pass the same
  // one twice.
  static std::vector<std::unique_ptr<ParticleSystem>> shared;
  shared.emplace_back(system);
  return system;
}

std::vector<std::string> Pieces(const char* text) {
  std::vector<std::string> pieces;
  ForEachPiece(std::string_view(text), ",", String::kNoSplitLimit,
               [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

}  // namespace

ParticleSystem::ParticleSystem(const char* name, const char* configText)
    : WorldObject(name, configText, false) {
  typeCode = kTypeParticleSystem;
  ReadConfig();
  // Particle systems never collide.
  SetNoCollision(true, true);
}

void ParticleSystem::ReadConfig() {
  ConfigBlock* block = GetConfig();
  auto text = [&](const char* key) -> const char* {
    return block && block->FindByName(key) ? GetConfigValue(key, block) : nullptr;
  };
  const char* materialText = text("materials");
  const std::vector<std::string> names = Pieces(materialText ? materialText : "");
  // The extra entry keeps index 0 valid without materials: ChooseMaterial then returns 0, and Emit
  // reads a null material there.
  const std::size_t capacity = names.size() + 1;
  NewTables(capacity);
  std::vector<RenderMaterial*>& materials = tables_->materials;
  std::vector<float>& probabilities = tables_->probabilities;

  // The keys in their fixed order: "creationrater" scales the interval "creationrate" gave,
  // wherever the two stand in the file.
  struct Key {
    const char* name;
    float* field;
  };
  // The two creation keys have no field of their own (null).
  const Key keys[] = {{"lifetime", &lifetime_},
                      {"velocity", &velocity_},
                      {"velocityr", &velocitySpread_},
                      {"fieldx", &fieldX_},
                      {"fieldy", &fieldY_},
                      {"fadeintime", &fadeInTime_},
                      {"fadeintimer", &fadeInSpread_},
                      {"fadeouttime", &fadeOutTime_},
                      {"fadeouttimer", &fadeOutSpread_},
                      {"particlelifetime", &particleLifetime_},
                      {"particlelifetimer", &particleLifetimeSpread_},
                      {"particlesize", &particleSize_},
                      {"particlemaxsize", &particleMaxSize_},
                      {"particlesizer", &particleSizeSpread_},
                      {"creationrate", nullptr},
                      {"creationrater", nullptr},
                      {"transparency", &transparency_},
                      {"expansion", &expansion_},
                      {"expansionr", &expansionSpread_},
                      {"linesize", &lineSize_},
                      {"angularvelocity", &angularVelocity_}};
  for (const Key& key : keys) {
    const char* value = text(key.name);
    if (!value) continue;
    const double number = TextToFloat(value);
    if (key.field) {
      *key.field = static_cast<float>(number);
    } else if (std::string_view(key.name) == "creationrate") {
      // Turns particles per second into seconds per particle: a rate of 10 gives about 0.1. The
      // small addend keeps a rate of 0 from dividing by zero and gives about 1,000,000 seconds
      // instead.
      creationInterval_ = static_cast<float>(1.0 / (number + 0.000001));
    } else {
      // The value is a fraction of the interval, so "creationrate" must come earlier in the key
      // list. With an interval of 0.1, a value of 0.5 gives a spread of 0.05 seconds.
      creationIntervalSpread_ = static_cast<float>(number) * creationInterval_;
    }
  }

  Engine* engine = ObjectEngine();
  for (const std::string& name : names) {
    // A material that is not found still takes its slot, which keeps the indexes in step with the
    // weights.
    materials[static_cast<std::size_t>(materialCount_++)] =
        engine ? engine->FindMaterial(name.c_str()) : nullptr;
  }

  // Weights beyond the table are dropped.
  const char* weightText = text("probabilities");
  std::size_t stored = 0;
  for (const std::string& piece : Pieces(weightText ? weightText : "")) {
    if (stored >= capacity) break;
    probabilities[stored++] = static_cast<float>(TextToFloat(piece.c_str()));
  }
  // Without weights the first material keeps 0: it is chosen only when no sum exceeds the draw.
  if (stored == 0) {
    for (std::int32_t i = 1; i < materialCount_; ++i) probabilities[i] = 1.0f;
  }
  // Turns the weights into running sums for ChooseMaterial: 0.2, 0.3, 0.5 become 0.2, 0.5, 1.0.
  // The sums are not normalized, so the weights should add up to 1 to act as probabilities. When
  // fewer weights than materials are given, a material without one repeats the sum before it and
  // is not picked.
  for (std::int32_t i = 1; i < materialCount_; ++i) probabilities[i] += probabilities[i - 1];
}

void ParticleSystem::NewTables(std::size_t capacity) {
  // Replaces the pointer instead of clearing the vectors, so systems still sharing the old tables
  // keep their contents.
  tables_ = std::make_shared<Tables>();
  tables_->materials.assign(capacity, nullptr);
  tables_->probabilities.assign(capacity, 0.0f);
}

void ParticleSystem::Reset(std::int32_t materialCount) {
  velocity_ = velocitySpread_ = transparency_ = 0.0f;
  creationInterval_ = 999999.0f;
  creationIntervalSpread_ = lifetime_ = creationTimer_ = 0.0f;
  fieldX_ = fieldY_ = 0.0f;
  fadeInTime_ = fadeOutTime_ = fadeInSpread_ = fadeOutSpread_ = 0.0f;
  particleLifetime_ = particleLifetimeSpread_ = 0.0f;
  particleSize_ = particleSizeSpread_ = 0.0f;
  expansion_ = expansionSpread_ = 0.0f;
  materialCount_ = chosenMaterial_ = 0;
  lineSize_ = 0.0f;
  color_ = Color(1.0f, 1.0f, 1.0f);
  // A count below 0 gives the one entry of a system without materials.
  NewTables(static_cast<std::size_t>(std::max(materialCount, 0)) + 1);
}

void ParticleSystem::CopyInto(const Position& position, const Vector& velocity,
                              ParticleSystem* target) {
  if (!target || target == this) return;
  // The target's former tables are released here unless another system holds them. From now on
  // SetMaterial on either system changes the material for both.
  target->tables_ = tables_;
  target->CopyModelsFrom(this);
  target->RestoreNoCollision();
  target->SetName("shit");
  target->SetPosition(position);
  target->SetVelocity(velocity);
  target->transparency_ = transparency_;
  // The copy continues at the original's point in the emission cycle instead of starting a new
  // interval.
  target->creationTimer_ = creationTimer_;
  target->fieldX_ = fieldX_;
  target->fieldY_ = fieldY_;
  target->velocity_ = velocity_;
  target->velocitySpread_ = velocitySpread_;
  target->fadeInTime_ = fadeInTime_;
  target->fadeOutTime_ = fadeOutTime_;
  target->fadeInSpread_ = fadeInSpread_;
  target->fadeOutSpread_ = fadeOutSpread_;
  target->particleLifetime_ = particleLifetime_;
  target->particleLifetimeSpread_ = particleLifetimeSpread_;
  target->particleSize_ = particleSize_;
  target->particleSizeSpread_ = particleSizeSpread_;
  target->particleMaxSize_ = particleMaxSize_;
  target->expansion_ = expansion_;
  target->expansionSpread_ = expansionSpread_;
  target->materialCount_ = materialCount_;
  target->lineSize_ = lineSize_;
  target->angularVelocity_ = angularVelocity_;
  target->chosenMaterial_ = chosenMaterial_;
  // Update removes a system with this flag once its lifetime runs out. A target whose lifetime is
  // 0 is not counted down and stays in its world, so the lifetime has to be set on the target
  // itself.
  target->shared_ = true;
}

// Returns the first index whose running sum exceeds the draw: with sums 0.2, 0.5, 1.0 a draw of
// 0.4 gives 1. Index 0 is also the answer when no sum exceeds the draw or there are no materials.
std::int32_t ParticleSystem::ChooseMaterial() {
  const float u = plat::RandFraction();
  for (std::int32_t i = 0; i < materialCount_; ++i) {
    if (u < tables_->probabilities[i]) return i;
  }
  return 0;
}

RenderMaterial* ParticleSystem::GetMaterial(std::int32_t index) const {
  return index >= 0 && index < materialCount_ ? tables_->materials[index] : nullptr;
}

void ParticleSystem::SetMaterial(std::int32_t index, RenderMaterial* material) {
  if (index >= 0 && index < materialCount_) tables_->materials[index] = material;
}

void ParticleSystem::Emit(Dimension* dimension, const Position& position,
                          const Vector& baseVelocity, const Vector& direction,
                          const Rotation& rotation, std::int32_t /*count*/, float sizeScale) {
  if (!dimension) return;
  emissionDirection_ = direction;
  // The random tilt comes before the emitter's rotation, so the spread is measured in the
  // emitter's own axes and turns with it.
  const float a = plat::RandSigned() * fieldY_;
  const float b = plat::RandSigned() * fieldX_;
  emissionDirection_.Rotate(Rotation(b, a, 0.0f));
  emissionDirection_.Rotate(rotation);
  chosenMaterial_ = ChooseMaterial();
  // A spread above 0 takes the place of the factor 1 and is not added to it: velocity 100 with
  // spread 0.5 gives speeds from 0 to about 50, while spread 0 gives exactly 100.
  const float k = velocitySpread_ > 0.0f ? plat::RandFraction() * velocitySpread_ : 1.0f;
  const float speed = k * velocity_;

  ParticleSpawn spawn;
  spawn.angle = plat::RandSigned() * 6.2831855f;
  spawn.spin = plat::RandSigned() * angularVelocity_;
  // These spreads only add to their base value: a fade-in of 1 with spread 0.5 lies between 1 and
  // about 1.5. Angle and spin above use a signed draw and go either way.
  spawn.fadeIn = fadeInTime_ + plat::RandFraction() * fadeInSpread_;
  spawn.fadeOut = fadeOutTime_ + plat::RandFraction() * fadeOutSpread_;
  spawn.growth = expansion_ + plat::RandFraction() * expansionSpread_;
  spawn.lifetime = particleLifetime_ + plat::RandFraction() * particleLifetimeSpread_;
  spawn.size = (particleSize_ + plat::RandFraction() * particleSizeSpread_) * sizeScale;
  spawn.maxSize = particleMaxSize_ * sizeScale;
  spawn.position = position;
  spawn.velocity = baseVelocity;
  spawn.drift = emissionDirection_ * speed;
  spawn.color = color_;
  spawn.transparency = transparency_;
  spawn.material = tables_->materials[static_cast<std::size_t>(chosenMaterial_)];
  spawn.wrapRadius = 0.0f;
  spawn.wrap = false;
  spawn.growthRate = 1.0f;
  spawn.streak = lineSize_;
  dimension->SpawnParticle(spawn);
}

void ParticleSystem::Update(float dt) {
  WorldObject::Update(dt);
  // Lifetime 0 means idle: such a system emits only through direct calls of Emit.
  if (!dimension_ || lifetime_ == 0.0f) return;
  lifetime_ -= dt;
  // A creation interval that is not positive and finite emits nothing by itself.
  const bool cadence = creationInterval_ > 0.0f && std::isfinite(creationInterval_);
  // The pool's size bounds what one frame can emit.
  std::int32_t budget = dimension_->GetParticleCount();
  // Walks back through the frame in steps of one interval, emitting where the timer has run out.
  // With dt 1, interval 0.25, timer 0 and no spread, t takes 0.75, 0.5, 0.25 and 0, and the first
  // three steps emit. Once the lifetime is below 0 every step emits, four here, which makes the
  // burst of a negative lifetime. An interval of 0 would never lower t, hence the cadence test.
  for (float t = dt; cadence && t > 0.0f && budget > 0;) {
    t -= creationInterval_;
    if (creationTimer_ - t <= 0.0f || lifetime_ < 0.0f) {
      Emit(dimension_, GetPosition(), GetWorldVelocity(), baseDirection_, GetWorldDirection(), 1,
           1.0f);
      --budget;
      creationTimer_ = creationInterval_ + plat::RandSigned() * creationIntervalSpread_;
    }
  }
  if (lifetime_ > 0.0f) {
    creationTimer_ -= dt;
    return;
  }
  // Exactly 0 makes the next Update return early, so a burst happens once.
  lifetime_ = 0.0f;
  // A copy leaves its world once it has finished (the world deletes it).
  if (shared_) {
    // Nothing of this object may be touched after the call, since the removal can delete it.
    RemoveFromWorld(true);
    return;
  }
  creationTimer_ -= dt;
}

ParticleSystem* FindOrBuildExplosion(const char* name) {
  Engine* engine = ObjectEngine();
  if (!engine) return nullptr;
  const String key = String("explosion-") + name;
  zObject* entry = engine->FindNamedEntry(key.GetText());
  if (!entry) {
    // The name goes into both strings: "smoke" is looked up as "explosion-smoke" and configured
    // from "effects.ps_smoke". Later calls return this same object, so a change made by one caller
    // is seen by the others.
    entry = KeepShared(
        new ParticleSystem(key.GetText(), (String("config=effects.ps_") + name).GetText()));
    engine->AddNamedEntry(entry, "");
  }
  // The table holds objects of several types, so the type code must be checked before the cast.
  return entry->GetTypeCode() == kTypeParticleSystem ? static_cast<ParticleSystem*>(entry)
                                                     : nullptr;
}

ParticleSystem* DefaultExplosion() {
  Engine* engine = ObjectEngine();
  if (!engine) return nullptr;
  zObject* entry = engine->FindNamedEntry("expl1");
  if (!entry) {
    entry = KeepShared(new ParticleSystem("expl1", "config=effects.ps_expl2d"));
    engine->AddNamedEntry(entry, "");
  }
  return entry->GetTypeCode() == kTypeParticleSystem ? static_cast<ParticleSystem*>(entry)
                                                     : nullptr;
}
