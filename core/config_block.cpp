#include "core/config_block.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/text_pieces.h"
#include "core/text_search.h"

namespace {

template <std::size_t N>
bool StartsWith(std::string_view line, const char (&prefix)[N]) {
  // The first byte alone settles most lines.
  return !line.empty() && line[0] == prefix[0] && line.size() >= N - 1 &&
         std::memcmp(line.data() + 1, prefix + 1, N - 2) == 0;
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Without blanks (space, tab, CR, LF) at either end; a plain loop, as values are short and
// every entry of every block passes here.
inline std::string_view TrimBlanks(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last && IsBlank(*first)) ++first;
  if (first == last) return {};
  while (IsBlank(last[-1])) --last;
  return std::string_view(first, static_cast<std::size_t>(last - first));
}

// Bytes readable after a block's copy (zeros), so that its lines are searched 64 bytes at a time
// up to its end.
constexpr std::size_t kCopySlack = 64;

// The entries of a block borrow their texts from one copy of it that the block keeps: each
// piece gets its NUL in the byte after it (a separator byte, a trimmed blank, the "=" or the
// copy's end), and script sections are joined in place over the lines they came from.
class BlockTexts {
 public:
  BlockTexts(ConfigBlock* out, std::string_view text)
      : data_(out->KeepCopy(text, kCopySlack)), copy_(data_, text.size()) {}

  std::string_view Copy() const { return copy_; }

  // The writable bytes of a piece of the copy.
  char* At(std::string_view piece) const { return data_ + (piece.data() - data_); }

  // Ends the piece with a NUL in the byte after it.
  void EndPiece(std::string_view piece) const { At(piece)[piece.size()] = 0; }

 private:
  char* data_;
  std::string_view copy_;
};

// The lines of the open script section, joined without separators where the first one lies
// (the separators dropped leave room for the NUL).
class SectionText {
 public:
  void Clear() { begin_ = end_ = nullptr; }
  void Append(const BlockTexts& texts, std::string_view line) {
    char* from = texts.At(line);
    if (!begin_) begin_ = end_ = from;
    if (from != end_) std::memmove(end_, from, line.size());
    end_ += line.size();
  }
  std::string_view View() const {
    return begin_ ? std::string_view(begin_, static_cast<std::size_t>(end_ - begin_))
                  : std::string_view();
  }

 private:
  char* begin_ = nullptr;
  char* end_ = nullptr;
};

// Where in 64 bytes a line's end byte stands, and where an "=".
struct LookBits {
  std::uint64_t ends;
  std::uint64_t marks;
};

[[gnu::always_inline]] inline LookBits Look64(const char* p, char end) {
  using text_search_detail::ByteBits32;
  using text_search_detail::Bytes32;
  Bytes32 low, high;
  std::memcpy(&low, p, 32);
  std::memcpy(&high, p + 32, 32);
  const Bytes32 lowEnds = low == end, highEnds = high == end;
  const Bytes32 lowMarks = low == '=', highMarks = high == '=';
  return {ByteBits32(lowEnds) | std::uint64_t{ByteBits32(highEnds)} << 32,
          ByteBits32(lowMarks) | std::uint64_t{ByteBits32(highMarks)} << 32};
}

// The lines of one block, in order, into its entries.
class BlockParser {
 public:
  BlockParser(ConfigBlock* out, std::string_view text) : out_(out), texts_(out, text) {}

  // The lines between separators, as ForEachPiece splits them.
  void Parse(const char* separator) {
    const std::string_view sep = separator ? std::string_view(separator) : std::string_view();
    if (sep.size() == 2 && sep[0] != '=' && sep[1] != '=') {
      ParseLines<true>(sep[0], sep[1]);
    } else if (sep.size() == 1 && sep[0] != '=') {
      ParseLines<false>(0, sep[0]);
    } else {
      ForEachPiece(texts_.Copy(), sep, String::kNoSplitLimit,
                   [this](std::string_view line) { Line(line, line.find('=')); });
    }
  }

 private:
  // The lines between separators of one byte (last), or of two (first, last) found by their last
  // byte, each with where its first "=" is, read off the bits of 64 bytes at a time. The copy's
  // slack lets the last look pass its end (its zeros match neither).
  template <bool pair>
  [[gnu::always_inline]] void ParseLinesIn(char first, char last) {
    constexpr std::size_t npos = std::string_view::npos;
    constexpr std::size_t m = pair ? 2 : 1;
    constexpr std::size_t kLook = 64;
    const char* const p = texts_.Copy().data();
    const std::size_t size = texts_.Copy().size();
    std::size_t start = 0;       // of the open line
    std::size_t carried = npos;  // its first "=", when that lies in an earlier look
    for (std::size_t at = 0; at < size; at += kLook) {
      const LookBits look = Look64(p + at, last);
      // The "=" of the look in the open line or after it: each line takes its own away.
      std::uint64_t marks = look.marks;
      // A separator that starts within the last m bytes (ends with the last byte) splits nothing:
      // the line runs to the end.
      std::uint64_t ends = look.ends;
      if (size - 1 - at < kLook) ends &= ~(std::uint64_t{1} << (size - 1 - at));
      for (; ends; ends &= ends - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(ends));
        const std::size_t end = at + bit;
        // A pair whose first byte lies before the line overlaps the separator before.
        if (pair && (end <= start || p[end - 1] != first)) continue;
        const std::uint64_t inLine = marks & ((std::uint64_t{1} << bit) - 1);
        marks ^= inLine;
        const std::size_t equals = carried != npos ? carried
                                   : inLine
                                       ? at + static_cast<std::size_t>(std::countr_zero(inLine))
                                       : npos;
        Line(std::string_view(p + start, end + 1 - m - start),
             equals == npos ? npos : equals - start);
        start = end + 1;
        carried = npos;
      }
      if (carried == npos && marks)
        carried = at + static_cast<std::size_t>(std::countr_zero(marks));
    }
    if (start < size) {
      Line(std::string_view(p + start, size - start), carried == npos ? npos : carried - start);
    }
  }

