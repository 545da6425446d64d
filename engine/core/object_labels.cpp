// Object labels and target brackets: the corner pictures around objects in view, the lock-on
// brackets of the player's targeting computer, the labels with name, distance and bars (kept on
// the screen and off the HUD's framed windows), and the frame's list of label rectangles that
// the mouse pick reads.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"
#include "engine/ports/world.h"
#include "engine/sound/sound_driver.h"
#include "platform/render/halcyx3d.h"

namespace {

constexpr int kCorners = 4;
constexpr float kPi = 3.14159265f;
constexpr float kCornerStep = 2.0f * kPi / kCorners;
constexpr float kCornerPixels = kLabelCornerPixels;
// Bracket corners and arrows are projected at this distance along their direction.
constexpr float kProjectionDistance = 10.0f;
constexpr float kBarWidth = 40.0f;
constexpr float kBarHeight = 3.0f;

constexpr std::int32_t kLockCompleteSound = 9801;
constexpr std::int32_t kLockingSound = 9804;

const Color kRed{1.0f, 0.0f, 0.0f};
const Color kYellow{1.0f, 1.0f, 0.0f};
const Color kGreen{0.0f, 1.0f, 0.0f};
const Color kBlue{0.0f, 0.0f, 1.0f};
const Color kBarBackground{0.2f, 0.2f, 0.2f};
const Color kLabelShadow{0.0f, 0.0f, 0.0f};

// A lock value that reports a complete lock (first report 999 or -999, later 1 or -1).
bool IsCompleteLock(float lock) {
  return lock == 999.0f || lock == -999.0f || lock == 1.0f || lock == -1.0f;
}

// The bracket side vector of a camera-relative position: across the view, as long as the
// radius, turned about the line of sight by the angle.
Vector BracketSide(const Vector& position, const Vector& cameraUp, float radius, float angle) {
  Vector side = position.GetCrossWith(cameraUp).GetNormalized() * radius;
  return side.Rotate(Rotation(position.GetNormalized(), angle));
}

// The screen corner a lock-on corner flies in from: top left, top right, bottom right, bottom
// left.
Vector ScreenCorner(int corner) {
  static constexpr float kX[kCorners] = {0.0f, 1.0f, 1.0f, 0.0f};
  static constexpr float kY[kCorners] = {0.0f, 0.0f, 1.0f, 1.0f};
  return Vector(kX[corner], kY[corner], 0.0f);
}

// The label's distance: a planet's from the player craft, any other object's from the camera
// less its radius.
float LabelDistance(WorldObjectPort& object, zObject* player) {
  if (object.IsPlanet()) {
    WorldObjectPort* own = AsWorldObject(player);
    return own ? static_cast<float>(object.GetDistanceTo(own)) : 0.0f;
  }
  return object.GetViewPosition().GetLength() - object.GetRadius();
}

// Whether a box of that size at that top-left corner covers part of one of the panels.
bool CoversPanel(const std::vector<PanelBox>& panels, float left, float top, float width,
                 float height) {
  return std::ranges::any_of(panels, [&](const PanelBox& panel) {
    return left < panel.right && panel.left < left + width && top < panel.bottom &&
           panel.top < top + height;
  });
}

}  // namespace

bool IsLabelFreePanel(const UIWidgetPort& window) {
  const std::int32_t type = window.GetTypeCode();
  return (type == kFramedWindowTypeCode || type == kGaugeTypeCode) && window.IsVisible() &&
         !window.IsDisabled();
}

void FindLabelFreePanels(const std::vector<UIWidgetPort*>& windows, std::vector<PanelBox>& boxes) {
  boxes.clear();
  for (UIWidgetPort* window : windows) {
    if (!window || !IsLabelFreePanel(*window)) continue;
    const auto left = static_cast<float>(window->GetScreenX());
    const auto top = static_cast<float>(window->GetScreenY());
    boxes.push_back({left, top, left + static_cast<float>(window->GetWidth()),
                     top + static_cast<float>(window->GetHeight())});
  }
}

