/*
 * Shows a value as a lit stretch that slides over a background picture; the vertices stay fixed
 * and only the window of visible ones moves. The constructors just store geometry, and the first
 * DrawSelf that finds the gauge visible and a scene active makes the pictures and the vertex list.
 * Setters and SetAlignment change fields and raise dirty; the next such draw turns the value into
 * a first vertex through Fraction and LitFirstVertex and sends it with the anchor. The drawing
 * itself does not wait for dirty.
 */
#include "cockpit/hud/gauge_panel.h"

#include <cmath>
#include <vector>

#include "cockpit/hud/hud_text.h"
#include "engine/core/engine.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"

namespace {

// The dial's arc: from 207 degrees (lower left) clockwise over the top through 234 degrees.
constexpr float kArcStart = 3.6128316f;
constexpr float kArcSweep = 4.0840702f;
// The number text stands this share of the dial size (or bar span) below the anchor.
constexpr float kTextDrop = 0.35f;
// The dial's anchor stands this share of the widget's height below its top.
constexpr float kDialAnchorDrop = 0.75f;
constexpr int kFan = 6;
constexpr int kStrip = 5;

}  // namespace

// The widget is twice the dial's size each way, so size 128 gives a 256 x 256 rectangle. The
// centre is also kept as offsetX and offsetY, because SetAlignment replaces the anchor and adds
// them as a pixel shift.
GaugePanel::GaugePanel(const char* unitText, float centreX, float centreY, float size,
                       std::int32_t segmentCount)
    : anchor(centreX, centreY),
      span(size),
      segments(segmentCount),
      offsetX(plat::ToIntClamped(centreX)),
      offsetY(plat::ToIntClamped(centreY)),
      unit(unitText ? unitText : ""),
      layout(kDial) {
  typeCode = kTypeCode;
  visible = true;
  takesMouse = false;
  width = height = plat::ToIntClamped(2.0f * size);
  x = plat::ToIntClamped(centreX - size);
  y = plat::ToIntClamped(centreY - size);
}

// The span is signed: start 110 and end 10 give -100.
GaugePanel::GaugePanel(float barX, float barY, float barWidth, float barHeight, std::int32_t start,
                       std::int32_t end, std::int32_t segmentCount)
    : anchor(barX, barY),
      span(static_cast<float>(end - start)),
      segments(segmentCount),
      barStart(start),
      barEnd(end),
      offsetX(plat::ToIntClamped(barX)),
      offsetY(plat::ToIntClamped(barY)),
      layout(kBar) {
  typeCode = kTypeCode;
  visible = true;
  takesMouse = false;
  width = plat::ToIntClamped(barWidth);
  height = plat::ToIntClamped(barHeight);
  x = plat::ToIntClamped(barX - barWidth / 2.0f);
  y = plat::ToIntClamped(barY - barHeight / 2.0f);
}

GaugePanel::~GaugePanel() {
  // The panel owns the buttons put on it (the speed dial holds the function buttons).
  for (zObject* child : std::vector<zObject*>(children)) delete AsUIWidget(child);
}

void GaugePanel::SetValue(float newValue) {
  if (newValue == value) return;
  value = newValue;
  dirty = true;
}

// The maximum divides the value in Fraction, so a new one moves the lit part even when the value
// stays the same.
void GaugePanel::SetMaximum(float newMaximum) {
  if (newMaximum == maximum) return;
  maximum = newMaximum;
  dirty = true;
}

void GaugePanel::SetNumber(float newNumber) {
  number = newNumber;
  dirty = true;
}

void GaugePanel::SetAlignment(Engine* engine, std::int32_t horizontalMode,
                              std::int32_t verticalMode) {
  UIWidget::SetAlignment(engine, horizontalMode, verticalMode);
  if (layout == kDial) {
    // The dial hangs in the lower half of its widget: with size 128 and offsets of 1 the anchor is
    // (x + 129, y + 193), and the background covers y + 129 to y + 257.
    anchor = Vector2D(
        static_cast<float>(x) + 0.5f * static_cast<float>(width) + static_cast<float>(offsetX),
        static_cast<float>(y) + kDialAnchorDrop * static_cast<float>(height) +
            static_cast<float>(offsetY));
  } else {
    anchor = Vector2D(static_cast<float>(x + offsetX), static_cast<float>(y + offsetY));
  }
  dirty = true;
}

void GaugePanel::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  // Cleared after the base call, so whatever that call left here does not stand.
  mouseTaken = false;
}

float GaugePanel::Fraction() const {
  // A gauge without a positive maximum (a craft without hydrogen capacity) stays empty; a value
  // outside 0..maximum keeps the lit range within the vertex list.
  if (!(maximum > 0.0f)) return 0.0f;
  const float share = value / maximum;
  // The negated comparison also catches NaN, which is never greater than 0, so such a value reads
  // as empty.
  if (!(share > 0.0f)) return 0.0f;
  return share < 1.0f ? share : 1.0f;
}

