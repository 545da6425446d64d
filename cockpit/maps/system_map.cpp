/*
 * Maps one star system with zoom_ as pixels per world unit. Rebuild gathers markers while
 * shrinking the zoom until each orbit distance fits, and the base class then has RebuildMarkers
 * turn distances into ring meshes and marker sizes. Drawing goes from the star through markers
 * with rings and their labels to the independent objects. A click hands SetView a fit code, which
 * comes back to FitZoom here.
 */
#include "cockpit/maps/system_map.h"

#include <algorithm>
#include <cstring>

#include "core/error_box.h"
#include "core/string.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/ports/presentation.h"
#include "objects/model_object.h"
#include "objects/position_units.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "ui/drawing/drawing_helpers.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/star_system.h"

namespace {

constexpr float kSystemFitShare = 0.8f;
constexpr float kSystemSunScale = 9.0e9f;
constexpr float kSystemSmallestSun = 32.0f;
constexpr float kSystemMarkerScale = 0.0015f;
constexpr float kSystemLargeMarker = 64.0f / 640.0f;
const Color kMarkerGreen{0.0f, 1.0f, 0.0f};
const Color kMarkerYellow{1.0f, 1.0f, 0.0f};
const Color kOrbitColor{0.2f, 0.4f, 0.2f};

bool MarkedOnSystemMap(const WorldObject& object) {
  return object.active && (object.isPlanet || object.IsNavigable());
}

float WorldDistance(const Position& a, const Position& b) {
  return WorldUnitsBetween(a, b).GetLength();
}

}  // namespace

