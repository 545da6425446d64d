/*
 * Supplies the zooming, panning, following, picking and object drawing that the maps share.
 * DrawContents runs a frame: it works out the centre, draws, and only then advances a view change
 * and reads the mouse, so mouse input shows on the next frame. SetView starts a change,
 * StepViewChange carries it out, and ApplyZoom rebuilds what is measured in pixels. anchor_ is an
 * absolute position while followed_ is empty and an offset from the followed object otherwise, so
 * code that changes one must convert the other.
 */
#include "cockpit/maps/zoomable_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ai/affiliation.h"
#include "cockpit/cockpit_keys.h"
#include "cockpit/maps/map_labels.h"
#include "craft/autopilot_drive.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/label_rect.h"
#include "engine/input/fixed_keys.h"
#include "engine/ports/presentation.h"
#include "objects/object_info.h"
#include "objects/position_units.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "ui/drawing/drawing_helpers.h"
#include "world/dimension.h"

namespace {

constexpr std::int32_t kMapGridLayerCount = 3;
// Each layer scrolls by the map's shift divided by its divisor: a pan of 100 pixels moves them
// 100, 10 and 1 pixels, which gives the grid its depth.
constexpr float kMapGridDivisors[kMapGridLayerCount] = {1.0f, 10.0f, 100.0f};
constexpr float kMapSmallestGridBase = 0.1f;
constexpr std::int32_t kMapMaxGridDoublings = 100;
constexpr float kMapGridAlpha = 0.3f;
constexpr float kMapGridAlphaDuringChange = 0.1f;
constexpr float kMapFovBase = 3.14f;
constexpr float kMapFovFactor = 3.5f;
constexpr float kMapFovFactorMin = 1.5f;
constexpr float kMapFovFactorMax = 10.0f;
constexpr float kMapScreenMargin = -100.0f;
constexpr float kMapScreenMarginFactor = 1.1f;
// The countdown is set while a marker is under the mouse and lowered once at the end of each
// frame. After the mouse leaves, the next frame still starts at 1 and ends at 0, so hovering
// outlasts the mouse by one frame.
constexpr std::int32_t kMapHoverFrames = 2;
constexpr float kMapZoomOutFactor = 0.3f;
constexpr float kMapZoomInFactor = 3.0f;
constexpr float kMapZoomKeySeconds = 0.3f;
constexpr float kMapCourseTransparency = 0.5f;
constexpr float kMapLabelCharWidth = 7.0f;
constexpr float kMapLabelPadding = 20.0f;
// The name's line starts this far below a label's point.
constexpr float kMapLabelTextTop = 5.0f;
constexpr float kMapNoFocusZoom = 0.001f;
constexpr float kMapVisualRangeShare = 0.85f;
constexpr float kMapSmallMarker = 5.0f / 640.0f;
constexpr std::int32_t kMapRequestTarget = -9;
constexpr float kMapHitTransparency = 0.5f;
constexpr float kMapIconScale = 0.75f;
constexpr float kMapOwnIconScale = 1.5f;
constexpr float kMapHitScale = 1.5f;
constexpr float kMapIconTurn = 1.57f;
constexpr float kMapOwnIconTurn = 3.14f;
constexpr float kMapSmallestIcon = 4.0f;
constexpr float kMapLargestIcon = 1024.0f;
constexpr float kMapStarLabelLines = 2.0f;
constexpr float kMapHoveredLabelLines = 5.0f;
constexpr float kMapSmallestDrawnIcon = 0.001f;
const Color kMapWhite{1.0f, 1.0f, 1.0f};
const Color kMapGrey{0.5f, 0.5f, 0.5f};
const Color kMapRed{1.0f, 0.0f, 0.0f};

bool InMapViewModes(std::int32_t mode) { return mode >= 1 && mode <= 3; }

}  // namespace

ZoomableMap::ZoomableMap(Engine* engine, float projectionScale)
    : MapView(engine), projectionScale_(projectionScale) {
  if (!engine || !engine->renderer) return;
  lineMaterial_ = engine->renderer->CreateMaterial("");
  lineMaterial_->SetColor(Color(0.0f, 1.0f, 0.0f));
  lineMaterial_->SetAlphaBlendMode(kBlendAdd);
  gridMaterial_ = engine->renderer->CreateMaterial("");
  gridMaterial_->SetColor(Color(0.1f, 0.1f, 0.1f));
  gridMaterial_->SetAlphaBlendMode(kBlendAdd);
}

