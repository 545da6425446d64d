#include "core/string.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text_number.h"
#include "platform/win/exit.h"

const char kSharedEmptyText[1] = {0};

namespace {

std::int32_t CLength(const char* text) {
  return text ? static_cast<std::int32_t>(std::strlen(text)) : 0;
}

// The clamped piece of a text of C length len: {start, count}, count 0 for the empty piece.
std::pair<std::int32_t, std::int32_t> ClampPiece(std::int32_t len, std::int32_t start,
                                                 std::int32_t count) {
  if (start < 0 || start >= len) return {0, 0};
  const std::int64_t rest = static_cast<std::int64_t>(len) - start;
  std::int64_t n = count == -1 ? rest : count;
  if (n > rest) n = rest;
  if (n < 1) return {0, 0};
  return {start, static_cast<std::int32_t>(n)};
}

}  // namespace

void String::TextDeleter::operator()(char* text) const {
  if (text != kSharedEmptyText) std::free(text);
}

char* String::Allocate(std::size_t bytes) {
  void* p = std::malloc(bytes);
  if (!p) {
    std::printf("Error allocation memory for string!\n");
    plat::Exit(plat::kExitStartupFailure, plat::ExitKind::Fatal);
  }
  return static_cast<char*>(p);
}

String::String(const char* text) : String(FromBytes(text, CLength(text))) {}

String String::FromBytes(const char* bytes, std::int32_t count) {
  if (!bytes || count < 1) return String(SharedEmpty(), 0, 1, 1, 0);
  char* buffer = Allocate(static_cast<std::size_t>(count) + 1);
  std::memcpy(buffer, bytes, static_cast<std::size_t>(count));
  buffer[count] = 0;
  return String(buffer, count, count + 1, 1, 0);
}

String::String(const String& other) : String(FromBytes(other.text_, other.length_)) {
  if (other.escaped_) {
    escaped_ = 1;
    capacity_ = other.capacity_;
  }
}

String& String::operator=(const String& other) {
  if (this != &other) *this = String(other);
  return *this;
}

String& String::operator=(const char* text) {
  // The copy is made before the old buffer goes, so a String's own text is safe.
  return *this = String(text);
}

const String& String::Empty() {
  static const String empty;
  return empty;
}

String String::Join(const String& left, std::string_view right) {
  const std::size_t l = std::strlen(left.text_);
  const std::size_t total = l + right.size();
  char* buffer = Allocate(total + 1);
  std::memcpy(buffer, left.text_, l);
  if (!right.empty()) std::memcpy(buffer + l, right.data(), right.size());
  buffer[total] = 0;
  const auto n = static_cast<std::int32_t>(total);
  return String(buffer, n, n, 1, left.escaped_);
}

String String::ConcatString(const String& right) const {
  return Join(*this, std::string_view(right.text_));
}

String String::operator+(const char* right) const {
  return Join(*this, right ? std::string_view(right) : std::string_view());
}

String String::ConcatInt(std::int32_t value) const {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  return Join(*this, std::string_view(digits, static_cast<std::size_t>(n)));
}

String String::ConcatFloat(float value) const {
  // Sized by a first formatting pass, so no value can overflow the buffer.
  const double d = value;
  const int n = std::snprintf(nullptr, 0, "%2.2f", d);
  std::string formatted(static_cast<std::size_t>(n), '\0');
  std::snprintf(formatted.data(), formatted.size() + 1, "%2.2f", d);
  return Join(*this, formatted);
}

String String::Mid(std::int32_t start, std::int32_t count) const {
  if (!isSet_) return FromBytes(nullptr, 0);
  const auto [s, n] = ClampPiece(CLength(text_), start, count);
  return FromBytes(text_ + s, n);
}

