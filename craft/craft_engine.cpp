/*
 * Turns a wanted speed into changes of the craft's velocity, paid for in fuel, and shows the
 * effort as a flame. SetThrust only records a demand, LateUpdate spends it, and the thrust used
 * gathers in thrustAccumulator_ until CallSyncModels turns it into brightness and clears it; a
 * frame needs them in that order. Setup has two stages: the constructor reads the keys and makes
 * the light, and LoadConfig, once there is a parent, finds the mount and ties light and flame to
 * it.
 */
#include "craft/craft_engine.h"

#include <cmath>
#include <string>

#include "core/config_block.h"
#include "core/error_box.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "craft/craft.h"
#include "craft/numeric_event.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "objects/clone_object.h"
#include "objects/light.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "world/dimension.h"

namespace {

const char* Value(ConfigBlock* block, const char* key) {
  return block && block->FindByName(key) ? GetConfigValue(key, block) : nullptr;
}

// An absent key gives the fallback, so passing a field's own value leaves its default in place.
float Number(ConfigBlock* block, const char* key, float fallback) {
  const char* text = Value(block, key);
  return text ? static_cast<float>(TextToFloat(text)) : fallback;
}

}  // namespace

CraftEngine::CraftEngine(const char* name, const char* configText, const char* mountName)
    : CraftComponent(name, configText), mountName_(mountName ? mountName : "") {
  // The defaults come before the keys: run later, they would overwrite the values read and forget
  // the new light.
  StartFields();
  ReadKeys();
  // A massless engine would divide by 0 in every step of its law: it weighs 1.
  if (mass_ <= 0.0f) mass_ = 1.0f;
}

// Reads no keys: Duplicate uses it and lets Clone fill in the values.
CraftEngine::CraftEngine(const char* mountName) : mountName_(mountName ? mountName : "") {
  StartFields();
}

void CraftEngine::StartFields() {
  CraftEngine::SetDefaults();
  afterburn_ = 0.0f;
  consumption_ = 0.0f;
  // A random start between 0 and 1 keeps the afterburner flicker of several engines out of step.
  flamePhase_ = static_cast<float>(plat::Rand()) / 32767.0f;
  afterburnerShown_ = false;
}

CraftEngine::~CraftEngine() {
  // A light the craft never adopted (the engine never ran) has no other owner.
  if (!lightAdopted_) delete flameLight_;
  flameLight_ = nullptr;
}

// Unlike the base version this clears the owner. The light pointer is dropped without freeing the
// light, so call it before there is one. The type code is set last because the base call writes
// its own.
void CraftEngine::SetDefaults() {
  CraftComponent::SetDefaults();
  thrust_ = 0.5f;
  thrustAccumulator_ = 0.0f;
  flameLevel_ = 0.0f;
  speedDemand_ = 0.0f;
  targetSpeed_ = 0.0f;
  flameLight_ = nullptr;
  flameEffect_ = nullptr;
  owner_ = nullptr;
  mayAccelerate_ = true;
  mayDecelerate_ = true;
  typeCode = kTypeEngine;
}

void CraftEngine::ReadKeys() {
  ConfigBlock* own = GetConfig();
  if (!own) return;
  // The block's own "mass" (the world-object reader takes it only from configuration files).
  mass_ = Number(own, "mass", mass_);
  // A missing key counts as 1, so an engine can speed up and brake unless its configuration says
  // 0.
  mayAccelerate_ = Number(own, "acceleration", 1.0f) > 0.0f;
  mayDecelerate_ = Number(own, "deceleration", 1.0f) > 0.0f;
  thrust_ = Number(own, "thrust", thrust_);
  consumption_ = Number(own, "consumption", consumption_);
  afterburn_ = Number(own, "afterburn", afterburn_);
  if (const char* c = Value(own, "afterburn-color")) afterburnColor_ = ParseColor(c);
  if (const char* c = Value(own, "color")) flameColor_ = ParseColor(c);
  const float intensity = Number(own, "intensity", 0.0f);
  // Without a positive intensity there is no light, and the light keys below are not read.
  if (intensity <= 0.0f) return;
  flameLight_ = new Light();
  flameLight_->SetParameters(nullptr, Position(), flameColor_, intensity, nullptr, nullptr);
  if (const char* r = Value(own, "reflections"); r && String(r).ToFloat() > 0.0f) {
    flameLight_->SetReflection(true);
  }
  const char* lint = Value(own, "lint");
  const char* ldec = Value(own, "ldec");
  if (lint && ldec)
    flameLight_->CreateRenderLight(String(lint).ToFloat(), String(ldec).ToFloat(), 0.5f);
}

// ---- The law -------------------------------------------------------------------------------

