/*
 * Shows a section of the galaxy with one marker per jump point of a dimension. Rebuild collects
 * the markers, picks the centre and fits the zoom, and the base class's ApplyZoom then calls back
 * into RebuildMarkers for everything measured in pixels. DrawPasses reads those markers to draw
 * symbols and connection lines first, then labels, then crafts. A click starts a view change and
 * selects a system, while edge scrolling moves the anchor; the base class turns both into a new
 * centre on later frames.
 */
#include "cockpit/maps/star_map.h"

#include <algorithm>
#include <cstring>

#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "cockpit/maps/system_map.h"
#include "core/string.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/ports/presentation.h"
#include "object/type_codes.h"
#include "objects/position_units.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "ui/drawing/drawing_helpers.h"
#include "ui/model/model_files.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/star_system.h"

namespace {

// Pixels per world unit at zoom 1.
constexpr float kStarProjectionScale = 0.0001f;
// Ten galaxy units over half the screen's height (a galaxy unit is 9e8 world units).
constexpr float kStarSystemViewZoom = 1.1111111e-09f * 1000.0f;
constexpr float kStarMarkerScale = 200.0f;
constexpr float kStarBigMarker = 128.0f / 640.0f;
constexpr float kStarEmphasisedSize = 20.0f;
// Divided by the projection scale of 0.0001 this is 9.9e8 world units, so a homeRadius of 1 gives
// a ring 1.1 galaxy units in radius.
constexpr float kStarHomeRingScale = 99000.0f;
constexpr float kStarEdgeSpeed = 3000.0f;
constexpr float kStarEdgeMargin = 0.01f;
constexpr float kStarCoordinatesInset = 100.0f;
constexpr float kStarCoordinatesTop = 10.0f;

struct StarMarkerColors {
  Color marker, label;
};

const Color kStarCurrentLine{0.8f, 0.7f, 0.0f};
const Color kStarOtherLine{0.0f, 0.2f, 0.0f};
const Color kStarRingTint{1.0f, 1.0f, 1.0f};

}  // namespace

// Zoom keys are accepted even while a view change runs. The large panScale_ makes up for the
// projection scale: 3000 × 0.0001 moves the map 0.3 pixels per pixel of mouse drag, whatever the
// zoom.
StarMap::StarMap(Engine* engine) : ZoomableMap(engine, kStarProjectionScale) {
  keysDuringChange_ = true;
  plainCraftIcons_ = true;
  panScale_ = kStarEdgeSpeed;
}

StarMap::~StarMap() {
  if (gEngine && gEngine->renderer && background_) gEngine->renderer->ReleaseModel(background_);
  background_ = nullptr;
}

void StarMap::SetCenterObject(Dimension* dimension) {
  dimension_ = dimension;
  // One background model for every opening.
  if (!background_ && gEngine && gEngine->renderer && GetScene()) {
    background_ = gEngine->renderer->CreateModel();
    LoadModelFile("starmap_background", background_);
    GetScene()->AddItem(background_);
  }
  if (!dimension) return;
  anchor_ = dimension->GetSunPosition();
  Rebuild();
}

// FitZoom needs markers_ filled, and ApplyZoom needs the stored distances and the fresh grid
// layers, so both come last. current_ is taken from the Engine's current dimension, which need not
// be the one shown.
void StarMap::Rebuild() {
  if (!dimension_ || !gEngine) return;
  frameCounter_ = 0;
  ClearMarkers();
  CentreOrigin();
  for (std::int32_t i = 0; i < dimension_->GetTableCount(); ++i) {
    WorldObject* portal = dimension_->GetObjectAt(i);
    if (!portal || !portal->active || !(portal->isPlanet || portal->IsNavigable()) ||
        portal->GetTypeCode() != kTypeJumpPoint) {
      continue;
    }
    MapMarker marker;
    marker.starSystem = FindStarSystem(portal->GetName());
    portal->GetHandleInto(marker.object);
    marker.distance = WorldUnitsBetween(portal->GetPosition(), ReferenceOf(*portal)).GetLength();
    markers_.push_back(marker);
  }
  ResetGridLayers();
  Dimension* current = AsDimension(gEngine->currentDimension);
  current_ = MapStarSystemOf(current ? current->GetName() : "");
  // Outside hyperspace the map opens on the current system's galaxy position and follows nothing.
  // In hyperspace a followed object that still resolves sets the centre, with anchor_ as the
  // offset from it; otherwise the sun position does.
  if (current_->hyperspace == 0) {
    anchor_ = centre_ = PositionFromVector(current_->galaxyPosition);
    followed_ = ObjectHandle{};
  } else if (WorldObject* followed = Resolve(followed_)) {
    centre_ = anchor_ + followed->GetPosition();
  } else {
    anchor_ = centre_ = dimension_->GetSunPosition();
  }
  zoom_ = FitZoom(-1, centre_);
  SelectStarSystem(nullptr);
  ApplyZoom(zoom_);
}

