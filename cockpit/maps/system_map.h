// The system map: the full-screen, top-down map of the star system a dimension holds. The star,
// every planet and navigable object with a marker and its orbit ring, the focus craft and what
// it detects as turned icons, labels and the autopilot course. View mode 1 shows the whole
// system, 2 a close view around an object and 3 (tactical) also every detected craft; a click
// on a marker zooms to it and makes it the player's target.
#pragma once

#include "cockpit/maps/zoomable_map.h"

class StarSystem;

class SystemMap : public ZoomableMap {
 public:
  explicit SystemMap(Engine* engine);

  // Shows the dimension over its own sky, centred on its star.
  void SetCenterObject(Dimension* dimension);
  // Markers, zoom, grid and centre for the shown dimension. A dimension that is no star system
  // of the galaxy ends the game (fatal data).
  void Rebuild() override;
  // The zoom for a fitting code: -3 the focus craft's visual range, -2 the body nearest the
  // centre with its moons, any other code every shown object.
  float FitZoom(std::int32_t code, const Position& centre) override;
  bool IsShown(WorldObject* object, bool force) override;

  StarSystem* GetStarSystem() const { return starSystem_; }

 protected:
  void DrawPasses() override;
  void RebuildMarkers() override;
  void OnMarkerClicked(WorldObject* object) override;
  bool DrawsObject(WorldObject& object) const override;

 private:
  void DrawStar();
  void DrawMarkers();

  StarSystem* starSystem_ = nullptr;
};

// The star system of a map's dimension; a missing one is fatal (the box, then exit code 2).
StarSystem* MapStarSystemOf(const char* dimensionName);
