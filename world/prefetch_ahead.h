// Prefetching for the per-frame passes over a world's objects and shots. They live apart on the
// heap, and a moving object collides with its nearest object, which lies anywhere: at thousands
// of objects or shots none is in the cache when a pass reaches it. The memory of the entry a few
// places ahead (for the world's table, only the lines its frame reads) is asked for early
// (the world's table passes: Dimension::PrefetchAhead).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace prefetch_ahead {

constexpr std::int32_t kAhead = 16;

// The 64-byte lines of the object's first 32 whose bits are set in lines (bit n: bytes 64n to
// 64n + 63).
inline void Lines(const void* object, std::uint32_t lines) {
  const char* start = static_cast<const char*>(object);
  for (; lines != 0; lines &= lines - 1) __builtin_prefetch(start + 64 * __builtin_ctz(lines));
}

// Calls visit(entry) (or visit(index, entry)) for each entry of the list in order, with the
// lines of the entries ahead asked for (the lines their visits read). Entries added on the way
// wait for the next pass (the list may grow meanwhile).
template <class T, class Visit>
void EachEntry(const std::vector<T*>& list, std::uint32_t lines, Visit visit) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count && list[i + kAhead]) Lines(list[i + kAhead], lines);
    if constexpr (std::is_invocable_v<Visit, std::size_t, T*>) {
      visit(i, list[i]);
    } else {
      visit(list[i]);
    }
  }
}

// The bits of the lines that the bytes from up to (not including) to of the object at base lie
// in; lines past the 32nd are left out.
inline std::uint32_t LinesSpanning(const void* base, const void* from, const void* to) {
  const std::ptrdiff_t begin = static_cast<const char*>(from) - static_cast<const char*>(base);
  const std::ptrdiff_t end = static_cast<const char*>(to) - static_cast<const char*>(base);
  std::uint32_t lines = 0;
  for (std::ptrdiff_t line = begin / 64; line <= (end - 1) / 64 && line < 32; ++line) {
    lines |= 1u << line;
  }
  return lines;
}

}  // namespace prefetch_ahead
