#include "core/data_text_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/text_search.h"

namespace {

// The scan's state: the marks so far and what they are read against.
struct Scan {
  std::string_view text;  // cut to the limit
  std::size_t limit;
  std::vector<std::size_t>* blockSeparators;
  DataTextMarks marks;
};

// Whether the read bytes from at are a line end (CR LF or a lone LF).
bool LineEndAt(std::string_view text, std::size_t at) {
  return (at < text.size() && text[at] == '\n') ||
         (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n');
}

// Looks at the byte at i; true when the scan stops there.
bool MarkByte(std::size_t i, Scan& scan) {
  const std::string_view text = scan.text;
  DataTextMarks& marks = scan.marks;
  const char c = text[i];
  if (c == 0) {
    marks.stop = std::min(i + marks.loneLfs.size(), scan.limit);
    return true;
  }
  if (c != '\n') return false;
  const bool lone = i == 0 || text[i - 1] != '\r';
  if (lone) marks.loneLfs.push_back(i);
  // Where this LF stands in the mended text; its CR stands before it.
  const std::size_t at = i + marks.loneLfs.size();
  constexpr std::size_t kEmptyLine = 4;
  if (marks.emptyLine == std::string_view::npos) {
    // The LF before a lone one ends an empty line's line before it; else this one may.
    std::size_t empty = std::string_view::npos;
    if (lone && i > 0 && text[i - 1] == '\n') {
      empty = at - 3;
    } else if (LineEndAt(text, i + 1)) {
      empty = at - 1;
    }
    if (empty != std::string_view::npos && empty + kEmptyLine <= scan.limit) {
      marks.emptyLine = empty;
    }
  }
  constexpr std::string_view kWord = kBlockSeparator.substr(2, 5);
  if (scan.blockSeparators && text.substr(i + 1, kWord.size()) == kWord &&
      LineEndAt(text, i + 1 + kWord.size()) && at - 1 + kBlockSeparator.size() <= scan.limit) {
    scan.blockSeparators->push_back(at - 1);
  }
  return false;
}

using text_search_detail::Bytes16;
using Bytes32 = char __attribute__((vector_size(32)));

// All ones where the 32 bytes from p hold a suspect: a NUL, or an LF that is lone or is followed
// by a CR (an empty line, maybe) or by the separator line's first letter; and in `plain` where
// a suspect is a lone LF with no line end or separator letter beside it (it only needs its CR).
// (Vectors of 32 bytes pass by reference: by value, how they pass would depend on the
// processor.)
[[gnu::always_inline]] inline void SuspectsOf32(const char* p, Bytes32& suspects, Bytes32& plain) {
  Bytes32 here, before, next;
  std::memcpy(&here, p, 32);
  std::memcpy(&before, p - 1, 32);
  std::memcpy(&next, p + 1, 32);
  const Bytes32 lf = here == '\n';
  const Bytes32 lone = lf & (before != '\r');
  const Bytes32 nextMarks = (next == '\r') | (next == kBlockSeparator[2]);
  suspects = (here == 0) | lone | (lf & nextMarks);
  plain = lone & (before != '\n') & ~nextMarks & (next != '\n');
}

// Bit i set where byte i of the comparison is set.
[[gnu::always_inline]] inline std::uint32_t ByteBits32(const Bytes32& hits) {
  Bytes16 halves[2];
  std::memcpy(halves, &hits, 32);
  return text_search_detail::ByteBits(halves[0]) | text_search_detail::ByteBits(halves[1]) << 16;
}

// The first 64 bytes from at (at least 1) that hold suspects: where they start, the suspects'
// bits and the plain lone LFs' among them. None (bits 0) once fewer than 65 bytes are left
// from at.
struct SuspectGroup {
  std::size_t at;
  std::uint64_t bits;
  std::uint64_t plain;
};

[[gnu::always_inline]] inline SuspectGroup FindSuspectGroup(const char* p, std::size_t at,
                                                            std::size_t size) {
  for (; at + 65 <= size; at += 64) {
    Bytes32 first, second, firstPlain, secondPlain;
    SuspectsOf32(p + at, first, firstPlain);
    SuspectsOf32(p + at + 32, second, secondPlain);
    const Bytes32 either = first | second;
    if (ByteBits32(either) == 0) continue;
    return {at, ByteBits32(first) | std::uint64_t{ByteBits32(second)} << 32,
            ByteBits32(firstPlain) | std::uint64_t{ByteBits32(secondPlain)} << 32};
  }
  return {at, 0, 0};
}

SuspectGroup FindSuspectGroupAnywhere(const char* p, std::size_t at, std::size_t size) {
  return FindSuspectGroup(p, at, size);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same, 32 bytes to an instruction, for processors that have them.
[[gnu::target("avx2")]] SuspectGroup FindSuspectGroupAvx2(const char* p, std::size_t at,
                                                          std::size_t size) {
  return FindSuspectGroup(p, at, size);
}
#endif

SuspectGroup FindNextSuspectGroup(const char* p, std::size_t at, std::size_t size) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return FindSuspectGroupAvx2(p, at, size);
#endif
  return FindSuspectGroupAnywhere(p, at, size);
}

}  // namespace

DataTextMarks ScanDataText(std::string_view text, std::size_t limit,
                           std::vector<std::size_t>* blockSeparators) {
  Scan scan{text.substr(0, std::min(text.size(), limit)), limit, blockSeparators, {}};
  text = scan.text;
  const auto finish = [&scan] {
    scan.marks.stop = std::min(scan.text.size() + scan.marks.loneLfs.size(), scan.limit);
    return std::move(scan.marks);
  };
  if (text.empty()) return finish();
  if (MarkByte(0, scan)) return std::move(scan.marks);
  // 64 bytes at a time; their suspects go to the byte-wise look.
  std::size_t i = 1;
  for (;;) {
    const SuspectGroup group = FindNextSuspectGroup(text.data(), i, text.size());
    i = group.at;
    if (!group.bits) break;
    for (std::uint64_t bits = group.bits; bits; bits &= bits - 1) {
      const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
      if (group.plain >> bit & 1) {
        scan.marks.loneLfs.push_back(i + bit);
      } else if (MarkByte(i + bit, scan)) {
        return std::move(scan.marks);
      }
    }
    i += 64;
  }
  for (; i < text.size(); ++i) {
    if (MarkByte(i, scan)) return std::move(scan.marks);
  }
  return finish();
}

void MendLineEnds(std::string_view text, std::span<const std::size_t> loneLfs, char* out,
                  std::size_t size) {
  // A stretch of a usual line's length is copied as 32 bytes where both texts have them (the
  // bytes past it are overwritten by what follows): one load and one store instead of a call.
  constexpr std::size_t kShort = 32;
  std::size_t from = 0, at = 0;
  for (const std::size_t lf : loneLfs) {
    const std::size_t run = lf - from;
    if (at + run + 1 > size) break;
    if (run <= kShort && from + kShort <= text.size() && at + kShort <= size) {
      std::memcpy(out + at, text.data() + from, kShort);
    } else {
      std::memcpy(out + at, text.data() + from, run);
    }
    at += run;
    out[at++] = '\r';
    from = lf;
  }
  std::memcpy(out + at, text.data() + from, std::min(size - at, text.size() - from));
}
