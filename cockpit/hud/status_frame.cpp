/*
 * Fits a corner frame in two passes: it is aligned at its built size and measured against the
 * gauges, and where it reaches over them it is narrowed together with its panel and aligned again.
 * The panel is looked up among the children on each alignment, but its full width comes from Hold,
 * which has to run first.
 */
#include "cockpit/hud/status_frame.h"

#include <algorithm>
#include <cmath>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/gauge_panel.h"
#include "cockpit/hud/status_window.h"

namespace {

constexpr std::int32_t kAlignLeft = 0, kAlignRight = 2;
// The fuel bar's picture is as wide as the bar and drawn from its anchor; the bar's column and
// its scale ticks stand from this x of the picture on.
constexpr float kFuelColumnLeft = 44.0f;

}  // namespace

StatusFrame::StatusFrame(const char* name, std::int32_t frameWidth, std::int32_t frameHeight,
                         FontPort* font)
    : ListWindow(name, "", 0, 0, frameWidth, frameHeight, font),
      builtWidth(frameWidth),
      builtHeight(frameHeight) {}

// Hold a panel only at its full width: on a narrowed one this would record the narrow width as the
// one to restore.
void StatusFrame::Hold(UIWidget* panel) {
  if (!panel) return;
  panelWidth = panel->width;
  panel->SetParent(this);
}

UIWidget* StatusFrame::HeldPanel() {
  for (zObject* child : children) {
    UIWidget* widget = AsUIWidget(child);
    if (widget && widget->GetTypeCode() == StatusWindow::kTypeCode) return widget;
  }
  return nullptr;
}

void StatusFrame::SetAlignment(Engine* engine, std::int32_t horizontalMode,
                               std::int32_t verticalMode) {
  UIWidget* panel = HeldPanel();
  // The built size first: a screen grown again gives the width back.
  width = builtWidth;
  height = builtHeight;
  maximumHeight = static_cast<float>(height);
  if (panel) panel->width = panelWidth;
  Resize(-1, -1);
  ListWindow::SetAlignment(engine, horizontalMode, verticalMode);
  // The overlap depends on the position just aligned. At width 150 an overlap of 50 is cut to 30,
  // which leaves 120; a frame built at 120 or less is not narrowed.
  const std::int32_t cut = std::min(OverlapWithGauges(), width - kNarrowest);
  if (cut <= 0) return;
  width -= cut;
  height += narrowGrowth;
  maximumHeight = static_cast<float>(height);
  if (panel) panel->width = std::max(0, panel->width - cut);
  Resize(-1, -1);
  ListWindow::SetAlignment(engine, horizontalMode, verticalMode);
}

// The result is negative with room to spare, which the caller takes as no cut. Left-aligned at x 0
// and 300 wide, with the fuel column at 284: 0 + 300 + 4 - 284 = 20.
std::int32_t StatusFrame::OverlapWithGauges() const {
  if (!FuelGauge || !FunctionPanel) return 0;
  if (horizontalAlignment == kAlignLeft) {
    const float gaugesLeft = FuelGauge->GetAnchor().x + kFuelColumnLeft;
    return static_cast<std::int32_t>(
        std::ceil(static_cast<float>(x + width + kGaugeGap) - gaugesLeft));
  }
  if (horizontalAlignment == kAlignRight) {
    const float gaugesRight = FunctionPanel->GetAnchor().x + FunctionPanel->GetSpan() / 2.0f;
    return static_cast<std::int32_t>(std::ceil(gaugesRight + static_cast<float>(kGaugeGap - x)));
  }
  return 0;
}
