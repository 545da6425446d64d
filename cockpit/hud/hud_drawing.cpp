#include "cockpit/hud/hud_drawing.h"

#include <cmath>
#include <optional>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/craft_look_lines.h"
#include "cockpit/hud/hud_builder.h"
#include "cockpit/hud/message_window_text.h"
#include "cockpit/hud/popup_layout.h"
#include "cockpit/hud/status_window.h"
#include "cockpit/hud/target_marker.h"
#include "cockpit/target_change.h"
#include "craft/craft.h"
#include "craft/targeting_computer.h"
#include "craft/tractor_beam.h"
#include "engine/core/bracket_view.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "engine/ports/presentation.h"
#include "object/type_codes.h"
#include "platform/render/halcyx3d.h"
#include "ui/widgets/list_window.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

namespace {

// The colours of the in-flight markings.
const Color kTravelTractorText(0.4f, 0.6f, 1.0f);
const Color kLabelWhite(1.0f, 1.0f, 1.0f);
const Color kNavigable(0.0f, 0.5f, 1.0f);  // planets and navigable objects
const Color kHostile(1.0f, 0.0f, 0.0f);
const Color kAllied(0.0f, 1.0f, 0.0f);
const Color kOther(0.5f, 0.5f, 0.5f);
const Color kTargetPart(1.0f, 1.0f, 0.0f);
const Color kBlack(0.0f, 0.0f, 0.0f);

constexpr float kLineAhead = 10.0f;
constexpr float kTravelLineLength = 2.0f;
constexpr float kTravelLineWidth = 0.5f;
constexpr float kAimDistance = 100000.0f;
constexpr float kAimCrosshairPixels = 64.0f;
constexpr float kSmallCrosshairPixels = 32.0f;
constexpr float kPartsRadii = 3.0f;
constexpr double kHyperspaceJumpPointRange = 1000000.0;
constexpr float kNoLabelSize = 9999999827968.0f;
constexpr float kLetterboxShare = 0.15f;
constexpr int kHudNoCursor = -999;

// A craft's colour by the player side's view of its affiliation; `otherwise` when the side
// finds it neither enemy nor ally.
Color SideColor(WorldObject& object, const Color& otherwise) {
  Craft* craft = AsCraftObject(&object);
  Affiliation* own = PlayerSystemRecord ? PlayerSystemRecord->owner : nullptr;
  Affiliation* theirs = craft ? craft->GetAffiliation() : nullptr;
  if (!own || !theirs) return otherwise;
  if (own->IsEnemy(theirs)) return kHostile;
  if (own->IsAlly(theirs)) return kAllied;
  return otherwise;
}

// The cheap tests every bracketed object passes (no sensor work).
bool IsMarkable(const WorldObject* object, const Craft& player) {
  return object && object->active && object->GetTypeCode() != kTypeShot && object != &player &&
         !object->IsSuspended() && object->IsIndependent();
}

// A modelled object the player craft's sensors see and that may be targeted.
bool IsSeenTarget(WorldObject& object, Craft& player) {
  return object.GetModelCount() > 0 && player.CanDetect(&object, false) &&
         object.GetTargetable() != 0;
}

Vector ViewDirection() {
  RenderScene* scene = gStartup.worldScene;
  return scene ? scene->GetCamera()->GetViewDirection() : Vector(0.0f, 0.0f, 1.0f);
}

// The line of the craft's travel against the view: invisible along the view, fully drawn
// across it. A craft at rest has no direction of travel and no line.
void DrawTravelLine(Craft& craft, const Vector& view) {
  RenderScene* scene = CurrentDimension->GetWorldScene();
  const Vector& velocity = craft.GetVelocityRef();
  if (!scene || !(velocity.GetLength() > 0.0f)) return;
  const Vector travel = velocity.GetNormalized();
  const float d = view.GetDotWith(travel);
  if (!std::isfinite(d)) return;
  const float t = (d + 1.0f) / 2.0f;
  const float a = std::fabs(d);
  scene->DrawLine3D(gStartup.lineMaterials[2], view * kLineAhead, travel * kTravelLineLength,
                    kTravelLineWidth, Color(1.0f - t, t, 0.0f), a * a * a * a * a, 0, 0);
}

// Where the shot of the first weapon meets the locked target, while it is within the active
// weapon's range.
void DrawLeadMarker(Engine& engine, Craft& craft, WorldObject& target) {
  TargetingComputer* computer = craft.GetTargetingComputer();
  if (!computer || !(target.GetDistanceTo(&craft) < craft.weaponRange)) return;
  if (computer->GetLockProgress(&target, nullptr) != 1.0f) return;
  Weapon* weapon = craft.weapons.empty() ? nullptr : craft.weapons.front();
  const Position p =
      target.PredictMotion(craft.GetPosition(), craft.GetWorldVelocity(), weapon, 1.0f);
  const float size = kSmallCrosshairPixels / engine.screenWidthF;
  engine.DrawAtWorldPosition(CurrentDimension->ToCameraSpace(p), size, size, CrosshairLineMaterial,
                             0, 0, 0);
}

// The target's parts get brackets while the player is within three of its radii.
void DrawTargetParts(Engine& engine, Craft& craft, WorldObject& target) {
  if (target.GetChildCount() < 1 ||
      !(target.GetRadius() * kPartsRadii > target.GetDistanceTo(&craft))) {
    return;
  }
  zObject** children = target.GetChildren();
  for (std::int32_t i = 0; i < target.GetChildCount(); ++i) {
    WorldObject* child = AsWorld(children[i]);
    if (!IsMarkable(child, craft)) continue;
    if (child->IsNavigable()) {
      engine.DrawHud(child, nullptr, TargetCornerTexture, kOther);
    } else if (IsSeenTarget(*child, craft) && child->GetTypeCode() == kTypeCraft) {
      engine.DrawHud(child, nullptr, TargetCornerTexture, kTargetPart);
    }
  }
}

void DrawTarget(Engine& engine, Craft& craft) {
  Dimension* world = craft.GetWorld();
  if (!world || !world->GetObjectByHandle(craft.targetHandle)) return;
  WorldObject* target = craft.GetTarget();
  if (!target) return;
  engine.DrawHud(target, SmallFont, TargetCornerTexture, TargetColor(*target));
  DrawLeadMarker(engine, craft, *target);
  DrawTargetParts(engine, craft, *target);
}

// A jump point of a hyperspace world far from the camera or the player is not marked.
bool IsFarHyperspaceJumpPoint(WorldObject& object, Craft& craft) {
  return object.GetTypeCode() == kTypeJumpPoint && CurrentDimension->hyperspace &&
         (object.GetViewDistance() > kHyperspaceJumpPointRange ||
          object.GetDistanceTo(&craft) > kHyperspaceJumpPointRange);
}

// The tests of a bracket that read no more than the object's flags and its parent's (and a
// hyperspace world's jump point's distances).
bool IsBracketCandidate(WorldObject& object, Craft& player) {
  return IsMarkable(&object, player) && !object.IsInObjectField() &&
         !IsFarHyperspaceJumpPoint(object, player);
}

// A candidate's bracket colour, or none when the player craft's sensors do not see it.
std::optional<Color> CandidateBracketColor(WorldObject& object, Craft& player) {
  if (object.IsNavigable()) return kNavigable;
  if (!IsSeenTarget(object, player)) return std::nullopt;
  if (object.GetTypeCode() == kTypeCraft) return SideColor(object, kOther);
  return object.IsPlanet() ? kNavigable : kOther;
}

// Targeting mode 1: every object of the world's table. Its objects (a craft's parts among them)
// lie anywhere on the heap, and most fail the first tests, which read the object's flags and
// its parent's: the flags of the object some places ahead are asked for early, and once they
// have come those of its parent, or the place of a craft on its own. An object whose bracket cannot
// reach the screen (the most of them: behind the camera or off to a side) is passed by before its
// sensor and side lookups, unless the player craft's lock-on brackets show it, whose arrows point
// the way to it.
void MarkAllObjects(Engine& engine, Craft& craft) {
  using prefetch_ahead::kAhead;
  Dimension& world = *CurrentDimension;
  const BracketView view(engine.currentCamera, engine.screenWidthF, engine.screenHeightF);
  // The locks whose brackets DrawHud draws are those the engine's player craft's computer keeps.
  Craft* locker = AsCraftObject(engine.playerCraft);
  TargetingComputer* computer = locker ? locker->GetTargetingComputer() : nullptr;
  const TargetingComputer* locks = computer ? computer->Keeper() : nullptr;
  if (locks && locks->GetLocks().empty()) locks = nullptr;
  const std::int32_t count = world.GetTableCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      if (const WorldObject* ahead = world.GetObjectAt(i + kAhead)) {
        prefetch_ahead::Line(&ahead->active);
      }
    }
    if (i + kAhead / 2 < count) {
      WorldObject* half = world.GetObjectAt(i + kAhead / 2);
      if (half && half->parent) {
        prefetch_ahead::Line(&half->parent->active);
      } else if (Craft* lone = AsCraftObject(half)) {
        PrefetchCraftPlace(*lone);
      }
    }
    WorldObject* object = world.GetObjectAt(i);
    if (!object || !IsBracketCandidate(*object, craft)) continue;
    if (!view.MayShow(world.ToCameraSpace(object->GetPosition()), object->GetRadius()) &&
        !(locks && locks->HoldsLockOn(*object))) {
      continue;
    }
    if (const std::optional<Color> color = CandidateBracketColor(*object, craft)) {
      engine.DrawHud(object, nullptr, TargetCornerTexture, *color);
    }
  }
}

