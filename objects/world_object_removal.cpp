// The end of a world object's life: the kill event and the leaving of the world, with the
// configured debris pieces thrown out and the children released.
#include <algorithm>

#include "core/geometry.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/random/random.h"
#include "world/dimension.h"

void WorldObject::OnKilled() {
  if (!dimension_ || killed_) return;
  killed_ = true;
  WorldObject* killer = dimension_->ResolveHandle(killerHandle_);
  zObject* root = killer ? killer->GetRoot() : nullptr;
  // The kill goes to the craft at the top of the killer's tree: a turret's to its carrier.
  Craft* scorer = AsCraftObject(root);
  if (!scorer) scorer = AsCraftObject(killer);
  if (scorer) scorer->ScoreKill(this);
  Engine* engine = ObjectEngine();
  if (killer && engine && engine->playerCraft == this) {
    WorldObject* rootObject = AsWorld(root) ? AsWorld(root) : killer;
    String cause = String(rootObject->GetTypeName().GetText()) + " " + rootObject->GetFullName();
    if (collidedThisFrame_) cause = String("smashing onto ") + cause;
    engine->deathCause = cause;
  }
  const bool raise =
      typeCode == kTypeCraft || isPlanet || (!parent && !models_.empty()) || !debris_.empty();
  if (!raise || !engine) return;
  engine->SetWorldSimNumber("destroyed", static_cast<float>(GetId()));
  engine->SetWorldSimSymbol("destroyed_name", GetName());
  engine->SetWorldSimNumber("killer", killer ? static_cast<float>(killer->GetId()) : 0.0f);
  engine->SendObjectiveEvent("destroyed");
}

void WorldObject::ThrowDebris() {
  // Copies: a piece joining the world may change nothing of this list, but stay safe.
  const std::vector<String> pieces = debris_;
  const Position centre = GetPosition();
  for (const String& entry : pieces) {
    auto* piece = new WorldObject("dbris", (String("x=0|y=0|z=0|config=") + entry).GetText());
    piece->JoinDimension(dimension_);
    Vector offset(0.0f, 0.0f, piece->GetRadius());
    offset.Rotate(RandomTurn());
    piece->SetPosition(Position::AddVector(centre, offset));
    float f = 1.0f;
    if (piece->mass_ > 0.0f && mass_ > 0.0f) f = 0.1f / ((piece->mass_ * 0.5f + 0.5f) / mass_);
    f = std::min(f, 10.0f);
    const float speed = plat::RandFraction() * 30.0f + 50.0f;
    piece->SetVelocity(offset.GetNormalized() * (speed * f));
    piece->SetDirection(RandomTurn());
    const float spin = f * 0.01f * kPi;
    piece->SetRotationDelta(
        Rotation(plat::RandSigned() * spin, plat::RandSigned() * spin, plat::RandSigned() * spin));
  }
}

void WorldObject::RemoveFromWorld(bool /*notify*/) {
  if (detached_) return;
  if (!debris_.empty() && dimension_) ThrowDebris();
  if (parent) {
    parent->RemoveChild(this);
    parent = nullptr;
  }
  // Live children leave the world on their own; the others go with this object. A child that
  // was in no world has nobody left to delete it.
  for (std::int32_t i = 0; i < GetChildCount(); ++i) {
    zObject* child = GetChildren()[i];
    if (!child) continue;
    GetChildren()[i] = nullptr;
    child->parent = nullptr;
    WorldObject* worldChild = AsWorld(child);
    if (worldChild && worldChild->active) {
      const bool inWorld = worldChild->dimension_ != nullptr;
      worldChild->RemoveFromWorld(true);
      if (inWorld) continue;
    }
    delete child;
  }
  if (dimension_) {
    dimension_->RemoveWorldObject(this);
    dimension_ = nullptr;
  }
  detached_ = true;
}