// Code -1 starts at one pixel per world unit and shrinks for each portal that would pass half the
// screen's height. The division at the end is needed because ProjectToMap multiplies by the
// projection scale again. With half = 540 and a farthest extent of 5.4e12 units, scale is 1e-10
// and the zoom 1e-6.
float StarMap::FitZoom(std::int32_t code, const Position& /*centre*/) {
  if (!dimension_ || !gEngine) return 1.0f;
  if (code == -3) return TacticalZoom();
  // At a height of 1080 this is 540 × 1.1111e-6 = 6e-4; times 0.0001 that is 6e-8 pixels per world
  // unit, so 540 pixels span 9e9 units.
  if (code != -1) return ScreenHeight() * 0.5f * kStarSystemViewZoom;
  float scale = 1.0f;
  const float half = ScreenHeight() * 0.5f;
  for (const MapMarker& marker : markers_) {
    WorldObject* portal = Resolve(marker.object);
    if (!portal || !IsShown(portal, true) || !portal->IsNavigable()) continue;
    const float extent =
        WorldUnitsBetween(portal->GetPosition(), ReferenceOf(*portal)).GetLength() +
        portal->GetRadius();
    if (extent * scale > half) scale = half / extent;
  }
  return scale / kStarProjectionScale;
}

// Mode 1 ignores force and shows only places without a parent. Modes 2 and 3 add a child place
// once its radius times zoom_ exceeds kShownRadius; FitZoom passes force so that its result does
// not depend on the zoom being replaced.
bool StarMap::IsShown(WorldObject* object, bool force) {
  if (!object) return false;
  const bool place = object->isPlanet || object->IsNavigable();
  if (viewMode_ == 1) return place && !object->GetParent();
  if (viewMode_ == 2 || viewMode_ == 3) {
    return place && (force || !object->GetParent() || object->GetRadius() * zoom_ > kShownRadius);
  }
  return true;
}

// Null just clears the selection, and outside hyperspace selected_ changes without a target
// request.
void StarMap::SelectStarSystem(StarSystem* system) {
  selected_ = system;
  if (!system || !current_ || current_->hyperspace == 0) return;
  for (const MapMarker& marker : markers_) {
    if (marker.starSystem != system) continue;
    if (WorldObject* portal = Resolve(marker.object)) {
      TargetObject(*portal);
    }
  }
}

// False makes ApplyZoom stop after storing zoom_, which is why RebuildMarkers can use the
// simulation pointer without testing it.
bool StarMap::CanRebuildForZoom() const { return CurrentWorldSimulation() != nullptr; }

