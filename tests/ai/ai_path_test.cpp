// The waypoint path's debug drawing and the craft's path steering: arrival, the speed demands
// by the angle to the next waypoint, and the detour points given way to.
#include <vector>

#include "ai/ai_path.h"
#include "tests/ai/ai_order_fixture.h"

namespace {

class AIPathTest : public OrderTest {
 protected:
  static void Fill(AIPath& path, std::initializer_list<double> zs) {
    for (double z : zs) path.AddWaypoint(Position::FromDoubles(0, 0, z), -1);
  }
};

TEST_F(AIPathTest, DebugDrawMarksEveryWaypointAndJoinsThemOnlyInTheWorldOnScreen) {
  AIPath path;
  path.Init(world, false);
  path.DebugDraw();
  EXPECT_TRUE(DrawnLines().empty());

  Fill(path, {100, 200, 300});
  path.DebugDraw();
  const auto lines = DrawnLines();
  ASSERT_EQ(lines.size(), 5u);  // three markers, two joining lines
  const Color yellow(1, 1, 0), green(0, 1, 0), white(1, 1, 1);
  std::vector<Color> colors;
  for (const auto& line : lines) colors.push_back(line.color);
  const std::vector<Color> expected = {yellow, green, white, yellow, white};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(colors[i].r, expected[i].r) << i;
    EXPECT_EQ(colors[i].g, expected[i].g) << i;
    EXPECT_EQ(colors[i].b, expected[i].b) << i;
  }

  // A path of another world draws nothing here.
  Dimension other("dimension-other", "", 10);
  path.dimension = &other;
  path.DebugDraw();
  EXPECT_TRUE(DrawnLines().empty());
}

TEST_F(AIPathTest, SteeringDemandsSpeedByTheAngleToTheNextWaypoint) {
  struct Case {
    Vector waypoint;
    float demand, alongTrack;
  };
  const Case cases[] = {
      {{0, 0, 1000}, 1.0f, 0.4f},      // dead ahead: the speed along the track counts
      {{1000, 0, 1000}, 0.5f, 0.0f},   // 45 degrees off
      {{1000, 0, -1000}, 0.1f, 0.0f},  // behind
  };
  for (const Case& c : cases) {
    RoundCraft* craft = Ship(blue, 5.0f, 0);
    craft->SetVelocity(Vector(0, 0, 200));
    AIPath path;
    path.Init(world, false);
    path.AddWaypoint(craft->GetPosition(), -1);
    path.AddWaypoint(Position::FromVector(c.waypoint), -1);
    PathSteering steering;
    EXPECT_FALSE(craft->SteerTowards(&path, kDt, steering, nullptr));
    EXPECT_FLOAT_EQ(steering.speedDemand, c.demand) << c.waypoint.x << " " << c.waypoint.z;
    EXPECT_FLOAT_EQ(steering.alongTrackSpeed, c.alongTrack) << c.waypoint.x;
    EXPECT_GT(steering.approachDistance, 990.0f);
    // The craft turned towards the waypoint.
    if (c.demand < 1.0f) {
      EXPECT_NE(craft->GetRotationDelta().w, 1.0f);
    }
  }
}

TEST_F(AIPathTest, SteeringArrivesWithinTheArrivalDistanceOrWithNothingToSteerBy) {
  RoundCraft* craft = Ship(blue, 5.0f, 0);
  PathSteering steering;
  steering.speedDemand = 0.7f;
  EXPECT_TRUE(craft->SteerTowards(nullptr, kDt, steering, nullptr));
  EXPECT_EQ(steering.speedDemand, 0.0f);
  AIPath path;
  path.Init(world, false);
  Fill(path, {0});
  EXPECT_TRUE(craft->SteerTowards(&path, kDt, steering, nullptr));
  Fill(path, {104});  // 104 - the craft's radius is within 100
  EXPECT_TRUE(craft->SteerTowards(&path, kDt, steering, nullptr));
  EXPECT_EQ(steering.speedDemand, 0.0f);
  *path.waypoints[1] = Position::FromDoubles(0, 0, 106);
  EXPECT_FALSE(craft->SteerTowards(&path, kDt, steering, nullptr));
  // Out of the world: arrived at once.
  craft->JoinDimension(nullptr);
  EXPECT_TRUE(craft->SteerTowards(&path, kDt, steering, nullptr));
  craft->JoinDimension(world);
}

TEST_F(AIPathTest, SteeringGivesWayToADetourPointOnceReached) {
  RoundCraft* craft = Ship(blue, 5.0f, 0);
  AIPath path;
  path.Init(world, false);
  Fill(path, {-500, 50, 3000});
  PathSteering steering;
  EXPECT_FALSE(craft->SteerTowards(&path, kDt, steering, nullptr));
  ASSERT_EQ(path.GetCount(), 2);
  EXPECT_DOUBLE_EQ(path.waypoints[1]->z.ToDouble(), 3000.0);
  EXPECT_EQ(steering.approachDistance, steering.arrivalDistance);
}

}  // namespace