ZoomableMap::~ZoomableMap() {
  ClearMarkers();
  ReleaseGridLayers();
}

float ZoomableMap::TacticalZoom() const {
  const Craft* focus = AsCraftObject(gEngine ? gEngine->playerCraft : nullptr);
  if (!focus || !(focus->visualRange > 0.0f)) return kMapNoFocusZoom;
  return ScreenWidth() * kMapVisualRangeShare / focus->visualRange;
}

// At a width of 1280 small is 10 pixels, and an object without models may go down to 5.
float ZoomableMap::MarkerSize(float computed, float largest, const WorldObject& object) {
  const float small = ScreenWidth() * kMapSmallMarker;
  if (computed > largest) return largest;
  if (computed < small) return object.GetModelCount() > 0 ? small : small * 0.5f;
  return computed;
}

// Larger rings need more segments to look round: a distance times zoom_ of 400 gives 400 / 10 + 16
// = 56, and a distance of 0 gives 16.
std::int32_t ZoomableMap::RingSegments(float distance) const {
  return std::min(plat::ToIntClamped(distance * zoom_ / 10.0f + 16.0f), kMaxRingSegments);
}

// An estimate from the name's byte count, not a measured width: ten bytes reserve 10 × 7 + 20 = 90
// pixels.
float ZoomableMap::LabelWidth(const WorldObject& object) {
  return kMapLabelCharWidth * static_cast<float>(std::strlen(object.GetFullName())) +
         kMapLabelPadding;
}

void ZoomableMap::TargetObject(const WorldObject& object) {
  if (gEngine) gEngine->PerformAction(kMapRequestTarget, object.GetId(), 0);
}

void ZoomableMap::SetAlignment(Engine* engine, std::int32_t horizontalMode,
                               std::int32_t verticalMode) {
  UIWidget::SetAlignment(engine, horizontalMode, verticalMode);
  if (!gEngine) gEngine = engine;
  Rebuild();
}

// The ring ids are kept in the markers, so the lists have to be deleted before the vector is
// cleared, or nothing here could reach them again.
void ZoomableMap::ClearMarkers() {
  if (gEngine && gEngine->renderer && GetScene()) {
    for (const MapMarker& marker : markers_) {
      if (marker.ring != 0) GetScene()->DeleteVertexList(marker.ring);
    }
  }
  markers_.clear();
}

void ZoomableMap::ReleaseGridLayers() {
  if (gEngine && gEngine->renderer && GetScene()) {
    for (const MapGridLayer& layer : gridLayers_) {
      if (layer.mesh != 0) GetScene()->DeleteVertexList(layer.mesh);
    }
  }
  gridLayers_.clear();
}

// The layers get their cell size, final wrap and mesh in ApplyZoom, so a Rebuild has to call that
// afterwards.
void ZoomableMap::ResetGridLayers() {
  ReleaseGridLayers();
  for (float divisor : kMapGridDivisors) {
    MapGridLayer layer;
    layer.divisor = divisor;
    layer.wrap = ScreenWidth() * 0.1f;
    gridLayers_.push_back(layer);
  }
}

void ZoomableMap::CentreOrigin() {
  origin_ = Vector2D(ScreenWidth() * 0.5f, ScreenHeight() * 0.5f);
}

float ZoomableMap::ScreenWidth() { return gEngine ? gEngine->screenWidthF : 0.0f; }
float ZoomableMap::ScreenHeight() { return gEngine ? gEngine->screenHeightF : 0.0f; }

bool ZoomableMap::OnScreen(const Vector2D& p) {
  return p.x > kMapScreenMargin && p.y > kMapScreenMargin &&
         p.x < ScreenWidth() * kMapScreenMarginFactor &&
         p.y < ScreenHeight() * kMapScreenMarginFactor;
}

// An id below 1 means no object. Callers test for null at each use, because an object can vanish
// while its marker stays.
WorldObject* ZoomableMap::Resolve(ObjectHandle handle) const {
  if (!dimension_ || handle.id < 1) return nullptr;
  return dimension_->ResolveHandle(handle);
}

