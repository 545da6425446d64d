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
  std::int32_t pieces = 1;
  // Takes the separator at hit unless it overlaps the one before; false when no more splits.
  const auto split = [&](std::size_t hit) {
    if (hit < start) return true;
    if (static_cast<std::int64_t>(hit) >= length - m) return false;
    onPiece(std::string_view(text.data() + start, hit - start));  // start <= hit < size
    start = hit + separator.size();
    return ++pieces <= limit;
  };
  if (m == 1 && limit >= 1) {
    text_search_detail::ForEachByteHit<false>(text, 0, separator[0], 0, split);
  } else if (m == 2 && limit >= 1) {
    text_search_detail::ForEachByteHit<true>(text, 0, separator[0], separator[1], split);
  } else if (m >= 3 && limit >= 1) {
    for (std::size_t hit = FindText(text, separator, 0);
         hit != std::string_view::npos && split(hit); hit = FindText(text, separator, start)) {
    }
  }
  if (start < text.size()) onPiece(text.substr(start));
}
