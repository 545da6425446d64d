// A count of the renames of objects that stand in a world's table (their table index is set):
// the worlds' name indexes are rebuilt when it has moved on since they were built.
#pragma once

#include <cstdint>

inline std::uint64_t gTableNameChanges = 0;

// Notes a rename of an object with that table index (-1: in no table).
inline void NoteNameChange(std::int32_t tableIndex) {
  if (tableIndex >= 0) ++gTableNameChanges;
}
