/*
 * Keeps a pool of clones of one prototype and shows a varying number of them around the camera.
 * Each Update works out how many should be active, adds a few clones until the pool reaches the
 * density, then examines the next slice of children, bringing some into the world and moving or
 * taking out those beyond the create range. outside_ records the children that are out of the
 * world and so are the field's to delete. It must change along with every join and detach made
 * here, as must activeCount_ once a child is active.
 */
#include "objects/object_field.h"

#include <algorithm>
#include <cmath>

#include "core/config_block.h"
#include "core/geometry.h"
#include "core/text_number.h"
#include "engine/console/count_bound.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "world/dimension.h"

namespace {

// Callers subtract positions first, so only the difference is narrowed to float and not each full
// coordinate.
Vector Units(const Position& p) {
  return Vector(static_cast<float>(p.x.ToDouble()), static_cast<float>(p.y.ToDouble()),
                static_cast<float>(p.z.ToDouble()));
}

}  // namespace

ObjectField::ObjectField(const char* name, const char* configText)
    : WorldObject(name, configText, false) {
  typeCode = kTypeObjectField;
  ConfigBlock* block = GetConfig();
  // The factor applies to a configured value only; the fallback is returned as it is.
  auto number = [&](const char* key, double factor, double fallback) {
    return block && block->FindByName(key) ? TextToFloat(GetConfigValue(key, block)) * factor
                                           : fallback;
  };
  // A density past the bound makes nothing: the field would fill the memory, ten a frame.
  const double density = number("density", 1.0, 0.0);
  if (density > kMaxMadePerLine) {
    if (Engine* engine = ObjectEngine()) {
      engine->PrintError(
          CountBoundMessage(String("Object file ") + configName + ", field " + (name ? name : ""),
                            String("density=") + GetConfigValue("density", block), kMaxMadePerLine,
                            "objects per field")
              .GetText());
    }
  } else {
    // The fraction is dropped and negative values become 0, so 12.9 makes 12. The bound was
    // checked first, which keeps the cast in range.
    density_ = static_cast<std::int32_t>(std::max(density, 0.0));
  }
  // The entry is in millions: "orbit=2" gives 2000000.
  orbit_ = static_cast<float>(number("orbit", 1000000.0, 0.0));
  // No "decay" or "create-range": 0.
  decay_ = static_cast<float>(number("decay", 1.0, 0.0));
  createRange_ = static_cast<float>(number("create-range", 1.0, 0.0));
  // Without "object" the field has nothing to make.
  if (block && block->FindByName("object")) {
    prototype_ = new WorldObject(
        "dast", (String("config=") + GetConfigValue("object", block)).GetText(), false);
  }
  position_ = Position::FromDoubles(0.0, 0.0, 0.0);
}

ObjectField::~ObjectField() {
  // Children out of the world have no other owner; those in it go with their world.
  for (zObject*& slot : children) {
    auto* child = static_cast<WorldObject*>(slot);
    if (!slot || !outside_.contains(child)) continue;
    // Both links are cut before the delete, so neither side points at the other while the child is
    // destroyed.
    slot = nullptr;
    child->parent = nullptr;
    delete child;
  }
  delete prototype_;
}

// Marks the child as out of the world, which leaves its deletion to the destructor.
void ObjectField::OnChildDetached(WorldObject* child) { outside_.insert(child); }

float ObjectField::GetActiveTarget() {
  if (!dimension_) return 0.0f;
  const float density = static_cast<float>(density_);
  if (orbit_ > 0.0f) {
    const double d =
        Units(dimension_->GetCameraPosition() - dimension_->GetSunPosition()).GetLength();
    // The target falls off on both sides of the orbit, in whole steps. With density 100, orbit
    // 2000000 and decay 1, a camera 2004500 from the sun gives 4.5, cut to 4, and so 100 / 5 = 20.
    const double k = std::trunc(d * 0.001 * decay_ - orbit_ * 0.001 * decay_);
    return static_cast<float>(density / (std::fabs(k) + 1.0));
  }
  const float d = Units(GetPosition() - dimension_->GetCameraPosition()).GetLength();
  // Without an orbit the distance from field to camera counts. A decay of 0 keeps the full density
  // at any distance.
  return density / (d * decay_ * 0.001f + 1.0f);
}

