// Keeps screen labels from covering each other: the map views clear it at the start of each
// drawing pass and add every label's rectangle in drawing order; a new rectangle is pushed out
// of the ones added before it, which never move.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/math.h"

class LabelLayout {
 public:
  struct Rect {
    bool used = false;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  };

  // Forgets every rectangle; the storage stays for the next pass.
  void Clear();
  // Adds the rectangle, pushes it out of the others and returns its final top-left corner.
  Vector2D Add(float x, float y, float width, float height);
  // Pushes the rectangle at the index out of the others (up to 10 passes while overlaps are
  // found); an index out of range does nothing.
  void Resolve(std::int32_t index);

  std::int32_t GetCount() const { return count_; }
  std::size_t GetCapacity() const { return rects_.size(); }
  const Rect& GetRect(std::int32_t index) const { return rects_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<Rect> rects_;
  std::int32_t count_ = 0;
};
