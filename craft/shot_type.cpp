/*
 * Turns a weapon's configuration value into a shared description of its shots, and fills pooled
 * shots from it. FindOrCreateShotType looks the value up in the Engine's table and builds the type
 * on first use; the constructor then reads the keys, finds the particle effects and collects flare
 * lights from the first model. Spawn copies the resulting values into a shot, which also keeps a
 * pointer back to its type. The set of made types guards the cast from a table entry, so a new
 * type has to be in both the set and the table.
 */
#include "craft/shot_type.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/config_block.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "craft/shot.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "objects/particle_system.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

// The shot types made this run (they live in the Engine's table as long as the program): an
// entry of the table under a weapon's value is used only when it is one of them.
std::unordered_set<const zObject*>& MadeShotTypes() {
  // Allocated once and not deleted, so a type destroyed during program exit can still erase itself
  // from the set.
  static auto* made = new std::unordered_set<const zObject*>();
  return *made;
}

// The particle system "ps-" + name of the Engine's table, made from "effects." + name on first
// use; shot types naming the same effect share it.
ParticleSystem* SharedEffect(const char* name) {
  Engine* engine = ObjectEngine();
  if (!engine) return nullptr;
  const std::string key = std::string("ps-") + name;
  if (zObject* entry = engine->FindNamedEntry(key.c_str())) {
    // An entry of another kind under this key yields null, and the caller goes without the effect.
    return entry->GetTypeCode() == kTypeParticleSystem ? static_cast<ParticleSystem*>(entry)
                                                       : nullptr;
  }
  // The Engine's table only names it: it lives as long as the program.
  static auto* kept = new std::vector<ParticleSystem*>();
  // For the name "sparks" the key is "ps-sparks" and the configuration "config=effects.sparks".
  auto* effect = new ParticleSystem(key.c_str(), (std::string("config=effects.") + name).c_str());
  kept->push_back(effect);
  engine->AddNamedEntry(effect, "");
  return effect;
}

}  // namespace

ShotType::ShotType(const char* name, const char* configLine) : WorldObject(name, configLine) {
  colour = Color(1.0f, 1.0f, 1.0f);
  isBeam = false;
  ReadKeys();
  FindEffects();
  SetNoCollision(true, true);
  if (models_.empty() || !models_[0]) return;
  RenderIterator<RenderHelper>* points = models_[0]->GetHelperIterator();
  if (!points) return;
  for (; !points->AtEnd(); points->Next()) {
    RenderHelper* point = points->Current();
    // Compares five characters only, so "flare" and "flare_left" both match.
    if (std::strncmp(point->GetName(), "flare", 5) == 0) {
      flareLights.push_back(Light::FromModelPoint(this, point, nullptr, nullptr));
    }
  }
  points->Delete(1);
}

// Leaves the set first, so that a later lookup can't take a reused address for a shot type.
ShotType::~ShotType() { MadeShotTypes().erase(this); }

void ShotType::ReadKeys() {
  ConfigBlock* own = GetConfig();
  // Without a configuration block this is false for every key, and all the defaults apply.
  auto has = [own](const char* key) { return own && own->FindByName(key); };
  auto number = [own](const char* key) {
    return static_cast<float>(TextToFloat(GetConfigValue(key, own)));
  };
  // Every key of the table applies its value, absent ones their default.
  lifetime = has("lifetime") ? number("lifetime") : 0.0f;
  idleTime = has("idletime") ? number("idletime") : 0.0f;
  colour = has("color") ? ParseColor(GetConfigValue("color", own)) : Color(1.0f, 0.0f, 0.0f);
  energyAmount = has("energyamount") ? number("energyamount") : 0.0f;
  width = has("width") ? number("width") : 2.0f;
  Engine* engine = ObjectEngine();
  material =
      has("material") && engine ? engine->FindMaterial(GetConfigValue("material", own)) : nullptr;
  // The negative default means no top speed: Spawn tests the sign before it squares the value.
  velocity = has("velocity") ? number("velocity") : -1.0f;
  acceleration = has("acceleration") ? number("acceleration") : 0.1f;
  trackAmount = has("track-amount") ? number("track-amount") : 0.0f;
  isBeam = has("beam") && number("beam") > 0.0f;
  flareSize = has("flare") ? number("flare") : 0.0f;
}

void ShotType::FindEffects() {
  ConfigBlock* own = GetConfig();
  struct Slot {
    const char* key;
    ParticleSystem** field;
  };
  const Slot slots[] = {{"effect-impact-energy", &impactEnergyEffect},
                        {"effect-impact-solid", &impactSolidEffect},
                        {"effect-shoot", &shootEffect},
                        {"effect-shot", &shotEffect}};
  for (const Slot& slot : slots) {
    // An absent key leaves the field as it was.
    if (own && own->FindByName(slot.key)) *slot.field = SharedEffect(GetConfigValue(slot.key, own));
  }
}

