// The dimension's renderer scene pair: models entering and leaving it, adopting and releasing
// the pair, and the environment (sun light, background, fog, colours).
#include <vector>

#include "engine/core/engine.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

// Puts models, sun light, background and fog into a pair of scenes and takes them out again; the
// second scene gets only the models of planets. Objects are attached and detached as trees, from a
// parentless object down through its children, and each model's in-scene flag keeps it from being
// added twice. Sun, fog and flare settings are stored when given and reach the scenes when these
// are adopted or fog is applied.
void Dimension::AttachModel(ModelObject* model, WorldObject* owner) {
  if (!model || model->IsInScene() || !scene_) return;
  RenderModel* node = model->GetRendererModel();
  if (node) {
    scene_->AddItem(node);
    if (owner && owner->isPlanet && scene2_) scene2_->AddItem(node);
  }
  model->SetInScene(true);
}

// The flag is cleared even when there is no node or scene, so the model can be attached again
// later.
void Dimension::DetachModel(ModelObject* model, WorldObject* owner) {
  if (!model || !model->IsInScene()) return;
  RenderModel* node = model->GetRendererModel();
  if (node && scene_) {
    scene_->RemoveItem(node);
    if (owner && owner->isPlanet && scene2_) scene2_->RemoveItem(node);
  }
  model->SetInScene(false);
}

void Dimension::AttachToScene(WorldObject* object) {
  // A suspended, detached or worldless object keeps its whole subtree out, since the children are
  // reached only through it.
  if (!object || object->IsSuspended() || object->IsDetached() || !object->GetWorld()) return;
  for (std::int32_t i = 0; i < object->GetModelCount(); ++i)
    AttachModel(object->GetModel(i), object);
  for (std::int32_t i = 0; i < object->GetChildCount(); ++i) {
    if (WorldObject* child = AsWorld(object->GetChildren()[i])) AttachToScene(child);
  }
}

// Has none of the state tests of AttachToScene, so an object suspended after it was attached is
// still taken out.
void Dimension::DetachFromScene(WorldObject* object) {
  if (!object) return;
  for (std::int32_t i = 0; i < object->GetModelCount(); ++i)
    DetachModel(object->GetModel(i), object);
  for (std::int32_t i = 0; i < object->GetChildCount(); ++i) {
    if (WorldObject* child = AsWorld(object->GetChildren()[i])) DetachFromScene(child);
  }
}

// The pointers are taken at every call, but the filling is done once until ReleaseScene clears the
// flag.
void Dimension::AdoptScenes(RenderScene* scene, RenderScene* scene2) {
  scene_ = scene;
  scene2_ = scene2;
  if (scenesAdopted_) return;
  scenesAdopted_ = true;
  for (std::int32_t i = 0; i < count_; ++i) {
    // Children are skipped here because the recursion reaches them through their parents.
    if (table_[i] && !table_[i]->GetParent()) AttachToScene(table_[i]);
  }
  if (sunLight_) {
    if (scene_) scene_->AddItem(sunLight_);
    if (scene2_) scene2_->AddItem(sunLight_);
  }
  LoadBackground(backgroundName_.GetText());
  // Must follow LoadBackground, which sets the background of both scenes: active fog then removes
  // it from the second one.
  SetFogActive(fogActive_);
  // Comes last, when objects, background and fog are in place.
  if (Engine* engine = ObjectEngine(); engine && scene2_) engine->UpdateEnvironmentCube(scene2_);
}

