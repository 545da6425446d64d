#include "objects/world_object.h"

#include <cstdio>

#include "core/config_block.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/model_object.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "script/script_thread.h"
#include "world/animator.h"
#include "world/dimension.h"
#include "world/placement_epoch.h"

WorldObject::WorldObject() {
  InitParts();
  ResetFields();
}

WorldObject::WorldObject(const char* name, const char* configText, bool privateModels) {
  Configure(name, configText ? configText : "");
  StartUnbuilt();
  BuildFromConfig(privateModels);
  ConfigBlock* block = GetConfig();
  StartAt(Position::FromDoubles(TextToFloat(GetConfigValue("x", block)),
                                TextToFloat(GetConfigValue("y", block)),
                                TextToFloat(GetConfigValue("z", block))));
}

WorldObject::WorldObject(const char* name) {
  this->name = name;
  fullName = name;
  StartUnbuilt();
  StartAt(Position::FromDoubles(0.0, 0.0, 0.0));
}

void WorldObject::StartUnbuilt() {
  InitParts();
  ResetFields();
  noCollision_ = rememberedNoCollision_ = false;
  hitpoints_ = maxHitpoints_ = 900.0f;
  alignToParent_ = true;
  alignToCamera_ = false;
}

void WorldObject::StartAt(const Position& position) {
  position_ = position;
  NoteMoved();
  direction_ = ddelta_ = Rotation(0.0f, 0.0f, 0.0f);
  axesDirty_ = true;
  angleDelta_ = Vector();
  yawRate_ = pitchRate_ = rollRate_ = 0.0f;
  active = 1;
  radiusComputed_ = false;
}

WorldObject::~WorldObject() {
  // An object deleted while it still stands in a world leaves it first.
  if (dimension_ && dimension_->IsInTable(this)) dimension_->RemoveObject(this);
  // Its registrations ("config-" prototypes and the like) end with it, and so does the
  // Engine's focus on it (the player's craft blown up or scrapped).
  if (Engine* engine = ObjectEngine()) {
    engine->RemoveNamedEntry(this);
    if (engine->playerCraft == this) engine->playerCraft = nullptr;
  }
  // Its killed parts (a turret shot off, a camera whose countdown ran out) left the world but
  // stayed its children, and nobody else holds them.
  for (zObject*& slot : children) {
    WorldObject* child = AsWorld(slot);
    if (!child || !child->detached_ || child->dimension_) continue;
    slot = nullptr;
    child->parent = nullptr;
    delete child;
  }
  Destroy();
  if (!rare_) return;
  for (Animator* controller : rare_->controllers) delete controller;
  for (ScriptThread* thread : rare_->scripts) delete thread;
}

WorldObject::RareFields::RareFields() = default;
WorldObject::RareFields::~RareFields() = default;

WorldObject::RareFields& WorldObject::Rare() {
  if (!rare_) rare_ = std::make_unique<RareFields>();
  return *rare_;
}

void WorldObject::InitParts() {
  worldObject = 1;
  NotePlacementChange(typeCode);
  nearestHandle_ = killerHandle_ = ObjectHandle();
  direction_ = Rotation();
  axesDirty_ = true;
  // The world's axes until the first update rebuilds them, so that turning before it is sound.
  right_ = Vector(1.0f, 0.0f, 0.0f);
  up_ = Vector(0.0f, 1.0f, 0.0f);
  forward_ = Vector(0.0f, 0.0f, 1.0f);
  countdown_ = 0.0f;
  alignToParent_ = true;
}