float KeepLabelOffPanels(const std::vector<PanelBox>& panels, float left, float top, float width,
                         float height, float screenHeight) {
  for (const PanelBox& panel : panels) {
    if (left >= panel.right || left + width <= panel.left || top >= panel.bottom ||
        top + height <= panel.top) {
      continue;
    }
    // Out by the nearer side, unless the label would leave the screen there and has room on
    // the other side.
    const float above = panel.top - height;
    bool up = panel.top + panel.bottom >= 2.0f * top + height;
    if (up && above < 0.0f) up = false;
    if (!up && panel.bottom + height > screenHeight && above >= 0.0f) up = true;
    top = up ? above : panel.bottom;
  }
  return top;
}

float LabelLinesHeight(float fontHeight, bool details) {
  return details ? 2.0f * (fontHeight + 4.0f) + 2.0f * kBarHeight : fontHeight;
}

String FormatLabelDistance(float distance) {
  // A viewer inside an object's radius is at no distance from its surface, not a negative one.
  if (!(distance > 0.0f)) distance = 0.0f;
  if (distance > 1e9f) return String("").ConcatFloat(distance / 1e9f) + "M km";
  if (distance > 1e6f) return String("").ConcatFloat(distance / 1e6f) + "K km";
  if (distance > 10000.0f) return String("").ConcatFloat(distance / 1000.0f) + " km";
  return String("").ConcatFloat(distance) + " m";
}

void Engine::HoldLabelFreePanels() {
  FindLabelFreePanels(windows, labelFreePanels);
  labelFreePanelsHeld = true;
}

const std::vector<PanelBox>& Engine::LabelFreePanels() {
  if (!labelFreePanelsHeld) FindLabelFreePanels(windows, labelFreePanels);
  return labelFreePanels;
}

void Engine::AddLabelRect(const LabelRect& rect) {
  const auto capacity = static_cast<std::int32_t>(labelRects.size());
  if (labelCount >= capacity) {
    labelRects.resize(static_cast<std::size_t>(capacity == 0 ? 10 : capacity * 2));
  }
  labelRects[static_cast<std::size_t>(labelCount++)] = rect;
}

void Engine::DrawTargetBracket(const Vector& position, float size, RenderMaterial* corner,
                               const Color& color, float progress, std::int32_t edgeMode) {
  if (!activeScene || !currentCamera) return;
  const float u = kCornerPixels / screenWidthF;
  Vector side = BracketSide(position, activeScene->GetCamera()->GetUp(), size, kCornerStep / 2);
  const Rotation step(position.GetNormalized(), kCornerStep);
  if (corner) corner->SetColor(color);
  bracketCornerA = Vector2D(99999.0f, 99999.0f);
  bracketCornerB = Vector2D(-99999.0f, -99999.0f);

  if (edgeMode == 1) {
    Vector p;
    float angle = 0.0f, depth = 0.0f;
    ProjectToScreenEdge(position.GetNormalized() * kProjectionDistance, currentCamera, p, angle,
                        depth);
    if (std::fabs(p.x - 0.5f) > 0.25f || std::fabs(p.y - 0.5f) > 0.25f || depth < 1.0f) {
      // The arrow on the ellipse round the centre, pointing the object's way.
      const float arrow = u * screenWidthF;
      activeScene->DrawSprite(
          corner,
          Vector2D(std::floor((std::cos(angle) * 0.25f + 0.5f) * screenWidthF),
                   std::floor((std::sin(angle) * 0.25f + 0.5f) * screenHeightF)),
          Vector2D(arrow, arrow), 3.9269909f - angle, 0);
    }
    // Behind the camera only the arrow shows.
    if (depth < 1.0f) return;
  }

  const float sprite = std::floor(u * screenWidthF);
  const std::vector<PanelBox>& panels = LabelFreePanels();
  for (int i = 0; i < kCorners; ++i) {
    if (!corner) {
      side.Rotate(step);
      continue;
    }
    const Vector c = (position + side).GetNormalized() * kProjectionDistance;
    Vector p;
    float angle = 0.0f, depth = 0.0f;
    if (edgeMode == 1) {
      ProjectToScreenEdge(c, currentCamera, p, angle, depth);
    } else if (!c.GetTransformedToScreen(currentCamera, p, depth)) {
      depth = 0.0f;
    }
    // A corner behind the camera stops the bracket: the side is not turned on, so the
    // remaining corners would fall on the same point.
    if (depth < 1.0f) break;
    if (progress >= 0.0f) {
      const Vector from = ScreenCorner(i);
      p = p * progress + from * (1.0f - progress);
    }
    // A corner that would cover part of a HUD panel is left out; it still bounds the label.
    const Vector2D at(std::floor(p.x * screenWidthF) - sprite * 0.5f,
                      std::floor(p.y * screenHeightF) - sprite * 0.5f);
    if (!CoversPanel(panels, at.x, at.y, sprite, sprite)) {
      activeScene->DrawSprite(corner, at, Vector2D(sprite, sprite), 0.0f, i);
    }
    bracketCornerA = Vector2D(std::min(bracketCornerA.x, p.x), std::min(bracketCornerA.y, p.y));
    bracketCornerB = Vector2D(std::max(bracketCornerB.x, p.x), std::max(bracketCornerB.y, p.y));
    side.Rotate(step);
  }
}