Position ZoomableMap::ReferenceOf(WorldObject& object) const {
  if (WorldObject* parent = AsWorld(object.GetParent())) return parent->GetPosition();
  return dimension_ ? dimension_->GetSunPosition() : Position();
}

// The result holds only for the present centre_ and zoom_. At projection scale 1 and zoom 4e-7, a
// point 1e9 units along horizontal_ lies 400 pixels from origin_.
Vector2D ZoomableMap::ProjectToMap(const Position& position) const {
  const Vector v = WorldUnitsBetween(centre_, position) * (zoom_ * projectionScale_);
  return Vector2D(horizontal_.GetDotWith(v) + origin_.x, vertical_.GetDotWith(v) + origin_.y);
}

// A hit has a side effect: it refreshes hoverCountdown_, which hides the cursor and narrows the
// labels drawn. side is the full width, so the reach is half of it each way.
bool ZoomableMap::IsMouseOverMarker(float x, float y, float side) {
  if (!gEngine) return false;
  const Vector2D& mouse = gEngine->mousePosition;
  const float half = side * 0.5f;
  const bool over =
      x - half < mouse.x && mouse.x < x + half && y - half < mouse.y && mouse.y < y + half;
  if (over) hoverCountdown_ = kMapHoverFrames;
  return over;
}

// Where markers overlap, the first in list order wins. The reach is the full marker.size each way,
// twice that of IsMouseOverMarker.
WorldObject* ZoomableMap::PickHoveredMarker() {
  if (!gEngine) return nullptr;
  const Vector2D& mouse = gEngine->mousePosition;
  for (MapMarker& marker : markers_) {
    marker.picked = false;
    WorldObject* object = Resolve(marker.object);
    if (!object || !IsShown(object, false)) continue;
    const Vector2D p = ProjectToMap(object->GetPosition());
    if (p.x - marker.size <= mouse.x && mouse.x <= p.x + marker.size &&
        p.y - marker.size <= mouse.y && mouse.y <= p.y + marker.size) {
      marker.picked = true;
      return object;
    }
  }
  return nullptr;
}

// A negative zoom is a fit code, so -2.0 asks for FitZoom(-2). The target values are only stored
// here; DrawContents steps the change while duration_ is above 0, so the duration has to be
// positive.
void ZoomableMap::SetView(std::int32_t mode, float zoom, Position centre, float duration,
                          WorldObject* follow) {
  if (!dimension_ || !gEngine) return;
  elapsed_ = 0.0f;
  duration_ = duration;
  targetMode_ = mode;
  if (zoom < 0.0f) {
    // Visibility follows the new mode while the fit is worked out.
    const std::int32_t saved = viewMode_;
    viewMode_ = mode;
    targetZoom_ = FitZoom(plat::ToIntClamped(zoom), centre);
    viewMode_ = saved;
  } else {
    targetZoom_ = zoom;
  }
  startZoom_ = zoom_;
  targetPosition_ = centre;
  startPosition_ = anchor_;
  followAtEnd_ = false;
  // Turns the offset back into an absolute position before followed_ is cleared, so that the map
  // does not jump as the change begins. If the followed object is gone, the anchor takes the last
  // centre.
  if (followed_.id > 0 && !follow) {
    if (WorldObject* followed = Resolve(followed_)) {
      startPosition_ = startPosition_ + followed->GetPosition();
      anchor_ = centre_ = startPosition_;
    } else {
      anchor_ = centre_;
    }
    followed_ = ObjectHandle{};
  }
  if (follow) {
    followAtEnd_ = true;
    if (WorldObject* followed = Resolve(followed_)) {
      startPosition_ = startPosition_ + followed->GetPosition();
      anchor_ = startPosition_;
      followed_ = ObjectHandle{};
    }
  }
  for (MapMarker& marker : markers_) marker.picked = false;
  if (!follow) {
    targetFollow_ = ObjectHandle{};
  } else {
    follow->GetHandleInto(targetFollow_);
    // Stored relative to the object, so the target moves along with it during the change. A system
    // map click passes the object's own position, which makes this offset zero.
    targetPosition_ = targetPosition_ - follow->GetPosition();
  }
}

