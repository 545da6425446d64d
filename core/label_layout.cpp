#include "core/label_layout.h"

#include <cmath>

namespace {

constexpr int kMaxPasses = 10;
constexpr std::size_t kFirstCapacity = 4;
// The gap left between labels, pixels.
constexpr float kGap = 1.0f;

bool Touch(const LabelLayout::Rect& a, float x, float y, float width, float height) {
  return a.y <= y + height && a.y + a.height >= y && a.x <= x + width && a.x + a.width >= x;
}

// Calls the function with every used rectangle of the layout but the one at the index: the
// labels, then the kept-out rectangles.
template <class Visit>
void ForEachOther(const std::vector<LabelLayout::Rect>& labels, std::int32_t count,
                  std::int32_t index, const std::vector<LabelLayout::Rect>& keptOut,
                  std::size_t keptOutCount, Visit visit) {
  for (std::int32_t j = 0; j < count; ++j) {
    const LabelLayout::Rect& o = labels[static_cast<std::size_t>(j)];
    if (j != index && o.used) visit(o);
  }
  for (std::size_t k = 0; k < keptOutCount; ++k) visit(keptOut[k]);
}

}  // namespace

void LabelLayout::Clear() {
  for (std::int32_t i = 0; i < count_; ++i) rects_[static_cast<std::size_t>(i)].used = false;
  count_ = 0;
  keptOutCount_ = 0;
}

void LabelLayout::KeepOut(float x, float y, float width, float height) {
  if (keptOutCount_ == keptOut_.size()) {
    keptOut_.resize(keptOut_.empty() ? kFirstCapacity : keptOut_.size() * 2);
  }
  keptOut_[keptOutCount_++] = Rect{true, x, y, width, height};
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

bool LabelLayout::TouchesOther(std::int32_t index, float x, float y, float width,
                               float height) const {
  bool touches = false;
  ForEachOther(rects_, count_, index, keptOut_, keptOutCount_,
               [&](const Rect& o) { touches = touches || Touch(o, x, y, width, height); });
  return touches;
}

bool LabelLayout::Overlaps(std::int32_t index, float x, float y) const {
  const Rect& r = rects_[static_cast<std::size_t>(index)];
  return TouchesOther(index, x, y, r.width, r.height);
}

void LabelLayout::StackInColumn(std::int32_t index, float x, float y) {
  Rect& r = rects_[static_cast<std::size_t>(index)];
  // The candidates: straight below or above each rectangle that shares the column. The one below
  // the lowest of them is always free.
  float best = y, bestShift = -1.0f;
  ForEachOther(rects_, count_, index, keptOut_, keptOutCount_, [&](const Rect& o) {
    if (o.x > x + r.width || o.x + o.width < x) return;
    for (const float top : {o.y + o.height + kGap, o.y - r.height - kGap}) {
      const float shift = std::fabs(top - y);
      if ((bestShift < 0.0f || shift < bestShift) && !Overlaps(index, x, top)) {
        best = top;
        bestShift = shift;
      }
    }
  });
  r.x = x;
  r.y = best;
}

void LabelLayout::Resolve(std::int32_t index) {
  if (index < 0 || index >= count_) return;
  Rect& r = rects_[static_cast<std::size_t>(index)];
  const float askedX = r.x, askedY = r.y;
  bool overlapFound = true;
  // The smallest push out of one rectangle.
  const auto pushOut = [&](const Rect& o) {
    if (!Touch(o, r.x, r.y, r.width, r.height)) return;
    overlapFound = true;
    const float top = r.y, bottom = r.y + r.height, left = r.x, right = r.x + r.width;
    const float up = bottom - o.y;
    const float down = o.y + o.height - top;
    const float toLeft = right - o.x;
    const float toRight = o.x + o.width - left;
    if (up > 0.0f && up < down && up < toLeft && up < toRight) {
      r.y = o.y - r.height - kGap;
    } else if (down > 0.0f && down < toLeft && down < toRight) {
      r.y = o.y + o.height + kGap;
    } else if (toLeft > 0.0f && toLeft <= toRight) {
      r.x = o.x - r.width - kGap;
    } else if (toRight > 0.0f && toRight < toLeft) {
      r.x = o.x + o.width + kGap;
    }
  };
  for (int pass = 0; pass < kMaxPasses && overlapFound; ++pass) {
    overlapFound = false;
    ForEachOther(rects_, count_, index, keptOut_, keptOutCount_, pushOut);
  }
  if (Overlaps(index, r.x, r.y)) StackInColumn(index, askedX, askedY);
}
