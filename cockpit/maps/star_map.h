// The star map: the full-screen map of the current section of the galaxy. It shows the
// section's hyperspace dimension, whose portals stand at the galaxy positions of its star
// systems: each portal as its system's sun with the system's connections as lines, rings
// around the home areas of the world simulation's affiliations, the crafts of the dimension,
// labels and a parallax grid over the background "starmap_background". The player zooms,
// pans, scrolls at the screen's edges, hovers a system to read its coordinates and clicks it
// to zoom to it and select it (in hyperspace its portal becomes the player's target).
#pragma once

#include "cockpit/maps/zoomable_map.h"

class RenderModel;

class StarMap : public ZoomableMap {
 public:
  explicit StarMap(Engine* engine);
  // Releases the background model while the Engine's renderer still exists.
  ~StarMap() override;

  // Shows the hyperspace dimension over the background model (made once, on first need).
  void SetCenterObject(Dimension* dimension);
  // A marker per portal, the grid, the view on the current star system and the zoom that fits
  // every system. A current dimension that is no star system of the galaxy ends the game.
  void Rebuild() override;
  // -3 the player craft's visual range, -1 every portal, any other code ten galaxy units over
  // half the screen's height.
  float FitZoom(std::int32_t code, const Position& centre) override;
  bool IsShown(WorldObject* object, bool force) override;
  // Selects the system; in hyperspace its portal becomes the player's target.
  void SelectStarSystem(StarSystem* system);

  StarSystem* GetSelected() const { return selected_; }
  StarSystem* GetCurrent() const { return current_; }
  RenderModel* GetBackground() const { return background_; }

 protected:
  void DrawPasses() override;
  void RebuildMarkers() override;
  bool CanRebuildForZoom() const override;
  void OnMarkerHovered(WorldObject* object) override;
  void OnMarkerClicked(WorldObject* object) override;
  void EdgeScroll() override;
  bool DrawsObject(WorldObject& object) const override;

 private:
  void DrawConnections(const StarSystem& system, const Vector2D& from);

  StarSystem* selected_ = nullptr;
  StarSystem* current_ = nullptr;
  RenderModel* background_ = nullptr;
  // Pass 0's findings for pass 1's labels (kept for the next frame's storage).
  struct DrawnMarker {
    WorldObject* portal;
    const MapMarker* marker;
    Vector2D point;
    bool hovered;
    bool emphasised;
    Color label;
  };
  std::vector<DrawnMarker> drawnMarkers_;
};
