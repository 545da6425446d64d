// The three kinds of animator: a material fade over an object's lifetime, a camera move to a
// place, and a camera that keeps looking at a point fixed to an object.
#pragma once

#include <vector>

#include "core/position.h"
#include "engine/ports/object_handle.h"
#include "platform/math/math.h"
#include "world/animator.h"

class WorldObject;
class RenderMaterial;

// Feeds the progress of an object's lifetime to the transparency of its meshes' materials.
class MaterialFadeAnimator : public Animator {
 public:
  explicit MaterialFadeAnimator(WorldObject* object);
  void Update(float dt, Dimension& dimension) override;
  const std::vector<RenderMaterial*>& GetMaterials() const { return materials_; }

 private:
  WorldObject* object_ = nullptr;           // not owned
  std::vector<RenderMaterial*> materials_;  // the renderer's
};

// Carries the camera from where it is to the target over the duration; with an object, the
// move is relative to it and the camera follows it.
class CameraMoveAnimator : public Animator {
 public:
  CameraMoveAnimator(const Position& target, WorldObject* object, float seconds);
  void Update(float dt, Dimension& dimension) override;

 private:
  ObjectHandle handle_;
  Position start_;
  Position target_;
};

// Keeps the camera looking at the point (x, y, z) in the object's frame for the duration.
class CameraTrackAnimator : public Animator {
 public:
  CameraTrackAnimator(WorldObject* object, float x, float y, float z, float seconds);
  void Update(float dt, Dimension& dimension) override;

 private:
  void ApplyStoredLook(Dimension& dimension);

  ObjectHandle handle_;
  Vector offset_;
  Vector look_{0.0f, 0.0f, 1.0f};
  Vector up_{0.0f, 1.0f, 0.0f};
};
