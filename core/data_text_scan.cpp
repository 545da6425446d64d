#include "core/data_text_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/text_search.h"

namespace {

// The mended text as the scan writes it: the stretches of the text between its lone LFs copied
// whole, a CR put before each of those LFs. Nothing is written before the first lone LF.
class MendedText {
 public:
  explicit MendedText(std::string_view text) : text_(text) {}

  // Puts a CR before each lone LF of the 64 bytes from at whose bit is set; lone LFs come in
  // order. The state is kept in locals over the group: the bytes written could be any of it.
  [[gnu::always_inline]] void CrsBefore(std::size_t at, std::uint64_t lfs) {
    if (!lfs) return;
    constexpr std::size_t kGroup = 64;
    if (at_ + (at + kGroup - from_) + kGroup + 2 * kShort + 1 > capacity_) [[unlikely]]
      Grow(at + 2 * kGroup - from_);
    const char* const group = text_.data() + at;
    const char* const end = text_.data() + text_.size();
    // Whether each stretch that ends in the group has 2 kShort bytes of the text from its start.
    const bool roomy = at + kGroup + 2 * kShort <= text_.size();
    char* out = bytes_.get() + at_;
    const char* from = text_.data() + from_;
    for (; lfs; lfs &= lfs - 1) {
      const char* const lf = group + std::countr_zero(lfs);
      const auto run = static_cast<std::size_t>(lf - from);
      // A stretch of a usual line's length is copied as one or two pieces of kShort bytes where
      // the text has them (the bytes past it are overwritten by what follows): no call.
      if (run <= kShort && (roomy || from + kShort <= end)) {
        std::memcpy(out, from, kShort);
      } else if (run <= 2 * kShort && (roomy || from + 2 * kShort <= end)) {
        std::memcpy(out, from, kShort);
        std::memcpy(out + kShort, from + kShort, kShort);
      } else {
        std::memcpy(out, from, run);
      }
      out += run;
      *out++ = '\r';
      from = lf;
    }
    at_ = static_cast<std::size_t>(out - bytes_.get());
    from_ = static_cast<std::size_t>(from - text_.data());
  }

  // The first size bytes of the mended text, with room for a NUL after them; null when no CR
  // was put.
  std::unique_ptr<char[]> Finish(std::size_t size) {
    if (!bytes_) return nullptr;
    if (at_ < size) {
      const std::size_t rest = std::min(size - at_, text_.size() - from_);
      if (at_ + rest + 1 > capacity_) Grow(rest);
      std::memcpy(bytes_.get() + at_, text_.data() + from_, rest);
    }
    return std::move(bytes_);
  }

 private:
  static constexpr std::size_t kShort = 32;

  // Room for run more bytes with the slack of short copies and a NUL, and for the rest of the text
  // with (a guess) a lone LF in every eight bytes of it; at least twice the room there was.
  [[gnu::noinline]] void Grow(std::size_t run) {
    const std::size_t rest = text_.size() - from_;
    const std::size_t capacity =
        std::max(2 * capacity_, at_ + run + 2 * kShort + 1 + rest + rest / 8);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (at_ > 0) std::memcpy(bytes.get(), bytes_.get(), at_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }

  std::string_view text_;
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t at_ = 0;    // mended bytes written
  std::size_t from_ = 0;  // bytes of the text copied
};

// The scan's state: the marks so far and what they are read against.
struct Scan {
  std::string_view text;  // cut to the limit
  std::size_t limit;
  std::vector<std::size_t>* blockSeparators;
  DataTextMarks marks;
  std::size_t loneLfs = 0;  // found so far
  MendedText mended;

  // The lone LFs of the 64 bytes from at whose bit is set.
  [[gnu::always_inline]] void LoneLfs(std::size_t at, std::uint64_t lfs) {
    mended.CrsBefore(at, lfs);
    loneLfs += static_cast<std::size_t>(std::popcount(lfs));
  }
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
    marks.stop = std::min(i + scan.loneLfs, scan.limit);
    return true;
  }
  if (c != '\n') return false;
  const bool lone = i == 0 || text[i - 1] != '\r';
  if (lone) scan.LoneLfs(i, 1);
  // Where this LF stands in the mended text; its CR stands before it.
  const std::size_t at = i + scan.loneLfs;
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

using text_search_detail::ByteBits32;
using text_search_detail::Bytes32;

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

// The suspects of the last bytes from at (1 to 64 of them), looked at like the others in a copy
// that holds the byte before them, they, and blanks after them (which hold no suspect).
[[gnu::always_inline]] inline SuspectGroup LastSuspectGroup(const char* p, std::size_t at,
                                                            std::size_t size) {
  constexpr std::size_t kGroup = 64;
  char padded[1 + kGroup + 1];
  std::memset(padded, ' ', sizeof padded);
  const std::size_t rest = size - at;
  std::memcpy(padded, p + at - 1, rest + 1);
  const SuspectGroup group = FindSuspectGroup(padded, 1, sizeof padded);
  const std::uint64_t inText = rest == kGroup ? ~std::uint64_t{0} : (std::uint64_t{1} << rest) - 1;
  return {at, group.bits & inText, group.plain & inText};
}

// Marks every suspect of the text in order, 64 bytes at a time; true when a NUL stopped it. The
// plain lone LFs before each other suspect of a group, and those after the last, are mended
// together.
[[gnu::always_inline]] inline bool MarkTextIn(Scan& scan) {
  const std::string_view text = scan.text;
  if (text.empty()) return false;
  if (MarkByte(0, scan)) return true;
  for (std::size_t i = 1; i < text.size(); i += 64) {
    SuspectGroup group = FindSuspectGroup(text.data(), i, text.size());
    if (!group.bits) group = LastSuspectGroup(text.data(), group.at, text.size());
    i = group.at;
    std::uint64_t plain = group.plain;
    for (std::uint64_t others = group.bits & ~plain; others; others &= others - 1) {
      const auto bit = static_cast<std::size_t>(std::countr_zero(others));
      const std::uint64_t before = plain & ((std::uint64_t{1} << bit) - 1);
      scan.LoneLfs(i, before);
      plain &= ~before;
      if (MarkByte(i + bit, scan)) return true;
    }
    scan.LoneLfs(i, plain);
  }
  return false;
}

bool MarkTextAnywhere(Scan& scan) { return MarkTextIn(scan); }

#if OV_WIDE_VECTORS
// The same, 32 bytes to an instruction, for processors that have them.
OV_WIDE_BUILD bool MarkTextWide(Scan& scan) { return MarkTextIn(scan); }
#endif

bool MarkText(Scan& scan) {
#if OV_WIDE_VECTORS
  if (text_search_detail::WideVectorsHere()) return MarkTextWide(scan);
#endif
  return MarkTextAnywhere(scan);
}

}  // namespace

DataTextMarks ScanDataText(std::string_view text, std::size_t limit,
                           std::vector<std::size_t>* blockSeparators) {
  text = text.substr(0, std::min(text.size(), limit));
  Scan scan{text, limit, blockSeparators, {}, 0, MendedText(text)};
  if (!MarkText(scan)) scan.marks.stop = std::min(text.size() + scan.loneLfs, limit);
  scan.marks.mended = scan.mended.Finish(scan.marks.stop);
  return std::move(scan.marks);
}
