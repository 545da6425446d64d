#include "craft/cargo_bay.h"

#include <algorithm>
#include <string>

#include "core/geometry.h"
#include "craft/craft.h"
#include "craft/shield_generator.h"
#include "engine/core/engine.h"
#include "objects/clone_object.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/render/halcyx3d.h"
#include "ui/widgets/action_button_column.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/selection_view.h"
#include "world/dimension.h"

namespace {

// The player-action requests the bay makes: a new player craft, the cargo list changed.
constexpr std::int32_t kNewPlayerCraft = -2;
constexpr std::int32_t kCargoChanged = -3;
constexpr std::int32_t kDefaultIconSize = 64;

void SetNumber(Engine* engine, const char* name, std::int32_t value) {
  engine->SetWorldSimNumber(name, static_cast<float>(value));
}

bool IsPlayerCraft(Engine* engine, const zObject* object) {
  return engine && object && engine->playerCraft == object;
}

// A released craft takes the carrier's side.
void TakeCarrierSide(Craft* craft, Craft* owner) {
  if (craft->currentAffiliation != owner->currentAffiliation) {
    craft->SetAffiliation(owner->currentAffiliation);
  }
}

// The craft that commands a launched one: the first craft among the items a cargo-window action
// is delivered to (the Engine's item-action view is set only while one is). None outside such
// an action.
Craft* LaunchMaster(Engine* engine) {
  SelectionView* view = engine ? AsSelectionView(engine->inventoryView) : nullptr;
  ActionButtonColumn* column = view ? view->GetActionColumn() : nullptr;
  if (!column) return nullptr;
  for (zObject* item : column->GetDeliveredItems()) {
    if (Craft* craft = AsCraftObject(item)) return craft;
  }
  return nullptr;
}

}  // namespace

void DeleteObjectTree(zObject* object) {
  if (!object) return;
  for (zObject* child : std::vector<zObject*>(object->children)) DeleteObjectTree(child);
  delete object;
}

CargoBay::CargoBay(Craft* craft) : CraftComponent("cargobay", "") {
  CargoBay::SetDefaults();
  owner_ = craft;
}

CargoBay::CargoBay() { CargoBay::SetDefaults(); }

CargoBay::~CargoBay() {
  for (DockedEntry* entry : entries_) {
    delete entry->icon;
    if (entry->object) {
      entry->object->SetDockEntry(nullptr);
      DeleteObjectTree(entry->object);
    }
    delete entry;
  }
  entries_.clear();
}

void CargoBay::SetDefaults() {
  CraftComponent::SetDefaults();
  owner_ = nullptr;
  load_ = 0.0f;
  capacity_ = 0.0f;
  typeCode = kTypeCargoBay;
}

// A negative "mass" from data counts as none, so a docked object never frees room in the bay.
float CargoBay::MassInBay(const WorldObject* object) { return std::max(object->GetMass(), 0.0f); }

bool CargoBay::HasRoomFor(WorldObject* object) const {
  return object && capacity_ - load_ >= MassInBay(object);
}

bool CargoBay::Contains(std::int32_t id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const DockedEntry* entry) {
    return entry->object && entry->object->GetId() == id;
  });
}

bool CargoBay::CanTake(WorldObject* object) const {
  if (!object || object->GetDockEntry()) return false;
  for (zObject* carrier = owner_; carrier; carrier = carrier->GetParent()) {
    if (carrier == object) return false;
  }
  return true;
}

ItemIcon* CargoBay::MakeIcon(WorldObject* object) {
  Engine* engine = ObjectEngine();
  // Looked up at each docking: fonts belong to their Engine.
  FontPort* font = engine ? engine->GetFont("arial") : nullptr;
  ObjectInfo* info = object->GetInfo();
  RenderMaterial* image = info ? info->GetIcon() : nullptr;
  if (!image && engine) image = engine->FindMaterial("icon-default");
  RenderTexture* texture = image ? image->GetTexture() : nullptr;
  ItemIcon* icon = nullptr;
  if (texture) {
    icon = new ItemIcon(0, 0, texture->GetWidth(), texture->GetHeight(), image, font);
  } else {
    // No picture at all: the word "icon" in the font on an icon of the default size.
    icon = new ItemIcon(0, 0, kDefaultIconSize, kDefaultIconSize, nullptr, font);
    icon->caption = String("icon");
  }
  icon->item = object;
  return icon;
}