bool CraftEngine::BurnFuel(float dt) {
  // The afterburner at least doubles the use: level 0.5 burns 3 times the normal amount and level
  // 1 burns 4 times. False means the fuel was not there, and the callers then leave the velocity
  // alone.
  const float level = owner_->afterburnerLevel;
  const float amount = level > 0.0f ? 2.0f * (1.0f + level) * dt * consumption_ : dt * consumption_;
  return owner_->ConsumeFuel(amount, 1);
}

// True means the craft was brought to rest here and no demand was stored; false covers both a
// stored demand and a refusal.
bool CraftEngine::SetThrust(float targetSpeed, float /*unused*/) {
  if (!deviceActive_) return false;
  if (!owner_) {
    ShowError("No craft for engine");
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  // While the craft's afterburner is on, engines without one stay out.
  if (owner_->afterburnerLevel > 0.0f && afterburn_ <= 0.0f) return false;
  const Vector& f = owner_->GetForwardAxis();
  Vector& velocity = owner_->GetVelocityRef();
  const float s = std::fabs(velocity.GetDotWith(f));
  // The speed below which a stop is immediate: thrust 0.5, agility 10 and mass 1 give 5, so a
  // craft at 4 told to stop stands still at once.
  const float a = thrust_ * owner_->GetAgility() / mass_;
  if (s < a && targetSpeed < 0.0001f) {
    // A craft at rest keeps the line of its motion clean.
    StoreChanged(velocity, Vector(0.0f, 0.0f, 0.0f));
    return true;
  }
  speedDemand_ = std::fabs(s - targetSpeed);
  targetSpeed_ = targetSpeed;
  owner_->thrustPending = true;
  return false;
}

void CraftEngine::LateUpdate(float dt) {
  if (speedDemand_ == 0.0f || !owner_) return;
  // The demand is copied and cleared before any of the returns below, so each one is spent only
  // once.
  const float demand = speedDemand_;
  float target = targetSpeed_;
  speedDemand_ = 0.0f;
  const float level = owner_->afterburnerLevel;
  float step = thrust_ * owner_->GetAgility();
  const float a = step / mass_;
  if (level > 0.0f) {
    // With afterburn 3, level 0.5 and a top speed of 100, the step grows 1.5 times and the target
    // rises by 100.
    step = level * afterburn_ * step;
    target += (afterburn_ - 1.0f) * level * owner_->maxSublightVelocity;
  }
  const Vector f = owner_->GetForwardAxis();
  const float s = std::fabs(owner_->GetVelocityRef().GetDotWith(f));
  if (demand >= a) {
    float amount = std::fabs(step);
    // Half the gap is used where the full step would overshoot: a demand of 8 with a step of 10
    // gives 4.
    if (amount > demand) amount = 0.5f * demand;
    if (s <= target) {
      Accelerate(amount, dt);
    } else {
      Decelerate(amount, dt);
    }
    return;
  }
  // From near rest a small gap is closed at once, without fuel or flame.
  if (s < 0.01f) {
    owner_->SetVelocity(f * target);
    return;
  }
  // Gaps under 0.1 are left alone, so holding a speed does not burn fuel for tiny corrections.
  if (demand < 0.1f) return;
  if (!BurnFuel(dt)) return;
  if (s < target) {
    // This replaces the whole velocity, so sideways drift goes too.
    if (mayAccelerate_) owner_->SetVelocity(f * target);
    AccumulateThrust(demand);
  } else if (s > target) {
    if (mayDecelerate_) owner_->SetVelocity(f * target);
    AccumulateThrust(-demand);
  }
}

void CraftEngine::Accelerate(float amount, float dt) {
  if (!deviceActive_ || !mayAccelerate_) return;
  if (!BurnFuel(dt)) return;
  // An amount of 4 over 0.1 s with thrust 0.5 and mass 1 adds 0.2 along the forward axis.
  owner_->AddVelocity(owner_->GetForwardAxis(), amount * dt * thrust_ / mass_);
  AccumulateThrust(amount);
}

void CraftEngine::Decelerate(float amount, float dt) {
  if (!deviceActive_ || !mayDecelerate_) return;
  if (!BurnFuel(dt)) return;
  const Vector v = owner_->GetVelocityRef();
  // The test leaves out dt: if a full second of this braking exceeds the speed, the craft stops
  // dead instead of being pushed backwards. Amount 4 with thrust 0.5 and mass 1 stops anything
  // slower than 2.
  if (amount * thrust_ / mass_ > v.GetLength()) {
    owner_->SetVelocity(Vector(0.0f, 0.0f, 0.0f));
    return;
  }
  owner_->AddVelocity(v.GetNormalized(), -(amount * dt * thrust_ / mass_));
  AccumulateThrust(-amount);
}

void CraftEngine::AccumulateThrust(float x) {
  if (!deviceActive_) return;
  if (mayAccelerate_ && x > 0.0f) {
    thrustAccumulator_ += x;
  } else if (mayDecelerate_ && x < 0.0f) {
    // Braking arrives negative and is subtracted, so it brightens the flame as acceleration does.
    thrustAccumulator_ -= x;
  }
}

// ---- The flame -----------------------------------------------------------------------------

void CraftEngine::CallSyncModels(float /*frameSeconds*/) {
  Engine* engine = ObjectEngine();
  const float t = engine ? engine->gameTime : 0.0f;
  const float level = owner_ ? owner_->afterburnerLevel : 0.0f;
  if (thrustAccumulator_ < 0.01f) thrustAccumulator_ = 0.0f;
  float goal = thrustAccumulator_ * 0.5f;
  if (level > 0.0f && afterburn_ > 0.0f) {
    // The switch happens once per burn; repeated each frame, it would save the afterburner's own
    // colour as the one to restore.
    if (!afterburnerShown_) {
      if (flameEffect_) {
        savedFlameColor_ = flameEffect_->GetColor(0);
        flameEffect_->SetColor(0, afterburnColor_);
        flameEffect_->SetColor(1, afterburnColor_);
      }
      afterburnerShown_ = true;
    }
    if (flameLight_) flameLight_->SetColor(afterburnColor_ * level + flameColor_ * (1.0f - level));
    // The sine swings the goal between 1 and 1.7 at level 1, and less at lower levels.
    goal = 1.0f + 0.35f * level * (1.0f + std::sin(64.0f * (flamePhase_ + t)));
  } else if (afterburnerShown_) {
    if (flameLight_) flameLight_->SetColor(flameColor_);
    if (flameEffect_) {
      flameEffect_->SetColor(0, savedFlameColor_);
      flameEffect_->SetColor(1, savedFlameColor_);
    }
    afterburnerShown_ = false;
  }
  if (flameLight_ || flameEffect_) {
    // The afterburner's flicker is taken directly. A normal flame is smoothed per call, not per
    // second: about 10 calls to light up fully, about 100 to go dark.
    if (afterburnerShown_) {
      flameLevel_ = goal;
    } else {
      if (flameLevel_ > goal) {
        flameLevel_ -= 0.01f;
        if (flameLevel_ < 0.0f) flameLevel_ = 0.0f;
      }
      if (flameLevel_ < goal) {
        flameLevel_ += 0.1f;
        if (flameLevel_ > 1.0f) flameLevel_ = 1.0f;
      }
    }
  }
  if (flameEffect_) {
    if (deviceActive_) {
      // A small shimmer, shifted by the id so that engines differ; it can dip below 0 when the
      // flame is low, hence the clamp.
      const float shown =
          0.95f * flameLevel_ + 0.05f * std::sin(60.0f * t + static_cast<float>(GetId()));
      flameEffect_->SetValue(0, 0.0f);
      flameEffect_->SetValue(1, shown > 0.0f ? shown : 0.0f);
    } else {
      flameEffect_->SetValue(0, 1.0f);
      flameEffect_->SetValue(1, 0.0f);
    }
  }
  // Cleared last, so the next frame's flame shows only thrust applied after this one.
  thrustAccumulator_ = 0.0f;
}

// ---- Life ----------------------------------------------------------------------------------

void CraftEngine::Update(float /*dt*/) {
  // Tried again on each update until a parent lets it finish. This update replaces the base one,
  // so an engine runs no countdown.
  if (!configLoaded_) LoadConfig();
  // Only a light placed on its mount goes with the craft: one without a mount node would sit
  // at the world's origin, and the world would delete a light the engine still owns.
  if (lightAdopted_ && owner_ && flameLight_->GetWorld() != owner_->GetWorld()) {
    flameLight_->JoinDimension(owner_->GetWorld());
  }
}

// Models are searched in order and the first node of that name wins; null means no owner or no
// such mount.
RenderNode* CraftEngine::FindMountNode() const {
  if (!owner_) return nullptr;
  for (std::int32_t i = 0; i < owner_->GetModelCount(); ++i) {
    RenderModel* model = owner_->GetRenderModel(i);
    RenderNode* node = model ? model->FindNode(mountName_.GetText()) : nullptr;
    if (node) return node;
  }
  return nullptr;
}

bool CraftEngine::IsAnotherEnginesFlame(const RenderEffect* effect) const {
  if (!effect || !owner_) return false;
  for (CraftComponent* unit : owner_->engines) {
    const CraftEngine* other = AsEngine(unit);
    if (other && other != this && other->flameEffect_ == effect) return true;
  }
  return false;
}

void CraftEngine::MakeFlameEffect(RenderNode* node, float& scale) {
  Engine* engine = ObjectEngine();
  if (!engine || !engine->renderer) return;
  RenderEffect* glow = node->GetAttached();
  // A glow of size 80 gives a scale of 2. It is set before the shared-mount test, so the light is
  // scaled even for an engine that shows no flame.
  if (glow) scale = glow->GetSize() / 40.0f;
  // The node holds one effect and frees the one it replaces: an engine on a mount whose flame
  // another engine of the craft already shows and writes every frame shows none.
  if (IsAnotherEnginesFlame(glow)) {
    PrintConsoleWarning((std::string("Engine \"") + GetName() + "\" of " +
                         owner_->GetTypeName().GetText() +
                         " shares its mount with another engine: it shows no flame")
                            .c_str());
    return;
  }
  RenderEffect* effect = engine->renderer->CreateEffect();
  if (glow) {
    // The glow the model carries gives the flame its look; the new effect takes its place.
    effect->SetSize(glow->GetSize());
    effect->SetColor(0, glow->GetColor(0));
    effect->SetColor(1, glow->GetColor(1));
    effect->SetMaterial(glow->GetMaterial());
  }
  effect->SetValue(0, 1.0f);
  // Attaching frees the old glow, so its look has been copied by now. The node keeps the new
  // effect and the engine only points at it.
  node->Attach(effect);
  node->SetSetting(1);
  flameEffect_ = node->GetAttached();
}

void CraftEngine::LoadConfig() {
  if (configLoaded_ || !parent) return;
  CraftComponent::LoadConfig();
  RenderNode* node = nullptr;
  if (owner_) {
    node = FindMountNode();
    // The craft's totals are only added to, so configLoaded_ must keep this from running twice for
    // the same engine.
    if (mayAccelerate_) owner_->accelerationThrust += thrust_;
    if (mayDecelerate_) owner_->decelerationThrust += thrust_;
    if (afterburn_ > 0.0f) owner_->afterburnerAvailable = true;
  }
  if (node && flameLight_) {
    flameLight_->zObject::SetParent(owner_);
    lightAdopted_ = true;
    flameLight_->SetPosition(Position::FromVector(node->GetPosition()));
    // The light gets the address of flameLevel_, not its value, so the engine must outlive the
    // light's use of it.
    flameLight_->SetLevelSource(&flameLevel_);
    flameLight_->SetFlareDistance(10.0f * owner_->GetRadius());
  }
  float scale = 1.0f;
  if (node) MakeFlameEffect(node, scale);
  if (flameLight_) flameLight_->SetIntensity(flameLight_->GetIntensity() * scale);
  configLoaded_ = true;
}

// ---- Messages ------------------------------------------------------------------------------

void CraftEngine::SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                              std::int32_t b, std::int32_t c, std::int32_t d) {
  // On and off act on this engine and go no further; other messages pass to the children with one
  // hop less and stop at 0. The base version is not called, so hold, release and status queries
  // have no effect here.
  if (id == kEnginesOff) {
    Deactivate();
    return;
  }
  if (id == kEnginesOn) {
    Activate();
    return;
  }
  if (hops <= 0) return;
  for (zObject* child : children) {
    if (child) child->SendMessage(sender, id, hops - 1, a, b, c, d);
  }
}

