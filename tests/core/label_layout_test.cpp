// Label layout: new labels are pushed out of earlier ones by the smallest move, and a crowd of
// labels at one spot settles into a column with no two covering each other.
#include "core/label_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Box = std::array<float, 4>;  // x, y, width, height

bool Touch(const LabelLayout::Rect& a, const LabelLayout::Rect& b) {
  return a.y <= b.y + b.height && a.y + a.height >= b.y && a.x <= b.x + b.width &&
         a.x + a.width >= b.x;
}

TEST(LabelLayout, PushesNewLabelsOutOfEarlierOnes) {
  struct Case {
    const char* name;
    std::vector<Box> placed;
    Box added;
    Vector2D result;
  };
  const Case cases[] = {
      {"no overlap", {{0, 0, 10, 10}}, {20, 20, 10, 10}, {20, 20}},
      // Equal down and right depths: sideways.
      {"tie goes sideways", {{0, 0, 10, 10}}, {5, 5, 10, 10}, {11, 5}},
      {"small vertical overlap goes down", {{0, 0, 100, 10}}, {10, 8, 20, 10}, {10, 11}},
      {"small upward overlap goes up", {{0, 10, 100, 10}}, {10, 2, 20, 10}, {10, -1}},
      // Pushed down out of the first it lands on the second and back: the nearest free place
      // in its column is above the first.
      {"gap too small between two", {{0, 0, 100, 10}, {0, 12, 100, 10}}, {0, 5, 100, 10}, {0, -11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelLayout layout;
    for (const Box& r : c.placed) layout.Add(r[0], r[1], r[2], r[3]);
    const Vector2D at = layout.Add(c.added[0], c.added[1], c.added[2], c.added[3]);
    EXPECT_FLOAT_EQ(at.x, c.result.x);
    EXPECT_FLOAT_EQ(at.y, c.result.y);
  }
  LabelLayout layout;
  for (int i = 0; i < 5; ++i) layout.Add(static_cast<float>(i) * 100.0f, 0, 10, 10);
  EXPECT_EQ(layout.GetCapacity(), 8u);
  layout.Clear();
  EXPECT_EQ(layout.GetCount(), 0);
  EXPECT_EQ(layout.GetCapacity(), 8u);
}

TEST(LabelLayout, CrowdAtOneSpotSettlesWithNoTwoLabelsTouching) {
  // Crafts a few pixels apart with names of different lengths, as a carrier and its wing on a
  // map, and a column of them one over the other.
  const std::vector<std::vector<Box>> crowds = {
      {{900, 500, 132, 14},
       {903, 502, 83, 14},
       {905, 499, 83, 14},
       {901, 504, 97, 14},
       {902, 503, 111, 14},
       {899, 501, 76, 14}},
      {{400, 300, 100, 70},
       {400, 302, 60, 70},
       {402, 300, 140, 70},
       {398, 301, 90, 70},
       {401, 299, 100, 70}},
  };
  for (std::size_t c = 0; c < crowds.size(); ++c) {
    SCOPED_TRACE(c);
    LabelLayout layout;
    for (const Box& r : crowds[c]) layout.Add(r[0], r[1], r[2], r[3]);
    ASSERT_EQ(layout.GetCount(), static_cast<std::int32_t>(crowds[c].size()));
    for (std::int32_t i = 0; i < layout.GetCount(); ++i) {
      for (std::int32_t j = 0; j < i; ++j) {
        EXPECT_FALSE(Touch(layout.GetRect(i), layout.GetRect(j))) << i << " and " << j;
      }
    }
  }
}

}  // namespace

// Kept-out rectangles (a crowd of map markers' corners, covering each other) push the labels
// added after them away, are no labels themselves and go with the pass.
TEST(LabelLayout, LabelsKeepOffTheKeptOutRectangles) {
  const std::vector<Box> corners = {{374, 290, 32, 32}, {385, 285, 32, 32}, {380, 300, 32, 32}};
  LabelLayout layout;
  for (const Box& c : corners) layout.KeepOut(c[0], c[1], c[2], c[3]);
  EXPECT_EQ(layout.GetCount(), 0);
  // Each label asked for just right of its own marker, where the next marker's corners are.
  const std::vector<Box> labels = {
      {407, 290, 110, 14}, {418, 285, 60, 14}, {413, 300, 60, 14}, {396, 296, 60, 14}};
  for (const Box& l : labels) layout.Add(l[0], l[1], l[2], l[3]);
  ASSERT_EQ(layout.GetCount(), static_cast<std::int32_t>(labels.size()));
  for (std::int32_t i = 0; i < layout.GetCount(); ++i) {
    for (const Box& c : corners) {
      EXPECT_FALSE(Touch(layout.GetRect(i), LabelLayout::Rect{true, c[0], c[1], c[2], c[3]}))
          << "label " << i << " covers the corners at " << c[0] << "," << c[1];
    }
    for (std::int32_t j = 0; j < i; ++j) {
      EXPECT_FALSE(Touch(layout.GetRect(i), layout.GetRect(j))) << i << " covers " << j;
    }
  }
  // The next pass starts with none.
  layout.Clear();
  EXPECT_FLOAT_EQ(layout.Add(407, 290, 110, 14).x, 407.0f);
}