std::int32_t ShotType::GetActivateSound() const { return info_ ? info_->GetActivateSound() : 0; }

// Returns null when there is no weapon, the weapon is in no world, or the pool gives no shot.
Shot* ShotType::Spawn(WorldObject* weapon, const Position& offset, const Vector& inheritedVelocity,
                      const Vector& muzzleVelocity, WorldObject* target, float /*extra*/) {
  if (!weapon) return nullptr;
  Dimension* dimension = weapon->GetWorld();
  Shot* shot = dimension ? dimension->AllocateShot() : nullptr;
  if (!shot) return nullptr;
  // Launch gets no dimension here; the shot joins below, once it has the type's models.
  shot->Launch(nullptr, offset, inheritedVelocity, muzzleVelocity);
  shot->TakeModelsOf(this);
  shot->JoinDimension(dimension);
  if (flareSize > 0.0f) {
    auto* flare = new Light();
    // The light is given the address of the shot's own fade, so it must not outlive its use of
    // that shot; the pool removes it on release. A flare size of 2 gives 20 here.
    flare->SetParameters(nullptr, offset, colour, flareSize * 10.0f, &shot->lifeFraction, nullptr);
    flare->JoinDimension(dimension);
    flare->SetReflection(true);
    flare->SetFlareDistance(1000.0f);
    shot->SetEffect(flare);
  }
  shot->RestoreNoCollision();
  shot->lifeFraction = 1.0f;
  shot->lifeSpan = lifetime;
  shot->lifeLeft = lifetime;
  shot->SetIdleTime(idleTime);
  // The square is stored: 50 becomes 2500. Without the test, the default -1 would square to 1 and
  // switch speeding up on.
  if (velocity > 0.0f) shot->SetMaxSpeedSquared(velocity * velocity);
  shot->SetTrackAmount(trackAmount);
  shot->shotType = this;
  // The shooter is the weapon's parent where it has one as a world object, else the weapon itself;
  // the hit test passes over the shooter.
  WorldObject* owner = AsWorld(weapon->GetParent());
  (owner ? owner : weapon)->GetHandleInto(shot->ownerHandle);
  shot->lineColor = colour;
  shot->lineWidth = width;
  shot->hitEnergy = energyAmount;
  shot->isBeam = isBeam;
  shot->SetTrailing(shotEffect != nullptr);
  shot->acceleration = acceleration;
  // Pooled shots are reused, so the handle is cleared first; otherwise an untargeted shot could
  // keep its predecessor's target.
  shot->targetHandle = ObjectHandle{};
  if (target) target->GetHandleInto(shot->targetHandle);
  if (shootEffect) {
    const Vector muzzle = muzzleVelocity.GetNormalized();
    for (int i = 0; i < 3; ++i) {
      const float speed = 100.0f + plat::RandFraction() * 100.0f;
      const Vector jitter(plat::RandSigned(), plat::RandSigned(), plat::RandSigned());
      // A random fraction of 0.5 gives a speed of 150 along the muzzle direction; the weapon's
      // velocity is added so that the burst moves along with it.
      const Vector v = weapon->GetWorldVelocity() + muzzle * speed + jitter;
      shootEffect->Emit(dimension, weapon->GetPosition(), v, weapon->GetForwardAxis(),
                        weapon->GetWorldDirection(), 1, 1.0f);
    }
  }
  return shot;
}

void ShotType::DrawLine(Dimension* dimension, const Vector& from, const Vector& extent) {
  // A type whose material is missing or was not found draws no line.
  if (!dimension || !WorldSceneActive || !drawAsLine || !material) return;
  RenderScene* scene = dimension->GetWorldScene();
  if (scene) scene->DrawLine3D(material, from, extent, width, colour, 0.0f, 1, 0);
}

ShotType* FindOrCreateShotType(const char* value) {
  Engine* engine = ObjectEngine();
  if (!engine || !value) return nullptr;
  if (zObject* entry = engine->FindNamedEntry(value)) {
    // A foreign entry under this value gives null, and no type is made over it. The set compares
    // addresses only.
    return MadeShotTypes().count(entry) ? static_cast<ShotType*>(entry) : nullptr;
  }
  // "laser" reads the block "shot_laser", while "guns.laser" has a dot and is used as it stands.
  // The table entry goes under the unchanged value either way, so the next lookup finds it.
  const std::string block =
      std::strchr(value, '.') ? std::string(value) : std::string("shot_") + value;
  auto* type = new ShotType(value, ("config=" + block).c_str());
  MadeShotTypes().insert(type);
  engine->AddNamedEntry(type, value);
  return type;
}
