// Ball queries (what a blast reaches): in worlds placed at random from the game's random
// generator, the grid of positions and the walk over the whole table visit the same objects
// within range in the same order, including objects sharing a place, objects exactly at the
// edge of the range, objects that moved (a little, or far) after the grid was built, objects
// that joined, left or took a parent; and a blast fragment deals the same damage and draws the
// same random numbers either way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/debris_object.h"
#include "tests/world/world_fixture.h"

namespace {

struct Query {
  Position centre;
  float range = 0.0f;
};

struct NearWorld {
  const char* name;
  unsigned seed;
  int count;
  double spread;    // the cube's half width
  double offset;    // the cube's centre on every axis
  int sharedEvery;  // every this many objects, one stands where the one before does
  int edgeEvery;    // every this many objects, one stands exactly kEdge from the one before
};

constexpr float kEdge = 250.0f;

double Spread(double spread) { return plat::RandSigned() * spread; }

class NearQueryTest : public WorldTest {
 protected:
  // The indices of the objects within range, in the order visited: as a blast tests them.
  std::vector<std::int32_t> Within(const Query& q, bool indexed, int* visits = nullptr) {
    world->SetSpatialIndexUse(indexed);
    std::vector<std::int32_t> found;
    int visited = 0;
    world->VisitNear(q.centre, q.range, [&](std::int32_t i) {
      ++visited;
      WorldObject* object = world->GetObjectAt(i);
      if (!object) return true;
      const Position d = object->GetPosition() - q.centre;
      const Vector v(static_cast<float>(d.x.ToDouble()), static_cast<float>(d.y.ToDouble()),
                     static_cast<float>(d.z.ToDouble()));
      if (v.GetSquareLength() <= q.range * q.range) found.push_back(i);
      return true;
    });
    world->SetSpatialIndexUse(true);
    if (visits) *visits = visited;
    return found;
  }

  // Every query finds the same objects both ways; the number found in all.
  int ExpectSame(const std::vector<Query>& queries) {
    int found = 0;
    for (const Query& q : queries) {
      const std::vector<std::int32_t> walked = Within(q, false);
      const std::vector<std::int32_t> indexed = Within(q, true);
      EXPECT_EQ(indexed, walked) << "range " << q.range << " around (" << q.centre.x.ToDouble()
                                 << ", " << q.centre.y.ToDouble() << ", " << q.centre.z.ToDouble()
                                 << ")";
      found += static_cast<int>(walked.size());
    }
    return found;
  }

  Position RandomPlace(double spread, double offset) {
    const double x = Spread(spread), y = Spread(spread), z = Spread(spread);
    return Position::FromDoubles(offset + x, offset + y, offset + z);
  }

  std::vector<WorldObject*> Place(const NearWorld& c) {
    std::vector<WorldObject*> placed;
    for (int i = 0; i < c.count; ++i) {
      Position at = RandomPlace(c.spread, c.offset);
      if (c.sharedEvery > 0 && i % c.sharedEvery == 1) at = placed.back()->GetPosition();
      if (c.edgeEvery > 0 && i % c.edgeEvery == 2) {
        at = Position::AddVector(placed.back()->GetPosition(), Vector(0.0f, kEdge, 0.0f));
      }
      placed.push_back(AddBall(0, 0, 0));
      placed.back()->SetPosition(at);
    }
    return placed;
  }