// Callers use the result without a null test, StarMap::Rebuild for one, so the failing path has to
// end the program.
StarSystem* MapStarSystemOf(const char* dimensionName) {
  StarSystem* system = FindStarSystem(dimensionName);
  if (!system) {
    ShowError(
        (String("Fatal error: current star system ") + dimensionName + " not found").GetText());
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  return system;
}

SystemMap::SystemMap(Engine* engine) : ZoomableMap(engine, 1.0f) {}

void SystemMap::SetCenterObject(Dimension* dimension) {
  dimension_ = dimension;
  if (!dimension) return;
  // The map is drawn over the system's own sky.
  if (ModelObject* background = dimension->GetBackgroundModel(); background && GetScene()) {
    GetScene()->SetBackground(background->GetRendererModel());
  }
  anchor_ = dimension->GetSunPosition();
  Rebuild();
}

void SystemMap::Rebuild() {
  if (!dimension_ || !gEngine) return;
  frameCounter_ = 0;
  ClearMarkers();
  starSystem_ = MapStarSystemOf(dimension_->GetName());
  zoom_ = 1.0f;
  CentreOrigin();
  const float limit = ScreenHeight() * 0.5f;
  for (std::int32_t i = 0; i < dimension_->GetTableCount(); ++i) {
    WorldObject* object = dimension_->GetObjectAt(i);
    if (!object || !MarkedOnSystemMap(*object)) continue;
    MapMarker marker;
    object->GetHandleInto(marker.object);
    marker.distance = WorldDistance(object->GetPosition(), ReferenceOf(*object));
    // With a height of 1000 the limit is 500; a body 1e9 units out gives 500 / 1e9 = 5e-7, and the
    // 0.8 share below leaves 4e-7, which puts it 400 pixels from the centre. A distance of 0 never
    // passes the test, so it is never a divisor.
    if (marker.distance * zoom_ > limit) zoom_ = limit / marker.distance;
    markers_.push_back(marker);
  }
  zoom_ *= kSystemFitShare;
  // The layers must exist before ApplyZoom gives them meshes. FollowCentre can come last because
  // the marker offsets are differences in which centre_ cancels out.
  ResetGridLayers();
  ApplyZoom(zoom_);
  FollowCentre();
}

// Suspended bodies stay hidden in modes 1 to 3, even with force. In modes 2 and 3 a body that is
// not independent appears once its radius times zoom_ exceeds kShownRadius.
bool SystemMap::IsShown(WorldObject* object, bool force) {
  if (!object) return false;
  const bool body = (object->isPlanet || object->IsNavigable()) && !object->IsSuspended();
  if (viewMode_ == 1) return body;
  if (viewMode_ == 2 || viewMode_ == 3) {
    return body && (force || object->IsIndependent() || object->GetRadius() * zoom_ > kShownRadius);
  }
  return true;
}

// SetView switches viewMode_ before calling, so IsShown answers for the mode being entered. Apart
// from code -3, the zoom starts at 1 and only shrinks, so the result never exceeds 0.8.
float SystemMap::FitZoom(std::int32_t code, const Position& centre) {
  if (!dimension_ || !gEngine) return 1.0f;
  if (code == -3) return TacticalZoom();
  float zoom = 1.0f;
  const float limit = ScreenHeight() * 0.5f;
  Position from = centre;
  zObject* root = nullptr;
  if (code == -2) {
    // The body nearest the centre with everything that circles it.
    if (WorldObject* nearest = dimension_->FindNearestObject(centre, true)) {
      root = nearest->GetRoot();
      if (WorldObject* rootObject = AsWorld(root)) from = rootObject->GetPosition();
    }
  }
  for (std::int32_t i = 0; i < dimension_->GetTableCount(); ++i) {
    WorldObject* object = dimension_->GetObjectAt(i);
    if (!object || !object->active || !IsShown(object, true)) continue;
    // With a root set, only its own family counts; the root itself is skipped because it is the
    // point measured from.
    if (root && (object->GetRoot() != root || object == root)) continue;
    const WorldObject* parent = AsWorld(object->GetParent());
    const Position reference = parent ? parent->GetPosition() : from;
    // A moon is measured from its planet, not from the view's centre, and the radius is added so
    // that the whole disc fits. For a limit of 500 and a reach of 2e6 the zoom becomes 2.5e-4, or
    // 2e-4 after the share.
    const float reach = WorldDistance(object->GetPosition(), reference) + object->GetRadius();
    if (reach * zoom > limit) zoom = limit / reach;
  }
  return zoom * kSystemFitShare;
}

// Ring vertices are in pixels, so each new zoom needs new lists. The offset between the orbit's
// centre and the body goes into the mesh because DrawMarkers places the list at the body's own
// point.
void SystemMap::RebuildMarkers() {
  const float w = ScreenWidth();
  const float large = w * kSystemLargeMarker;
  RenderScene* scene = GetScene();
  for (MapMarker& marker : markers_) {
    WorldObject* object = Resolve(marker.object);
    if (!object) continue;
    const float ringRadius = marker.distance * zoom_;
    const std::int32_t segments = RingSegments(marker.distance);
    const Vector2D offset =
        ProjectToMap(object->GetPosition()) - ProjectToMap(ReferenceOf(*object));
    marker.picked = false;
    marker.size = MarkerSize(object->GetRadius() * w * zoom_ * kSystemMarkerScale, large, *object);
    if (marker.ring != 0 && scene) scene->DeleteVertexList(marker.ring);
    // Cleared so that a marker that gets no new ring does not keep the id of a deleted list.
    marker.ring = 0;
    // Orbits of bodies only, and none in hyperspace.
    if (!dimension_->hyperspace && object->isPlanet) {
      marker.ring = BuildRingVertices(scene, ringRadius, segments, kOrbitColor.r, kOrbitColor.g,
                                      kOrbitColor.b, offset);
    }
  }
}

void SystemMap::DrawPasses() {
  DrawStar();
  DrawMarkers();
  DrawObjects();
}

void SystemMap::DrawStar() {
  if (!starSystem_) return;
  const Vector2D p = ProjectToMap(dimension_->GetSunPosition());
  // At zoom 4e-7 and a width of 1920 the side is 4e-7 × 9e9 = 3600 pixels, just under the limit of
  // 3840; at 1e-9 it would be 9 and is raised to 32.
  const float side = std::clamp(zoom_ * kSystemSunScale, kSystemSmallestSun, 2.0f * ScreenWidth());
  DrawCentred(starSystem_->flareMaterial, p, Vector2D(side, side));
  DrawCentred(starSystem_->flareMaterial, p, Vector2D(side, side) * 0.25f);
}

void SystemMap::DrawMarkers() {
  RenderScene* scene = gEngine->activeScene;
  for (const MapMarker& marker : markers_) {
    WorldObject* object = Resolve(marker.object);
    if (!object || !IsShown(object, false)) continue;
    const Vector2D p = ProjectToMap(object->GetPosition());
    if (marker.ring != 0 && scene) {
      scene->SetVertexListProperty(marker.ring, 1, static_cast<float>(plat::ToIntClamped(p.x)),
                                   static_cast<float>(plat::ToIntClamped(p.y)), 0.0f);
      scene->DrawVertexList(marker.ring, lineMaterial_);
    }
    if (scannerIcon_) {
      scannerIcon_->SetColor(marker.picked ? kMarkerYellow : kMarkerGreen);
      scannerIcon_->SetTransparency(kIconTransparency);
      DrawCentred(scannerIcon_, p, Vector2D(marker.size, marker.size));
    }
    if (cornerImage_ && marker.picked && OnScreen(p)) {
      DrawCorners(p, kCornerMargin + marker.size, *object, kMarkerGreen);
    }
  }
  const float labelHeight = labelFont_ ? static_cast<float>(labelFont_->GetHeight()) *
                                             (hoverCountdown_ != 0 ? 5.0f : 1.0f)
                                       : 0.0f;
  for (const MapMarker& marker : markers_) {
    WorldObject* object = Resolve(marker.object);
    if (!object || !IsShown(object, false)) continue;
    const Vector2D p = ProjectToMap(object->GetPosition());
    // Called ahead of the skips because a hit also refreshes hoverCountdown_. picked reaches a
    // full marker.size each way but this test only half: at size 20 the label shows within 20
    // pixels and its details within 10.
    const bool over = IsMouseOverMarker(p.x, p.y, marker.size);
    if (hoverCountdown_ >= 1 && !over) continue;
    if (!OnScreen(p) || !labelFont_ || !marker.picked) continue;
    DrawLabelBeside(p, kCornerMargin + marker.size, *object, labelHeight, kMarkerGreen, over);
  }
}

bool SystemMap::DrawsObject(WorldObject& object) const { return object.IsIndependent(); }

void SystemMap::OnMarkerClicked(WorldObject* object) {
  // The object is also passed as the one to follow, so the map keeps up with it after the zoom.
  SetView(2, -2.0f, object->GetPosition(), 1.0f, object);
  TargetObject(*object);
}