// Recomputes the sizes, ring radii and ring offsets, which are in pixels and so depend on zoom_.
// An offset is the difference of two projected points, so centre_ cancels out and panning needs no
// rebuild.
void StarMap::RebuildMarkers() {
  const float w = ScreenWidth();
  const float big = w * kStarBigMarker;
  RenderScene* scene = GetScene();
  const AffiliationManager* manager = CurrentWorldSimulation();
  for (MapMarker& marker : markers_) {
    WorldObject* portal = Resolve(marker.object);
    if (!portal) continue;
    const std::int32_t segments =
        std::min(plat::ToIntClamped(marker.distance * zoom_ / 10.0f + 16.0f), kMaxRingSegments);
    for (const SimAffiliation* side : manager->GetAffiliations()) {
      // A side's ring belongs to the marker of its home fleet's system. When two sides share a
      // system, the later one in the list replaces the earlier one's ring.
      if (!marker.starSystem || !side->homeFleet ||
          side->homeFleet->starSystem != marker.starSystem) {
        continue;
      }
      // The ring sits on the home area's centre as the map projects it.
      marker.ringOffset = ProjectToMap(PositionFromVector(side->homePosition)) -
                          ProjectToMap(portal->GetPosition());
      if (marker.ring != 0 && scene) scene->DeleteVertexList(marker.ring);
      const float radius = kStarHomeRingScale * zoom_ * side->homeRadius;
      marker.ring = BuildRingVertices(scene, radius, segments, side->themeColor.r,
                                      side->themeColor.g, side->themeColor.b, Vector2D());
    }
    marker.picked = false;
    marker.size = MarkerSize(w * zoom_ * kStarMarkerScale, big, *portal);
  }
}

// drawnMarkers_ holds plain pointers to portals and to entries of markers_, so it is refilled on
// each call and must not be read after markers_ changes. Labels wait for a second loop because
// anyHovered is final only once every marker has been tested.
void StarMap::DrawPasses() {
  RenderScene* scene = gEngine->activeScene;
  drawnMarkers_.clear();
  bool anyHovered = false;
  for (const MapMarker& marker : markers_) {
    WorldObject* portal = Resolve(marker.object);
    if (!portal) continue;
    const Vector2D p = ProjectToMap(portal->GetPosition());
    const bool hovered = IsMouseOverMarker(p.x, p.y, marker.size);
    anyHovered = anyHovered || hovered;
    StarSystem* system = marker.starSystem;
    const bool selected = system && system == selected_;
    const bool current = system && system == current_;
    const bool emphasised = selected || current || marker.size > kStarEmphasisedSize;
    StarMarkerColors colors{Color(0.0f, 1.0f, 0.0f), Color(0.0f, 1.0f, 0.0f)};
    if (hovered) {
      colors = {Color(1.0f, 1.0f, 0.0f), Color(1.0f, 1.0f, 1.0f)};
    } else if (selected) {
      colors = {Color(1.0f, 0.0f, 0.0f), Color(1.0f, 1.0f, 0.0f)};
    } else if (current) {
      colors = {Color(0.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 1.0f)};
    }
    drawnMarkers_.push_back(DrawnMarker{portal, &marker, p, hovered, emphasised, colors.label});

    if (marker.ring != 0 && scene) {
      scene->SetVertexListProperty(
          marker.ring, 1, static_cast<float>(plat::ToIntClamped(p.x + marker.ringOffset.x)),
          static_cast<float>(plat::ToIntClamped(p.y + marker.ringOffset.y)), 0.0f);
      // The ring's vertices carry its side's colour; the line material, which the connections
      // tint, would darken it (to near black for the dim lines): white shows it as it is.
      if (lineMaterial_) lineMaterial_->SetColor(kStarRingTint);
      scene->DrawVertexList(marker.ring, lineMaterial_);
    }
    if (scannerIcon_) {
      Color icon(0.0f, 1.0f, 0.0f);
      if (selected) {
        icon = Color(1.0f, 0.5f, 0.0f);
      } else if (current) {
        icon = Color(0.2f, 0.5f, 1.0f);
      } else if (marker.picked) {
        icon = Color(1.0f, 1.0f, 0.0f);
      }
      scannerIcon_->SetColor(icon);
      scannerIcon_->SetTransparency(kIconTransparency);
      const Vector2D size(marker.size, marker.size);
      if (system) {
        DrawCentred(system->flareMaterial, p, size);
        DrawCentred(system->flareMaterial, p, size * 0.25f);
      } else {
        DrawCentred(scannerIcon_, p, size);
      }
    }
    if (cornerImage_ && (emphasised || hovered) && OnScreen(p)) {
      DrawCorners(p, marker.size + kCornerMargin, *portal, colors.marker);
    }
    if (system) DrawConnections(*system, p);
  }

  if (labelFont_) {
    const float boxHeight = 2.0f * static_cast<float>(labelFont_->GetHeight());
    for (const DrawnMarker& drawn : drawnMarkers_) {
      // A hovered marker silences the labels of those that are merely emphasised, and the break
      // below leaves a single label when two overlapping markers are hovered.
      if (!((drawn.emphasised && !anyHovered) || drawn.hovered)) continue;
      if (OnScreen(drawn.point)) {
        DrawLabelBeside(drawn.point, drawn.marker->size + kCornerMargin, *drawn.portal, boxHeight,
                        drawn.label, true);
      }
      if (drawn.hovered) break;
    }
  }
  DrawObjects();
}