Position& ObjectField::PlaceObject(Position& position) {
  if (!dimension_) {
    const float x = plat::RandSigned() * createRange_;
    const float y = plat::RandSigned() * createRange_;
    const float z = plat::RandSigned() * createRange_;
    position = Position::AddVector(GetPosition(), Vector(x, y, z));
    return position;
  }
  // Picks a point in a thin shell around the camera: a create range of 1000 gives distances from
  // 850 to 1000. Turning the vector keeps its length, so the object starts near the edge of the
  // range.
  Vector offset(0.0f, 0.0f, (plat::RandFraction() * 0.15f + 0.85f) * createRange_);
  offset.Rotate(RandomTurn());
  position = Position::AddVector(dimension_->GetCameraPosition(), offset);
  return position;
}

void ObjectField::CreateChildren() {
  for (std::int32_t made = 0; made < kCreatedPerFrame && GetChildCount() < density_; ++made) {
    auto* child = new WorldObject();
    child->Clone(prototype_);
    child->SetParent(this);
    child->SetAlignToParent(false);
    const float u1 = plat::RandFraction();
    const float u2 = plat::RandFraction();
    // The product of two fractions leans towards 0, so the distances lean towards the outer edge:
    // two halves give 0.75 of the range.
    Vector offset(0.0f, 0.0f, (1.0f - u1 * u2) * createRange_);
    offset.Rotate(RandomTurn());
    child->SetPosition(Position::FromVector(offset));
    child->JoinDimension(nullptr);
    child->SetDirection(RandomTurn());
    outside_.insert(child);
  }
}

// Needs dimension_ set, which Update checks. It serves both children out of the world and
// suspended ones.
void ObjectField::Activate(WorldObject& child) {
  if (!child.GetWorld()) {
    // A child destroyed earlier is made anew from the prototype.
    if (child.IsDetached()) {
      child.Clone(prototype_);
      child.ClearDetached();
    }
    child.JoinDimension(dimension_);
    // From here the world owns the child; left in outside_, it would also be deleted by the
    // field's destructor.
    outside_.erase(&child);
  }
  Position place;
  child.SetPosition(PlaceObject(place));
  dimension_->SuspendObject(&child, false);
  ++activeCount_;
}

void ObjectField::Update(float /*dt*/) {
  if (!dimension_) return;
  const auto target = static_cast<std::int32_t>(GetActiveTarget());
  // With a target of 0 the scan still runs while any child is active, so that those left can be
  // taken out.
  if (target <= 0 && activeCount_ <= 0) return;
  if (prototype_) CreateChildren();
  const std::int32_t count = GetChildCount();
  for (std::int32_t i = scanCursor_; i < scanCursor_ + kExaminedPerFrame && i < count; ++i) {
    WorldObject* child = AsWorld(GetChildren()[i]);
    if (!child) continue;
    if ((!child->GetWorld() || child->IsSuspended()) && activeCount_ < target) {
      Activate(*child);
      continue;
    }
    if (child->GetViewDistance() > createRange_) {
      // Surplus children are taken out only once they are beyond the range, not in the middle of
      // the view.
      if (activeCount_ > target && child->GetWorld()) {
        child->DetachFromDimension();
        outside_.insert(child);
        --activeCount_;
      }
      Position place;
      child->SetPosition(PlaceObject(place));
      // A moved object starts at rest instead of carrying its old velocity to the new place.
      child->SetVelocity(Vector());
    }
  }
  // The cursor wraps once it reaches the end, so every child is examined in turn.
  scanCursor_ += kExaminedPerFrame;
  if (scanCursor_ >= count) scanCursor_ = 0;
}
