/*
 * Sets up the scene and screen a map draws on, registers the map as a window, and passes rendering
 * and the end of the frame on to the scene.
 */
#include "cockpit/maps/map_view.h"

#include "engine/core/engine.h"
#include "platform/render/halcyx3d.h"

MapView::MapView(Engine* engine) {
  widgetName = "fsc";
  // Without an Engine the scene stays null, and the drawing methods then do nothing.
  if (!engine) return;
  if (engine->renderer) scene_ = engine->renderer->CreateScene();
  screen_ = engine->CreateScreen("fsc");
  interactive = false;
  visible = false;
  disabled = true;
  parentIsWidget = false;
  mouseTaken = false;
  engine->AddWindow(this);
}

MapView::~MapView() {
  if (gEngine && gEngine->renderer && scene_) gEngine->renderer->ReleaseScene(scene_);
  scene_ = nullptr;
}

void MapView::DrawContents(float /*milliseconds*/) {
  if (scene_ && gEngine) scene_->Render();
}

void MapView::EndFrame() {
  if (scene_) scene_->EndFrame();
}