void CargoBay::Dock(WorldObject* object) {
  if (!CanTake(object) || !HasRoomFor(object) || !owner_ || owner_->cargoInputPointCount <= 0) {
    return;
  }
  auto* entry = new DockedEntry();
  entry->mass = MassInBay(object);
  entry->bay = this;
  entry->object = object;
  entry->name = object->GetFullName();
  object->SetDockEntry(entry);
  entry->icon = MakeIcon(object);

  Engine* engine = ObjectEngine();
  Craft* craft = AsCraftObject(object);
  if (engine) {
    if (craft) {
      SetNumber(engine, "dock_who", craft->GetId());
      SetNumber(engine, "dock_to", owner_->GetId());
      engine->SetWorldSimSymbol("dock_who_name", craft->GetName());
      engine->SetWorldSimSymbol("dock_to_name", owner_->GetName());
      engine->SendObjectiveEvent("dock");
    }
    SetNumber(engine, "picked_up", object->GetId());
    SetNumber(engine, "picker", owner_->GetId());
    engine->SendObjectiveEvent("picked_up");
  }

  if (!object->GetWorld()) {
    const std::int32_t point = GetDockedCount() % owner_->cargoInputPointCount;
    entry->offset = owner_->cargoInputPoints[point];
  } else {
    entry->offset = WorldUnitsBetween(object->GetPosition(), owner_->GetPosition());
    entry->offset.Rotate(owner_->GetWorldDirection().GetInverse());
    // A craft lets its target go as it leaves the world: its handle names a slot of this world's
    // table, and a launched craft would come out targeting what it targeted on the way in (the
    // carrier it docked with, most often).
    if (craft) craft->SetTarget(nullptr, true);
    object->JoinDimension(nullptr);
  }
  entries_.push_back(entry);
  load_ += entry->mass;

  if (craft) {
    craft->hydrogen = craft->hydrogenMax;
    craft->dilithium = craft->dilithiumMax;
    if (ShieldGenerator* shield = craft->GetShieldGenerator()) {
      const float full = shield->GetCapacity();
      shield->SetHalves(shield->GetBalance() * full, (1.0f - shield->GetBalance()) * full);
      shield->SyncStrength();
      shield->SetHitpoints(shield->GetMaxHitpoints());
    }
    craft->SetHitpoints(craft->GetMaxHitpoints());
  }
  if (craft && IsPlayerCraft(engine, craft) && owner_->playerDockable) {
    engine->SetFocus(owner_);
    engine->PerformAction(kNewPlayerCraft, owner_->GetId(), 0);
  }
  if (IsPlayerCraft(engine, owner_)) engine->PerformAction(kCargoChanged, 0, 0);
}

bool CargoBay::Release(DockedEntry* entry, std::int32_t reason) {
  const auto found = std::find(entries_.begin(), entries_.end(), entry);
  if (!entry || found == entries_.end()) return false;
  // A carrier that stands in no world (itself docked, or a prototype) has nowhere to put the
  // object: it stays docked rather than being lost.
  if (!owner_ || !owner_->GetWorld()) return false;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
  load_ -= entry->mass;
  WorldObject* object = entry->object;
  if (object) {
    object->JoinDimension(owner_->GetDimension());
    object->SetDockEntry(nullptr);
    PlaceOutside(entry);
    object->SendMessage(this, kReleased, 10, 0, 0, 0, 0);
    RaiseReleaseEvents(object, reason);
  }
  Engine* engine = ObjectEngine();
  if (IsPlayerCraft(engine, owner_)) engine->PerformAction(kCargoChanged, 0, 0);
  // Nothing keeps the entry after the cockpit has been told.
  delete entry->icon;
  delete entry;
  return true;
}

