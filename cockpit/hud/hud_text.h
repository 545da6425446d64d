// The HUD's number texts: distances and speeds written "%2.2f" with a unit that grows with the
// value (each threshold strict: above, not at), and whole percentages.
#pragma once

#include <string>

#include "platform/math/math.h"

// The cursor index of a print without a cursor, and the colour of the panels' plain texts.
inline constexpr int kNoTextCursor = -999;
inline const Color kTextWhite{1.0f, 1.0f, 1.0f};

// "%2.2f" of the value.
std::string FloatToString(double value);
// The distance as the object labels write it (FormatLabelDistance): "M km", "K km", " km", " m".
std::string DistanceText(double metres);
// Above 10000: value / 1000 and " k" + unit; else " " + unit ("m" gives " km" or " m").
std::string KiloText(double value, const char* unit);
// "%0.0f" of the value followed by "%".
std::string PercentText(double value);
