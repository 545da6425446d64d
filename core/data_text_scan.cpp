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

}  // namespace

DataTextMarks ScanDataText(std::string_view text, std::vector<std::size_t>* blockSeparators) {
  DataTextMarks marks;
  marks.stop = text.size();
  if (text.empty() || MarkByte(text, 0, marks, blockSeparators)) return marks;
  // Sixteen bytes at a time, four blocks of them per test: a NUL, or an LF that is lone or is
  // followed by a CR (an empty line, maybe) or by the separator line's first letter, sends the
  // 64 bytes' suspects to the byte-wise look.
  using text_search_detail::AndNot;
  using text_search_detail::ByteBits;
  using text_search_detail::Bytes16;
  const char* const p = text.data();
  const auto suspects = [p](std::size_t at) {
    Bytes16 here, before, next;
    std::memcpy(&here, p + at, 16);
    std::memcpy(&before, p + at - 1, 16);
    std::memcpy(&next, p + at + 1, 16);
    // An LF here is as it should be after a CR, unless a CR or that letter follows it.
    const Bytes16 plain = AndNot((next == '\r') | (next == kBlockSeparator[2]), before == '\r');
    return (here == 0) | AndNot(plain, here == '\n');
  };
  std::size_t i = 1;
  for (; i + 65 <= text.size(); i += 64) {
    const Bytes16 first = suspects(i), second = suspects(i + 16), third = suspects(i + 32),
                  fourth = suspects(i + 48);
    if (ByteBits(first | second | third | fourth) == 0) continue;
    for (std::uint64_t bits = ByteBits(first) | std::uint64_t{ByteBits(second)} << 16 |
                              std::uint64_t{ByteBits(third)} << 32 |
                              std::uint64_t{ByteBits(fourth)} << 48;
         bits; bits &= bits - 1) {
      if (MarkByte(text, i + static_cast<std::size_t>(std::countr_zero(bits)), marks,
                   blockSeparators)) {
        return marks;
      }
    }
  }
  for (; i < text.size(); ++i) {
    if (MarkByte(text, i, marks, blockSeparators)) return marks;
  }
  return marks;
}
