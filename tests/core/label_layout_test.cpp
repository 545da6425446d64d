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
