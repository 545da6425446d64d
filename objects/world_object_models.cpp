// A world object's models: the per-frame placement relative to the viewer, the radius,
// visibility, scale, the collision switch, the ray walk and lookups across the models.
#include <cmath>
#include <cstring>
#include <string>

#include "core/geometry.h"
#include "object/type_codes.h"
#include "objects/model_object.h"
#include "objects/position_units.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"
#include "world/placement_epoch.h"

// Keeps an object's models in step with it and answers questions put to them as one set. A sync
// turns the object's place into camera space and gives it, with the world rotation, to the models,
// so rays tested against them must be in camera space as well. Visibility and the collision switch
// have a current and a remembered value, which lets a temporary change be undone. Slots in the
// model list may be null, and a suspended or worldless object skips both the placement and the ray
// walk.
RenderModel* WorldObject::GetRenderModel(std::int32_t index) const {
  if (index < 0 || index >= GetModelCount() || !models_[index]) return nullptr;
  return models_[index]->GetRendererModel();
}

// The list owns its models through raw pointers, so a model must not sit in two lists.
WorldObject::OwnedModels::~OwnedModels() {
  for (ModelObject* model : *this) delete model;
}

void WorldObject::AddModel(ModelObject* model) {
  if (!model) return;
  model->SetOwner(this);
  model->AssignId(GetId());
  models_.push_back(model);
  NotePlacementChange(typeCode);
}

void WorldObject::CopyModelsFrom(WorldObject* other) {
  if (!other) return;
  ClearModels();
  for (ModelObject* source : other->models_) {
    auto* model = new ModelObject();
    model->AttachToParent(source, true);
    AddModel(model);
  }
  // ComputeRadius does not set this flag itself, so the next GetRadius measures once more.
  radiusComputed_ = false;
  ComputeRadius();
}

void WorldObject::ComputeRadius() {
  radius_ = 0.0f;
  for (ModelObject* model : models_) {
    const float r = model ? model->GetModelRadius() : 0.0f;
    // A null model counts as 0 and always ends here, which is why the code below can use the model
    // unchecked.
    if (r <= radius_) continue;
    radius_ = r;
    if (RenderModel* rm = model->GetRendererModel()) {
      const Vector size = rm->GetSize();
      if (size.x > 0.0f) sizeRatio1_ = size.z / size.x;
      if (size.y > 0.0f) sizeRatio2_ = size.x / size.y;
    }
  }
  // Without a radius from the models, the distance to the farthest direct child serves instead;
  // the child's own radius is not added.
  if (radius_ != 0.0f) return;
  for (zObject* child : children) {
    WorldObject* object = AsWorld(child);
    if (!object) continue;
    const Position& p = object->position_;
    auto axis = [](const PositionAxis& a) {
      // A child at 1 cell and offset 5000 on one axis, 0 on the others, gives 1.5 here and a
      // distance of 15000 below.
      return static_cast<float>(static_cast<double>(a.cells) + a.offset / 10000.0);
    };
    const float d = 10000.0f * Vector(axis(p.x), axis(p.y), axis(p.z)).GetLength();
    if (d > radius_) radius_ = d;
  }
}

float WorldObject::GetRadius() {
  if (!radiusComputed_) {
    ComputeRadius();
    radiusComputed_ = true;
  }
  return radius_;
}

// Tests a ray against a sphere of factor times the radius around the object; the range is ignored.
// The direction must have unit length for t to be a distance. With the centre at (3, 0, 4) from
// the origin and direction (0, 0, 1), d is 5, t is 4 and p is 3, so the sphere must measure at
// least 3.
bool WorldObject::IsInRange(const Vector& origin, const Vector& direction, double /*range*/,
                            float factor) {
  if (!dimension_) return false;
  const Vector c = dimension_->ToCameraSpace(GetPosition());
  const float d = origin.GetRangeTo(c);
  const float t = direction.GetDotWith(c - origin);
  if (t < 0.0f) return false;
  // Rounding can make the difference slightly negative, and its root would then be NaN.
  const float p = std::sqrt(std::fmax(d * d - t * t, 0.0f));
  return p <= factor * radius_;
}

