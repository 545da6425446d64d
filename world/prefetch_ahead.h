// Prefetching for the per-frame passes over a world's objects and shots. They live apart on the
// heap, and a moving object collides with its nearest object, which lies anywhere: at thousands
// of objects or shots none is in the cache when a pass reaches it. The memory of the entry a few
// places ahead (for the world's table, only the lines its frame reads) is asked for early
// (the world's table passes: Dimension::PrefetchAhead).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace prefetch_ahead {

constexpr std::int32_t kAhead = 16;

// The start of the 64-byte line that the object starts in. An object's lines are counted from
// there: one that does not start on a line (a plain object from the heap) has its fields in the
// lines that its bits name, not in halves of the next ones.
inline const char* LineStart(const void* object) {
  return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(object) &
                                       ~std::uintptr_t{63});
}

// Asks for the line at address (to read it, or with Write to write it). The empty volatile asm
// marks the call as doing something: a compiler counts a prefetch as no effect, takes a
// function made only of loads and prefetches for one without effects and drops its calls.
template <bool Write = false>
inline void Line(const void* address) {
  __builtin_prefetch(address, Write ? 1 : 0);
  asm volatile("" : : "r"(address));
}

// The 64-byte lines of the object's first 32 whose bits are set in lines (bit n: line n from
// the line the object starts in).
inline void Lines(const void* object, std::uint32_t lines) {
  const char* start = LineStart(object);
  for (; lines != 0; lines &= lines - 1) Line(start + 64 * __builtin_ctz(lines));
}

// Calls visit(entry) (or visit(index, entry)) for each of the list's first count entries in
// order, with the lines of the entries ahead asked for (the lines their visits read). Entries
// added on the way wait for the next pass (the list may grow meanwhile).
template <class T, class Visit>
void EachEntry(const std::vector<T*>& list, std::size_t count, std::uint32_t lines, Visit visit) {
  count = std::min(count, list.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count && list[i + kAhead]) Lines(list[i + kAhead], lines);
    if constexpr (std::is_invocable_v<Visit, std::size_t, T*>) {
      visit(i, list[i]);
    } else {
      visit(list[i]);
    }
  }
}

// The bits of the lines that the bytes from up to (not including) to lie in, counted from the
// line first after the one the object at base starts in (bit n: line first + n); lines before
// first or past the 32nd from it are left out.
inline std::uint32_t LinesSpanning(const void* base, const void* from, const void* to,
                                   std::ptrdiff_t first = 0) {
  const char* start = LineStart(base);
  const std::ptrdiff_t begin = static_cast<const char*>(from) - start;
  const std::ptrdiff_t end = static_cast<const char*>(to) - start;
  if (end <= begin || begin < 0) return 0;
  std::uint32_t lines = 0;
  for (std::ptrdiff_t line = std::max(begin / 64, first);
       line <= (end - 1) / 64 && line < first + 32; ++line) {
    lines |= 1u << (line - first);
  }
  return lines;
}

// The first line after an object of the lines its parts' bits count from (a craft's devices,
// made after it, lie there).
constexpr std::ptrdiff_t kPartLinesFrom = 32;

}  // namespace prefetch_ahead