void StarMap::DrawConnections(const StarSystem& system, const Vector2D& from) {
  RenderScene* scene = gEngine->activeScene;
  if (!scene || !lineMaterial_) return;
  // Each connection is kept by both ends, so each line is drawn from both.
  for (const auto& connection : system.GetConnections()) {
    const StarSystem* target = connection->target;
    if (!target || connection->destinationName.GetLength() == 0) continue;
    // Both ends are compared so that the two drawings of one line get the same colour.
    const bool touchesCurrent = connection->owner == current_ || target == current_;
    lineMaterial_->SetColor(touchesCurrent ? kStarCurrentLine : kStarOtherLine);
    lineMaterial_->SetAlphaBlendMode(kBlendAdd);
    const Vector2D to = ProjectToMap(PositionFromVector(target->galaxyPosition));
    scene->DrawLine2D(lineMaterial_, from.x, from.y, to.x, to.y);
  }
}

bool StarMap::DrawsObject(WorldObject& object) const {
  return !object.GetParent() && object.GetTypeCode() == kTypeCraft;
}

void StarMap::OnMarkerHovered(WorldObject* portal) {
  if (!labelFont_) return;
  // The system's galaxy coordinates as the map places them.
  const Vector at = PositionToVector(portal->GetPosition());
  const String text = (String("(").ConcatFloat(at.x) + ":").ConcatFloat(at.y) + ")";
  labelFont_->Print(plat::ToIntClamped(ScreenWidth() - kStarCoordinatesInset),
                    static_cast<int>(kStarCoordinatesTop), 1.0f, Color(1.0f, 1.0f, 1.0f),
                    text.GetText(), 0.0f, 0, -999);
}

// Fit code -2 falls into FitZoom's last case here, and the change takes one second. With no object
// to follow, the view stays at the portal's position. A portal whose name matches no system clears
// the selection.
void StarMap::OnMarkerClicked(WorldObject* portal) {
  SetView(2, -2.0f, portal->GetPosition(), 1.0f, nullptr);
  SelectStarSystem(FindStarSystem(portal->GetName()));
}

void StarMap::EdgeScroll() {
  const Vector2D& mouse = gEngine->mousePosition;
  const float w = ScreenWidth();
  const float h = ScreenHeight();
  const float perPixel = kStarEdgeSpeed / zoom_;
  Vector move;
  if (mouse.x < w * kStarEdgeMargin) move.x += perPixel * (mouse.x - w * kStarEdgeMargin);
  if (mouse.x > w * (1.0f - kStarEdgeMargin))
    move.x += perPixel * (mouse.x - w * (1.0f - kStarEdgeMargin));
  // Screen y grows downward and the map's z upward, hence the subtraction: the top margin gives a
  // negative difference and so a positive move.z.
  if (mouse.y < h * kStarEdgeMargin) move.z -= perPixel * (mouse.y - h * kStarEdgeMargin);
  if (mouse.y > h * (1.0f - kStarEdgeMargin))
    move.z -= perPixel * (mouse.y - h * (1.0f - kStarEdgeMargin));
  if (move.x != 0.0f || move.z != 0.0f) anchor_ = Position::AddVector(anchor_, move);
}
