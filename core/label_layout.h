// Keeps screen labels from covering each other and the markings they stand beside: a drawing
// pass (a map view, the in-flight HUD) clears it at its start, may keep out rectangles that no
// label covers (the corners of a map's markers), and adds every label's rectangle in drawing
// order; a new rectangle is pushed out of the ones added or kept out before it, which never move.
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
  // A rectangle that the labels added after it keep off; it is not a label and never moves.
  void KeepOut(float x, float y, float width, float height);
  // Adds the rectangle, pushes it out of the others and returns its final top-left corner.
  Vector2D Add(float x, float y, float width, float height);
  // Pushes the rectangle at the index out of the others: up to 10 passes of the smallest push
  // out of each overlap; when a crowd still covers it, the free place nearest to where it was
  // asked for straight above or below, so a crowd's labels stack in a column. An index out of
  // range does nothing.
  void Resolve(std::int32_t index);

  std::int32_t GetCount() const { return count_; }
  std::size_t GetCapacity() const { return rects_.size(); }
  const Rect& GetRect(std::int32_t index) const { return rects_[static_cast<std::size_t>(index)]; }

 private:
  // Whether the rectangle at the index, placed at that top-left corner, touches another.
  bool Overlaps(std::int32_t index, float x, float y) const;
  // Moves the rectangle to the free place above or below the asked-for place nearest to it.
  void StackInColumn(std::int32_t index, float x, float y);

  // Whether the rectangle touches a kept-out one or a label other than the one at the index.
  bool TouchesOther(std::int32_t index, float x, float y, float width, float height) const;

  std::vector<Rect> rects_;
  std::int32_t count_ = 0;
  std::vector<Rect> keptOut_;
  std::size_t keptOutCount_ = 0;
};
