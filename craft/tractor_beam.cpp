/*
 * Holds one world object with a beam that grows out, pulls the object along and shrinks back after
 * release. SetTractoring changes the hold and sends the messages; Update then resolves the handle,
 * moves the extension, places the effect and the light and lets Pull set the object's velocity.
 * The extension as a fraction of the power drives the fade values, the beam's colours and the hum.
 * After a release Update keeps working until the extension is back to 0.
 */
#include "craft/tractor_beam.h"

#include <algorithm>
#include <string>

#include "core/geometry.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "world/dimension.h"

namespace {

constexpr float kUnsetHitDistance = 1.0e13f;
constexpr float kStartStrengthLimit = 100.0f;

// The beam's effect object or light: while it stands in a world the world may delete it, so it
// clears the beam's pointer to it when it goes.
template <class Base>
class BeamPart : public Base {
 public:
  template <class... Args>
  explicit BeamPart(Base** slot, Args&&... args) : Base(std::forward<Args>(args)...), slot_(slot) {}
  ~BeamPart() override {
    if (slot_) *slot_ = nullptr;
  }
  void Unbind() { slot_ = nullptr; }

 private:
  Base** slot_;
};

// Unbind comes first so that the part's destructor no longer writes to the beam's pointer. This
// matters when the world deletes the part later, after the beam itself is gone. The cast requires
// the part to have been made as a BeamPart.
template <class Base>
void DeleteBeamPart(Base*& part, bool worldOwnsIt) {
  if (!part) return;
  static_cast<BeamPart<Base>*>(part)->Unbind();
  if (!worldOwnsIt) delete part;
  part = nullptr;
}

RenderNode* FindNode(WorldObject* object, const char* name) {
  for (std::int32_t i = 0; i < object->GetModelCount(); ++i) {
    RenderModel* model = object->GetRenderModel(i);
    if (RenderNode* node = model ? model->FindNode(name) : nullptr) return node;
  }
  return nullptr;
}

}  // namespace

TractorBeam::TractorBeam(Craft* craft, const char* effectName) : CraftComponent("cargobay", "") {
  Start(craft, effectName);
}

TractorBeam::TractorBeam() { Start(nullptr, ""); }

void TractorBeam::Start(Craft* craft, const char* effectName) {
  ResetHits();
  obstructionHit_.distance = heldHit_.distance = 1.0e38f;
  // SetDefaults clears owner_, so the owner is stored only after it.
  TractorBeam::SetDefaults();
  owner_ = craft;
  root_ = craft ? craft->GetRoot() : nullptr;
  effectName_ = effectName ? effectName : "";
}

TractorBeam::~TractorBeam() {
  // A part still standing in a world while that world is being cleared (it has already been
  // told it stands nowhere) is deleted by the world.
  const bool effectInClearedWorld = effectShown_ && effect_ && !effect_->GetWorld();
  // effectShown_ is needed because a part that was never shown, or was taken out again, also has
  // no world, and the beam must delete that one itself.
  const bool lightInClearedWorld = effectShown_ && light_ && !light_->GetWorld();
  DeleteBeamPart(effect_, effectInClearedWorld);
  DeleteBeamPart(light_, lightInClearedWorld);
}

void TractorBeam::SetDefaults() {
  CraftComponent::SetDefaults();
  owner_ = nullptr;
  carrier_ = nullptr;
  held_ = nullptr;
  beamNode_ = nullptr;
  extension_ = fraction_ = rayCountdown_ = 0.0f;
  holding_ = false;
  power_ = 1000.0f;
  range_ = 20000.0f;
  beamModelLength_ = 100.0f;
  beamWidth_ = 3.0f;
  fadeScale_ = 0.1f;
  fadeOffset_ = 0.0f;
  typeCode = kTypeTractorBeam;
}

void TractorBeam::Clone(zObject* source) {
  CraftComponent::Clone(source);
  if (!source || source->GetTypeCode() != kTypeTractorBeam) return;
  auto* other = static_cast<TractorBeam*>(source);
  effectName_ = other->effectName_;
  power_ = other->power_;
  range_ = other->range_;
}

void TractorBeam::ResetHits() {
  obstructionHit_.Clear();
  heldHit_.Clear();
  obstructionHit_.distance = heldHit_.distance = kUnsetHitDistance;
}

WorldObject* TractorBeam::GetHeld() {
  Dimension* world = GetWorld();
  return world ? world->ResolveHandle(heldHandle_) : nullptr;
}

