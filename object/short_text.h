// Short texts (the names and states scripts keep in variables) compared and copied with a
// few word loads instead of a library call; longer ones go to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace short_text {

constexpr std::size_t kLongest = 16;

// The first and last `Word`-sized pieces of n bytes (sizeof(Word) <= n <= 2 * sizeof(Word)),
// which together cover them.
template <class Word>
struct Ends {
  Word first, last;
};

template <class Word>
[[gnu::always_inline]] inline Ends<Word> LoadEnds(const char* text, std::size_t n) {
  Ends<Word> ends;
  std::memcpy(&ends.first, text, sizeof(Word));
  std::memcpy(&ends.last, text + n - sizeof(Word), sizeof(Word));
  return ends;
}

template <class Word>
[[gnu::always_inline]] inline void StoreEnds(char* text, std::size_t n, Ends<Word> ends) {
  std::memcpy(text, &ends.first, sizeof(Word));
  std::memcpy(text + n - sizeof(Word), &ends.last, sizeof(Word));
}

[[gnu::always_inline]] inline bool Same(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n > kLongest) return a == b;
  if (n >= 8) {
    const auto x = LoadEnds<std::uint64_t>(a.data(), n), y = LoadEnds<std::uint64_t>(b.data(), n);
    return ((x.first ^ y.first) | (x.last ^ y.last)) == 0;
  }
  if (n >= 4) {
    const auto x = LoadEnds<std::uint32_t>(a.data(), n), y = LoadEnds<std::uint32_t>(b.data(), n);
    return ((x.first ^ y.first) | (x.last ^ y.last)) == 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Copies n <= kLongest bytes; the two may overlap (every byte is read before any is written).
[[gnu::always_inline]] inline void Copy(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    StoreEnds(to, n, LoadEnds<std::uint64_t>(from, n));
  } else if (n >= 4) {
    StoreEnds(to, n, LoadEnds<std::uint32_t>(from, n));
  } else if (n > 0) {
    const char first = from[0], middle = from[n / 2], last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

}  // namespace short_text
