// Searches through long data texts that beat stopping at every line end.
#pragma once

#include <bit>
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

// The positions of a byte, or of a byte followed by a second one, in a text, found left to right
// 64 positions at a time: the hits of the last 64 bytes looked at are kept as bits between calls,
// so that finding every line end of a text costs a few instructions per line, not a search.
// Only bytes before the next position asked for may change between calls.
class ByteHits {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  // The hits of what, one byte or two.
  ByteHits(std::string_view text, std::string_view what)
      : text_(text),
        first_(what[0]),
        second_(what.size() > 1 ? what[1] : 0),
        pair_(what.size() > 1) {}

  // The first hit at or after from; npos when none.
  std::size_t Next(std::size_t from) {
    if ((from & ~std::size_t{63}) == base_) {
      const std::uint64_t hits = hits_ & (~std::uint64_t{0} << (from - base_));
      if (hits != 0) return base_ + static_cast<std::size_t>(std::countr_zero(hits));
    }
    return NextInLaterWindows(from);
  }

 private:
  using Bytes16 = char __attribute__((vector_size(16)));

  // Out of line, so that Next is made inline where it is called.
  [[gnu::noinline]] std::size_t NextInLaterWindows(std::size_t from) {
    if (from >= text_.size()) return npos;
    std::size_t base = from & ~std::size_t{63};
    std::uint64_t window = base == base_ ? hits_ : Window(base);
    std::uint64_t hits = window & (~std::uint64_t{0} << (from - base));
    while (hits == 0) {
      base += 64;
      if (base >= text_.size()) return npos;
      hits = window = Window(base);
    }
    base_ = base;
    hits_ = window;
    return base + static_cast<std::size_t>(std::countr_zero(hits));
  }

  // One bit per byte of a comparison's result (0 or all ones): bit i for byte i.
  static std::uint64_t Bits(Bytes16 equal) {
#if defined(__SSE2__)
    return static_cast<std::uint16_t>(__builtin_ia32_pmovmskb128(equal));
#else
    constexpr std::uint64_t kPlaces = 0x8040201008040201ull;
    constexpr std::uint64_t kSum = 0x0101010101010101ull;
    std::uint64_t halves[2];
    std::memcpy(halves, &equal, 16);
    return ((halves[0] & kPlaces) * kSum >> 56) | ((halves[1] & kPlaces) * kSum >> 56) << 8;
#endif
  }

  // The positions among the 64 from p that hold c.
  static std::uint64_t Matches(const char* p, char c) {
    std::uint64_t matches = 0;
    for (int part = 0; part < 4; ++part) {
      Bytes16 bytes;
      std::memcpy(&bytes, p + 16 * part, 16);
      matches |= Bits(bytes == c) << (16 * part);
    }
    return matches;
  }

  // The hits among the 64 positions from p, reading p[0] .. p[64] for a pair: a position is a
  // pair's when it holds the first byte and the position after it the second.
  std::uint64_t Hits(const char* p) const {
    const std::uint64_t firsts = Matches(p, first_);
    if (!pair_ || firsts == 0) return firsts;
    const std::uint64_t seconds = Matches(p, second_) >> 1 | std::uint64_t{p[64] == second_} << 63;
    return firsts & seconds;
  }

  // The hits among the 64 positions from base (fewer at the end of the text).
  std::uint64_t Window(std::size_t base) const {
    // Hits reads 65 bytes for a pair (the last position's next byte), 64 for one byte.
    const std::size_t read = pair_ ? 65 : 64;
    if (base + read <= text_.size()) return Hits(text_.data() + base);
    if (text_.size() >= read) {
      // The window that ends with the text, shifted to start at base.
      const std::size_t from = text_.size() - read;
      const std::size_t shift = base - from;
      return shift >= 64 ? 0 : Hits(text_.data() + from) >> shift;
    }
    std::uint64_t hits = 0;
    const char* const p = text_.data() + base;
    const std::size_t count = text_.size() - base;
    for (std::size_t i = 0; i < count; ++i) {
      const bool hit = p[i] == first_ && (!pair_ || (i + 1 < count && p[i + 1] == second_));
      hits |= std::uint64_t{hit} << i;
    }
    return hits;
  }

  std::string_view text_;
  char first_;
  char second_;
  bool pair_;
  std::size_t base_ = npos;  // the window whose hits hits_ holds
  std::uint64_t hits_ = 0;
};