void TractorBeam::SetTractoring(WorldObject* object, const Vector& point, Craft* carrier) {
  if (!owner_) return;
  Dimension* world = owner_->GetWorld();
  if (!world) return;
  SetDimension(world);
  root_ = owner_->GetRoot();

  WorldObject* previous = world->ResolveHandle(heldHandle_);
  held_ = object;
  heldHandle_ = ObjectHandle{};
  ResetHits();
  if (object) object->GetHandleInto(heldHandle_);
  holding_ = held_ != nullptr;
  // A countdown below 0 makes the next Pull cast its rays at once instead of relying on the hits
  // just cleared.
  rayCountdown_ = -1.0f;
  if (holding_) {
    targetPoint_ = point;
    carrier_ = carrier;
    owner_->SetBattleStationsUpward(true, 2);
  }
  if (previous && previous != object) {
    previous->SendMessage(this, kLetGo, 10, 0, 0, 0, 0);
    if (Craft* craft = AsCraftObject(previous)) {
      craft->tractorState = 0;
      craft->tractorFlag = false;
    }
  }
  Craft* top = owner_->GetTopMountCarrier();
  if (holding_) {
    top->SendMessage(this, kTakeTarget, 10, world->IndexOfObject(object), 0, 0, 0);
    top->SetBattleStations(true, 1);
    if (root_) root_->SetNumberOrAdd("tractoring", 1.0);
    object->SendMessage(this, kTaken, 10, 0, 0, 0, 0);
    if (Craft* craft = AsCraftObject(object)) {
      craft->tractorState = root_ ? root_->GetId() : 0;
      craft->tractorFlag = false;
    }
    // A mass of 0 or less pulls as a mass of 1.
    pullStrength_ = power_ / object->GetSafeMass() * 200.0f;
    // Power 1000 and mass 1000 give 200, which is over the limit: an object of radius 10 then
    // starts at 100, one of radius 40 at 200. Pull works the strength out anew from the distance.
    if (pullStrength_ > kStartStrengthLimit) {
      pullStrength_ = std::max(5.0f * object->GetRadius(), kStartStrengthLimit);
    }
  } else {
    if (root_) root_->SetNumberOrAdd("tractoring", 0.0);
    owner_->SetBattleStationsUpward(false, 2);
    top->SendMessage(this, kTakeTarget, 10, -1, 0, 0, 0);
    pullStrength_ = 0.0f;
  }
  // On the first hold the effect does not exist yet, and the next Update makes it. Later holds and
  // releases take a tiny step here, so the beam is brought up to date without waiting for a frame.
  if (effect_) {
    effect_->SetDirection(Rotation(0.0f, 0.0f, 0.0f, 1.0f));
    Update(0.0001f);
    effect_->Update(0.0001f);
  }
}

void TractorBeam::MakeEffect() {
  const std::string config = std::string("config=") + effectName_.GetText();
  effect_ = new BeamPart<WorldObject>(&effect_, "lbm", config.c_str());
  effect_->SetDirection(Rotation(0.0f, 0.0f, 0.0f, 1.0f));
  effect_->SetNoCollision(true, true);
  const float radius = effect_->GetRadius();
  // An effect without a model keeps the default length rather than a length of 0.
  if (radius > 0.0f) beamModelLength_ = radius * 0.95f;
  // The beam leaves from the owner's model node named like the beam.
  if (RenderNode* mount = FindNode(owner_, GetName())) {
    position_ = Position::FromVector(mount->GetPosition());
  }
  if (RenderNode* node = FindNode(effect_, "lightbeam")) {
    fadeScale_ = node->GetValue(0);
    fadeOffset_ = node->GetValue(1);
    colour_ = node->GetColor(0);
    beamNode_ = node;
  }
  if (!light_) {
    light_ = new BeamPart<Light>(&light_);
    light_->SetParameters(nullptr, GetPosition(), colour_ * 2.0f, 1.0f, &fraction_, nullptr);
    light_->CreateRenderLight(10000.0f, 50.0f, 0.5f);
    light_->SetGlareEnabled(true);
    light_->SetSize(1000.0f);
  }
}

void TractorBeam::ShowEffect(bool show) {
  Dimension* target = show ? GetWorld() : nullptr;
  if (effect_ && effect_->GetWorld() != target) effect_->JoinDimension(target);
  if (light_ && light_->GetWorld() != target) light_->JoinDimension(target);
  effectShown_ = show;
}