// The scene pointers are kept, so Update can adopt the same pair again when it becomes active.
void Dimension::ReleaseScene() {
  if (!scenesAdopted_) return;
  // Against the order they were attached in: each removal finds its item near the scene's end.
  for (std::int32_t i = count_ - 1; i >= 0; --i) {
    if (table_[i] && !table_[i]->GetParent()) DetachFromScene(table_[i]);
  }
  if (sunLight_) {
    if (scene_) scene_->RemoveItem(sunLight_);
    if (scene2_) scene2_->RemoveItem(sunLight_);
  }
  if (scene_) {
    scene_->SetBackground(nullptr);
    // Newest first: each removal takes the scene's last item.
    const std::vector<RenderItem*> items = scene_->Items();
    for (auto item = items.rbegin(); item != items.rend(); ++item) scene_->RemoveItem(*item);
  }
  scenesAdopted_ = false;
}

// Only stores the light. The element taken from it is what TestShadow switches for each model in a
// planet's shadow; a null light leaves it null.
void Dimension::SetSun(RenderLight* light, const Position& position) {
  sunPosition_ = position;
  sunLight_ = light;
  sunElement_ = nullptr;
  if (!light) return;
  RenderIterator<RenderItem>* items = light->GetItemIterator();
  sunElement_ = items->Current();
  items->Delete(1);
}

void Dimension::LoadBackground(const char* modelName) {
  delete backgroundModel_;
  backgroundModel_ = nullptr;
  // An empty name makes no background model (it would load nothing and show nothing).
  if (!modelName || !*modelName) {
    SetSceneBackground(nullptr);
    return;
  }
  // Kept as a member because ApplyFog needs its node again when fog is turned off.
  backgroundModel_ = new ModelObject(modelName, modelName, "", false);
  SetSceneBackground(backgroundModel_->GetRendererModel());
}

void Dimension::SetSceneBackground(RenderModel* node) {
  if (scene_) scene_->SetBackground(node);
  if (scene2_) scene2_->SetBackground(node);
}

// Changes nothing on screen until SetFogActive is called.
void Dimension::SetFog(const Color& color, float rangeMin, float rangeMax) {
  fogColor_ = color;
  fogMin_ = rangeMin;
  fogMax_ = rangeMax;
}

void Dimension::SetFogActive(bool active) {
  ApplyFog(active, fogColor_, fogMin_, fogMax_);
  fogActive_ = active;
}

void Dimension::ApplyFog(bool active, const Color& color, float rangeMin, float rangeMax) {
  if (!active) {
    for (RenderScene* scene : {scene_, scene2_}) {
      if (!scene) continue;
      scene->SetBackgroundColor(backgroundColor_);
      scene->SetFog(false, Color(0.0f, 0.0f, 0.0f), rangeMin, rangeMax);
      scene->SetAmbientColor(ambientColor_);
    }
    // Puts back the background that the fog branch takes from the second scene; the first scene's
    // is never touched here.
    if (scene2_)
      scene2_->SetBackground(backgroundModel_ ? backgroundModel_->GetRendererModel() : nullptr);
  } else {
    if (scene_) {
      scene_->SetBackgroundColor(color);
      scene_->SetFog(true, color, rangeMin, rangeMax);
      scene_->SetAmbientColor(color);
    }
    if (scene2_) {
      scene2_->SetBackgroundColor(color);
      // The second scene's fog has a tenth of the colour: a component of 0.8 becomes 0.08.
      scene2_->SetFog(true, color * 0.1f, rangeMin, rangeMax);
      scene2_->SetAmbientColor(color);
      scene2_->SetBackground(nullptr);
    }
  }
  // A flare given to SetLensFlare joins here, at the first fog call that finds it without a world.
  if (lensFlare_ && !lensFlare_->GetWorld()) {
    if (sunLight_) {
      if (scene_) scene_->AddItem(sunLight_);
      if (scene2_) scene2_->AddItem(sunLight_);
    }
    lensFlare_->JoinDimension(this);
  }
  cameraValid_ = false;
}

// PlaceSun divides the intensity by the root of the sun's distance in thousands of units:
// intensity 10 at 100 thousand units gives size 1.
void Dimension::SetLensFlare(Light* flare, float intensity) {
  lensFlare_ = flare;
  flareIntensity = intensity;
}
