// The screen rectangle of one object label drawn this frame (the mouse pick reads them), the
// distance text of a label and where a label stands clear of the HUD's windows.
#pragma once

#include <vector>

#include "core/string.h"
#include "engine/ports/object_handle.h"

class UIWidgetPort;

// The side of a bracket corner's picture, pixels; a map marking's four corners share one square
// of this side round the marking's point.
inline constexpr float kLabelCornerPixels = 32.45f;

struct LabelRect {
  float x = 0.0f, y = 0.0f;  // top left, pixels
  float width = 0.0f, height = 0.0f;
  ObjectHandle object;  // the labelled object; -1/-1 in entries past the count
};

// "%2.2f" of the distance with its unit: metres up to 10000, then km, then "K km" above 1e6
// and "M km" above 1e9 (the thresholds themselves stay in the smaller unit).
String FormatLabelDistance(float distance);

// The height of an object label's lines as drawn below their top: the name, and with details the
// distance and up to two bars.
float LabelLinesHeight(float fontHeight, bool details);

// Whether the window is one of the HUD's own panels that labels and brackets keep off: a shown
// framed window (the radio frame, the status panels, a pop-up) or a gauge (the speed dial and
// the fuel bar).
bool IsLabelFreePanel(const UIWidgetPort& window);

// A label-free panel's box on the screen, pixels.
struct PanelBox {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// The boxes of the list's label-free panels (IsLabelFreePanel), in list order, into boxes.
void FindLabelFreePanels(const std::vector<UIWidgetPort*>& windows, std::vector<PanelBox>& boxes);

// The top edge (pixels) of a box of that size whose left edge and top edge are given (an object
// label), moved off every panel it overlaps, in order: below a panel whose middle lies higher
// than the box's, above it otherwise, but to the other side where the box would leave the
// screen and has room there.
float KeepLabelOffPanels(const std::vector<PanelBox>& panels, float left, float top, float width,
                         float height, float screenHeight);