void ZoomableMap::ApplyZoom(float zoom) {
  zoom_ = zoom;
  if (!dimension_ || !gEngine || !CanRebuildForZoom()) return;
  RebuildMarkers();
  // The doubling keeps grid cells from becoming tiny: zoom 4e-7 has the root 6.3e-4, which eight
  // doublings lift to about 0.162. At a width of 1920 the first layer's cell is then 7680 × 0.4 ×
  // 0.162, about 497 pixels. At zoom 0 doubling would never help, so the test for base above 0
  // ends the loop at once.
  float base = std::sqrt(std::max(zoom_, 0.0f));
  for (std::int32_t i = 0; i < kMapMaxGridDoublings && base < kMapSmallestGridBase && base > 0.0f;
       ++i) {
    base *= 2.0f;
  }
  const float w = ScreenWidth();
  const float extent = 4.0f * w;
  // A duration_ above 0 marks a running change, during which the grid is dimmer. Each further
  // layer gets a quarter of the alpha before it: 0.3, 0.075, 0.01875.
  float alpha = duration_ > 0.0f ? kMapGridAlphaDuringChange : kMapGridAlpha;
  RenderScene* scene = GetScene();
  for (std::size_t i = 0; i < gridLayers_.size(); ++i) {
    MapGridLayer& layer = gridLayers_[i];
    layer.cell = extent * 0.4f * base / static_cast<float>(i + 1);
    layer.wrap = w;
    if (layer.mesh != 0 && scene) scene->DeleteVertexList(layer.mesh);
    // Centred on the point where it is placed.
    layer.mesh =
        BuildGridVertices(scene, extent, extent, layer.cell, layer.cell, alpha * 0.5f, alpha * 0.6f,
                          alpha, Vector(-extent * 0.5f, -extent * 0.5f, 0.0f));
    alpha *= 0.25f;
  }
  // The background narrows slightly as the map zooms in.
  const float factor = std::clamp(std::pow(std::max(zoom_, 0.0f), 1.0f / 32.0f) * kMapFovFactor,
                                  kMapFovFactorMin, kMapFovFactorMax);
  // The 32nd root flattens the huge zoom range: at zoom 1 the factor is 3.5 and the angle about
  // 0.90, while at 4e-7 they are about 2.2 and 1.42.
  if (scene) scene->GetCamera()->SetFieldOfView(kMapFovBase / factor);
}

// If the followed object is gone, centre_ stays where it was. scrollShift_ is the centre's
// movement in pixels since the previous call; DrawGrid adds it to the layers, so this has to run
// before it, once per frame.
void ZoomableMap::FollowCentre() {
  const Position previous = centre_;
  if (followed_.id < 1) {
    centre_ = anchor_;
  } else if (WorldObject* followed = Resolve(followed_)) {
    centre_ = anchor_ + followed->GetPosition();
  }
  scrollShift_ = ProjectToMap(centre_) - ProjectToMap(previous);
}

void ZoomableMap::DrawLabelBeside(const Vector2D& p, float bracket, WorldObject& object,
                                  float height, const Color& color, bool details) {
  const float line = labelFont_ ? static_cast<float>(labelFont_->GetHeight()) : 0.0f;
  // The layout keeps the box asked for from the name's top, or the lines as drawn if taller.
  const float kept = std::max(height, LabelLinesHeight(line, details));
  const Vector2D at =
      labels_.Add(p.x + bracket * 0.5f, p.y - line * 0.5f, LabelWidth(object), kept);
  DrawMapLabel(MapLabel{p, Vector2D(at.x, at.y - kMapLabelTextTop), bracket, &object, labelFont_,
                        nullptr, color, details});
}

void ZoomableMap::DrawCorners(const Vector2D& p, float bracket, WorldObject& object,
                              const Color& color) {
  // The Engine draws the four corners in one square round the point.
  const float half = kLabelCornerPixels * 0.5f;
  // The square is registered before labels are added, which is why the drawing methods handle
  // brackets in an earlier loop than labels.
  labels_.KeepOut(p.x - half, p.y - half, kLabelCornerPixels, kLabelCornerPixels);
  DrawMapLabel(MapLabel{p, p, bracket, &object, nullptr, cornerImage_, color, false});
}

void ZoomableMap::DrawCentred(RenderMaterial* image, const Vector2D& centre, const Vector2D& size,
                              float angle) const {
  if (!image || !gEngine || !gEngine->activeScene) return;
  gEngine->activeScene->DrawSprite(image, centre - size * 0.5f, size, angle, 0, 1, 0);
}

