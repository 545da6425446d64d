// The dimension's camera: free at a place or following a target at an offset, its presets
// ("camera_N" children of the target) and camera space.
#include <cstring>

#include "core/text_number.h"
#include "engine/core/engine.h"
#include "object/message.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

// A position as a float vector in world units, per axis.
Vector ToVector(const Position& p) {
  // Floats lose precision at large distances, so positions are subtracted before the conversion
  // where an offset is wanted, as in ToCameraOffset.
  return Vector(static_cast<float>(p.x.ToDouble()), static_cast<float>(p.y.ToDouble()),
                static_cast<float>(p.z.ToDouble()));
}

// The camera's presets are capped: numbers beyond this are ignored like negative ones.
constexpr std::int32_t kMaxCameraPresets = 64;

}  // namespace

zObject* Dimension::GetCameraTarget() const { return cameraTarget_; }

// Recomputes on every call, without reading or setting cameraValid_. With no target the offset is
// itself the absolute place; otherwise it is added to the target's position, first turned by
// cameraRotation_ if rotateOffset_ is set.
Position Dimension::GetCameraPosition() {
  ++cameraComputations_;
  if (!cameraTarget_) {
    cameraPosition_ = cameraOffset_;
  } else if (!rotateOffset_) {
    cameraPosition_ = cameraTarget_->GetPosition() + cameraOffset_;
  } else {
    Vector offset = ToVector(cameraOffset_);
    offset.Rotate(cameraRotation_);
    cameraPosition_ = cameraTarget_->GetPosition() + Position::FromVector(offset);
  }
  return cameraPosition_;
}

// Recomputes only after cameraValid_ was cleared, so repeated conversions share one result. The
// reference is to the member and changes with the next computation.
const Position& Dimension::ValidCameraPosition() {
  if (!cameraValid_) {
    GetCameraPosition();
    cameraValid_ = true;
  }
  return cameraPosition_;
}

Vector Dimension::ToCameraSpace(Position position) {
  return WorldUnitsBetween(position, ValidCameraPosition());
}

// The inverse of GetCameraPosition: it subtracts the target's position first and then undoes the
// rotation. With a target at x 100 and no rotation, a position at x 130 gives an offset of 30.
Position Dimension::ToCameraOffset(const Position& position) {
  if (!cameraTarget_) return position;
  Vector offset = ToVector(position - cameraTarget_->GetPosition());
  if (rotateOffset_) offset.Rotate(cameraRotation_.GetInverse());
  return Position::FromVector(offset);
}

void Dimension::SetCameraOffset(const Position& offset) {
  cameraOffset_ = offset;
  GetCameraPosition();
}

void Dimension::SetCameraLookAt(const Vector& view, const Vector& up) {
  viewDirection_ = view;
  upVector_ = up;
  GetCameraPosition();
  // The vectors are stored above even without a scene; only the render camera's copy depends on
  // one.
  if (scene_) {
    RenderCamera* camera = scene_->GetCamera();
    camera->SetViewDirection(view);
    camera->SetUp(up);
  }
}

void Dimension::SetCameraTarget(zObject* target, int rotateOffset, int takeTargetRotation) {
  WorldObject* object = AsWorld(target);
  cameraValid_ = false;
  // Must come before the assignment below, because it reads the old target from cameraTarget_.
  NotifyCameraTargetChange(object);
  cameraTarget_ = object;
  rotateOffset_ = rotateOffset != 0;
  takeTargetRotation_ = takeTargetRotation != 0;
  GetCameraPosition();
  BuildCameraList();
}

void Dimension::ResetCamera() {
  if (!cameraTarget_) return;
  // Taken before the target is cleared. It then becomes the offset, which without a target is an
  // absolute place, so the camera stays where the target was.
  const Position where = cameraTarget_->GetPosition();
  SetCameraTarget(nullptr, rotateOffset_, takeTargetRotation_);
  cameraOffset_ = where;
  GetCameraPosition();
}

void Dimension::NotifyCameraTargetChange(WorldObject* target) {
  cameraValid_ = false;
  zObject* newRoot = target ? target->GetRoot() : nullptr;
  zObject* oldRoot = cameraTarget_ ? cameraTarget_->GetRoot() : nullptr;
  // Both roots receive the id of the new root, or 0 when there is none, so each can tell whether
  // it is the one now followed. A root shared by both targets gets the message twice.
  const std::int32_t newId = newRoot ? newRoot->GetId() : 0;
  if (newRoot) newRoot->SendMessage(nullptr, 800009, 10, newId, 0, 0, 0);
  if (oldRoot) oldRoot->SendMessage(nullptr, 800009, 10, newId, 0, 0, 0);
}

void Dimension::BuildCameraList() {
  if (!cameraTarget_) return;
  cameras_.assign(1, cameraTarget_);
  std::int32_t count = 1;
  std::vector<std::pair<std::int32_t, WorldObject*>> presets;
  for (std::int32_t i = 0; i < cameraTarget_->GetChildCount(); ++i) {
    WorldObject* child = AsWorld(cameraTarget_->GetChildren()[i]);
    if (!child || std::strncmp(child->GetName(), "camera_", 7) != 0) continue;
    const std::int32_t number = TextToInt(child->GetName() + 7);
    // A negative number (a "-" in the name) or one past the cap has no entry.
    if (number < 0 || number >= kMaxCameraPresets) continue;
    presets.emplace_back(number, child);
    // The list must reach the highest number, so presets are gathered first and placed once the
    // size is known.
    if (number + 1 > count) count = number + 1;
  }
  // Numbers without a preset fall back to the target: camera_1 and camera_3 give four entries,
  // target, camera_1, target, camera_3. A camera_0 replaces the target in entry 0, and of two
  // children with the same number the later one wins.
  cameras_.assign(static_cast<std::size_t>(count), cameraTarget_);
  for (const auto& [number, child] : presets) cameras_[static_cast<std::size_t>(number)] = child;
}

void Dimension::SelectCamera(std::int32_t index, std::int32_t value) {
  if (cameras_.empty()) return;
  cameraValid_ = false;
  selectionValue_ = static_cast<float>(value);
  const std::int32_t count = GetCameraListCount();
  // Out-of-range indexes are clamped: with four entries, -2 picks entry 0 and 7 picks entry 3. The
  // empty check above makes both ends valid.
  WorldObject* preset = index < 1 ? cameras_[0] : index < count ? cameras_[index] : cameras_.back();
  NotifyCameraTargetChange(preset);
  if (scene_) {
    cameraValue_ = scene_->GetCamera()->GetValue();
    if (Engine* engine = ObjectEngine()) {
      engine->currentCamera = scene_->GetCamera()->GetTransform();
      engine->SetActiveScene(scene_);
    }
  }
  // The preset only lends its position and direction; cameraTarget_ stays the followed object.
  cameraPosition_ = preset->GetPosition();
  cameraOffset_ = preset->GetPositionRef();
  viewDirection_ = preset->GetForwardAxis();
  rotateOffset_ = index > 0;
  if (!takeTargetRotation_ && cameraTarget_) viewDirection_.Rotate(cameraRotation_);
}

// Unlike SelectCamera, this does not clamp: an index outside the list, or no target, gives a
// default vector.
Vector Dimension::GetCameraPositionAt(std::int32_t index) {
  if (!cameraTarget_ || index < 0 || index >= GetCameraListCount()) return Vector();
  return ToVector(cameras_[index]->GetPositionRef());
}
