// How long a text message stays on the screen: 1.5 s plus 0.05 s per character.
#pragma once

#include <cstring>

#include "core/string.h"

inline double GetMessageDisplayTime(const char* text) {
  return 1.5 + 0.05 * static_cast<double>(std::strlen(text ? text : ""));
}

// The same for a String; an unset or missing one counts as "".
inline double GetMessageDisplayTimeOf(const String* text) {
  return GetMessageDisplayTime(text ? text->GetText() : "");
}
