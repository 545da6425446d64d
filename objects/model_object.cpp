/*
 * Loads, shares and places the renderer models that world objects draw. A model's meshes come from
 * its file, from a parent model that a part is split off, or from a prototype found among the
 * engine's named entries. Placement then goes straight to the renderer model, with the centre
 * added to positions and the base rotation multiplied into rotations. The renderer model may be
 * null, and the methods check for that before using it. Model data that cannot be used ends the
 * program through Fatal.
 */
#include "objects/model_object.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "core/config_block.h"
#include "core/error_box.h"
#include "core/escaped_value.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "ui/model/model_files.h"
#include "world/placement_epoch.h"

namespace {

// Does not return, so callers go on without a branch for the failed case: after a failed load, for
// example, the constructor uses renderModel_ unchecked.
[[noreturn]] void Fatal(const String& text) {
  ShowError(text.GetText());
  plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
}

IHalcyx3D* Renderer() {
  Engine* engine = ObjectEngine();
  return engine ? engine->renderer : nullptr;
}

}  // namespace

ModelObject::ModelObject() { InitModel(); }

ModelObject::ModelObject(const char* name, const char* file, const char* configText,
                         bool noRegister) {
  // Configure comes first because InitModel reads the centre from the configuration.
  Configure(name, configText);
  InitModel();
  file_ = file ? file : "";
  Engine* engine = ObjectEngine();
  const String key = String("model-") + name;
  zObject* found = engine ? engine->FindNamedEntry(key.GetText()) : nullptr;
  if (found && found->GetTypeCode() != kTypeModelObject) {
    Fatal(String("Critical error: prototype ") + name + " is not of CLASS_MODEL");
  }
  // The cast relies on the type code check just above; a null entry stays null.
  auto* prototype = static_cast<ModelObject*>(found);
  // A prototype serves only models of its own file: another file of the same name loads on
  // its own and stays unregistered.
  if (prototype && prototype->file_ == file_) {
    AttachToParent(prototype, true);
    // Replaces the radius AttachToParent has just computed from the meshes with the one the
    // prototype's renderer model reports.
    radius_ = prototype->GetModelRadius();
    return;
  }
  // Without a file the object stays empty, with no renderer model and no named entry.
  if (file_ == "") return;
  renderModel_ = LoadModelFile(file_.GetText(), nullptr);
  if (!renderModel_) Fatal(String("The program will exit now"));
  // Merging comes before the registration, so models that attach to this prototype later get
  // meshes that already carry their second texture coordinates.
  MergeSecondTextureMaps();
  if (!noRegister && !prototype && engine) engine->AddNamedEntry(this, key.GetText());
  ComputeRadius();
}

// The first call for a parent name and subName moves the meshes out of the parent and registers
// the result; later calls find that entry and attach to it. For parent "ship" and subName "gun"
// the axis helper is "gun-axis", the extra pieces are "gun-sub-1", "gun-sub-2" and so on, and the
// entry is "ship-submodel-gun".
ModelObject* ModelObject::Build(const char* subName, ModelObject* parentModel, Vector& axisPosition,
                                Vector& axisDirection) {
  auto* model = new ModelObject();
  model->Configure(subName, "");
  model->InitModel();
  const String parentName(parentModel->GetName());
  // The axis is looked up before the prototype, and the helper stays in the parent, because every
  // call has to write out the axis.
  RenderHelper* axis = parentModel->FindHelper((String(subName) + "-axis").GetText());
  if (!axis) {
    Fatal(String("Fatal error: no axis for object ") + subName + " of model " + parentName);
  }
  // These values stand when the helper is not of kind 1, the kind read here for a direction: the
  // origin, turning about the y axis.
  axisPosition = Vector();
  axisDirection = Vector(0.0f, 1.0f, 0.0f);
  if (axis->GetKind() == 1) {
    axisPosition = axis->GetPosition();
    axisDirection = axis->GetDirection();
  }
  const String key = parentName + "-submodel-" + subName;
  Engine* engine = ObjectEngine();
  zObject* found = engine ? engine->FindNamedEntry(key.GetText()) : nullptr;
  if (found && found->GetTypeCode() != kTypeModelObject) {
    Fatal(String("Critical error: prototype ") + key + " is not of CLASS_MODEL");
  }
  if (found) {
    model->AttachToParent(static_cast<ModelObject*>(found), true);
    model->ComputeRadius();
    return model;
  }
  IHalcyx3D* renderer = Renderer();
  model->renderModel_ = renderer ? renderer->CreateModel() : nullptr;
  model->SetName(key.GetText());
  RenderModel* parent = parentModel->GetRendererModel();
  RenderModel* own = model->renderModel_;
  // If the parent has no such mesh, the model stays without meshes but is still registered below.
  if (RenderMesh* mesh = parentModel->FindMesh(subName); mesh && parent && own) {
    RenderMesh* added = own->AddMesh(subName);
    added->SetRotation(mesh->GetRotation());
    added->SetGeometry(mesh->GetGeometry());
    // The parent drops the mesh only after its rotation and geometry have been handed over, since
    // the pointer comes from the parent's own list.
    parent->RemoveMesh(mesh);
    // Pieces are numbered from 1 without gaps, and the first missing number ends the search: with
    // "gun-sub-1" and "gun-sub-3" only the first moves. Lookup is by name, so removing a piece
    // does not disturb the count.
    for (int n = 1;; ++n) {
      const std::string part = std::string(subName) + "-sub-" + std::to_string(n);
      RenderMesh* piece = parentModel->FindMesh(part.c_str());
      if (!piece) break;
      RenderMesh* copy = own->AddMesh(piece->GetName());
      copy->SetPosition(piece->GetPosition());
      copy->SetRotation(piece->GetRotation());
      copy->SetGeometry(piece->GetGeometry());
      parent->RemoveMesh(piece);
    }
    for (int n = 1;; ++n) {
      const std::string part = std::string(subName) + "-sub-" + std::to_string(n);
      RenderHelper* helper = parentModel->FindHelper(part.c_str());
      if (!helper) break;
      if (helper->GetKind() == 0) own->AddPointHelper(helper->GetName(), helper->GetPosition());
      if (helper->GetKind() == 1) {
        own->AddAxisHelper(helper->GetName(), helper->GetPosition(), helper->GetDirection());
      }
      parent->RemoveHelper(helper);
    }
    if (axis->GetKind() == 1) {
      for (const auto& m : own->Meshes()) m->SetPosition(-axisPosition);
      for (const auto& h : own->GetSharedData()->GetHelpers()) {
        // Helpers are measured from the axis point: with the axis at (0, 2, 0), one at (0, 5, 0)
        // ends at (0, 3, 0).
        if (h->GetKind() <= 1) h->SetPosition(h->GetPosition() - axisPosition);
      }
    }
  }
  if (engine) engine->AddNamedEntry(model, "");
  model->ComputeRadius();
  return model;
}

