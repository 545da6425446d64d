// The grid's segment queries give every sphere the segment meets, also when most of the space is
// empty: spheres on both sides of the origin and of the grid's blocks of cells, short segments
// that end just short of a sphere or pass just beside it, and a grid that grew while it was
// filled. An empty stretch of space gives nothing but the spheres filed everywhere. Spheres
// inserted after a query are found by the next one; a reset forgets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "world/spatial_grid.h"

namespace {

struct Sphere {
  Vector centre;
  float radius;
};

// Whether the segment from `from` along the unit direction over length meets the sphere.
bool Meets(const Sphere& s, const Vector& from, const Vector& direction, float length) {
  const Vector v = s.centre - from;
  const float t = std::clamp(v.GetDotWith(direction), 0.0f, length);
  const Vector nearest = from + direction * t;
  return (s.centre - nearest).GetLength() <= s.radius;
}

std::string Describe(const Vector& from, const Vector& direction, float length) {
  return "segment from (" + std::to_string(from.x) + ", " + std::to_string(from.y) + ", " +
         std::to_string(from.z) + ") along (" + std::to_string(direction.x) + ", " +
         std::to_string(direction.y) + ", " + std::to_string(direction.z) + ") over " +
         std::to_string(length);
}

struct FieldCase {
  const char* name;
  unsigned seed;
  int spheres;
  float spread;   // the cube's half width
  float cell;     // the grid's cell edge
  float segment;  // the longest segment, in cells
};

TEST(SpatialGridTest, SegmentsGetEverySphereTheyMeetInSparseAndCrowdedFields) {
  // Sparse fields leave most blocks empty; the crowded one fills them. Enough spheres to make the
  // cell table grow while they are filed.
  const FieldCase cases[] = {{"sparse", 3, 1500, 40000.0f, 56.0f, 2.5f},
                             {"sparse, long segments", 5, 1500, 20000.0f, 40.0f, 60.0f},
                             {"crowded", 7, 2000, 600.0f, 20.0f, 3.0f},
                             {"small cells", 9, 1200, 300.0f, 1.0f, 4.0f}};
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> place(-c.spread, c.spread), unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    SpatialGrid grid;
    grid.Reset(c.cell, c.spheres + 1);
    std::vector<Sphere> spheres;
    for (int i = 0; i < c.spheres; ++i) {
      spheres.push_back({Vector(place(random), place(random), place(random)),
                         c.cell * (0.05f + 0.2f * share(random))});
      grid.Insert(i, spheres.back().centre, spheres.back().radius);
    }
    // One sphere too big for cells is a candidate of every query.
    grid.InsertEverywhere(c.spheres);
    std::vector<std::int32_t> found;
    int met = 0;
    // Ball queries around the spheres find them.
    for (std::size_t i = 0; i < spheres.size(); i += 7) {
      ASSERT_TRUE(grid.QueryBall(spheres[i].centre, c.cell * 0.5f, 1 << 20, found));
      EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
      EXPECT_NE(std::find(found.begin(), found.end(), static_cast<std::int32_t>(i)), found.end());
    }
    for (int k = 0; k < 2000; ++k) {
      // Half the segments start beside a sphere and aim near it; the rest start anywhere.
      const Sphere& near = spheres[static_cast<std::size_t>(k) % spheres.size()];
      const bool aimed = k % 2 == 0;
      const float length = c.cell * c.segment * share(random);
      const Vector from =
          aimed ? near.centre + Vector(unit(random), unit(random), unit(random)) * c.cell
                : Vector(place(random), place(random), place(random));
      Vector direction =
          aimed ? near.centre - from : Vector(unit(random), unit(random), unit(random));
      direction +=
          Vector(unit(random), unit(random), unit(random)) * (0.3f * direction.GetLength());
      if (direction.GetSquareLength() == 0.0f) continue;
      direction = direction.GetNormalized();
      ASSERT_TRUE(grid.QuerySegment(from, direction, length, 1 << 20, found))
          << Describe(from, direction, length);
      EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
      EXPECT_NE(std::find(found.begin(), found.end(), c.spheres), found.end());
      for (std::size_t i = 0; i < spheres.size(); ++i) {
        if (!Meets(spheres[i], from, direction, length)) continue;
        ++met;
        EXPECT_NE(std::find(found.begin(), found.end(), static_cast<std::int32_t>(i)), found.end())
            << "sphere " << i << " missed by the " << Describe(from, direction, length);
      }
    }
    // The segments did meet spheres: the check above was not idle.
    EXPECT_GT(met, 200);
  }
}