void WorldObject::ResetFields() {
  Stir();
  transformValid_ = false;
  axesDirty_ = true;
  speed_ = 0.001f;
  nearestHandle_.id = -1;
  scanCursor_ = 0;
  ddelta_ = Rotation(0.0f, 0.0f, 0.0f, 0.0f);
  angleDelta_ = Vector();
  yawRate_ = pitchRate_ = rollRate_ = 0.0f;
  radius_ = 0.0f;
  ignoreRangeSquared_ = 0.0f;
  destructible_ = true;
  detached_ = dying_ = killed_ = false;
  destroyTime_ = 0.0f;
  radiusComputed_ = false;
  collisionTimer_ = 0.0f;
  debris_.clear();
  damageSymbolIndex_ = -1;
  alignToCamera_ = false;
  collidedThisFrame_ = false;
  hidden_ = rememberedHidden_ = false;
  // The shared records may predate the Engine: they take its default icon once it exists.
  if (!DefaultObjectInfo()->GetIcon()) DefaultObjectInfo()->SetDefaults();
  if (!DefaultSpeakerInfo()->GetIcon()) DefaultSpeakerInfo()->SetDefaults();
  info_ = DefaultObjectInfo();
  speaker_ = DefaultSpeakerInfo();
  dimension_ = nullptr;
  SetLookupKey(0);
  suspended_ = false;
  targetable_ = 1;
  SetChildDependencyLevel(0);
  explosion_ = nullptr;
  hitpoints_ = maxHitpoints_ = 900.0f;
  explosiveStrength_ = 0.0f;
  nearestDistance_ = 10000000.0f;
  collided_ = false;
  noCollision_ = rememberedNoCollision_ = true;
  mass_ = 10.0f;
  navigable_ = false;
  typeCode = kTypePlainWorldObject;
  active = 1;
}

void WorldObject::ClearModels() {
  for (ModelObject* model : models_) {
    if (dimension_ && model) dimension_->DetachModel(model, this);
    delete model;
  }
  models_.clear();
  NotePlacementChange(typeCode);
}

void WorldObject::Destroy() {
  ClearModels();
  DeleteConfig();
  zObject::Destroy();
}

void WorldObject::GetHandleInto(ObjectHandle& out) {
  if (!dimension_) {
    out.id = 0;
    return;
  }
  dimension_->GetObjectHandle(this, out);
}

std::int32_t* WorldObject::GetIdInto(std::int32_t* out) {
  ObjectHandle handle;
  GetHandleInto(handle);
  out[0] = handle.id;
  out[1] = handle.index;
  return out;
}

void WorldObject::JoinDimension(DimensionPort* port) {
  if (detached_) return;
  LoadConfig();
  if (dimension_) {
    // A suspended object stands in its world's suspension lists, not in its table: it leaves
    // them too, or the world would keep (and at its end delete) an object it no longer holds,
    // such as a field's rock that the field takes back.
    if (suspended_) dimension_->SuspendObject(this, false);
    dimension_->RemoveObject(this);
  }
  dimension_ = AsDimension(port);
  if (dimension_) dimension_->AddObject(this);
  if (rare_) {
    for (ScriptThread* thread : rare_->scripts) thread->SetGlobalStore(dimension_);
  }
  if (dimension_) {
    viewPosition_ = dimension_->ToCameraSpace(GetPosition());
    viewDistance_ = viewPosition_.GetLength();
  }
}

DimensionPort* WorldObject::GetDimension() const { return dimension_; }

void WorldObject::DetachFromDimension() {
  if (dimension_) JoinDimension(nullptr);
}

WorldObject* WorldObject::GetNearestObject() {
  if (!dimension_) return nullptr;
  return dimension_->ResolveHandle(nearestHandle_);
}

void WorldObject::AttachSymbolIndex(const char* name) {
  std::int32_t index = FindIndex(name);
  if (index < 0) {
    SetTextOrAdd(name, "");
    index = FindIndex(name);
  }
  damageSymbolIndex_ = index;
}

ObjectInfo* WorldObject::CreateInfo(ObjectInfo* templateInfo, bool keepName) {
  if (GetParent()) return nullptr;
  auto* info = new ObjectInfo();
  info->SetDescription(GetFullName());
  if (!templateInfo) {
    info->SetThemeColor(Color(1.0f, 1.0f, 1.0f));
    info->SetSpeakerReference(nullptr);
    return info;
  }
  info->SetIcon(templateInfo->GetIcon());
  info->SetThemeColor(templateInfo->GetThemeColor());
  info->SetSpeakerReference(templateInfo->GetSpeakerReference());
  if (!keepName) info->SetDescription(templateInfo->GetDescription().GetText());
  return info;
}

bool WorldObject::IsInObjectField() const {
  return parent && parent->GetTypeCode() == kTypeObjectField;
}
