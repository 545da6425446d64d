// The view that both maps animate: a centre that may follow an object, two screen axes and a
// zoom that project world positions onto the screen, three view modes, timed view changes that
// ease the zoom, three parallax grid layers, zoom keys, dragging, hovering and picking of
// markers, and the player craft's autopilot course. The derived maps make the markers, fit the
// zoom to their contents and draw their own passes.
#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/maps/map_view.h"
#include "core/label_layout.h"
#include "core/position.h"
#include "engine/ports/object_handle.h"
#include "platform/math/math.h"

class Dimension;
class WorldObject;
class StarSystem;
class FontPort;
class RenderMaterial;

// One marked object of a map.
struct MapMarker {
  std::int32_t ring = 0;  // line list of its orbit or home-area ring; 0 for none
  float distance = 0.0f;  // from its parent, or from the star system's centre
  ObjectHandle object;
  StarSystem* starSystem = nullptr;  // the star map's portals: the system they stand for
  float size = 0.0f;                 // side of the marker square, pixels
  bool picked = false;               // found under the mouse by the last pick
  Vector2D ringOffset;               // the star map's home-area ring, from the marker
};

// One of the three parallax grid layers.
struct MapGridLayer {
  std::int32_t mesh = 0;  // line list; 0 for none
  float cell = 0.0f;      // pixels between lines
  float wrap = 0.0f;      // scroll period, pixels
  float divisor = 1.0f;   // the layer scrolls this many times slower than the view
  Vector2D scroll;
};

class ZoomableMap : public MapView {
 public:
  // projectionScale: world units to pixels at zoom 1.
  ZoomableMap(Engine* engine, float projectionScale);
  ~ZoomableMap() override;

  // Lays the widget out, then rebuilds.
  void SetAlignment(Engine* engine, std::int32_t horizontalMode,
                    std::int32_t verticalMode) override;
  // The markers, grid and view for the shown dimension.
  virtual void Rebuild() = 0;
  // Starts a view change to the mode over the duration, ending centred on the position (and
  // then following the object, when one is given). A negative zoom is a fitting code.
  void SetView(std::int32_t mode, float zoom, Position centre, float duration, WorldObject* follow);
  // Sets the zoom and rebuilds what depends on it: markers, grid layers, field of view.
  void ApplyZoom(float zoom);
  Vector2D ProjectToMap(const Position& position) const;
  // The mouse strictly inside the square of that side around (x, y); hovering keeps the
  // cursor hidden for a frame.
  bool IsMouseOverMarker(float x, float y, float side);
  // The first shown marker whose square of the marker size on each side holds the mouse.
  WorldObject* PickHoveredMarker();
  virtual float FitZoom(std::int32_t code, const Position& centre) = 0;
  virtual bool IsShown(WorldObject* object, bool force) = 0;

  // One frame: background, grid, the map's passes, the view change or the zoom keys, the
  // course line, the hover countdown, edge scrolling and the mouse.
  void DrawContents(float milliseconds) override;

  Dimension* GetDimension() const { return dimension_; }
  std::int32_t GetViewMode() const { return viewMode_; }
  float GetZoom() const { return zoom_; }
  float GetTargetZoom() const { return targetZoom_; }
  float GetDuration() const { return duration_; }
  const Position& GetAnchor() const { return anchor_; }
  const Position& GetViewCentre() const { return centre_; }
  const ObjectHandle& GetFollowed() const { return followed_; }
  const std::vector<MapMarker>& GetMarkers() const { return markers_; }
  const std::vector<MapGridLayer>& GetGridLayers() const { return gridLayers_; }
  std::int32_t GetHoverCountdown() const { return hoverCountdown_; }
  std::int32_t GetFrameCounter() const { return frameCounter_; }
  RenderMaterial* GetLineMaterial() const { return lineMaterial_; }
  // The label boxes of the last frame, in drawing order.
  const LabelLayout& GetLabels() const { return labels_; }

 protected:
  // The passes of the view modes 1 to 3 over the shown dimension.
  virtual void DrawPasses() = 0;
  // The markers' sizes and rings for the zoom just set.
  virtual void RebuildMarkers() = 0;
  // False while something the zoom's geometry needs is missing.
  virtual bool CanRebuildForZoom() const { return true; }
  // A pick under the mouse (each mouse frame) and a click on it (button 1).
  virtual void OnMarkerHovered(WorldObject* /*object*/) {}
  virtual void OnMarkerClicked(WorldObject* object) = 0;
  // Moves the view while the mouse touches the screen's edge.
  virtual void EdgeScroll() {}
  // Whether the crafts' pass draws the object (beyond the tests both maps share).
  virtual bool DrawsObject(WorldObject& object) const = 0;