TEST(SpatialGridTest, ASegmentThroughEmptySpaceGivesOnlyTheSpheresFiledEverywhere) {
  SpatialGrid grid;
  grid.Reset(10.0f, 4);
  // Spheres just inside the blocks on either side of the origin and of x = 80 (eight cells).
  grid.Insert(0, Vector(-5.0f, 5.0f, 5.0f), 2.0f);
  grid.Insert(1, Vector(85.0f, 5.0f, 5.0f), 2.0f);
  grid.InsertEverywhere(3);
  std::vector<std::int32_t> found;
  struct Case {
    Vector from;
    float length;
    std::vector<std::int32_t> expected;
  };
  const Vector along(1.0f, 0.0f, 0.0f);
  const Case cases[] = {
      {Vector(2.0f, 5.0f, 5.0f), 70.0f, {3}},      {Vector(-2.9f, 5.0f, 5.0f), 70.0f, {0, 3}},
      {Vector(2.0f, 5.0f, 5.0f), 80.5f, {1, 3}},   {Vector(-20.0f, 5.0f, 5.0f), 8.0f, {3}},
      {Vector(-20.0f, 5.0f, 5.0f), 14.0f, {0, 3}}, {Vector(200.0f, -300.0f, 5.0f), 20.0f, {3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.from, along, c.length));
    ASSERT_TRUE(grid.QuerySegment(c.from, along, c.length, 1 << 20, found));
    // A grid gives a superset: the spheres the segment meets, and none whose cells it misses.
    for (std::int32_t entry : c.expected) {
      EXPECT_NE(std::find(found.begin(), found.end(), entry), found.end()) << entry;
    }
    if (c.expected == std::vector<std::int32_t>{3}) {
      EXPECT_EQ(found, c.expected);
    }
  }
}

TEST(SpatialGridTest, SpheresInsertedAfterAQueryAreFoundByTheNextAndAResetForgetsThem) {
  SpatialGrid grid;
  grid.Reset(10.0f, 8);
  std::vector<std::int32_t> found;
  const Vector along(1.0f, 0.0f, 0.0f);
  const Vector from(-100.0f, 5.0f, 5.0f);
  struct Step {
    const char* what;
    int insert;  // the entry inserted before the queries (-1: none; -2: a reset)
    std::vector<std::int32_t> expected;
  };
  // Entry n lies at x = 20n on the segment's line.
  const Step steps[] = {{"first sphere", 1, {1}},
                        {"second after a query", 2, {1, 2}},
                        {"third", 3, {1, 2, 3}},
                        {"reset", -2, {}},
                        {"one after the reset", 4, {4}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.insert == -2) {
      grid.Reset(10.0f, 8);
    } else if (step.insert >= 0) {
      grid.Insert(step.insert, Vector(20.0f * static_cast<float>(step.insert), 5.0f, 5.0f), 2.0f);
    }
    ASSERT_TRUE(grid.QuerySegment(from, along, 200.0f, 1 << 20, found));
    EXPECT_EQ(found, step.expected);
    // A segment of hundreds of cells is looked up in the coarser grid.
    ASSERT_TRUE(grid.QuerySegment(Vector(-3000.0f, 5.0f, 5.0f), along, 6000.0f, 1 << 20, found));
    EXPECT_EQ(found, step.expected);
    ASSERT_TRUE(grid.QueryBall(Vector(40.0f, 5.0f, 5.0f), 50.0f, 1 << 20, found));
    EXPECT_EQ(found, step.expected);
  }
}

}  // namespace
