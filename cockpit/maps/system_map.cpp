#include "cockpit/maps/system_map.h"

#include <algorithm>
#include <cstring>

#include "cockpit/maps/map_labels.h"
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

constexpr float kFitShare = 0.8f;
constexpr float kNoFocusZoom = 0.001f;
constexpr float kVisualRangeShare = 0.85f;
constexpr float kSunScale = 9.0e9f;
constexpr float kSmallestSun = 32.0f;
constexpr float kMarkerScale = 0.0015f;
constexpr float kSmallMarker = 5.0f / 640.0f;
constexpr float kLargeMarker = 64.0f / 640.0f;
constexpr float kShownRadius = 0.01f;
constexpr std::int32_t kMaxRingSegments = 128;
constexpr float kIconTransparency = 0.2f;
constexpr float kCornerMargin = 32.75f;
constexpr float kLabelCharWidth = 7.0f;
constexpr float kLabelPadding = 20.0f;
constexpr std::int32_t kRequestTarget = -9;
const Color kGreen{0.0f, 1.0f, 0.0f};
const Color kYellow{1.0f, 1.0f, 0.0f};
const Color kRingColor{0.2f, 0.4f, 0.2f};

bool Marked(const WorldObject& object) {
  return object.active && (object.isPlanet || object.IsNavigable());
}

float Distance(const Position& a, const Position& b) { return WorldUnitsBetween(a, b).GetLength(); }

}  // namespace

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

void SystemMap::SetAlignment(Engine* engine, std::int32_t horizontalMode,
                             std::int32_t verticalMode) {
  UIWidget::SetAlignment(engine, horizontalMode, verticalMode);
  if (!gEngine) gEngine = engine;
  Rebuild();
}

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
    if (!object || !Marked(*object)) continue;
    MapMarker marker;
    object->GetHandleInto(marker.object);
    marker.distance = Distance(object->GetPosition(), ReferenceOf(*object));
    if (marker.distance * zoom_ > limit) zoom_ = limit / marker.distance;
    markers_.push_back(marker);
  }
  zoom_ *= kFitShare;
  ResetGridLayers();
  ApplyZoom(zoom_);
  FollowCentre();
}

bool SystemMap::IsShown(WorldObject* object, bool force) {
  if (!object) return false;
  const bool body = (object->isPlanet || object->IsNavigable()) && !object->IsSuspended();
  if (viewMode_ == 1) return body;
  if (viewMode_ == 2 || viewMode_ == 3) {
    return body && (force || object->IsIndependent() || object->GetRadius() * zoom_ > kShownRadius);
  }
  return true;
}

float SystemMap::FitZoom(std::int32_t code, const Position& centre) {
  if (!dimension_ || !gEngine) return 1.0f;
  if (code == -3) {
    // No focus craft, or one that sees nothing: the widest view.
    Craft* focus = AsCraftObject(gEngine->playerCraft);
    if (!focus || !(focus->visualRange > 0.0f)) return kNoFocusZoom;
    return ScreenWidth() * kVisualRangeShare / focus->visualRange;
  }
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
    if (root && (object->GetRoot() != root || object == root)) continue;
    const WorldObject* parent = AsWorld(object->GetParent());
    const Position reference = parent ? parent->GetPosition() : from;
    const float reach = Distance(object->GetPosition(), reference) + object->GetRadius();
    if (reach * zoom > limit) zoom = limit / reach;
  }
  return zoom * kFitShare;
}

void SystemMap::RebuildMarkers() {
  const float w = ScreenWidth();
  const float small = w * kSmallMarker;
  const float large = w * kLargeMarker;
  RenderScene* scene = GetScene();
  for (MapMarker& marker : markers_) {
    WorldObject* object = Resolve(marker.object);
    if (!object) continue;
    const float ringRadius = marker.distance * zoom_;
    const std::int32_t segments =
        std::min(plat::ToIntClamped(ringRadius / 10.0f + 16.0f), kMaxRingSegments);
    const Vector2D offset =
        ProjectToMap(object->GetPosition()) - ProjectToMap(ReferenceOf(*object));
    marker.picked = false;
    float size = object->GetRadius() * w * zoom_ * kMarkerScale;
    if (size > large) {
      size = large;
    } else if (size < small) {
      size = object->GetModelCount() > 0 ? small : small * 0.5f;
    }
    marker.size = size;
    if (marker.ring != 0 && scene) scene->DeleteVertexList(marker.ring);
    marker.ring = 0;
    // Orbits of bodies only, and none in hyperspace.
    if (!dimension_->hyperspace && object->isPlanet) {
      marker.ring = BuildRingVertices(scene, ringRadius, segments, kRingColor.r, kRingColor.g,
                                      kRingColor.b, offset);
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
  const float side = std::clamp(zoom_ * kSunScale, kSmallestSun, 2.0f * ScreenWidth());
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
      scannerIcon_->SetColor(marker.picked ? kYellow : kGreen);
      scannerIcon_->SetTransparency(kIconTransparency);
      DrawCentred(scannerIcon_, p, Vector2D(marker.size, marker.size));
    }
    if (cornerImage_ && marker.picked && OnScreen(p)) {
      DrawMapLabel(MapLabel{p, p, kCornerMargin + marker.size, object, nullptr, cornerImage_,
                            kGreen, false});
    }
  }
  const float labelHeight = labelFont_ ? static_cast<float>(labelFont_->GetHeight()) *
                                             (hoverCountdown_ != 0 ? 5.0f : 1.0f)
                                       : 0.0f;
  for (const MapMarker& marker : markers_) {
    WorldObject* object = Resolve(marker.object);
    if (!object || !IsShown(object, false)) continue;
    const Vector2D p = ProjectToMap(object->GetPosition());
    const bool over = IsMouseOverMarker(p.x, p.y, marker.size);
    if (hoverCountdown_ >= 1 && !over) continue;
    if (!OnScreen(p) || !labelFont_ || !marker.picked) continue;
    const float width =
        kLabelCharWidth * static_cast<float>(std::strlen(object->GetFullName())) + kLabelPadding;
    const Vector2D at = labels_.Add(p.x, p.y, width, labelHeight);
    DrawMapLabel(
        MapLabel{p, at, kCornerMargin + marker.size, object, labelFont_, nullptr, kGreen, over});
  }
}

bool SystemMap::DrawsObject(WorldObject& object) const { return object.IsIndependent(); }

void SystemMap::OnMarkerClicked(WorldObject* object) {
  SetView(2, -2.0f, object->GetPosition(), 1.0f, object);
  gEngine->PerformAction(kRequestTarget, object->GetId(), 0);
}
