// Prefetching for the per-frame passes over a world's objects and shots. They live apart on the
// heap, and a moving object measures and collides with its nearest object, which lies anywhere:
// at thousands of objects or shots none is in the cache when a pass reaches it. The memory of the
// entry a few places ahead, and of the nearest object of the one half as far ahead, is asked for
// early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "objects/world_object.h"

namespace prefetch_ahead {

constexpr std::int32_t kAhead = 16;

// The first bytes of the object (prefetching past its end is harmless).
template <class T>
void Memory(const T* object, std::size_t bytes = sizeof(T)) {
  if (!object) return;
  const char* start = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(start + offset);
}

// Calls visit(entry) for each entry of the list in order, with the memory of the entries ahead
// asked for. Entries added on the way wait for the next pass (the list may grow meanwhile).
template <class T, class Visit>
void EachEntry(const std::vector<T*>& list, Visit visit) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) Memory(list[i + kAhead]);
    visit(list[i]);
  }
}

// Before a pass over the table of count entries handles entry i: the memory of the entry ahead.
inline void TableEntry(WorldObject* const* table, std::int32_t count, std::int32_t i) {
  if (i + kAhead < count) Memory(table[i + kAhead]);
}

// The same, and the memory of the nearest object of the entry half as far ahead (whose own
// memory has arrived by then), for the passes that measure or collide with it.
inline void TableEntryAndNearest(WorldObject* const* table, std::int32_t count, std::int32_t i) {
  TableEntry(table, count, i);
  const std::int32_t behind = i + kAhead / 2;
  if (behind >= count || !table[behind]) return;
  const std::int32_t nearest = table[behind]->GetNearestHandle().index;
  if (nearest >= 0 && nearest < count) Memory(table[nearest]);
}

}  // namespace prefetch_ahead
