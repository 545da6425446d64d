// The splitting rule shared by String::Split and the configuration-block parser: pieces of a
// text between separators, in order. Adjacent separators give empty pieces; a separator that
// starts within the last m characters (m = its length) never splits, so no empty piece ends
// the text; after limit pieces the rest of the text stays whole in the last one.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/text_search.h"

template <class OnPiece>
void ForEachPiece(std::string_view text, std::string_view separator, std::int32_t limit,
                  OnPiece&& onPiece) {
  const auto length = static_cast<std::int64_t>(text.size());
  const auto m = static_cast<std::int64_t>(separator.size());
  std::size_t start = 0;
  if (m >= 1) {
    for (std::int32_t pieces = 1; pieces <= limit; ++pieces) {
      const std::size_t hit = FindText(text, separator, start);
      if (hit == std::string_view::npos || static_cast<std::int64_t>(hit) >= length - m) break;
      onPiece(text.substr(start, hit - start));
      start = hit + separator.size();
    }
  }
  if (start < text.size()) onPiece(text.substr(start));
}
