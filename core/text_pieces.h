// The splitting rule shared by String::Split and the configuration-block parser: pieces of a
// text between separators, in order. Adjacent separators give empty pieces; a separator that
// starts within the last m characters (m = its length) never splits, so no empty piece ends
// the text; after limit pieces the rest of the text stays whole in the last one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/text_search.h"

namespace text_pieces_detail {

// The rule at each place a separator of m bytes starts, places in order: the piece before it
// goes to onPiece, unless the separator overlaps the one before (passed over) or starts within
// the last m bytes (no more splits).
template <class OnPiece>
class Cuts {
 public:
  Cuts(std::string_view text, std::size_t m, std::int32_t limit, OnPiece& onPiece)
      : text_(text), m_(m), limit_(limit), onPiece_(onPiece) {}

  // False when no more splits follow.
  bool At(std::size_t hit) {
    if (hit < start_) return true;
    if (hit + m_ >= text_.size()) return false;
    onPiece_(text_.substr(start_, hit - start_));  // start <= hit < size
    start_ = hit + m_;
    return ++pieces_ <= limit_;
  }
  // Where the next piece starts.
  std::size_t Start() const { return start_; }
  // The piece after the last split.
  void Finish() {
    if (start_ < text_.size()) onPiece_(text_.substr(start_));
  }

 private:
  std::string_view text_;
  std::size_t m_;
  std::int32_t limit_;
  OnPiece& onPiece_;
  std::size_t start_ = 0;
  std::int32_t pieces_ = 1;
};

}  // namespace text_pieces_detail

template <class OnPiece>
void ForEachPiece(std::string_view text, std::string_view separator, std::int32_t limit,
                  OnPiece&& onPiece) {
  const std::size_t m = separator.size();
  text_pieces_detail::Cuts<std::remove_reference_t<OnPiece>> cuts(text, m, limit, onPiece);
  const auto split = [&cuts](std::size_t hit) { return cuts.At(hit); };
  if (m == 1 && limit >= 1) {
    text_search_detail::ForEachByteHit<false>(text, 0, separator[0], 0, split);
  } else if (m == 2 && limit >= 1) {
    text_search_detail::ForEachByteHit<true>(text, 0, separator[0], separator[1], split);
  } else if (m >= 3 && limit >= 1) {
    for (std::size_t hit = FindText(text, separator, 0);
         hit != std::string_view::npos && cuts.At(hit);
         hit = FindText(text, separator, cuts.Start())) {
    }
  }
  cuts.Finish();
}

// ForEachPiece, without a limit, for a separator of m bytes found beforehand: hits gives where
// it starts, in order (overlapping places too).
template <class OnPiece>
void ForEachPieceAt(std::string_view text, std::size_t m, std::span<const std::size_t> hits,
                    OnPiece&& onPiece) {
  text_pieces_detail::Cuts<std::remove_reference_t<OnPiece>> cuts(
      text, m, std::numeric_limits<std::int32_t>::max(), onPiece);
  for (const std::size_t hit : hits) {
    if (!cuts.At(hit)) break;
  }
  cuts.Finish();
}
