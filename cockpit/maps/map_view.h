// The maps of the cockpit (the system map and the star map) and the handlers of their buttons.
//
// MapView is the widget both maps share: it owns a renderer scene and a screen of its own, and
// is the object the main loop's map state drives (engine/ports/cockpit.h): each frame it draws
// the map's contents, the windows of its screen (the map buttons) and presents the frame.
// ZoomableMap (zoomable_map.h) adds the view both maps animate; SystemMap (system_map.h) and
// StarMap (star_map.h) draw their own markers; map_handlers.h opens, changes and closes them.
#pragma once

#include <cstdint>

#include "engine/ports/cockpit.h"
#include "ui/widgets/ui_widget.h"

class Engine;
class RenderScene;

class MapView : public UIWidget, public MapViewPort {
 public:
  // The widget, its scene and its screen "fsc"; the map joins the current screen as an
  // invisible, disabled window (the main loop draws it directly).
  explicit MapView(Engine* engine);
  // Releases the scene while the Engine's renderer still exists.
  ~MapView() override;

  // MapViewPort.
  RenderScene* GetScene() const override { return scene_; }
  std::int32_t GetScreenIndex() const override { return screen_; }
  // Renders the map's scene (the frame time is not used).
  void DrawContents(float milliseconds) override;
  // Presents the frame.
  void EndFrame() override;

 private:
  RenderScene* scene_ = nullptr;
  std::int32_t screen_ = -1;
};
