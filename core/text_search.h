// Searches through long data texts that beat stopping at every line end.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace text_search_detail {

// The first position at or after from where the byte first stands, followed by the byte second
// when pair; npos when none. Sixteen positions are tested at a time and the first hit among them
// is read off the comparison's bits, so the short stretches between line ends cost no call.
template <bool pair>
inline std::size_t FindBytes(std::string_view text, std::size_t from, char first, char second) {
  using Bytes16 = char __attribute__((vector_size(16)));
  constexpr std::size_t kWidth = pair ? 2 : 1;
  const char* const p = text.data();
  std::size_t at = from;
  for (; at + 16 + kWidth - 1 <= text.size(); at += 16) {
    Bytes16 here;
    std::memcpy(&here, p + at, 16);
    Bytes16 hits = here == first;
    if constexpr (pair) {
      Bytes16 next;
      std::memcpy(&next, p + at + 1, 16);
      hits &= next == second;
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, 16);
    for (std::size_t half = 0; half < 2; ++half) {
      if (!halves[half]) continue;
      const int zeros = std::endian::native == std::endian::little ? std::countr_zero(halves[half])
                                                                   : std::countl_zero(halves[half]);
      return at + 8 * half + static_cast<std::size_t>(zeros) / 8;
    }
  }
  for (; at + kWidth <= text.size(); ++at) {
    if (p[at] == first && (!pair || p[at + 1] == second)) return at;
  }
  return std::string_view::npos;
}

// FindText for three bytes or more.
std::size_t FindLongText(std::string_view text, std::string_view what, std::size_t from);

}  // namespace text_search_detail

// The first occurrence of what in text at or after from; npos when none. One or two bytes (CR LF)
// are found inline; longer texts by their first byte that is no CR or LF, so that the search
// does not stop at every line end.
inline std::size_t FindText(std::string_view text, std::string_view what, std::size_t from) {
  if (what.empty() || from > text.size()) return text.find(what, from);
  if (what.size() == 1) return text_search_detail::FindBytes<false>(text, from, what[0], 0);
  if (what.size() == 2) return text_search_detail::FindBytes<true>(text, from, what[0], what[1]);
  return text_search_detail::FindLongText(text, what, from);
}

// The first position at or after from where the byte first is followed by the byte second;
// npos when none.
inline std::size_t FindBytePair(std::string_view text, std::size_t from, char first, char second) {
  return text_search_detail::FindBytes<true>(text, from, first, second);
}