// The order counts: FollowCentre sets the centre and grid shift that the drawing uses, and labels_
// is emptied before anything reserves room in it. The hover countdown is lowered only after the
// passes have had their chance to refresh it.
void ZoomableMap::DrawContents(float milliseconds) {
  if (!gEngine) return;
  MapView::DrawContents(milliseconds);
  LoadResources();
  FollowCentre();
  if (InMapViewModes(viewMode_)) {
    PlaceCamera();
    labels_.Clear();
    DrawGrid();
    if (dimension_) DrawPasses();
  }
  if (duration_ > 0.0f) {
    StepViewChange();
    if (keysDuringChange_) ZoomKeys();
  } else {
    ZoomKeys();
  }
  DrawCourse();
  CountDownHover();
  EdgeScroll();
  HandleMouse();
  ++frameCounter_;
}

void ZoomableMap::LoadResources() {
  Engine& engine = *gEngine;
  if (!labelFont_) labelFont_ = engine.GetFont("smallfont");
  if (!cornerImage_) cornerImage_ = engine.FindMaterial("target-corner");
  if (!scannerIcon_) scannerIcon_ = engine.FindMaterial("default-scanner-icon");
  if (!craftIcon_) {
    craftIcon_ = engine.FindMaterial("craft_icon");
    if (craftIcon_) craftIcon_->SetAlphaBlendMode(kBlendAdd);
  }
}

// The camera stays at the origin and looks along the normal of the map's plane, so panning does
// not move it; markers reach the screen through ProjectToMap instead.
void ZoomableMap::PlaceCamera() {
  RenderScene* scene = gEngine->activeScene;
  if (!scene) return;
  RenderCamera* camera = scene->GetCamera();
  camera->SetPosition(Vector());
  camera->SetViewDirection(-horizontal_.GetCrossWith(vertical_));
  camera->SetUp(vertical_);
}

void ZoomableMap::DrawGrid() {
  RenderScene* scene = gEngine->activeScene;
  if (!scene) return;
  for (MapGridLayer& layer : gridLayers_) {
    layer.scroll = layer.scroll + scrollShift_ * (1.0f / layer.divisor);
    // Wrapping keeps the scroll between 0 and wrap. With wrap equal to the width w, the mesh's
    // centre lies between -0.5 w and 0.5 w, and since the mesh reaches 2 w each way it still
    // covers 0 to w at both ends.
    if (layer.wrap > 0.0f) {
      layer.scroll.x -= std::floor(layer.scroll.x / layer.wrap) * layer.wrap;
      layer.scroll.y -= std::floor(layer.scroll.y / layer.wrap) * layer.wrap;
    }
    if (layer.mesh == 0) continue;
    scene->SetVertexListProperty(
        layer.mesh, 1,
        static_cast<float>(plat::ToIntClamped(ScreenWidth() * 0.5f - layer.scroll.x)),
        static_cast<float>(plat::ToIntClamped(ScreenHeight() * 0.5f - layer.scroll.y)), 0.0f);
    scene->DrawVertexList(layer.mesh, gridMaterial_);
  }
}

void ZoomableMap::StepViewChange() {
  elapsed_ += gEngine->frameSeconds;
  if (elapsed_ >= duration_) {
    elapsed_ = 0.0f;
    // Cleared before ApplyZoom so that the final grid is built with its full alpha.
    duration_ = 0.0f;
    viewMode_ = targetMode_;
    zoom_ = targetZoom_;
    // The stored target is an offset when an object is to be followed, so the anchor and followed_
    // must change in the same step; one without the other would misplace the map.
    anchor_ = targetPosition_;
    if (followAtEnd_) followed_ = targetFollow_;
    ApplyZoom(zoom_);
    return;
  }
  const float t = elapsed_ / duration_;
  zoom_ = (1.0f - t) * startZoom_ + t * targetZoom_;
  Position goal = targetPosition_;
  bool moves = true;
  // followed_ is empty while the change runs, so anchor_ has to be absolute and the object's
  // present position is added on each step.
  if (targetFollow_.id > 0) {
    if (WorldObject* target = Resolve(targetFollow_)) {
      goal = goal + target->GetPosition();
    } else {
      // The target is gone: the change ends on the next frame, where it stands.
      elapsed_ = duration_;
      moves = false;
    }
  }
  // Zooming in jumps to the goal at once; zooming out stays put until the end.
  anchor_ = (moves && targetZoom_ >= startZoom_) ? goal : startPosition_;
  viewMode_ = targetMode_;
  ApplyZoom(zoom_);
}