// Targeting mode 2: the hostile crafts of the player side's list.
void MarkHostileCrafts(Engine& engine, Craft& craft) {
  for (ObjectHandle handle : PlayerSystemRecord->hostile) {
    WorldObject* object = AsWorld(CurrentDimension->GetObjectByHandle(handle));
    if (object && craft.CanDetect(object, false) && object->IsIndependent()) {
      engine.DrawHud(object, nullptr, TargetCornerTexture, kHostile);
    }
  }
}

void MarkOtherObjects(Engine& engine, Craft& craft) {
  if (!PlayerSystemRecord) return;
  if (TargetingMode == 1) MarkAllObjects(engine, craft);
  if (TargetingMode == 2) MarkHostileCrafts(engine, craft);
}

// The label of the object under the pointer; the target selection's mouse pick reads it.
void DrawHoveredLabel(Engine& engine, Craft& craft) {
  WorldObject* target = craft.GetTarget();
  HoveredLabelId = FindLabelUnderPointer(engine, target ? target->GetId() : -1);
  if (HoveredLabelId < 0) return;
  if (WorldObject* object = AsWorld(CurrentDimension->FindObjectById(HoveredLabelId, false))) {
    engine.DrawHud(object, SmallFont, nullptr, kLabelWhite);
  }
}

