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
  IHalcyx3D* renderer = Renderer();
  for (const auto& mesh : source->Meshes()) {
    RenderMesh* copy = destination->AddMesh(mesh->GetName());
    copy->CopyFrom(*mesh);
    if (RenderMaterial* material = mesh->GetMaterial(); material && renderer) {
      // The whole surface: a sky's unlit faces (colour 0, bcolor 1) drew black after a Restart
      // read the star system again with only colour, blend, texture and transparency taken.
      RenderMaterial* own = renderer->CreateMaterial(material->GetName());
      own->CopySurfaceFrom(*material);
      copy->SetMaterial(own);
    }
  }
  for (const auto& light : source->Lights()) {
    const int kind = light->GetKind();
    if (kind == 0 || kind == 1 || kind == 2 || kind == 4) destination->AddLight(kind, *light);
  }
  for (const auto& effect : source->Effects()) {
    if (effect->GetKind() == 0) destination->AddAux(0, *effect);
  }
}