ModelObject::~ModelObject() {
  // The named entry goes first, so no later model can find this one as its prototype once the
  // renderer model is released.
  if (Engine* engine = ObjectEngine()) engine->RemoveNamedEntry(this);
  if (IHalcyx3D* renderer = Renderer()) renderer->ReleaseModel(renderModel_);
}

// Clears renderModel_ without releasing it, so this may only run before a renderer model is
// created. Build runs it a second time, after Configure, while the pointer is still null.
void ModelObject::InitModel() {
  owner_ = nullptr;
  source_ = nullptr;
  renderModel_ = nullptr;
  doCollision_ = true;
  shadowed_ = false;
  typeCode = kTypeModelObject;
  ConfigBlock* block = GetConfig();
  centre_ = Vector(TextToFloat(GetConfigValue("x", block)),
                   static_cast<float>(TextToInt(GetConfigValue("y", block))),
                   static_cast<float>(TextToInt(GetConfigValue("z", block))));
  baseRotation_ = Rotation(0.0f, 0.0f, 0.0f);
}

void ModelObject::Save(NamedList<String>& list) {
  zObject::Save(list);
  // The owner is written as its id, with 0 for no owner.
  AddEncodedLongint(&list, owner_ ? owner_->GetId() : 0, "owner");
  AddEncodedBool(&list, doCollision_, "docollision");
  AddEncodedBool(&list, shadowed_, "shadowed");
  AddEncodedVector(&list, centre_, "center");
  AddEncodedRotation(&list, baseRotation_, "base");
}

// The id is kept in the renderer model: without one it reads as 0 and AssignId drops the value.
std::int32_t ModelObject::GetId() const { return renderModel_ ? renderModel_->GetId() : 0; }

zObject* ModelObject::AssignId(std::int32_t value) {
  if (renderModel_) renderModel_->SetId(value);
  return this;
}

// Ignored without a renderer model. The new base shows only from the next SetRotation on.
void ModelObject::SetBaseRotation(const Rotation& r) {
  if (renderModel_) baseRotation_ = r;
}

void ModelObject::SetPosition(const Vector& p) {
  NoteModelPlaced(owner_ ? owner_->GetTypeCode() : kTypePlainWorldObject);
  if (renderModel_) renderModel_->SetPosition(p + centre_);
}

// The result includes the centre: with centre (0, 1, 0), placing at (5, 0, 0) reads back as (5, 1,
// 0). Subtract the centre before passing it to SetPosition again.
Vector ModelObject::GetPosition() const {
  return renderModel_ ? renderModel_->GetPosition() : Vector();
}

void ModelObject::SetRotation(const Rotation& r) {
  // Rotation products do not commute, so the order of the two factors matters.
  if (renderModel_) renderModel_->SetRotation(r * baseRotation_);
}

void ModelObject::SetScale(const Scale& s) {
  NoteModelPlaced(owner_ ? owner_->GetTypeCode() : kTypePlainWorldObject);
  if (renderModel_) renderModel_->SetScale(s);
}

Scale ModelObject::GetScale() const {
  return renderModel_ ? renderModel_->GetScale() : Scale(1.0f, 1.0f, 1.0f);
}

