// The splitting rule shared by String::Split and the configuration-block parser: pieces of a
// text between separators, in order. Adjacent separators give empty pieces; a separator that
// starts within the last m characters (m = its length) never splits, so no empty piece ends
// the text; after limit pieces the rest of the text stays whole in the last one.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/text_search.h"

namespace core_detail {

// The loop of ForEachPiece with find(from) giving the separator's next position.
template <class Find, class OnPiece>
void ForEachPieceFound(std::string_view text, std::size_t separatorSize, std::int32_t limit,
                       Find&& find, OnPiece&& onPiece) {
  const auto length = static_cast<std::int64_t>(text.size());
  const auto m = static_cast<std::int64_t>(separatorSize);
  std::size_t start = 0;
  for (std::int32_t pieces = 1; pieces <= limit; ++pieces) {
    const std::size_t hit = find(start);
    if (hit == std::string_view::npos || static_cast<std::int64_t>(hit) >= length - m) break;
    onPiece(text.substr(start, hit - start));
    start = hit + separatorSize;
  }
  if (start < text.size()) onPiece(text.substr(start));
}

}  // namespace core_detail

// onPiece may change the text up to the byte after its piece (the separator's first byte).
template <class OnPiece>
void ForEachPiece(std::string_view text, std::string_view separator, std::int32_t limit,
                  OnPiece&& onPiece) {
  if (separator.empty()) {
    if (!text.empty()) onPiece(text);
  } else if (separator.size() <= 2) {
    // Line ends and one-byte separators: every piece is short, the hits are found in bulk.
    ByteHits hits(text, separator);
    core_detail::ForEachPieceFound(
        text, separator.size(), limit, [&hits](std::size_t from) { return hits.Next(from); },
        onPiece);
  } else {
    core_detail::ForEachPieceFound(
        text, separator.size(), limit,
        [&](std::size_t from) { return FindText(text, separator, from); }, onPiece);
  }
}
