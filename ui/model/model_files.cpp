#include "ui/model/model_files.h"

#include <memory>

#include "core/data_paths.h"
#include "core/error_box.h"
#include "core/string.h"
#include "engine/core/engine.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "ui/link/global_engine.h"

namespace {

IHalcyx3D* Renderer() {
  Engine* engine = GetGlobalEngine() ? GetGlobalEngine() : gEngine;
  return engine ? engine->renderer : nullptr;
}

[[noreturn]] void FatalMissingModel(const char* text) {
  ShowError(text);
  plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
}

}  // namespace

RenderModel* LoadModelFile(const char* name, RenderModel* model) {
  // The graphics folder of the data folder; the process's directory is never changed.
  const String path = GfxPath() + name + ".h3d";
  if (!model) {
    IHalcyx3D* renderer = Renderer();
    if (!renderer) return nullptr;
    model = renderer->CreateModel();
  }
  return model->Load(path.GetText()) ? model : nullptr;
}

void UseMeshesOf(RenderModel* destination, RenderModel* source) {
  if (!destination) FatalMissingModel("Error: UseMeshesOf: null destination model");
  if (!source) FatalMissingModel("Error: UseMeshesOf: null source model");
  destination->SetSharedData(source->GetSharedData());
  for (const auto& mesh : source->Meshes()) {
    RenderMesh* copy = destination->AddMesh(mesh->GetName());
    copy->CopyFrom(*mesh);
    // The copy shows the source's materials (those of the file live as long as a model shares
    // its data), but for one the source made for itself alone, which goes with the source: the
    // copy takes its whole surface.
    RenderMaterial* material = mesh->GetMaterial();
    if (material && source->OwnsMaterial(material)) {
      RenderMaterial* own = destination->CreateOwnMaterial(material->GetName());
      own->CopySurfaceFrom(*material);
      material = own;
    }
    copy->SetMaterial(material);
  }
  for (const auto& light : source->Lights()) {
    const int kind = light->GetKind();
    if (kind == 0 || kind == 1 || kind == 2 || kind == 4) destination->AddLight(kind, *light);
  }
  for (const auto& effect : source->Effects()) {
    if (effect->GetKind() == 0) destination->AddAux(0, *effect);
  }
}
