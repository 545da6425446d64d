/*
 * Places rectangles one at a time, moving a new one away from those already stored. Add writes it
 * behind the counted entries and calls Resolve, which shifts only that entry. Clear resets the
 * count, so later additions reuse the old slots.
 */
#include "ui/drawing/label_layout.h"

namespace {

constexpr int kMaxPasses = 10;
constexpr std::size_t kFirstCapacity = 4;

}  // namespace

void LabelLayout::Clear() {
  for (std::int32_t i = 0; i < count_; ++i) rects_[static_cast<std::size_t>(i)].used = false;
  count_ = 0;
}

Vector2D LabelLayout::Add(float x, float y, float width, float height) {
  if (static_cast<std::size_t>(count_) == rects_.size()) {
    rects_.resize(rects_.empty() ? kFirstCapacity : rects_.size() * 2);
  }
  rects_[static_cast<std::size_t>(count_)] = Rect{true, x, y, width, height};
  const std::int32_t index = count_++;
  Resolve(index);
  const Rect& placed = rects_[static_cast<std::size_t>(index)];
  return Vector2D(placed.x, placed.y);
}

void LabelLayout::Resolve(std::int32_t index) {
  if (index < 0 || index >= count_) return;
  Rect& r = rects_[static_cast<std::size_t>(index)];
  bool overlapFound = true;
  // A push away from one rectangle can land on another, so the list is checked again. The limit
  // ends a swing between two neighbours, even with an overlap left.
  for (int pass = 0; pass < kMaxPasses && overlapFound; ++pass) {
    overlapFound = false;
    for (std::int32_t j = 0; j < count_; ++j) {
      const Rect& o = rects_[static_cast<std::size_t>(j)];
      if (j == index || !o.used) continue;
      const float top = r.y, bottom = r.y + r.height, left = r.x, right = r.x + r.width;
      const float oTop = o.y, oBottom = o.y + o.height, oLeft = o.x, oRight = o.x + o.width;
      if (!(oTop <= bottom && oBottom >= top && oLeft <= right && oRight >= left)) continue;
      overlapFound = true;
      const float up = bottom - oTop;
      const float down = oBottom - top;
      const float toLeft = right - oLeft;
      const float toRight = oRight - left;
      // The shortest push wins. With r at y 0, height 10, and o at y 8, up is 2 and r.y becomes 8
      // - 10 - 1 = -3; the extra 1 matters because touching edges count as overlap.
      if (up > 0.0f && up < down && up < toLeft && up < toRight) {
        r.y = o.y - r.height - 1.0f;
      } else if (down > 0.0f && down < toLeft && down < toRight) {
        r.y = o.y + o.height + 1.0f;
      } else if (toLeft > 0.0f && toLeft <= toRight) {
        r.x = o.x - r.width - 1.0f;
      } else if (toRight > 0.0f && toRight < toLeft) {
        r.x = o.x + o.width + 1.0f;
      }
    }
  }
}
