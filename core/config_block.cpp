#include "core/config_block.h"

#include <algorithm>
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

// The entries of a block borrow their texts from one copy of it that the block keeps: each
// piece gets its NUL in the byte after it (a separator byte, a trimmed blank, the "=" or the
// copy's end), and script sections are joined in place over the lines they came from.
class BlockTexts {
 public:
  BlockTexts(ConfigBlock* out, std::string_view text)
      : data_(out->KeepCopy(text)), copy_(data_, text.size()) {}

  std::string_view Copy() const { return copy_; }

  // The piece with up to 16 bytes of the copy after it: a short piece is then searched sixteen
  // bytes at once.
  std::string_view WithSlack(std::string_view piece) const {
    const auto after = static_cast<std::size_t>(copy_.data() + copy_.size() - piece.data());
    return std::string_view(piece.data(), std::min(piece.size() + 16, after));
  }

  // The writable bytes of a piece of the copy.
  char* At(std::string_view piece) const { return data_ + (piece.data() - data_); }

  // Ends the piece with a NUL in the byte after it.
  void EndPiece(std::string_view piece) const { At(piece)[piece.size()] = 0; }

  String Borrow(std::string_view piece) const {
    if (piece.empty()) return String("");
    EndPiece(piece);
    return String::Borrow(piece.data(), static_cast<std::int32_t>(piece.size()));
  }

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

}  // namespace

void ParseBlock(ConfigBlock* out, const char* separator, const String& text) {
  if (!out || text.GetLength() < 1) return;
  // Room for a usual block's entries beside its copy: one allocation for the block.
  constexpr std::size_t kUsualEntries = 16;
  out->ReserveKept(kUsualEntries, text.View().size());
  const BlockTexts texts(out, text.View());
  bool sectionOpen = false;
  String sectionKey;
  SectionText collected;
  const std::string_view sep = separator ? std::string_view(separator) : std::string_view();
  ForEachPiece(texts.Copy(), sep, String::kNoSplitLimit, [&](std::string_view line) {
    if (StartsWith(line, "#")) return;
    if (StartsWith(line, "SCRIPT")) {
      sectionOpen = true;
      collected.Clear();
      const bool named = line.size() > 6 && line[6] == '=';
      sectionKey = named ? texts.Borrow(TrimBlanks(line.substr(7))) : String::Borrow("script", 6);
      return;
    }
    if (StartsWith(line, "END SCRIPT")) {
      if (sectionOpen) out->AddKept(texts.Borrow(collected.View()), std::move(sectionKey));
      collected.Clear();
      sectionOpen = false;
    }
    if (sectionOpen) {
      collected.Append(texts, line);
      return;
    }
    std::size_t equals = FindText(texts.WithSlack(line), "=", 0);
    if (equals >= line.size()) equals = std::string_view::npos;
    if (equals == 0 || line.empty()) return;
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(equals + 1));
    const std::string_view key = line.substr(0, equals);
    texts.EndPiece(key);
    if (!value.empty()) texts.EndPiece(value);
    out->AddKeptBorrowed(value.empty() ? std::string_view("1") : value, key);
  });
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
