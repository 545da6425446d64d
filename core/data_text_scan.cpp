#include "core/data_text_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/text_search.h"

namespace {

// Looks at the byte at i; true when the scan stops there.
bool MarkByte(std::string_view text, std::size_t i, DataTextMarks& marks,
              std::vector<std::size_t>* blockSeparators) {
  const char c = text[i];
  if (c == 0) {
    marks.stop = i;
    return true;
  }
  if (c != '\n') return false;
  if (i == 0 || text[i - 1] != '\r') {
    marks.stop = i;
    marks.loneLf = true;
    return true;
  }
  if (marks.emptyLine == std::string_view::npos && i + 2 < text.size() && text[i + 1] == '\r' &&
      text[i + 2] == '\n') {
    marks.emptyLine = i - 1;
  }
  if (blockSeparators && text.substr(i - 1, kBlockSeparator.size()) == kBlockSeparator) {
    blockSeparators->push_back(i - 1);
  }
  return false;
}

using text_search_detail::Bytes16;
using Bytes32 = char __attribute__((vector_size(32)));

// All ones where the 32 bytes from p hold a suspect: a NUL, or an LF that is lone or is followed
// by a CR (an empty line, maybe) or by the separator line's first letter. (Vectors of 32 bytes
// pass by reference: by value, how they pass would depend on the processor.)
[[gnu::always_inline]] inline void SuspectsOf32(const char* p, Bytes32& suspects) {
  Bytes32 here, before, next;
  std::memcpy(&here, p, 32);
  std::memcpy(&before, p - 1, 32);
  std::memcpy(&next, p + 1, 32);
  suspects = (here == 0) |
             ((here == '\n') & ((before != '\r') | (next == '\r') | (next == kBlockSeparator[2])));
}

// Bit i set where byte i of the comparison is set.
[[gnu::always_inline]] inline std::uint32_t ByteBits32(const Bytes32& hits) {
  Bytes16 halves[2];
  std::memcpy(halves, &hits, 32);
  return text_search_detail::ByteBits(halves[0]) | text_search_detail::ByteBits(halves[1]) << 16;
}

// The first 64 bytes from at (at least 1) that hold suspects: where they start and the suspects'
// bits. None (bits 0) once fewer than 65 bytes are left from at.
struct SuspectGroup {
  std::size_t at;
  std::uint64_t bits;
};

[[gnu::always_inline]] inline SuspectGroup FindSuspectGroup(const char* p, std::size_t at,
                                                            std::size_t size) {
  for (; at + 65 <= size; at += 64) {
    Bytes32 first, second;
    SuspectsOf32(p + at, first);
    SuspectsOf32(p + at + 32, second);
    const Bytes32 either = first | second;
    if (ByteBits32(either) == 0) continue;
    return {at, ByteBits32(first) | std::uint64_t{ByteBits32(second)} << 32};
  }
  return {at, 0};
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

DataTextMarks ScanDataText(std::string_view text, std::vector<std::size_t>* blockSeparators) {
  DataTextMarks marks;
  marks.stop = text.size();
  if (text.empty() || MarkByte(text, 0, marks, blockSeparators)) return marks;
  // 64 bytes at a time; their suspects go to the byte-wise look.
  std::size_t i = 1;
  for (;;) {
    const SuspectGroup group = FindNextSuspectGroup(text.data(), i, text.size());
    i = group.at;
    if (!group.bits) break;
    for (std::uint64_t bits = group.bits; bits; bits &= bits - 1) {
      if (MarkByte(text, i + static_cast<std::size_t>(std::countr_zero(bits)), marks,
                   blockSeparators)) {
        return marks;
      }
    }
    i += 64;
  }
  for (; i < text.size(); ++i) {
    if (MarkByte(text, i, marks, blockSeparators)) return marks;
  }
  return marks;
}