void CraftEngine::HandleEvent(Message* event) { HandleNumericEvent(*this, event, "zengine"); }

// ---- Copies --------------------------------------------------------------------------------

void CraftEngine::Clone(zObject* source) {
  CraftComponent::Clone(source);
  CraftEngine* other = AsEngine(source);
  // A component that is no engine gives only the shared fields.
  if (!other) return;
  thrustAccumulator_ = other->thrustAccumulator_;
  mayAccelerate_ = other->mayAccelerate_;
  mayDecelerate_ = other->mayDecelerate_;
  afterburn_ = other->afterburn_;
  afterburnColor_ = other->afterburnColor_;
  consumption_ = other->consumption_;
  thrust_ = other->thrust_;
  if (mass_ <= 0.0f) mass_ = 1.0f;
  // Expects an engine without a light, as Duplicate supplies, because the pointer is simply
  // replaced.
  if (other->flameLight_) {
    // Held by no one until the craft adopts it: a copy of this engine then copies it once.
    flameLight_ = static_cast<Light*>(CloneObject(other->flameLight_, nullptr));
    flameLight_->SetColor(other->flameLight_->GetColor());
    flameLight_->SetIntensity(other->flameLight_->GetIntensity());
  }
  // The copy must load again to find the mount on its own craft and add its thrust there. The
  // flame effect is not copied, as it belongs to the source's node.
  configLoaded_ = false;
}

zObject* CraftEngine::Duplicate() {
  // The mount name goes through the constructor because Clone does not copy it.
  auto* copy = new CraftEngine(mountName_.GetText());
  copy->Clone(this);
  return copy;
}
