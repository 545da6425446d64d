// Searches through long data texts that beat stopping at every line end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// The first occurrence of what in text at or after from; npos when none. One or two bytes (CR LF)
// are found by their first byte; longer texts by their first byte that is no CR or LF, so that
// the search does not stop at every line end.
inline std::size_t FindText(std::string_view text, std::string_view what, std::size_t from) {
  if (what.empty() || from > text.size()) return text.find(what, from);
  if (what.size() > 2) {
    const std::size_t anchor = what.find_first_not_of("\r\n");
    if (anchor == std::string_view::npos) {
      const void* hit = memmem(text.data() + from, text.size() - from, what.data(), what.size());
      return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
                 : std::string_view::npos;
    }
    for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
      const void* hit =
          std::memchr(text.data() + at + anchor, what[anchor], text.size() - what.size() - at + 1);
      if (!hit) break;
      at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) - anchor;
      if (text.compare(at, what.size(), what) == 0) return at;
    }
    return std::string_view::npos;
  }
  const char* const end = text.data() + text.size() - (what.size() - 1);
  for (const char* at = text.data() + from; at < end; ++at) {
    at = static_cast<const char*>(std::memchr(at, what[0], static_cast<std::size_t>(end - at)));
    if (!at) break;
    if (what.size() == 1 || at[1] == what[1]) return static_cast<std::size_t>(at - text.data());
  }
  return std::string_view::npos;
}

// The first position at or after from where the byte first is followed by the byte second;
// npos when none. Sixteen positions are tested at a time.
inline std::size_t FindBytePair(std::string_view text, std::size_t from, char first, char second) {
  using Bytes16 = char __attribute__((vector_size(16)));
  const char* const p = text.data();
  std::size_t at = from;
  for (; at + 17 <= text.size(); at += 16) {
    Bytes16 here, next;
    std::memcpy(&here, p + at, 16);
    std::memcpy(&next, p + at + 1, 16);
    const Bytes16 hits = (here == first) & (next == second);
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, 16);
    if (halves[0] | halves[1]) break;
  }
  for (; at + 2 <= text.size(); ++at) {
    if (p[at] == first && p[at + 1] == second) return at;
  }
  return std::string_view::npos;
}
