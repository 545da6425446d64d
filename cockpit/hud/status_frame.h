// The frame of a status panel in a bottom corner. It fits its panel as built where the screen
// has room; on a small screen it gives up as much width as it needs to stay clear of the fuel
// bar and the speed dial at the bottom centre, and the panel inside narrows with it; a frame
// given a growth then stands that much taller, for the rows the narrowed panel's texts take
// one under the other. Each alignment (also after a change of screen size) fits it again.
#pragma once

#include <cstdint>

#include "ui/widgets/list_window.h"

class StatusFrame : public ListWindow {
 public:
  // Free columns kept between the frame and the gauges.
  static constexpr std::int32_t kGaugeGap = 4;
  // A frame never gets narrower than this: the panel's shield rings and its left column.
  static constexpr std::int32_t kNarrowest = 120;

  StatusFrame(const char* name, std::int32_t frameWidth, std::int32_t frameHeight, FontPort* font);

  // Puts the status panel into the frame; the panel's width now is the one it gets back on a
  // large screen.
  void Hold(UIWidget* panel);
  // How much taller the frame stands while it is narrowed.
  void SetNarrowGrowth(std::int32_t growth) { narrowGrowth = growth; }
  void SetAlignment(Engine* engine, std::int32_t horizontalMode,
                    std::int32_t verticalMode) override;

 private:
  // How far the aligned frame reaches over the gauges (with the gap), 0 when clear of them.
  std::int32_t OverlapWithGauges() const;

  // The status panel among the children, or null.
  UIWidget* HeldPanel();

  std::int32_t builtWidth;
  std::int32_t builtHeight;
  std::int32_t panelWidth = 0;
  std::int32_t narrowGrowth = 0;
};
