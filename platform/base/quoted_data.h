// Data read from a file, made fit to quote in a message: a corrupt file's bytes must not reach
// the terminal or a box raw, nor flood it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text with each byte outside printable ASCII written as \xNN, cut
// after 60 characters of the text with "..." added.
inline std::string QuotedData(std::string_view text) {
  constexpr std::size_t kMaxCharacters = 60;
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  const std::size_t shown = text.size() < kMaxCharacters ? text.size() : kMaxCharacters;
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  if (shown < text.size()) out += "...";
  return out;
}