  // The crafts' pass: the focus craft and, in view mode 3, what it detects, as icons turned
  // along their heading with corners, and labels (only under the mouse while a marker is
  // hovered, and for child objects).
  void DrawObjects();

  // Looks the maps share.
  static constexpr std::int32_t kBlendAdd = 3;           // the materials' "add" blending
  static constexpr float kCornerMargin = 32.75f;         // corners around a marker or icon
  static constexpr float kIconTransparency = 0.2f;       // markers and icons
  static constexpr float kShownRadius = 0.01f;           // pixels: smaller children are hidden
  static constexpr std::int32_t kMaxRingSegments = 128;  // orbit and home-area rings

  // The tactical zoom: the focus craft's visual range over most of the screen's width (the
  // widest view without a focus craft, or for one that sees nothing).
  float TacticalZoom() const;
  // A marker's side from its computed size: at most `largest`, at least the small size (W x 5
  // / 640), or half that for an object without models.
  static float MarkerSize(float computed, float largest, const WorldObject& object);
  // Line segments of a ring measured by the distance at the current zoom.
  std::int32_t RingSegments(float distance) const;
  // The width of the label box of an object's full name.
  static float LabelWidth(const WorldObject& object);
  // Makes the object the player's target.
  static void TargetObject(const WorldObject& object);

  // Frees the markers' rings and the records.
  void ClearMarkers();
  // Three fresh grid layers (the old ones freed).
  void ResetGridLayers();
  // The screen origin at the screen's centre.
  void CentreOrigin();
  // The object of a handle in the shown dimension, or null.
  WorldObject* Resolve(ObjectHandle handle) const;
  // Where an object's orbit or distance is measured from: its parent, or the system's centre.
  Position ReferenceOf(WorldObject& object) const;
  // The view centre from the anchor and the followed object.
  void FollowCentre();
  // The object's label beside the right edge of its bracket (the side given), its name level
  // with the object's point p and kept out of the labels placed before it in this frame.
  void DrawLabelBeside(const Vector2D& p, float bracket, WorldObject& object, float height,
                       const Color& color, bool details);
  // The corners round the object's point p (the bracket's side given), in the colour; the labels
  // drawn after them in this frame keep off them.
  void DrawCorners(const Vector2D& p, float bracket, WorldObject& object, const Color& color);
  // A sprite of the image centred on the point.
  void DrawCentred(RenderMaterial* image, const Vector2D& centre, const Vector2D& size,
                   float angle = 0.0f) const;
  static bool OnScreen(const Vector2D& p);
  static float ScreenWidth();
  static float ScreenHeight();

  Dimension* dimension_ = nullptr;
  Position anchor_;
  Position centre_;
  ObjectHandle followed_;
  Vector vertical_{0.0f, 0.0f, 1.0f};
  Vector horizontal_{-1.0f, 0.0f, 0.0f};
  LabelLayout labels_;
  float zoom_ = 1.0f;
  std::int32_t hoverCountdown_ = 0;
  std::int32_t viewMode_ = 1;
  std::int32_t frameCounter_ = 0;
  Vector2D origin_;
  RenderMaterial* cornerImage_ = nullptr;
  RenderMaterial* scannerIcon_ = nullptr;
  RenderMaterial* lineMaterial_ = nullptr;
  RenderMaterial* gridMaterial_ = nullptr;
  RenderMaterial* craftIcon_ = nullptr;
  FontPort* labelFont_ = nullptr;
  std::vector<MapMarker> markers_;
  std::vector<MapGridLayer> gridLayers_;
  Vector2D scrollShift_;
  // Zoom keys also while a view change runs (the star map).
  bool keysDuringChange_ = false;
  // Every craft icon drawn alike, with labels two lines high (the star map); otherwise a
  // craft's own icon is larger and turned, and labels are one line high (five while a marker
  // is hovered).
  bool plainCraftIcons_ = false;
  // World units per pixel at zoom 1 are 1 / projectionScale_.
  float panScale_ = 1.0f;

 private:
  void ReleaseGridLayers();
  void LoadResources();
  void PlaceCamera();
  void DrawGrid();
  void StepViewChange();
  void ZoomKeys();
  void DrawCourse();
  void CountDownHover();
  void HandleMouse();

  float projectionScale_;
  bool followAtEnd_ = false;
  std::int32_t targetMode_ = 0;
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
  float targetZoom_ = 0.0f;
  float startZoom_ = 0.0f;
  Position targetPosition_;
  Position startPosition_;
  ObjectHandle targetFollow_;
  // The last mouse frame's pick found a marker: no dragging.
  bool pickFound_ = false;
  // The objects the crafts' pass draws this frame (kept for the next frame's storage).
  struct DrawnObject {
    WorldObject* object;
    Vector2D point;
    float size;
    Color color;
  };
  std::vector<DrawnObject> drawnObjects_;
};