  // Queries around random places and around the objects (of the edge's range among them).
  std::vector<Query> Queries(const NearWorld& c, const std::vector<WorldObject*>& placed) {
    std::vector<Query> queries;
    for (int k = 0; k < 60; ++k) {
      const float range = static_cast<float>(plat::RandFraction() * c.spread * 0.3);
      queries.push_back({RandomPlace(c.spread, c.offset), k % 10 == 0 ? 0.0f : range});
    }
    for (std::size_t i = 0; i < placed.size(); i += 5) {
      const float range = i % 2 ? kEdge : static_cast<float>(plat::RandFraction() * 2.0 * kEdge);
      queries.push_back({placed[i]->GetPosition(), range});
    }
    return queries;
  }
};

TEST_F(NearQueryTest, TheGridAndTheWalkFindTheSameObjectsInWorldsPlacedAtRandom) {
  const NearWorld cases[] = {
      {"sparse", 1, 400, 30000.0, 0.0, 0, 0},
      {"dense", 2, 500, 1500.0, 0.0, 0, 0},
      {"shared places and edges", 3, 300, 5000.0, 0.0, 4, 7},
      {"far from the origin", 4, 200, 4000.0, 3.0e6, 5, 6},
  };
  for (const NearWorld& c : cases) {
    SCOPED_TRACE(c.name);
    world->Clear();
    plat::Srand(c.seed);
    const std::vector<WorldObject*> placed = Place(c);
    const int builds = world->GetNearGridBuilds();
    const std::vector<Query> queries = Queries(c, placed);
    EXPECT_GT(ExpectSame(queries), 100) << "the queries must find something to compare";
    EXPECT_GT(world->GetNearGridBuilds(), builds) << "the grid was not used";
    // The grid visits fewer entries than the walk where the world is spread out.
    int visits = 0;
    Within({placed.front()->GetPosition(), kEdge}, true, &visits);
    if (c.spread > 4000.0) {
      EXPECT_LT(visits, c.count / 2);
    }
  }
}

TEST_F(NearQueryTest, ObjectsThatMoveJoinLeaveOrTakeAParentAfterTheGridWasBuiltAreFound) {
  const NearWorld c{"moving", 7, 300, 6000.0, 0.0, 6, 8};
  plat::Srand(c.seed);
  std::vector<WorldObject*> placed = Place(c);
  const std::vector<Query> queries = Queries(c, placed);
  ExpectSame(queries);

  // A little, by their own speed in a frame's update, and far, by a new place.
  for (std::size_t i = 0; i < placed.size(); i += 3) {
    placed[i]->GetVelocityRef() = Vector(400.0f, -300.0f, 200.0f);
    placed[i]->Update(0.05f);
  }
  EXPECT_GT(ExpectSame(queries), 50);
  for (std::size_t i = 1; i < placed.size(); i += 10) {
    placed[i]->SetPosition(queries[i % queries.size()].centre);
  }
  EXPECT_GT(ExpectSame(queries), 50);

  // Joined at the places the queries look at, then some left (enough to compact the table).
  for (std::size_t i = 0; i < 40; ++i) {
    WorldObject* twin = AddBall(0, 0, 0);
    twin->SetPosition(queries[i].centre);
    placed.push_back(twin);
  }
  ExpectSame(queries);
  for (std::size_t i = 0; i < 80; i += 1) placed[i * 2]->RemoveFromWorld(false);
  world->LateUpdate(0.02f);
  ExpectSame(queries);

  // Taking a parent, an object stands relative to it: its own position is an offset now.
  WorldObject* parent = placed[1];
  WorldObject* child = placed[3];
  child->SetPosition(Position::FromDoubles(10.0, 0.0, 0.0));
  child->SetParent(parent);
  EXPECT_GT(ExpectSame(queries), 50);
  parent->SetPosition(queries.front().centre);
  EXPECT_EQ(Within({queries.front().centre, 20.0f}, true),
            Within({queries.front().centre, 20.0f}, false));
  child->SetParent(nullptr);
}

TEST_F(NearQueryTest, ObjectsThatMovedIntoRangeAcrossACellEdgeAreFoundWithoutARebuild) {
  plat::Srand(5);
  for (int i = 0; i < 100; ++i) AddBall(0, 0, 0)->SetPosition(RandomPlace(50000.0, 200000.0));
  // Just out of range of the query below, in the next cell of the grid.
  const Position centre = Position::FromDoubles(1250.0, 1250.0, 1250.0);
  WorldObject* placed = AddBall(0, 0, 0);
  placed->SetPosition(Position::AddVector(centre, Vector(260.0f, 0.0f, 0.0f)));
  WorldObject* flying = AddBall(0, 0, 0);
  flying->SetPosition(Position::AddVector(centre, Vector(0.0f, 260.0f, 0.0f)));
  // The grid is built by a query around the origin: cells 500 units wide from there.
  Within({Position::FromDoubles(0.0, 0.0, 0.0), 500.0f}, true);
  const int builds = world->GetNearGridBuilds();
  const Query q{centre, 240.0f};
  EXPECT_TRUE(Within(q, true).empty());
  // Moved 30 units into range: by a new place, and by the object's own speed in its update.
  placed->SetPosition(Position::AddVector(centre, Vector(230.0f, 0.0f, 0.0f)));
  flying->GetVelocityRef() = Vector(0.0f, -600.0f, 0.0f);
  flying->Update(0.05f);
  const std::vector<std::int32_t> expected = {world->IndexOfObject(placed),
                                              world->IndexOfObject(flying)};
  EXPECT_EQ(Within(q, false), expected);
  EXPECT_EQ(Within(q, true), expected);
  EXPECT_EQ(world->GetNearGridBuilds(), builds) << "the grid was built again: the moves were not "
                                                   "looked up through the grown query";
}

TEST_F(NearQueryTest, ABlastDealsTheSameDamageAndDrawsTheSameRandomNumbersEitherWay) {
  struct Outcome {
    std::vector<float> hitpoints;
    int nextDraw = 0;
    bool operator==(const Outcome&) const = default;
  };
  auto blast = [&](bool indexed) {
    world->Clear();
    world->SetSpatialIndexUse(indexed);
    plat::Srand(17);
    std::vector<WorldObject*> placed;
    for (int i = 0; i < 200; ++i) {
      WorldObject* object = AddObject("objects.plain");
      object->SetPosition(i % 5 == 1 ? placed.back()->GetPosition() : RandomPlace(800.0, 0.0));
      object->SetHitpoints(100000.0f);
      placed.push_back(object);
    }
    world->UpdateVisuals(0.02f);
    auto* fragment =
        new DebrisObject(Position::FromDoubles(0, 0, 0), Vector(), 20000.0f, 0.0f, 500.0f, 2.0f);
    fragment->JoinDimension(world);
    fragment->Update(0.02f);
    Outcome outcome;
    for (WorldObject* object : placed) outcome.hitpoints.push_back(object->GetHitpoints());
    outcome.nextDraw = plat::Rand();
    world->SetSpatialIndexUse(true);
    return outcome;
  };
  const Outcome walked = blast(false);
  const Outcome indexed = blast(true);
  EXPECT_EQ(indexed, walked);
  int hit = 0;
  for (float hp : walked.hitpoints) hit += hp < 100000.0f;
  EXPECT_GT(hit, 10);
  EXPECT_LT(hit, 200) << "some objects must be out of range for the comparison to mean anything";
}

}  // namespace
