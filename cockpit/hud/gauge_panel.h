// A HUD instrument: a dial (layout 1) whose lit wedge of ten fan vertices moves along a
// 234-degree arc as the value goes from 0 to the maximum, with a number and a unit under the
// centre; or a bar (layout 2) whose lit band of ten strip vertices moves up the bar. The lit part
// is a vertex list of the Engine's 2D scene drawn with the lit picture over the background
// picture; both are made on the first drawing, and the visible range is sent again only after a
// change.
#pragma once

#include <cstdint>
#include <string>

#include "ui/widgets/ui_widget.h"

class FontPort;
class RenderMaterial;

class GaugePanel : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2008;
  static constexpr std::int32_t kDial = 1;
  static constexpr std::int32_t kBar = 2;
  // The pictures of each layout: lit, then background.
  static constexpr const char* kDialLit = "function-panel-gauge";
  static constexpr const char* kDialBackground = "function-panel-nogauge";
  static constexpr const char* kBarLit = "vgauge";
  static constexpr const char* kBarBackground = "vnogauge";
  // The number of vertices the lit part shows after its first.
  static constexpr std::int32_t kLitVertices = 10;

  // A dial centred at (centreX, centreY), drawn size pixels wide, with that many fan vertices.
  GaugePanel(const char* unit, float centreX, float centreY, float size, std::int32_t segments);
  // A bar centred at (x, y), width x height, with that many strip rows; the band travels between
  // the rows that barStart and barEnd (pixels) give.
  GaugePanel(float barX, float barY, float barWidth, float barHeight, std::int32_t barStart,
             std::int32_t barEnd, std::int32_t segments);
  ~GaugePanel() override;

  // Store the value and mark the gauge dirty only on a change.
  void SetValue(float newValue);
  void SetMaximum(float newMaximum);
  // The number under a dial; always marks the gauge dirty.
  void SetNumber(float newNumber);
  // The font of the number text (none: no text); the gauge is not marked dirty.
  void SetFont(FontPort* newFont) { font = newFont; }

  // Aligns the widget, then places the anchor from the aligned rectangle.
  void SetAlignment(Engine* engine, std::int32_t horizontalMode,
                    std::int32_t verticalMode) override;
  void UpdateScreenPosition(Engine* engine) override;
  void DrawSelf(Engine* engine) override;
  // Size requests are ignored.
  void Resize(std::int32_t, std::int32_t) override {}

  // The first vertex of the lit range for the value as it stands (an empty gauge without a
  // maximum; the value is taken within 0..maximum).
  std::int32_t LitFirstVertex() const;
  // The number text under a dial: its integer part followed by the unit.
  std::string NumberText() const;

  std::int32_t GetLayout() const { return layout; }
  float GetValue() const { return value; }
  float GetMaximum() const { return maximum; }
  float GetShownNumber() const { return number; }
  const Vector2D& GetAnchor() const { return anchor; }
  // Dial: its drawn size; bar: the band's travel in pixels.
  float GetSpan() const { return span; }
  std::int32_t GetSprite() const { return sprite; }
  bool IsDirty() const { return dirty; }

 private:
  // Makes the pictures and the vertex list of the layout, once.
  void Build(Engine* engine);
  void BuildDial(Engine* engine);
  void BuildBar(Engine* engine);
  // The value's share of the maximum within 0..1 (0 without a positive maximum).
  float Fraction() const;

  std::int32_t sprite = -1;
  Vector2D anchor;
  float span = 128.0f;  // dial: drawn size; bar: bar end - bar start
  std::int32_t segments = 80;
  std::int32_t barStart = 0, barEnd = 0;
  std::int32_t offsetX = 0, offsetY = 0;
  float value = 0.0f;
  float maximum = 1.0f;
  float number = 0.0f;
  RenderMaterial* litImage = nullptr;
  RenderMaterial* backgroundImage = nullptr;
  bool built = false;
  bool dirty = true;
  FontPort* font = nullptr;
  std::string unit;
  std::int32_t layout = kDial;
};