std::int32_t GaugePanel::LitFirstVertex() const {
  if (layout == kDial) {
    // Vertex 0 is the fan's hub, so an empty dial starts at 1; with 31 segments a full one starts
    // at 29 + 1 = 30, the last rim vertex.
    return plat::ToIntClamped(Fraction() * static_cast<float>(segments - 2) + 1.0f);
  }
  const float rows = static_cast<float>(segments);
  const float h = static_cast<float>(height);
  // Integer division: a bar with fewer pixels than segments gives 0 and leaves by the next line,
  // before anything is divided by it.
  const std::int32_t rowHeight = segments > 0 ? height / segments : 0;
  if (rowHeight <= 0 || height <= 0) return 0;
  // Travel counts vertices, not pixels. With height 128, 64 segments, start 110 and end 10 it is
  // 64 - 5 - 9 = 50, so the first vertex goes from 18 / 2 = 9 when empty through 34 at half to 59
  // when full.
  const std::int32_t travel = plat::ToIntClamped(rows - static_cast<float>(barEnd) * rows / h -
                                                 (h - static_cast<float>(barStart)) * rows / h);
  return plat::ToIntClamped((h - static_cast<float>(barStart)) / static_cast<float>(rowHeight) +
                            Fraction() * static_cast<float>(travel));
}

std::string GaugePanel::NumberText() const {
  return std::to_string(plat::ToIntClamped(number)) + unit;
}

void GaugePanel::BuildDial(Engine* engine) {
  litImage = engine->FindMaterial(kDialLit);
  backgroundImage = engine->FindMaterial(kDialBackground);
  // Fewer than three vertices make no triangle, and two would divide by zero in the step below.
  if (segments < 3) return;
  std::vector<Halcyx3D_Vertex> vertices(static_cast<std::size_t>(segments));
  vertices[0].u = vertices[0].v = 0.5f;
  // The rim has segments - 1 vertices and so segments - 2 gaps: 31 segments give 29 steps of about
  // 8 degrees, from 207 down to -27.
  const float step = kArcSweep / static_cast<float>(segments - 2);
  const float radius = span / 2.0f;
  for (std::int32_t i = 1; i < segments; ++i) {
    const float t = kArcStart - static_cast<float>(i - 1) * step;
    Halcyx3D_Vertex& v = vertices[static_cast<std::size_t>(i)];
    // The sine is negated because y grows downwards: at radius 64 vertex 1 lies near (-57, 29),
    // left of and below the centre.
    v.position = Vector(std::cos(t) * radius, -std::sin(t) * radius, 0.0f);
    v.u = std::cos(t) * 0.5f + 0.5f;
    v.v = -std::sin(t) * 0.5f + 0.5f;
  }
  sprite = engine->activeScene->CreateVertexList(vertices.data(), segments, kFan);
}

void GaugePanel::BuildBar(Engine* engine) {
  litImage = engine->FindMaterial(kBarLit);
  backgroundImage = engine->FindMaterial(kBarBackground);
  if (segments < 1) return;
  std::vector<Halcyx3D_Vertex> vertices(static_cast<std::size_t>(2 * segments));
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  for (std::int32_t j = 0; j < segments; ++j) {
    // Runs from 1 to just above -1, so rows stand 2 * height / segments apart. With two vertices
    // in a row, one vertex index is worth height / segments pixels, which LitFirstVertex relies
    // on.
    const float t = 1.0f - static_cast<float>(j) * 2.0f / static_cast<float>(segments);
    Halcyx3D_Vertex& left = vertices[static_cast<std::size_t>(2 * j)];
    Halcyx3D_Vertex& right = vertices[static_cast<std::size_t>(2 * j + 1)];
    left.position = Vector(0.0f, h * t, 0.0f);
    left.u = 0.0f;
    left.v = t;
    right.position = Vector(w, h * t, 0.0f);
    right.u = 1.0f;
    right.v = t;
  }
  sprite = engine->activeScene->CreateVertexList(vertices.data(), 2 * segments, kStrip);
}

void GaugePanel::Build(Engine* engine) {
  // Set before the work, so a list that could not be made is not tried again; sprite then stays
  // unusable and DrawSelf skips the lit part.
  built = true;
  if (layout == kDial) {
    BuildDial(engine);
  } else {
    BuildBar(engine);
  }
  if (sprite > 0) {
    engine->activeScene->SetVertexListProperty(sprite, 1, std::trunc(anchor.x),
                                               std::trunc(anchor.y), 0.0f);
  }
}

void GaugePanel::DrawSelf(Engine* engine) {
  if (!visible || !engine || !engine->activeScene) return;
  RenderScene* scene = engine->activeScene;
  if (!built) Build(engine);
  // Must follow Build, since the range and position go to the list it creates. While the gauge is
  // hidden dirty stays set, so a change made meanwhile is sent once it shows.
  if (dirty) {
    const std::int32_t first = LitFirstVertex();
    if (sprite > 0) {
      scene->SetVertexListProperty(sprite, 2, static_cast<float>(first),
                                   static_cast<float>(first + kLitVertices), 0.0f);
      scene->SetVertexListProperty(sprite, 1, std::trunc(anchor.x), std::trunc(anchor.y), 0.0f);
    }
    dirty = false;
  }
  if (layout == kDial) {
    // The dial's anchor is its centre, hence the half span taken off; the bar's anchor is used as
    // the picture's corner as it stands.
    scene->DrawSprite(backgroundImage, anchor.x - span / 2.0f, anchor.y - span / 2.0f, span, span,
                      0.0f, 0, 1, 0);
  } else {
    scene->DrawSprite(backgroundImage, anchor.x, anchor.y, static_cast<float>(width),
                      static_cast<float>(height), 0.0f, 0, 1, 0);
  }
  if (sprite > 0) scene->DrawVertexList(sprite, litImage, 0, 0);
  if (font) {
    font->Print(plat::ToIntClamped(anchor.x), plat::ToIntClamped(anchor.y + span * kTextDrop), 1.0f,
                kTextWhite, NumberText().c_str(), 0.0f, 1, kNoTextCursor);
  }
}