void WorldObject::RefreshVisibility() {
  if (suspended_ || detached_) return;
  SetVisible(!rememberedHidden_, false);
}

void WorldObject::SetVisible(bool show, bool remember) {
  if (suspended_ || detached_ || show == !hidden_) return;
  for (ModelObject* model : models_) {
    if (model && model->GetRendererModel()) model->GetRendererModel()->SetVisible(show);
  }
  // A change made without remember lasts until RefreshVisibility brings the remembered state back.
  if (remember) rememberedHidden_ = !show;
  hidden_ = !show;
}

void WorldObject::SetScale(float x, float y, float z) {
  for (ModelObject* model : models_) {
    if (!model) continue;
    model->SetScale(Scale(x, y, z));
    const Vector c = *model->GetCenter();
    model->SetCenter(Vector(c.x * x, c.y * y, c.z * z));
  }
}

void WorldObject::RestoreNoCollision() {
  noCollision_ = rememberedNoCollision_;
  for (ModelObject* model : models_) {
    if (model) model->RestoreNoCollision();
  }
}

// With remember false the switch is an override that RestoreNoCollision takes back, here and in
// the models.
void WorldObject::SetNoCollision(bool off, bool remember) {
  noCollision_ = off;
  if (remember) rememberedNoCollision_ = off;
  for (ModelObject* model : models_) {
    if (model) model->SetNoCollision(off, remember);
  }
}

void WorldObject::SyncModels() { SyncModelsOf<false>(); }

void WorldObject::SyncPlainModels() { SyncModelsOf<true>(); }

template <bool kPlain>
void WorldObject::SyncModelsOf() {
  if (suspended_) return;
  if (dimension_) {
    // A shot's view position is not worked out here; its models are placed at the one already
    // stored.
    if (typeCode != kTypeShot) {
      // The qualified call skips virtual dispatch, so the plain variant suits only objects whose
      // type does not override GetPosition.
      const Position place = kPlain ? WorldObject::GetPosition() : GetPosition();
      viewPosition_ = dimension_->ToCameraSpace(place);
      viewDistance_ = viewPosition_.GetLength();
    }
    // An object without models (a bolt drawn as a line, a device) reads no turn.
    if (!models_.empty()) {
      // Without a parent the world rotation is the identity, so the object's own direction gives
      // the same result.
      const Rotation rotation = parent ? GetWorldDirection() : direction_;
      for (ModelObject* model : models_) {
        if (!model) continue;
        model->SetPosition(viewPosition_);
        model->SetRotation(rotation);
      }
    }
    WorldObject* parentObject = alignToCamera_ ? AsWorld(parent) : nullptr;
    if (parentObject) {
      Stir();
      // The models were turned above, so they show this new direction from the next sync on.
      direction_ = RotationBetween(parentObject->GetForwardAxis(), viewPosition_.GetNormalized());
      axesDirty_ = true;
    }
  }
}

void WorldObject::CallSyncModels(float /*frameSeconds*/) { SyncModels(); }

// Goes depth first, children before own models, and stops at the first hit found, which need not
// be the nearest one. An object with its collision off or suspended hides its whole subtree from
// the ray.
void WorldObject::WalkChildren(const Vector& origin, const Vector& direction, float length,
                               RayHit& hit) {
  if (noCollision_ || suspended_ || !dimension_) return;
  for (zObject* child : children) {
    if (WorldObject* object = AsWorld(child)) {
      object->WalkChildren(origin, direction, length, hit);
      if (hit.hit) return;
    }
  }
  for (ModelObject* model : models_) {
    RenderModel* rm = model ? model->GetRendererModel() : nullptr;
    if (!rm) continue;
    rm->RayTest(origin, direction, length, hit);
    if (hit.hit) return;
  }
}