void DrawShownHud(Engine& engine, Craft& craft) {
  const Vector view = ViewDirection();
  DrawTravelLine(craft, view);
  const Vector aim = CurrentDimension->ToCameraSpace(craft.GetPositionRef()) +
                     craft.GetForwardAxis() * kAimDistance;
  if (craft.tractorBeam && craft.tractorBeam->IsHolding() && SmallFont) {
    SmallFont->Print(300, 10, 1.0f, kTravelTractorText, "Tractor", 0.0f, 0, kHudNoCursor);
  }
  const float aimSize = kAimCrosshairPixels / engine.screenWidthF;
  engine.DrawAtWorldPosition(aim, aimSize, aimSize, CrosshairTexture2, 0, 0, 0);
  // The windows stay as they are while the objects are marked: their panels are found once.
  engine.HoldLabelFreePanels();
  DrawTarget(engine, craft);
  MarkOtherObjects(engine, craft);
  DrawHoveredLabel(engine, craft);
  engine.ReleaseLabelFreePanels();
  if (FreeCamera) {
    const float size = kSmallCrosshairPixels / engine.screenWidthF;
    engine.DrawAtWorldPosition(view * kLineAhead, size, size, CrosshairTexture1, 0, 0, 0);
  }
  if (HudTargetMarker) HudTargetMarker->ProjectToScreen();
  // Target changes made elsewhere reach the cockpit here.
  WorldObject* target = craft.GetTarget();
  if (TargetStatusPanel && target != TargetStatusPanel->GetShownObject()) SetPlayerTarget(target);
  engine.DrawWindows(nullptr);
  engine.DrawMouseCursor();
}

// Black bars over the top and bottom; on the game screen only the radio message frame, and no
// cursor.
void DrawHiddenHud(Engine& engine) {
  const std::int32_t bar = static_cast<std::int32_t>(engine.screenHeightF * kLetterboxShare);
  const std::int32_t w = engine.screenWidth, h = engine.screenHeight;
  engine.DrawQuad2D(-5, -5, w + 10, bar + 5, kBlack, 0.0f);
  engine.DrawQuad2D(-5, h - bar, w + 5, h + 10, kBlack, 0.0f);
  if (engine.GetCurrentScreen() == gStartup.gameScreen) {
    engine.DrawWindows(engine.GetMessageFrame());
    return;
  }
  engine.DrawWindows(nullptr);
  engine.DrawMouseCursor();
}

}  // namespace

std::optional<Color> BracketColor(WorldObject& object, Craft& player) {
  if (!IsBracketCandidate(object, player)) return std::nullopt;
  return CandidateBracketColor(object, player);
}

Color TargetColor(WorldObject& target) {
  if (target.IsPlanet()) return kNavigable;
  return target.GetTypeCode() == kTypeCraft ? SideColor(target, kLabelWhite) : kLabelWhite;
}

std::int32_t FindLabelUnderPointer(const Engine& engine, std::int32_t targetId) {
  const float mx = engine.mousePosition.x, my = engine.mousePosition.y;
  float bestSize = kNoLabelSize;
  std::int32_t best = -1;
  for (std::int32_t i = 0; i < engine.labelCount; ++i) {
    const LabelRect& label = engine.labelRects[static_cast<std::size_t>(i)];
    const std::int32_t id = label.object.id;
    if (id <= 0 || mx < label.x || mx > label.x + label.width || my < label.y ||
        my > label.y + label.height || !(label.width + label.height < bestSize) || id == targetId) {
      continue;
    }
    best = id;
    bestSize = label.width + label.height;
  }
  return best;
}

void DrawInFlightHud() {
  Engine& engine = *gEngine;
  // The screen may have changed size since the last frame.
  UIWidget* radio = AsUIWidget(engine.GetMessageFrame());
  if (radio && radio->GetTypeCode() == ListWindow::kTypeCode) {
    FitMessageFrameToScreen(*static_cast<ListWindow*>(radio), kRadioFrameWidth, engine);
  }
  PlacePopups(engine);
  Craft* craft = PlayerCraft;
  if (craft && HudVisible && CurrentDimension) {
    DrawShownHud(engine, *craft);
  } else {
    DrawHiddenHud(engine);
  }
}
