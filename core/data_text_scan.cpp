#include "core/data_text_scan.h"

#include <cstdint>
#include <cstring>

#include "core/text_search.h"

namespace {

// Looks at the byte at i; true when the scan stops there.
bool MarkByte(std::string_view text, std::size_t i, DataTextMarks& marks) {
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
  return false;
}

}  // namespace

DataTextMarks ScanDataText(std::string_view text) {
  DataTextMarks marks;
  marks.stop = text.size();
  if (text.empty() || MarkByte(text, 0, marks)) return marks;
  // Sixteen bytes at a time, four blocks of them per test: a NUL, or an LF that is lone or
  // starts an empty line (looked for until the first is found), sends the 64 bytes to the
  // byte-wise look.
  using text_search_detail::Bytes16;
  const char* const p = text.data();
  Bytes16 emptyLines = ~Bytes16{};
  const auto suspects = [&](std::size_t at) {
    Bytes16 here, before, next;
    std::memcpy(&here, p + at, 16);
    std::memcpy(&before, p + at - 1, 16);
    std::memcpy(&next, p + at + 1, 16);
    return (here == 0) | ((here == '\n') & ((before != '\r') | ((next == '\r') & emptyLines)));
  };
  std::size_t i = 1;
  for (; i + 65 <= text.size(); i += 64) {
    const Bytes16 found = suspects(i) | suspects(i + 16) | suspects(i + 32) | suspects(i + 48);
    if (text_search_detail::ByteBits(found) == 0) continue;
    for (std::size_t k = i; k < i + 64; ++k) {
      if (MarkByte(text, k, marks)) return marks;
    }
    if (marks.emptyLine != std::string_view::npos) emptyLines = Bytes16{};
  }
  for (; i < text.size(); ++i) {
    if (MarkByte(text, i, marks)) return marks;
  }
  return marks;
}
