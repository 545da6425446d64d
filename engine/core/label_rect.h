// The screen rectangle of one object label drawn this frame (the mouse pick reads them), and
// the distance text of a label.
#pragma once

#include "core/string.h"
#include "engine/ports/object_handle.h"

struct LabelRect {
  float x = 0.0f, y = 0.0f;  // top left, pixels
  float width = 0.0f, height = 0.0f;
  ObjectHandle object;  // the labelled object; -1/-1 in entries past the count
};

// "%2.2f" of the distance with its unit: metres up to 10000, then km, then "K km" above 1e6
// and "M km" above 1e9 (the thresholds themselves stay in the smaller unit).
String FormatLabelDistance(float distance);
