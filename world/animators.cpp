/*
 * Changes materials and the camera gradually over an animator's duration. The Update methods begin
 * with FinishIfTimeless, derive their state from elapsed, add dt and leave the finish report to
 * Animator::Update. The camera animators keep a handle instead of a pointer and resolve it through
 * the dimension when they need the object.
 */
#include "world/animators.h"

#include "craft/craft.h"

#include <algorithm>

#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/model_object.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

// The per-axis difference b - a as a float vector in units.
Vector Difference(const Position& a, const Position& b) {
  const Position d = b - a;
  return Vector(static_cast<float>(d.x.ToDouble()), static_cast<float>(d.y.ToDouble()),
                static_cast<float>(d.z.ToDouble()));
}

// An animator whose time is not positive is finished at once.
void FinishIfTimeless(Animator& animator) {
  if (animator.duration <= 0.0f) animator.elapsed = std::max(animator.elapsed, animator.duration);
}

}  // namespace

MaterialFadeAnimator::MaterialFadeAnimator(WorldObject* object) : object_(object) {
  // With no object the default duration stays and there are no materials to fade.
  if (!object) return;
  duration = object->GetCountdown();
  for (std::int32_t m = 0; m < object->GetModelCount(); ++m) {
    RenderModel* model = object->GetRenderModel(m);
    if (!model) continue;
    // The fade shows on this object only: its copies of the prototype's materials go with it.
    model->UseOwnMaterials();
    for (const auto& mesh : model->Meshes()) {
      RenderMaterial* material = mesh->GetMaterial();
      // A mesh with only a texture has no transparency to set, so it gets a material that carries
      // the texture.
      if (!material && mesh->GetTexture()) {
        material = model->CreateOwnMaterial("");
        material->SetTexture(mesh->GetTexture());
        mesh->SetMaterial(material);
      }
      // Meshes may share a material; it is listed once.
      if (material &&
          std::find(materials_.begin(), materials_.end(), material) == materials_.end()) {
        materials_.push_back(material);
      }
    }
  }
}

void MaterialFadeAnimator::Update(float dt, Dimension& dimension) {
  FinishIfTimeless(*this);
  // Without its object there is nothing left to fade.
  if (!object_) elapsed = std::max(elapsed, duration);
  // Read before dt is added, so the first call normally starts at 0; 0.5 of 2 seconds gives 0.25.
  const float f = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
  for (RenderMaterial* material : materials_) material->SetTransparency(f);
  elapsed += dt;
  Animator::Update(dt, dimension);
}

CameraMoveAnimator::CameraMoveAnimator(const Position& target, WorldObject* object, float seconds)
    : target_(target) {
  if (object) object->GetHandleInto(handle_);
  duration = seconds;
}

void CameraMoveAnimator::Update(float dt, Dimension& dimension) {
  FinishIfTimeless(*this);
  // The start is taken at the first update, not at construction, so the move begins where the
  // camera is by then.
  if (!started) {
    start_ = dimension.GetCameraPosition();
    if (handle_.id > 0) {
      WorldObject* object = dimension.ResolveHandle(handle_);
      dimension.SetCameraTarget(object, 1, 0);
      // Converted only after the new target is set, so that start_ and the offsets written below
      // refer to the same object.
      if (object) start_ = dimension.ToCameraOffset(start_);
    } else {
      if (dimension.GetCameraTarget()) dimension.SetCameraOffset(start_);
      dimension.SetCameraTarget(nullptr, 1, 0);
    }
    started = true;
  }
  if (elapsed < duration) {
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const Vector d = Difference(start_, target_);
    // Recomputed from the fixed start each time, so errors do not add up: from 0 to 10, a quarter
    // of the time gives 2.5.
    dimension.SetCameraOffset(Position::AddVector(start_, d * t));
    elapsed += dt;
  }
  Animator::Update(dt, dimension);
}

CameraTrackAnimator::CameraTrackAnimator(WorldObject* object, float x, float y, float z,
                                         float seconds)
    : offset_(x, y, z) {
  if (!object) return;
  object->GetHandleInto(handle_);
  duration = seconds;
}

void CameraTrackAnimator::ApplyStoredLook(Dimension& dimension) {
  dimension.SetCameraLookAt(look_, up_);
}

void CameraTrackAnimator::Update(float dt, Dimension& dimension) {
  FinishIfTimeless(*this);
  // Resolved anew on each call while time is left, because the object may vanish during the track.
  WorldObject* object = elapsed < duration ? dimension.ResolveHandle(handle_) : nullptr;
  // A finished track, or one whose object is gone, keeps its last look and finishes.
  if (!object) {
    elapsed = std::max(elapsed, duration);
    ApplyStoredLook(dimension);
    Animator::Update(dt, dimension);
    return;
  }
  // A craft inside a hyperspace tunnel, seen from outside it: the look stays and time waits.
  Craft* craft = AsCraftObject(object);
  Craft* viewer = AsCraftObject(dimension.GetCameraTarget());
  if (craft && craft->inHyperspace && !(viewer && viewer->inHyperspace)) {
    ApplyStoredLook(dimension);
    // Neither dt nor the base step is applied, so the track cannot finish while it waits.
    return;
  }
  up_ = Vector(0.0f, 1.0f, 0.0f);
  Vector offset = offset_;
  // Turning the offset with the object keeps the camera aimed at the same spot on it.
  offset.Rotate(object->GetWorldDirection());
  const Position point = Position::AddVector(object->GetPosition(), offset);
  // The camera position is read on each call, so the aim holds while the camera moves too.
  look_ = Difference(dimension.GetCameraPosition(), point).GetNormalized();
  dimension.SetCameraLookAt(look_, up_);
  elapsed += dt;
  Animator::Update(dt, dimension);
}