// Takes the largest geometry radius, so radii 3, 7 and 5 give 7. Mesh positions do not count, and
// meshes without geometry are passed over.
void ModelObject::ComputeRadius() {
  radius_ = 0.0f;
  if (!renderModel_) return;
  for (const auto& mesh : renderModel_->Meshes()) {
    RenderGeometry* geometry = mesh->GetGeometry();
    if (geometry && geometry->GetRadius() > radius_) radius_ = geometry->GetRadius();
  }
}

void ModelObject::AttachToParent(ModelObject* source, bool force) {
  if (!source) return;
  // Without force, nothing happens when both models already draw from the same source.
  if (source_ && source_ == source->source_ && !force) return;
  source_ = source;
  if (!renderModel_) {
    IHalcyx3D* renderer = Renderer();
    if (!renderer) return;
    renderModel_ = renderer->CreateModel();
  }
  NotePlacementChange(owner_ ? owner_->GetTypeCode() : kTypePlainWorldObject);
  if (source->GetRendererModel()) UseMeshesOf(renderModel_, source->GetRendererModel());
  // Only the flag is copied here; RestoreNoCollision is what passes it to the renderer.
  doCollision_ = source->doCollision_;
  ComputeRadius();
}

void ModelObject::RestoreNoCollision() {
  if (renderModel_) renderModel_->SetNoCollision(!doCollision_);
}

// With remember false the change is temporary: doCollision_ keeps the lasting setting, and
// RestoreNoCollision brings it back. The flag has the opposite sense to the renderer's switch,
// hence the negations.
void ModelObject::SetNoCollision(bool off, bool remember) {
  if (remember) doCollision_ = !off;
  if (renderModel_) renderModel_->SetNoCollision(off);
}

// When several meshes share the name, the last one wins. A null name matches only meshes with an
// empty name. The pointer still belongs to the renderer model.
RenderMesh* ModelObject::FindMesh(const char* name) const {
  RenderMesh* found = nullptr;
  if (!renderModel_) return nullptr;
  for (const auto& mesh : renderModel_->Meshes()) {
    if (std::strcmp(mesh->GetName(), name ? name : "") == 0) found = mesh.get();
  }
  return found;
}

RenderHelper* ModelObject::FindHelper(const char* name) const {
  RenderHelper* found = nullptr;
  if (!renderModel_ || !renderModel_->GetSharedData()) return nullptr;
  for (const auto& helper : renderModel_->GetSharedData()->GetHelpers()) {
    if (std::strcmp(helper->GetName(), name ? name : "") == 0) found = helper.get();
  }
  return found;
}

// Asks the renderer model, whereas GetRadius returns the stored radius_; the two can differ.
float ModelObject::GetModelRadius() const {
  return renderModel_ ? renderModel_->GetRadius() : 0.0f;
}

RenderIterator<RenderHelper>* ModelObject::GetHelperIterator() const {
  return renderModel_ ? renderModel_->GetHelperIterator() : nullptr;
}

// A mesh "hull" with a companion "hull-map2" takes the companion's texture coordinates as its
// second set, and the companion is then removed.
void ModelObject::MergeSecondTextureMaps() {
  if (!renderModel_) return;
  std::unordered_map<std::string, RenderMesh*> byName;
  for (const auto& mesh : renderModel_->Meshes()) {
    // Meshes without geometry are left out, so the loop below can use GetGeometry unchecked.
    if (mesh->GetGeometry()) byName[mesh->GetName()] = mesh.get();
  }
  std::vector<RenderMesh*> companions;
  for (const auto& [name, mesh] : byName) {
    auto it = byName.find(name + "-map2");
    if (it == byName.end()) continue;
    RenderGeometry* target = mesh->GetGeometry();
    RenderGeometry* source = it->second->GetGeometry();
    const int vt = target->GetVertexCount(), vs = source->GetVertexCount();
    if (target->GetFaceCount() == source->GetFaceCount()) {
      Halcyx3D_Vertex* tv = target->GetVertices();
      const Halcyx3D_Vertex* sv = static_cast<const RenderGeometry*>(source)->GetVertices();
      const Halcyx3D_Face* tf = static_cast<const RenderGeometry*>(target)->GetFaces();
      const Halcyx3D_Face* sf = static_cast<const RenderGeometry*>(source)->GetFaces();
      // Vertices are paired by face and corner, since the two meshes may number them differently.
      // If a corner has index 4 here and 9 in the companion, vertex 4 gets the coordinates of
      // vertex 9. A vertex shared by several faces keeps the values of the last one visited.
      for (int f = 0; f < target->GetFaceCount(); ++f) {
        for (int k = 0; k < 3; ++k) {
          const int i = tf[f].index[k], j = sf[f].index[k];
          if (i < 0 || i >= vt || j < 0 || j >= vs) continue;
          tv[i].u2 = sv[j].u;
          tv[i].v2 = sv[j].v;
        }
      }
    }
    // Companions are removed after the loop, because byName still holds their pointers. One with a
    // different face count goes too, with nothing copied from it.
    companions.push_back(it->second);
  }
  for (RenderMesh* companion : companions) renderModel_->RemoveMesh(companion);
}