void TractorBeam::Update(float dt) {
  if (!owner_ || (!holding_ && extension_ <= 0.0f)) return;
  if (!GetWorld()) SetDimension(owner_->GetWorld());
  Dimension* world = GetWorld();
  if (!world) return;
  held_ = world->ResolveHandle(heldHandle_);
  if (holding_ && !effect_) MakeEffect();

  fraction_ = extension_ / power_;
  // With the default scale 0.1 and offset 0, a fraction of 0.5 gives a = 0.05 and b = 0.5. Both
  // use the extension as it stood before this frame's change.
  float a = std::clamp(fadeScale_ * fraction_, 0.0f, 1.0f);
  float b = std::clamp(fadeOffset_ + 1.0f - fraction_, 0.0f, 1.0f);

  if (holding_ && extension_ < power_) {
    // Growing by dt times the power, up to the power, takes one second whatever the power: at
    // 1000, a frame of 0.02 s adds 20.
    extension_ = std::min(extension_ + dt * power_, power_);
  } else if (!holding_ && extension_ > 0.0f) {
    extension_ -= dt * power_;
    if (extension_ <= 0.0f) {
      fraction_ = extension_ = 0.0f;
      held_ = nullptr;
    }
  }
  if (!holding_ && extension_ <= 0.0f) {
    ShowEffect(false);
  } else if (holding_ && !effectShown_) {
    ShowEffect(true);
  }

  // The effect and the light ride on the beam's mount.
  const Position origin = GetPosition();
  if (effect_) {
    effect_->SetPosition(origin);
    effect_->SetDirection(owner_->GetWorldDirection());
  }
  if (light_) light_->SetPosition(origin);

  // Pull must run before the colours and the hum are set, because an obstruction makes it halve a,
  // b and fraction_.
  if (holding_ && held_) Pull(held_, dt, a, b);

  if (beamNode_) {
    beamNode_->SetValue(0, a);
    beamNode_->SetValue(1, b);
    beamNode_->SetColor(0, colour_ * fraction_);
    beamNode_->SetColor(1, colour_ * fraction_);
  }
  Engine* engine = ObjectEngine();
  SoundDriver* sound = engine ? engine->activeSoundDriver : nullptr;
  if (holding_ && sound) {
    sound->PlaySample3D(kHumSample, GetId(), origin, owner_->GetWorldVelocity(), fraction_, 1.0f);
  }
}

void TractorBeam::Pull(WorldObject* held, float dt, float& a, float& b) {
  Dimension* world = GetWorld();
  if (!carrier_) carrier_ = owner_;
  Vector point = targetPoint_;
  point.Rotate(carrier_->GetWorldDirection());
  const Position target = Position::AddVector(carrier_->GetPosition(), point);
  const Position beam = GetPosition();
  const Vector d = WorldUnitsBetween(target, held->GetPosition());
  const float distance = d.GetLength();
  const float radius = held->GetRadius();
  // The speed grows with the distance, from five radii up to the cap: radius 20 gives 100 at
  // distance 100, 300 at 1000, and at 2000 the 600 is cut to 450.
  pullStrength_ = std::min(std::max(5.0f * radius, 0.3f * distance), kMaxPull);
  Vector axis(0.0f, 0.0f, 1.0f);
  axis.Rotate(owner_->GetWorldDirection());
  const Vector origin = world->ToCameraSpace(beam);
  Craft* heldCraft = AsCraftObject(held);
  if (heldCraft) heldCraft->tractorFlag = false;

  if (rayCountdown_ > 0.0f) {
    rayCountdown_ -= dt;
  } else {
    // The hits found here serve until the countdown runs out, so for about 0.15 s the pull works
    // with the same result.
    rayCountdown_ = kRayInterval;
    ResetHits();
    if (WorldObject* root = AsWorld(root_))
      root->WalkChildren(origin, axis, range_, obstructionHit_);
    heldHit_.hit = held->IsInRange(origin, axis, range_, 5.0f) ? 1 : 0;
    if (heldHit_.hit) heldHit_.distance = static_cast<float>(held->GetDistanceToPosition(beam));
  }

  // Limits the change of velocity in one call, so heavy objects answer slowly: power 1000 gives 2
  // at mass 500 and 10 at mass 100.
  const float step = power_ / held->GetSafeMass();
  // An obstruction counts only when it is nearer than the held object. With one at 300, an object
  // hit at 200 is pulled; one hit at 400, or missed by the ray, is not. A tie pulls.
  if (!obstructionHit_.hit || (heldHit_.hit && heldHit_.distance <= obstructionHit_.distance)) {
    if (!heldHit_.hit) {
      // The ray met nothing, so the beam is drawn at full range and the object keeps its velocity.
      if (effect_) effect_->SetScale(beamWidth_, beamWidth_, range_ / beamModelLength_);
      return;
    }
    if (effect_) effect_->SetScale(beamWidth_, beamWidth_, heldHit_.distance / beamModelLength_);
    const Vector carried = owner_->GetWorldVelocity();
    if (distance <= kArrivalFraction * radius) {
      // At radius 20 the object has arrived once within 2 units, and is then brought to the
      // owner's velocity instead of on towards the point. Each Pull clears the flag at its start,
      // so it tells of the latest one only.
      if (heldCraft) heldCraft->tractorFlag = true;
      held->SetVelocity(MoveVectorTowards(held->GetVelocityRef(), carried, step));
    } else {
      Vector toward = d;
      toward.Normalize();
      // Never past the point in one step: with long frames (a slow machine, time running fast)
      // the object would swing across the point and back and never arrive.
      const float speed = dt > 0.0f ? std::min(pullStrength_, distance / dt) : pullStrength_;
      held->SetVelocity(MoveVectorTowards(held->GetVelocityRef(), carried + toward * speed, step));
    }
    return;
  }
  if (effect_) {
    effect_->SetScale(beamWidth_, beamWidth_, obstructionHit_.distance / beamModelLength_);
  }
  // The halved fraction_ lasts for this frame only, because Update derives it again from the
  // extension.
  a *= 0.5f;
  b *= 0.5f;
  fraction_ *= 0.5f;
}