String::OwnedText String::MidText(std::int32_t start, std::int32_t count) const {
  if (!isSet_) return OwnedText(SharedEmpty());
  const auto [s, n] = ClampPiece(CLength(text_), start, count);
  if (n == 0) return OwnedText(SharedEmpty());
  char* buffer = Allocate(static_cast<std::size_t>(n) + 1);
  std::memcpy(buffer, text_ + s, static_cast<std::size_t>(n));
  buffer[n] = 0;
  return OwnedText(buffer);
}

void String::SetMid(std::int32_t start, std::int32_t count) {
  if (!isSet_) return;
  *this = Mid(start, count);
}

std::int32_t String::Find(char c) const {
  if (!isSet_) return 0;
  const void* p = std::memchr(text_, c, static_cast<std::size_t>(length_));
  return p ? static_cast<std::int32_t>(static_cast<const char*>(p) - text_) : length_;
}

std::int32_t String::ReverseFind(char c) const {
  if (!isSet_) return 0;
  for (std::int32_t i = length_ - 1; i >= 0; --i) {
    if (text_[i] == c) return i;
  }
  return length_;
}

bool String::CompareAt(std::int32_t start, std::int32_t count, const char* text) const {
  if (!isSet_ || !text || count < 1 || start < 0) return false;
  if (CLength(text) != count) return false;
  if (static_cast<std::int64_t>(start) + count > length_) return false;
  return std::memcmp(text_ + start, text, static_cast<std::size_t>(count)) == 0;
}

bool String::operator==(const char* text) const {
  if (length_ < 1) return !text || *text == 0;
  return text && std::strcmp(text_, text) == 0;
}

bool String::EqualsString(const String& other) const {
  if (length_ < 1 && other.length_ < 1) return true;
  if (length_ != other.length_) return false;
  return std::strcmp(text_, other.text_) == 0;
}

void String::ReplaceAll(const char* find, const char* replace) {
  if (!find || !*find) return;
  const std::string_view from(find);
  const std::string_view to = replace ? std::string_view(replace) : std::string_view();
  const std::string_view text(text_);
  // Counted first, so the result is written into one buffer of its final size.
  std::size_t hits = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, at + from.size())) {
    ++hits;
  }
  const std::size_t size = text.size() - hits * from.size() + hits * to.size();
  char* buffer = Allocate(size + 1);
  char* out = buffer;
  std::size_t pos = 0;
  for (std::size_t at; (at = text.find(from, pos)) != std::string_view::npos;
       pos = at + from.size()) {
    out = std::copy(text.begin() + pos, text.begin() + at, out);
    out = std::copy(to.begin(), to.end(), out);
  }
  out = std::copy(text.begin() + pos, text.end(), out);
  *out = 0;
  *this = String(buffer, static_cast<std::int32_t>(size), static_cast<std::int32_t>(size) + 1, 1,
                 escaped_);
}

String String::Trim(const String& s) {
  const std::int32_t len = s.length_;
  const char* p = s.text_;
  std::int32_t start = 0;
  while (start < len && IsBlankChar(p[start])) ++start;
  std::int32_t end = len - 1;
  while (end >= start && IsBlankChar(p[end])) --end;
  return String(s.MidText(start, end - start + 1).get());
}

std::int32_t String::ToInt() const { return TextToInt(text_); }

double String::ToFloat() const { return TextToFloat(text_); }

String StringFromText(const String* source) { return String(String::GetText(source)); }

std::int32_t IndexOfChar(char c, const char* text) {
  if (!text) return -1;
  const char* p = std::strchr(text, c);
  // strchr also finds the terminator when c is 0; that is not a character of the text.
  return p && c != 0 ? static_cast<std::int32_t>(p - text) : -1;
}

bool IsBlankChar(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankChar);
}

String FirstWord(const char* text) {
  if (!text) return String("");
  const char* start = text;
  while (*start && IsBlankChar(*start)) ++start;
  const char* end = start;
  while (*end && !IsBlankChar(*end)) ++end;
  return String::FromBytes(start, static_cast<std::int32_t>(end - start));
}