  template <bool pair>
  void ParseLinesAnywhere(char first, char last) {
    ParseLinesIn<pair>(first, last);
  }

#if OV_WIDE_VECTORS
  // The same, 32 bytes to an instruction, for processors that have them.
  template <bool pair>
  OV_WIDE_BUILD void ParseLinesWide(char first, char last) {
    ParseLinesIn<pair>(first, last);
  }
#endif

  template <bool pair>
  void ParseLines(char first, char last) {
#if OV_WIDE_VECTORS
    if (text_search_detail::WideVectorsHere()) return ParseLinesWide<pair>(first, last);
#endif
    ParseLinesAnywhere<pair>(first, last);
  }

  // A line of the copy and where its first "=" is (npos when it has none). Its first byte tells
  // most lines apart at once. An empty line adds nothing, also inside a script section.
  [[gnu::always_inline]] void Line(std::string_view line, std::size_t equals) {
    if (line.empty() || line[0] == '#') return;
    if (line[0] == 'S' && StartsWith(line, "SCRIPT")) return OpenSection(line);
    // "END SCRIPT" ends a section and is an entry itself, a flag.
    if (line[0] == 'E' && StartsWith(line, "END SCRIPT")) {
      EndSection();
    } else if (sectionOpen_) {
      return collected_.Append(texts_, line);
    }
    if (equals == 0) return;
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(equals + 1));
    const std::string_view key = line.substr(0, equals);
    texts_.EndPiece(key);
    if (!value.empty()) texts_.EndPiece(value);
    out_->AddKeptBorrowed(value.empty() ? std::string_view("1") : value, key);
  }

  [[gnu::noinline]] void OpenSection(std::string_view line) {
    sectionOpen_ = true;
    collected_.Clear();
    const bool named = line.size() > 6 && line[6] == '=';
    sectionKey_ = named ? TrimBlanks(line.substr(7)) : std::string_view("script");
    if (named && !sectionKey_.empty()) texts_.EndPiece(sectionKey_);
  }
  [[gnu::noinline]] void EndSection() {
    if (sectionOpen_) {
      const std::string_view script = collected_.View();
      if (!script.empty()) texts_.EndPiece(script);
      out_->AddKeptBorrowed(script, sectionKey_);
    }
    collected_.Clear();
    sectionOpen_ = false;
  }

  ConfigBlock* out_;
  BlockTexts texts_;
  bool sectionOpen_ = false;
  std::string_view sectionKey_;  // the open section's
  SectionText collected_;
};

}  // namespace

void ParseBlock(ConfigBlock* out, const char* separator, const String& text) {
  if (!out || text.GetLength() < 1) return;
  // Room for a usual block's entries beside its copy: one allocation for the block.
  constexpr std::size_t kUsualEntries = 16;
  out->ReserveKept(kUsualEntries, text.View().size() + kCopySlack);
  BlockParser(out, text.View()).Parse(separator);
}

void ParseConfigBlock(ConfigBlock* out, const String& text) { ParseBlock(out, "\r\n", text); }

void ParseConfigLine(ConfigBlock* out, const String& text) { ParseBlock(out, "|", text); }

void CopyConfigEntries(ConfigBlock* out, ConfigBlock* from) {
  if (!out || !from) return;
  // Each key and value with its NUL, one after another.
  std::size_t size = 0, entries = 0;
  for (const auto* node = from->FirstNode(); node; node = node->next) {
    if (!node->value) continue;
    size += node->key.View().size() + std::strlen(node->value->GetText()) + 2;
    ++entries;
  }
  if (size == 0) return;
  out->ReserveKept(entries);
  char* const text = out->KeepBytes(std::make_unique_for_overwrite<char[]>(size));
  char* end = text;
  const auto append = [&end](std::string_view piece) {
    std::memcpy(end, piece.data(), piece.size());
    end += piece.size();
    *end++ = 0;
  };
  for (const auto* node = from->FirstNode(); node; node = node->next) {
    if (!node->value) continue;
    append(node->key.View());
    append(node->value->GetText());
  }
  const char* at = text;
  const auto next = [&at](std::size_t length) {
    String piece = String::Borrow(at, static_cast<std::int32_t>(length));
    at += length + 1;
    return piece;
  };
  for (const auto* node = from->FirstNode(); node; node = node->next) {
    if (!node->value) continue;
    String key = next(node->key.View().size());
    out->AddKept(next(std::strlen(node->value->GetText())), std::move(key));
  }
}

const char* GetConfigValue(const char* key, ConfigBlock* block) {
  const String* value = block ? block->FindByName(key) : nullptr;
  return value ? value->GetText() : kSharedEmptyText;
}

String GetBlockType(ConfigBlock* block) {
  const String* value = block ? block->FindByName("type") : nullptr;
  return value ? String(*value) : String("");
}