// Returns true when the way is free, and also when there is no root or no world to test in. The
// direction is given in the object's own frame, and the walk covers the whole tree from the root,
// this object's models included.
bool WorldObject::WalkChildrenFrom(const Vector& direction) {
  WorldObject* root = AsWorld(GetRoot());
  if (!root || !dimension_) return true;
  Vector d = direction;
  d.Rotate(GetWorldDirection());
  d.Normalize();
  RayHit hit;
  hit.Clear();
  root->WalkChildren(dimension_->ToCameraSpace(GetPosition()), d, root->GetRadius(), hit);
  return hit.hit == 0;
}

// Looks only at direct children: n = 2 finds the one named camera_2 and gives its position
// relative to this object. Without a match the result is the zero vector.
Vector WorldObject::AttachCamera(Vector& out, std::int32_t n) {
  const std::string name = "camera_" + std::to_string(n);
  out = Vector();
  for (zObject* child : children) {
    WorldObject* object = AsWorld(child);
    if (!object || name != object->GetName()) continue;
    const Position& p = object->position_;
    out = Vector(static_cast<float>(p.x.ToDouble()), static_cast<float>(p.y.ToDouble()),
                 static_cast<float>(p.z.ToDouble()));
    break;
  }
  return out;
}

RenderMesh* WorldObject::FindMesh(const char* name) {
  for (ModelObject* model : models_) {
    if (RenderMesh* mesh = model ? model->FindMesh(name) : nullptr) return mesh;
  }
  return nullptr;
}

RenderMesh* WorldObject::GetMeshAt(std::int32_t index) {
  for (ModelObject* model : models_) {
    RenderModel* rm = model ? model->GetRendererModel() : nullptr;
    if (!rm) continue;
    const std::int32_t meshes = static_cast<std::int32_t>(rm->Meshes().size());
    if (index < meshes) return rm->Meshes()[static_cast<std::size_t>(index)].get();
    // The index runs on across the models: with 3 and 2 meshes, index 4 becomes 1 and picks the
    // second mesh of the second model.
    index -= meshes;
  }
  return nullptr;
}

RenderHelper* WorldObject::FindHelper(const char* name) {
  for (ModelObject* model : models_) {
    if (RenderHelper* helper = model ? model->FindHelper(name) : nullptr) return helper;
  }
  return nullptr;
}

RenderMaterial* WorldObject::FindRenderObject(const char* name) {
  // A mesh of that name wins over a material of that name, and it is the mesh's material that is
  // returned.
  if (RenderMesh* mesh = FindMesh(name); mesh && mesh->GetMaterial()) return mesh->GetMaterial();
  for (ModelObject* model : models_) {
    RenderModel* rm = model ? model->GetRendererModel() : nullptr;
    if (RenderMaterial* material = rm ? rm->FindMaterial(name) : nullptr) return material;
  }
  return nullptr;
}

void WorldObject::PlaceModelOnParent() {
  WorldObject* owner = AsWorld(parent);
  if (!owner || owner->models_.empty() || !owner->models_[0]) return;
  RenderModel* surface = owner->models_[0]->GetRendererModel();
  if (!surface) return;
  // A ray from the object towards the parent, in floats relative to the parent's model.
  const Vector relative = CellUnitsBetween(GetPosition(), owner->GetPosition()) * 10000.0f;
  // If the ray ends before it meets the surface, the object keeps its place and direction.
  const float length = 2.0f * surface->GetRadius();
  const Vector modelAt = surface->GetPosition();
  RayHit hit;
  hit.Clear();
  owner->SetNoCollision(false, false);
  surface->RayTest(modelAt + relative, -relative.GetNormalized(), length, hit);
  // Restored before the test for a miss, or a miss would leave the parent's collision switched on.
  owner->RestoreNoCollision();
  if (!hit.hit) return;
  // The hit point relative to the parent; the object's nose points out of the surface.
  SetPosition(Position::FromVector(hit.point - modelAt));
  SetDirection(RotationBetween(-hit.normal, Vector(0.0f, 1.0f, 0.0f)) *
               Rotation(Vector(1.0f, 0.0f, 0.0f), 1.5707964f));
}