void Engine::DrawHud(WorldObjectPort* object, FontPort* font, RenderMaterial* corner,
                     const Color& color) {
  if (!object || !playerCraft) return;
  DimensionPort* world = object->GetDimension();
  if (!world || !activeScene) return;
  const float u = kCornerPixels / screenWidthF;
  const Vector v = world->ToCameraSpace(object->GetPosition());
  const float radius = object->GetRadius();

  CraftPort* player = AsCraft(playerCraft);
  zObject* computer = player ? player->GetTargetingComputerObject() : nullptr;
  const float lock = computer ? player->GetLockProgress(object) : 0.0f;
  const bool locked = lock != 0.0f;

  DrawTargetBracket(v, radius, corner, color, -1.0f, locked ? 1 : 0);
  const Vector2D boxMin = bracketCornerA, boxMax = bracketCornerB;

  if (computer) {
    float progress = 0.0f;
    if (IsCompleteLock(lock)) {
      DrawTargetBracket(v, radius, corner, kRed, -1.0f, 0);
      if (lock == -999.0f && activeSoundDriver) {
        activeSoundDriver->PlayOnFreeChannel(kLockCompleteSound, 1.0f, 0.5f);
      }
    } else if (lock > 0.0f) {
      progress = lock;
    } else if (lock < 0.0f) {
      progress = -lock;
      // The player's own lock beeps once in every even second of game time.
      const bool evenSecond = static_cast<std::int64_t>(std::floor(gameTime)) % 2 == 0;
      if (evenSecond && !lockBeepLatch) {
        if (activeSoundDriver) {
          activeSoundDriver->PlaySample(kLockingSound, computer->GetId(), 0.5f, 1.0f, 1.0f);
        }
        lockBeepLatch = true;
      } else if (!evenSecond) {
        lockBeepLatch = false;
      }
    }
    if (progress > 0.0f) DrawTargetBracket(v, radius, corner, kYellow, progress, locked ? 1 : 0);
  }

  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  if (corner && boxMin.x < w && boxMin.y < h && boxMax.x > -w && boxMax.y > -h) {
    LabelRect rect;
    rect.x = (boxMin.x - u / 2) * screenWidthF;
    rect.y = (boxMin.y - u / 2) * screenHeightF;
    rect.width = (u + boxMax.x - boxMin.x) * screenWidthF;
    rect.height = (u + boxMax.y - boxMin.y) * screenHeightF;
    object->GetHandleInto(rect.object);
    AddLabelRect(rect);
  }

  if (!font) return;
  // The label stands beside the bracket's lower right corner.
  const Vector anchor =
      v + BracketSide(v, activeScene->GetCamera()->GetUp(), radius, 3.5f * kCornerStep);
  RenderScene* worldScene = world->GetWorldScene();
  const CameraTransform* camera =
      worldScene ? worldScene->GetCamera()->GetTransform() : currentCamera;
  if (!camera) return;
  Vector p;
  float depth = 0.0f;
  if (locked) {
    float angle = 0.0f;
    ProjectToScreenEdge(anchor, camera, p, angle, depth);
  } else if (!anchor.GetTransformedToScreen(camera, p, depth)) {
    return;
  }
  if (depth <= 1.0f) return;
  float x = p.x * screenWidthF, y = p.y * screenHeightF;
  const float fontHeight = static_cast<float>(font->GetHeight());
  // Keep the label on the screen: only the first rule that applies.
  if (x + 2.0f < 0.0f) {
    x = -2.0f;
  } else if (y + 5.0f < 0.0f) {
    y = -5.0f;
  } else if (x + 2.0f > screenWidthF - kBarWidth) {
    x = screenWidthF - kBarWidth - 2.0f;
  } else if (y + 5.0f > screenHeightF - fontHeight) {
    y = screenHeightF - fontHeight - 5.0f;
  }
  // The label's box as drawn: the name and the distance lines, then up to two bars.
  const String distance = FormatLabelDistance(LabelDistance(*object, playerCraft));
  const float width = std::max({font->GetTextWidth(object->GetFullName(), 1.0f),
                                font->GetTextWidth(distance.GetText(), 1.0f), kBarWidth});
  const float height = LabelLinesHeight(fontHeight, true);
  // Objects near one spot (a gate, its beacon, crafts) would pile their labels up: each stands
  // clear of the labels drawn before it this frame, then off the HUD's windows.
  const Vector2D clear = flightLabels.Add(x + 2.0f, y + 5.0f, width, height);
  x = clear.x - 2.0f;
  y = KeepLabelOffPanels(LabelFreePanels(), clear.x, clear.y, width, height, screenHeightF) - 5.0f;
  DrawLabelLines(x, y, *object, *font, color, &distance);
}

