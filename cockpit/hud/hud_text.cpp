/*
 * Turns numbers into HUD text with snprintf, leaving distances to the object labels' own
 * formatter.
 */
#include "cockpit/hud/hud_text.h"

#include <cstdio>

#include "engine/core/label_rect.h"

namespace {

std::string FormatNumber(const char* format, double value) {
  // This pass only measures; the second may write size() + 1 characters because the string keeps
  // room for its terminator.
  const int length = std::snprintf(nullptr, 0, format, value);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, value);
  return text;
}

}  // namespace

std::string FloatToString(double value) { return FormatNumber("%2.2f", value); }

std::string DistanceText(double metres) {
  return FormatLabelDistance(static_cast<float>(metres)).GetText();
}

std::string KiloText(double value, const char* unit) {
  // With "m", 12500 gives "12.50 km", while exactly 10000 stays "10000.00 m".
  if (value > 10000.0) return FloatToString(value / 1000.0) + " k" + unit;
  return FloatToString(value) + " " + unit;
}

std::string PercentText(double value) { return FormatNumber("%0.0f", value) + "%"; }
