// Searches through long data texts that beat stopping at every line end.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Loops built twice, the second time for processors with 32-byte vector instructions, pick
// their build at run time: OV_WIDE_BUILD marks the second build, WideVectorsHere() picks it.
#if defined(__x86_64__) && defined(__GNUC__)
#define OV_WIDE_VECTORS 1
#define OV_WIDE_BUILD [[gnu::target("avx2")]]
#else
#define OV_WIDE_VECTORS 0
#endif

namespace text_search_detail {

#if OV_WIDE_VECTORS
inline bool WideVectorsHere() {
  static const bool here = __builtin_cpu_supports("avx2");
  return here;
}
#endif

using Bytes16 = char __attribute__((vector_size(16)));

// Bit i set where byte i of the comparison is set (each byte all ones or zero).
inline std::uint32_t ByteBits(Bytes16 hits) {
#if defined(__SSE2__)
  return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(hits)));
#else
  static_assert(std::endian::native == std::endian::little, "bytes in memory order");
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  constexpr std::uint64_t kGather = 0x0002040810204081u;  // each top bit into the last byte
  std::uint64_t halves[2];
  std::memcpy(halves, &hits, 16);
  return static_cast<std::uint32_t>(((halves[0] & kTops) * kGather) >> 56 |
                                    ((halves[1] & kTops) * kGather) >> 56 << 8);
#endif
}

using Bytes32 = char __attribute__((vector_size(32)));

// The same for 32 bytes. (Vectors of 32 bytes pass by reference: by value, how they pass would
// depend on the processor.)
[[gnu::always_inline]] inline std::uint32_t ByteBits32(const Bytes32& hits) {
  Bytes16 halves[2];
  std::memcpy(halves, &hits, 32);
  return ByteBits(halves[0]) | ByteBits(halves[1]) << 16;
}

// The first position at or after from where the byte first stands, followed by the byte second
// when pair; npos when none. Sixteen positions are tested at a time and the first hit among them
// is read off the comparison's bits, so the short stretches between line ends cost no call.
template <bool pair>
inline std::size_t FindBytes(std::string_view text, std::size_t from, char first, char second) {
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
    if (const std::uint32_t bits = ByteBits(hits)) {
      return at + static_cast<std::size_t>(std::countr_zero(bits));
    }
  }
  for (; at + kWidth <= text.size(); ++at) {
    if (p[at] == first && (!pair || p[at + 1] == second)) return at;
  }
  return std::string_view::npos;
}

// Bit i set where the byte first stands at p[i], followed by the byte second when pair; p[64]
// is read when pair.
template <bool pair>
inline std::uint64_t HitBits64(const char* p, char first, char second) {
  std::uint64_t bits = 0;
  for (int part = 0; part < 4; ++part) {
    Bytes16 here;
    std::memcpy(&here, p + 16 * part, 16);
    Bytes16 hits = here == first;
    if constexpr (pair) {
      Bytes16 next;
      std::memcpy(&next, p + 16 * part + 1, 16);
      hits &= next == second;
    }
    bits |= std::uint64_t{ByteBits(hits)} << (16 * part);
  }
  return bits;
}

// Calls onHit(at) for every position at or after from, in order, where the byte first stands
// (followed by the byte second when pair), as long as onHit returns true. Sixteen bytes are
// compared at a time and every hit of 64 positions is read off their bits.
template <bool pair, class OnHit>
void ForEachByteHit(std::string_view text, std::size_t from, char first, char second,
                    OnHit&& onHit) {
  constexpr std::size_t kWidth = pair ? 2 : 1;
  const auto visit = [&onHit](std::size_t at, std::uint64_t bits) {
    for (; bits; bits &= bits - 1) {
      if (!onHit(at + static_cast<std::size_t>(std::countr_zero(bits)))) return false;
    }
    return true;
  };
  const char* const p = text.data();
  std::size_t at = from;
  for (; at + 64 + kWidth - 1 <= text.size(); at += 64) {
    if (!visit(at, HitBits64<pair>(p + at, first, second))) return;
  }
  if (at + kWidth > text.size()) return;
  // The last positions from a copy padded to a whole 64, the padding's hits left out.
  const std::size_t rest = text.size() - at;
  char padded[64 + kWidth] = {};
  std::memcpy(padded, p + at, rest);
  const std::size_t positions = rest - (kWidth - 1);  // fewer than 64
  const std::uint64_t inside = (std::uint64_t{1} << positions) - 1;
  visit(at, HitBits64<pair>(padded, first, second) & inside);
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