// Zooming in wins when both keys are pressed. The two steps are not exact inverses: in and then
// out gives 3 × 0.3 = 0.9 of the old zoom.
void ZoomableMap::ZoomKeys() {
  Engine& engine = *gEngine;
  const bool out = engine.WasKeyPressed(FixedKeyCode(FixedKeyId::kZoomOut));
  const bool in = engine.WasKeyPressed(FixedKeyCode(FixedKeyId::kZoomIn));
  if (!out && !in) return;
  const float factor = in ? kMapZoomInFactor : kMapZoomOutFactor;
  SetView(viewMode_, zoom_ * factor, centre_, kMapZoomKeySeconds, Resolve(followed_));
}

void ZoomableMap::DrawCourse() {
  Craft* craft = AsCraftObject(gEngine->playerCraft);
  AutopilotDrive* drive = craft ? craft->autopilotDrive : nullptr;
  if (!drive || drive->GetState() <= 0 || !lineMaterial_ || !gEngine->activeScene) return;
  lineMaterial_->SetAlphaBlendMode(kBlendAdd);
  lineMaterial_->SetTransparency(kMapCourseTransparency);
  const Vector2D from = ProjectToMap(craft->GetPosition());
  const Vector2D to = ProjectToMap(drive->GetDestination());
  gEngine->activeScene->DrawLine2D(lineMaterial_, from.x, from.y, to.x, to.y);
}

void ZoomableMap::CountDownHover() {
  Engine& engine = *gEngine;
  if (hoverCountdown_ > 0) --hoverCountdown_;
  // The cursor hides while the mouse is over a marker.
  if (hoverCountdown_ > 0 && engine.currentCursor) {
    engine.SelectCursor(-1);
  } else if (hoverCountdown_ < 1 && !engine.currentCursor) {
    engine.SelectCursor(0);
  }
}

// Skipping running view changes also keeps a held button from restarting the change that its own
// click began.
void ZoomableMap::HandleMouse() {
  Engine& engine = *gEngine;
  if (frameCounter_ % 2 != 0 || duration_ != 0.0f || engine.hoveredWidget) return;
  const bool leftDown = engine.keyStates[cockpit_key::kLeftMouse] != 0;
  // A drag starts only if the last pick found nothing. While it lasts the method returns before
  // picking, so crossing a marker with the button down does not click it; a click needs the mouse
  // on the marker in an earlier handled frame.
  if (!pickFound_ && leftDown) {
    // Dragging pans the map opposite to the mouse, which stays at the screen's centre.
    const Vector move(static_cast<float>(engine.mouseMoveX), 0.0f,
                      -static_cast<float>(engine.mouseMoveY));
    anchor_ = Position::AddVector(anchor_, move, panScale_ / zoom_);
    engine.SetMousePosition(plat::ToIntClamped(ScreenWidth() * 0.5f),
                            plat::ToIntClamped(ScreenHeight() * 0.5f));
    return;
  }
  WorldObject* picked = PickHoveredMarker();
  pickFound_ = picked != nullptr;
  if (picked) OnMarkerHovered(picked);
  if (picked && leftDown && InMapViewModes(viewMode_)) OnMarkerClicked(picked);
  if (engine.keyStates[cockpit_key::kRightMouse] && viewMode_ == 2) {
    SetView(1, -1.0f, dimension_ ? dimension_->GetSunPosition() : Position(), 1.0f, nullptr);
  }
}

