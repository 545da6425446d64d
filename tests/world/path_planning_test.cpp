// Waypoint paths around blocking objects, the AIPath record, and free placement.
#include <gtest/gtest.h>

#include <memory>

#include "ai/ai_path.h"
#include "tests/world/world_fixture.h"

namespace {

using PathTest = WorldTest;

TEST_F(PathTest, AddWaypointAppendsInsertsAndLeavesGaps) {
  AIPath path;
  path.Init(world, true);
  path.AddWaypoint(Position::FromDoubles(1, 0, 0), -1);
  path.AddWaypoint(Position::FromDoubles(3, 0, 0), -1);
  path.AddWaypoint(Position::FromDoubles(2, 0, 0), 1);
  path.AddWaypoint(Position::FromDoubles(9, 0, 0), 5);
  ASSERT_EQ(path.GetCount(), 6);
  EXPECT_EQ(*path.waypoints[1], Position::FromDoubles(2, 0, 0));
  EXPECT_EQ(*path.waypoints[2], Position::FromDoubles(3, 0, 0));
  EXPECT_EQ(path.waypoints[3], nullptr);
  EXPECT_EQ(path.waypoints[4], nullptr);
  EXPECT_EQ(*path.waypoints[5], Position::FromDoubles(9, 0, 0));
  EXPECT_TRUE(path.flag);
  path.Free();
  EXPECT_EQ(path.GetCount(), 0);
}

TEST_F(PathTest, AClearLineGivesTwoWaypointsAndIsKept) {
  Ball* mover = AddBall(0, 0, 0);
  std::unique_ptr<AIPath> path(
      world->SpatialQueryList(mover, Position::FromDoubles(0, 0, 1000), nullptr));
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetCount(), 2);
  EXPECT_EQ(*path->waypoints[1], Position::FromDoubles(0, 0, 1000));
  // Kept on the next call, its ends moved.
  Position* first = path->waypoints[0];
  mover->SetPosition(Position::FromDoubles(0, 0, 10));
  world->FindPath(path.get(), mover, Position::FromDoubles(0, 0, 2000), nullptr);
  ASSERT_EQ(path->GetCount(), 2);
  EXPECT_EQ(path->waypoints[0], first);
  EXPECT_EQ(*path->waypoints[0], Position::FromDoubles(0, 0, 10));
  EXPECT_EQ(*path->waypoints[1], Position::FromDoubles(0, 0, 2000));
  EXPECT_EQ(world->SpatialQueryList(nullptr, Position(), nullptr), nullptr);
  world->FindPath(nullptr, mover, Position(), nullptr);
}

TEST_F(PathTest, ABlockedLineGetsADetourBesideTheBlocker) {
  Ball* mover = AddBall(0, 0, 0);
  WorldObject* rock = AddObject("objects.box", 0, 0, 500);
  world->UpdateVisuals(0.02f);
  AIPath path;
  world->FindPath(&path, mover, Position::FromDoubles(0, 0, 1000), nullptr);
  ASSERT_GE(path.GetCount(), 3);
  EXPECT_EQ(*path.waypoints[0], Position::FromDoubles(0, 0, 0));
  EXPECT_EQ(*path.waypoints[path.GetCount() - 1], Position::FromDoubles(0, 0, 1000));
  // The detour lies one radius from the blocker's centre, sideways to the line.
  const Position detour = *path.waypoints[1];
  const Position d = detour - rock->GetPosition();
  const Vector v(static_cast<float>(d.x.ToDouble()), static_cast<float>(d.y.ToDouble()),
                 static_cast<float>(d.z.ToDouble()));
  EXPECT_NEAR(v.GetLength(), rock->GetRadiusField(), 0.01f);
  // The mover and the target never block their own path.
  AIPath own;
  world->FindPath(&own, mover, rock->GetPosition(), rock);
  EXPECT_EQ(own.GetCount(), 2);
  // A zero-length segment is not tested.
  AIPath still;
  world->FindPath(&still, mover, mover->GetPosition(), nullptr);
  EXPECT_EQ(still.GetCount(), 2);
}

TEST_F(PathTest, FreePlacementMovesPastOverlappingObjects) {
  AddBall(0, 0, 0, 50.0f);
  struct Case {
    Position wanted;
    Position expected;
  };
  for (const Case& c :
       {Case{Position::FromDoubles(0, 0, -30), Position::FromDoubles(0, 0, 70)},
        Case{Position::FromDoubles(0, 0, 0), Position::FromDoubles(0, 0, 70)},
        // Touching it up to rounding is free, not pushed through to the far side.
        Case{Position::FromDoubles(0, 0, -69.995), Position::FromDoubles(0, 0, -69.995)},
        Case{Position::FromDoubles(1000, 0, 0), Position::FromDoubles(1000, 0, 0)}}) {
    Position result;
    const Position returned = world->FindFreePosition(result, c.wanted, 20.0f, nullptr);
    EXPECT_EQ(returned, result);
    for (const auto& [got, want] : {std::pair{result.x.ToDouble(), c.expected.x.ToDouble()},
                                    std::pair{result.y.ToDouble(), c.expected.y.ToDouble()},
                                    std::pair{result.z.ToDouble(), c.expected.z.ToDouble()}}) {
      EXPECT_NEAR(got, want, 1e-3);
    }
  }
}

TEST_F(PathTest, FreePlacementLeavesOutTheExcludedObjectWithItsParts) {
  Ball* craft = AddBall(0, 0, 0, 50.0f);
  Ball* part = AddBall(0, 0, 10, 5.0f);
  part->SetParent(craft);
  const Position wanted = Position::FromDoubles(0, 0, 5);
  Position result;
  world->FindFreePosition(result, wanted, 20.0f, craft);
  EXPECT_EQ(result, wanted);
  // Not excluded, the craft pushes the spot through its centre to its far side.
  world->FindFreePosition(result, wanted, 20.0f, nullptr);
  EXPECT_NEAR(result.z.ToDouble(), -70.0, 1e-3);
}

TEST_F(PathTest, FreePlacementStopsAfterItsVisits) {
  // Two objects that push the candidate back and forth forever.
  AddBall(0, 0, 0, 100.0f);
  AddBall(0, 0, 150, 100.0f);
  Position result;
  world->FindFreePosition(result, Position::FromDoubles(0, 0, 10), 20.0f, nullptr);
  // The last candidate is returned, on the line through both centres.
  EXPECT_NEAR(result.x.ToDouble(), 0.0, 1e-6);
  EXPECT_NEAR(result.y.ToDouble(), 0.0, 1e-6);
}

}  // namespace
