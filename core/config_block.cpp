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

// Bytes readable after a block's copy (zeros), so that its lines are searched 32 bytes at a time
// up to its end.
constexpr std::size_t kCopySlack = 32;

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
  // Where a line ends: the separator after it (the copy's size when none ends it) and its first
  // "=" (npos when none), both from the line's start.
  struct LineEnd {
    std::size_t separator;
    std::size_t equals;
  };

  // The lines between separators of one byte (last), or of two (first, last) found by their last
  // byte, each with where its first "=" is. A line whose separator lies within 32 bytes, as most
  // do, is found with one look at them; the copy's slack lets a look pass its end.
  template <bool pair>
  void ParseLines(char first, char last) {
    using text_search_detail::ByteBits;
    constexpr std::size_t m = pair ? 2 : 1;
    const char* const p = texts_.Copy().data();
    const std::size_t size = texts_.Copy().size();
    for (std::size_t start = 0;;) {
      text_search_detail::Bytes16 low, high;
      std::memcpy(&low, p + start, 16);
      std::memcpy(&high, p + start + 16, 16);
      const std::uint32_t ends = ByteBits(low == last) | ByteBits(high == last) << 16;
      const std::uint32_t marks = ByteBits(low == '=') | ByteBits(high == '=') << 16;
      const auto end = static_cast<std::size_t>(std::countr_zero(ends));  // 32 when none
      LineEnd line;
      if (end < 32 && (!pair || (end > 0 && p[start + end - 1] == first))) {
        const auto mark = static_cast<std::size_t>(std::countr_zero(marks));  // 32 when none
        line.equals = mark < end ? mark : std::string_view::npos;
        // None splits that starts within the last m bytes: the line then runs to the end.
        line.separator = start + end + 1 < size ? start + end + 1 - m : size;
      } else {
        line = FindLineEnd<pair>(start, first, last);
      }
      if (line.separator == size) {
        if (start < size) Line(std::string_view(p + start, size - start), line.equals);
        return;
      }
      Line(std::string_view(p + start, line.separator - start), line.equals);
      start = line.separator + m;
    }
  }

  // ParseLines' search for the end of the line from start, sixteen bytes at a time.
  template <bool pair>
  LineEnd FindLineEnd(std::size_t start, char first, char last) const {
    using text_search_detail::ByteBits;
    constexpr std::size_t npos = std::string_view::npos;
    constexpr std::size_t m = pair ? 2 : 1;
    const char* const p = texts_.Copy().data();
    const std::size_t size = texts_.Copy().size();
    std::size_t equals = npos;
    for (std::size_t at = start; at < size; at += 16) {
      text_search_detail::Bytes16 bytes;
      std::memcpy(&bytes, p + at, 16);
      const std::uint32_t marks = ByteBits(bytes == '=');
      for (std::uint32_t ends = ByteBits(bytes == last); ends; ends &= ends - 1) {
        const std::size_t end = at + static_cast<std::size_t>(std::countr_zero(ends));
        // A pair whose first byte lies before start overlaps the separator before: none.
        if (end >= size || (pair && (end == start || p[end - 1] != first))) continue;
        const std::uint32_t before = marks & ((std::uint32_t{1} << (end - at)) - 1);
        if (equals == npos && before)
          equals = at + static_cast<std::size_t>(std::countr_zero(before));
        return {end + 1 < size ? end + 1 - m : size, equals == npos ? npos : equals - start};
      }
      if (equals == npos && marks) equals = at + static_cast<std::size_t>(std::countr_zero(marks));
    }
    return {size, equals == npos ? npos : equals - start};
  }

  // A line of the copy and where its first "=" is (npos when it has none).
  [[gnu::always_inline]] void Line(std::string_view line, std::size_t equals) {
    if (StartsWith(line, "#")) return;
    if (SectionLine(line)) return;
    if (equals == 0 || line.empty()) return;
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(equals + 1));
    const std::string_view key = line.substr(0, equals);
    texts_.EndPiece(key);
    if (!value.empty()) texts_.EndPiece(value);
    out_->AddKeptBorrowed(value.empty() ? std::string_view("1") : value, key);
  }

  // A line that opens or ends a script section, or one inside a section; true when it is no
  // entry ("END SCRIPT" is one, a flag).
  bool SectionLine(std::string_view line) {
    if (StartsWith(line, "SCRIPT")) {
      OpenSection(line);
      return true;
    }
    if (StartsWith(line, "END SCRIPT")) {
      EndSection();
      return false;
    }
    if (sectionOpen_) collected_.Append(texts_, line);
    return sectionOpen_;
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