void CargoBay::PlaceOutside(DockedEntry* entry) {
  WorldObject* object = entry->object;
  Vector v = entry->offset;
  v.Rotate(owner_->GetWorldDirection());
  object->SetPosition(Position::AddVector(owner_->GetPosition(), v));
  const Vector* nearest = nullptr;
  float best = 1e11f;
  for (std::int32_t i = 0; i < owner_->scoopPointCount; ++i) {
    const float range = owner_->scoopPoints[i].GetRangeTo(entry->offset);
    if (range < best) {
      best = range;
      nearest = &owner_->scoopPoints[i];
    }
  }
  const Vector carrierVelocity = owner_->GetWorldVelocity();
  if (!nearest) {
    object->SetVelocity(carrierVelocity);
    return;
  }
  Vector scoop = *nearest;
  scoop.Rotate(owner_->GetWorldDirection());
  Vector d = scoop - v;
  d.Normalize();
  Craft* craft = AsCraftObject(object);
  const float speed = craft ? craft->maxSublightVelocity : 2.0f * object->GetRadius() + 50.0f;
  const Vector velocity = carrierVelocity + d * speed;
  object->SetVelocity(velocity);
  Vector heading = velocity;
  heading.Normalize();
  object->SetDirection(RotationBetween(-heading, owner_->GetUpAxis()));
}

void CargoBay::RaiseReleaseEvents(WorldObject* object, std::int32_t reason) {
  Engine* engine = ObjectEngine();
  Craft* craft = AsCraftObject(object);
  if (craft && reason == kLaunch) {
    // A craft launched from the cockpit's cargo window together with others follows the first
    // of them; the first (or one launched alone) becomes the player's.
    Craft* master = LaunchMaster(engine);
    TakeCarrierSide(craft, owner_);
    if (!master || master == craft) {
      craft->playerControllable = true;
      owner_->playerDockable = true;
      if (engine) {
        engine->SetFocus(craft);
        engine->PerformAction(kNewPlayerCraft, craft->GetId(), 0);
        SetNumber(engine, "player_left_in", craft->GetId());
        SetNumber(engine, "player_left_what", owner_->GetId());
        engine->SendObjectiveEvent("player_left");
      }
    } else {
      craft->SetTextOrAdd("is_slave", "");
      craft->SetTextOrAdd("master_id", "");
      craft->InitWingCommander(master);
    }
    if (engine) {
      SetNumber(engine, "left_in", craft->GetId());
      SetNumber(engine, "left_what", owner_->GetId());
      engine->SendObjectiveEvent("left");
    }
  } else if (craft && craft->GetNumber("is_slave") > 0.0) {
    TakeCarrierSide(craft, owner_);
    craft->SetNumberOrAdd("master_id", static_cast<double>(owner_->GetId()));
  }
  if (engine) {
    SetNumber(engine, "jettisoned", object->GetId());
    SetNumber(engine, "jettisoner", owner_->GetId());
    engine->SendObjectiveEvent("jettisoned");
  }
}

bool CargoBay::LaunchByIndex(std::int32_t index, std::int32_t reason) {
  DockedEntry* entry = GetEntry(index);
  return entry ? Release(entry, reason) : false;
}

void CargoBay::Clone(zObject* source) {
  CraftComponent::Clone(source);
  if (!source || source->GetTypeCode() != kTypeCargoBay) return;
  auto* other = static_cast<CargoBay*>(source);
  load_ = 0.0f;
  capacity_ = other->capacity_;
  for (DockedEntry* entry : other->entries_) {
    if (!entry->object) continue;
    auto* copy = AsWorld(CloneObject(entry->object, nullptr));
    if (!copy) continue;
    if (owner_) copy->SetPosition(Position::AddVector(owner_->GetPosition(), entry->offset));
    Dock(copy);
    // A copy the bay does not take stands nowhere: it is not kept.
    if (!copy->GetDockEntry()) DeleteObjectTree(copy);
  }
}

zObject* CargoBay::Duplicate() {
  auto* copy = new CargoBay();
  copy->SetName(GetName());
  copy->Clone(this);
  return copy;
}