void Engine::DrawObjectLabels(float anchorX, float anchorY, float labelX, float labelY, float,
                              WorldObjectPort* object, FontPort* font, RenderMaterial* corner,
                              const Color& color, bool details) {
  if (!object || !playerCraft || !object->GetDimension()) return;
  if (corner && activeScene) {
    corner->SetColor(color);
    const float half = kCornerPixels / 2.0f;
    for (int i = 0; i < kCorners; ++i) {
      activeScene->DrawSprite(corner, Vector2D(anchorX - half, anchorY - half),
                              Vector2D(kCornerPixels, kCornerPixels), 0.0f, i);
    }
  }
  if (!font) return;
  const String distance = details ? FormatLabelDistance(LabelDistance(*object, playerCraft)) : "";
  DrawLabelLines(labelX, labelY, *object, *font, color, details ? &distance : nullptr);
}

void Engine::DrawLabelLines(float x, float y, WorldObjectPort& object, FontPort& font,
                            const Color& color, const String* distance) {
  const float fontHeight = static_cast<float>(font.GetHeight());
  const auto left = static_cast<int>(x + 2.0f);
  const auto print = [&](float top, const Color& textColor, const char* text) {
    const auto y0 = static_cast<int>(y + top);
    font.Print(left + 1, y0 + 1, 1.0f, kLabelShadow, text, 0.0f, 0, -999);
    font.Print(left, y0, 1.0f, textColor, text, 0.0f, 0, -999);
  };
  print(5.0f, color, object.GetFullName());
  if (!distance) return;

  float line = 5.0f + fontHeight + 4.0f;
  print(line, kGreen, distance->GetText());
  line += fontHeight + 4.0f;

  // A bar with a background; a maximum of 0 (or below) has no bar at all.
  const auto bar = [&](float value, float maximum, const Color& fill) {
    if (maximum <= 0.0f) return false;
    const float fraction = std::clamp(value / maximum, 0.0f, 1.0f);
    const auto top = static_cast<std::int32_t>(y + line);
    const auto bottom = static_cast<std::int32_t>(y + line + kBarHeight);
    DrawQuad2D(left, top, static_cast<std::int32_t>(x + 2.0f + kBarWidth), bottom, kBarBackground,
               0.0f, nullptr, 0);
    DrawQuad2D(left, top, static_cast<std::int32_t>(x + 2.0f + kBarWidth * fraction), bottom, fill,
               0.0f, nullptr, 0);
    return true;
  };
  if (CraftPort* craft = AsCraft(&object)) {
    if (bar(craft->GetShieldHp(), craft->GetShieldMaxHp(), kBlue)) line += kBarHeight;
  }
  bar(object.GetHitpoints(), object.GetMaxHitpoints(), kGreen);
}