// Objects are collected first, then icons and brackets are drawn, and labels come last so that
// they lie on top. drawnObjects_ holds raw pointers and is meant for this call alone.
void ZoomableMap::DrawObjects() {
  Engine& engine = *gEngine;
  WorldObject* focus = AsWorld(engine.playerCraft);
  Craft* viewer = AsCraftObject(engine.playerCraft);
  drawnObjects_.clear();
  for (std::int32_t i = 0; i < dimension_->GetTableCount(); ++i) {
    WorldObject* object = dimension_->GetObjectAt(i);
    if (!object || !object->active || object->isPlanet || object->IsNavigable() ||
        !DrawsObject(*object)) {
      continue;
    }
    // The player's craft needs only the filters above. Others also need view mode 3, detection by
    // that craft and a radius times zoom_ of at least 0.001.
    if (object != focus) {
      if (viewMode_ < 3 || !viewer || !viewer->CanDetect(object, false) ||
          object->GetRadius() * zoom_ < kMapSmallestDrawnIcon) {
        continue;
      }
    }
    const Vector2D p = ProjectToMap(object->GetPosition());
    const float size = std::clamp(object->GetRadius() * zoom_, kMapSmallestIcon, kMapLargestIcon);
    Color color = kMapGrey;
    if (object == focus) {
      color = kMapWhite;
    } else if (Craft* craft = AsCraftObject(object)) {
      if (Affiliation* side = craft->GetAffiliation()) color = side->GetThemeColor();
    }
    drawnObjects_.push_back(DrawnObject{object, p, size, color});
  }

  for (const DrawnObject& drawn : drawnObjects_) {
    WorldObject& object = *drawn.object;
    if (craftIcon_ && scannerIcon_) {
      RenderMaterial* own = object.GetInfo() ? object.GetInfo()->GetIcon() : nullptr;
      RenderMaterial* icon = own ? own : craftIcon_;
      // On the system map the default icon's nose points down the screen and a rendered
      // icon's up; the star map draws every icon as the default one.
      const bool rendered = own && !plainCraftIcons_;
      const float aspect = object.GetModelAspect() > 0.0f ? object.GetModelAspect() : 1.0f;
      // For a drawn size of 40, a rendered icon becomes 40 × 1.5 × 0.75 = 45 pixels square, while
      // a default one with aspect 2 becomes 30 by 60.
      Vector2D size = rendered ? Vector2D(drawn.size, drawn.size) * kMapOwnIconScale
                               : Vector2D(drawn.size, drawn.size * aspect);
      size = size * kMapIconScale;
      const Vector& forward = object.GetForwardAxis();
      const float angle = Vector2D(forward.x, forward.z).CalculateAngle() + kMapIconTurn +
                          (rendered ? kMapOwnIconTurn : 0.0f);
      // Objects can share an icon material, so its colour and transparency are set before each
      // sprite; the red sprite below would otherwise tint the next craft.
      icon->SetColor(drawn.color);
      icon->SetTransparency(kIconTransparency);
      DrawCentred(icon, drawn.point, size, angle);
      if (Craft* craft = AsCraftObject(&object); craft && craft->frameDamage > 0.0f) {
        icon->SetColor(kMapRed);
        icon->SetTransparency(kMapHitTransparency);
        DrawCentred(icon, drawn.point, size * kMapHitScale, angle);
      }
    }
    if (OnScreen(drawn.point) && cornerImage_ && !object.IsInObjectField()) {
      const Color corner = &object == focus ? kMapWhite
                           : scannerIcon_   ? scannerIcon_->GetColor()
                                            : kMapGrey;
      DrawCorners(drawn.point, kCornerMargin + drawn.size, object, corner);
    }
  }

  if (!labelFont_) return;
  const float lines = plainCraftIcons_       ? kMapStarLabelLines
                      : hoverCountdown_ != 0 ? kMapHoveredLabelLines
                                             : 1.0f;
  const float labelHeight = static_cast<float>(labelFont_->GetHeight()) * lines;
  for (const DrawnObject& drawn : drawnObjects_) {
    WorldObject& object = *drawn.object;
    if (!OnScreen(drawn.point) || object.IsInObjectField()) continue;
    // Has to come before the skip, because a hit sets hoverCountdown_ and so drops the later
    // labels that are not under the mouse.
    const bool over = IsMouseOverMarker(drawn.point.x, drawn.point.y, drawn.size);
    // While a marker is hovered, and for child objects, only the labels under the mouse.
    if ((hoverCountdown_ >= 1 || object.GetParent()) && !over) continue;
    DrawLabelBeside(drawn.point, kCornerMargin + drawn.size, object, labelHeight, drawn.color,
                    over);
  }
}
