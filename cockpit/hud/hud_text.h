// The HUD's number texts: distances and speeds written "%2.2f" with a unit that grows with the
// value (each threshold strict: above, not at), and whole percentages.
#pragma once

#include <string>

// "%2.2f" of the value.
std::string FloatToString(double value);
// Above 1e9 metres: value / 1e9 and "M km"; above 1e6: value / 1e6 and "K km"; above 10000:
// value / 1000 and " km"; else " m".
std::string DistanceText(double metres);
// Above 10000: value / 1000 and " k" + unit; else " " + unit ("m" gives " km" or " m").
std::string KiloText(double value, const char* unit);
// "%0.0f" of the value followed by "%".
std::string PercentText(double value);
