// The bound on a count that a data file gives and the game makes that many things of (the crafts
// of a fleet's "craft" line or of a loadout, the objects of a field): a line asking for more is
// skipped, with one red console line that names the file, the block and the line.
#pragma once

#include <cstdint>

#include "core/string.h"

// The most crafts or objects that one line of a data file makes.
inline constexpr std::int32_t kMaxMadePerLine = 1000;

// "WHERE: "LINE" skipped: at most LIMIT WHAT", for instance
// "Affiliation file affiliations.s: "craft=crafts.x,2000000000" skipped: at most 1000 crafts per
// line".
inline String CountBoundMessage(const String& where, const String& line, std::int32_t limit,
                                const char* what) {
  return (where + ": \"" + line + "\" skipped: at most ").ConcatInt(limit) + " " + what;
}
