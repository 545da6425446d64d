// One 3D model of a world object: a renderer model with the centre offset and base rotation
// the object's placement adds, a bounding radius and a collision switch. The first model object
// of a name loads the file and becomes the prototype "model-" + name; later ones of that name
// draw the prototype's meshes. Model objects lie in the line arena's model stretches, beside the
// renderer's models made with them.
#pragma once

#include <cstdint>

#include "object/zobject.h"
#include "objects/object_arena.h"
#include "platform/math/math.h"

class WorldObject;
class RenderModel;
class RenderMesh;
class RenderHelper;
template <class T>
class RenderIterator;

class ModelObject : public zObject, public object_arena::PlacedModel {
 public:
  // An empty model object, attached later with AttachToParent.
  ModelObject();
  // The model of a model file; noRegister keeps it from becoming the name's prototype. A file
  // that cannot be loaded, or a prototype name held by another kind of object, is fatal.
  ModelObject(const char* name, const char* file, const char* configText, bool noRegister);
  // A sub-model split off the parent model: the meshes and helpers named subName (and
  // subName-sub-N) turn about the axis helper subName-axis, whose place and direction are
  // written out.
  static ModelObject* Build(const char* subName, ModelObject* parentModel, Vector& axisPosition,
                            Vector& axisDirection);
  ~ModelObject() override;

  void Save(NamedList<String>& list) override;
  void Load(const String&, const String*, zObject**, std::int32_t) override {}
  void Update(float) override {}
  std::int32_t GetId() const override;
  zObject* AssignId(std::int32_t value) override;

  WorldObject* GetOwner() const { return owner_; }
  void SetOwner(WorldObject* owner) { owner_ = owner; }
  RenderModel* GetRendererModel() const { return renderModel_; }
  // The line of the renderer's model pointer (for a pass that asks for it ahead).
  const void* GetRendererModelLine() const { return &renderModel_; }
  Vector* GetCenter() { return &centre_; }
  void SetCenter(const Vector& c) { centre_ = c; }
  Rotation* GetBaseRotation() { return &baseRotation_; }
  void SetBaseRotation(const Rotation& r);
  void SetPosition(const Vector& p);
  Vector GetPosition() const;
  void SetRotation(const Rotation& r);
  void SetScale(const Scale& s);
  Scale GetScale() const;
  void ComputeRadius();
  float GetRadius() const { return radius_; }
  void AttachToParent(ModelObject* source, bool force);
  void RestoreNoCollision();
  void SetNoCollision(bool off, bool remember);
  bool GetDoCollision() const { return doCollision_; }
  RenderMesh* FindMesh(const char* name) const;
  RenderHelper* FindHelper(const char* name) const;
  float GetModelRadius() const;
  RenderIterator<RenderHelper>* GetHelperIterator() const;
  // The model file it was loaded from, as its block names it.
  const String& GetFile() const { return file_; }
  bool IsInScene() const { return inScene_; }
  void SetInScene(bool on) { inScene_ = on; }

 private:
  void InitModel();
  void MergeSecondTextureMaps();

  ModelObject* source_ = nullptr;
  String file_;  // the model file it was loaded from
  float radius_ = 0.0f;
  bool doCollision_ = true;
  bool shadowed_ = false;
  bool inScene_ = false;
  // What its object's frame reads twice (placing the renderer's model), on one cache line.
  alignas(64) RenderModel* renderModel_ = nullptr;
  WorldObject* owner_ = nullptr;
  Vector centre_;
  Rotation baseRotation_;
};
