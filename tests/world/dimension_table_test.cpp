// The dimension's object table: growth, holes and compaction, handles, removals during the
// update walk, suspension, lookups and Clear.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "object/type_codes.h"
#include "platform/win/exit.h"
#include "tests/world/world_fixture.h"

namespace {

// Counts its updates and deletions; on its first update it can take other objects out of the
// world, as a script or a death does.
class Counter : public Ball {
 public:
  explicit Counter(int* deletions = nullptr) : deletions_(deletions) {}
  ~Counter() override {
    if (deletions_) ++*deletions_;
  }
  void Update(float dt) override {
    ++updates;
    for (WorldObject* victim : victims) victim->RemoveFromWorld(false);
    victims.clear();
    if (suspendSelf) GetWorld()->SuspendObject(this, true);
    suspendSelf = false;
    Ball::Update(dt);
  }
  int updates = 0;
  std::vector<WorldObject*> victims;
  bool suspendSelf = false;

 private:
  int* deletions_;
};

// Notes its late updates in a list shared with others.
class LateRecorder : public Ball {
 public:
  explicit LateRecorder(std::vector<const WorldObject*>* order) : order_(order) {}
  void LateUpdate(float) override { order_->push_back(this); }

 private:
  std::vector<const WorldObject*>* order_;
};

class DimensionTableTest : public WorldTest {};

TEST_F(DimensionTableTest, TableGrowsByFiftyFromAHundred) {
  struct Case {
    int objects;
    int capacity;
  };
  int added = 0;
  for (const Case& c : {Case{100, 100}, Case{101, 150}, Case{150, 150}, Case{151, 200}}) {
    for (; added < c.objects; ++added) AddBall(added, 0, 0);
    EXPECT_EQ(world->GetTableCapacity(), c.capacity) << c.objects << " objects";
    EXPECT_EQ(world->GetTableCount(), c.objects);
  }
}

TEST_F(DimensionTableTest, FiftyFirstHoleCompactsAndOldHandlesResolveById) {
  std::vector<Ball*> balls;
  for (int i = 0; i < 120; ++i) balls.push_back(AddBall(i, 0, 0));
  ObjectHandle lastHandle;
  balls[119]->GetHandleInto(lastHandle);
  ASSERT_EQ(lastHandle.index, 119);
  for (int i = 0; i < 50; ++i) world->RemoveObject(balls[i]);
  EXPECT_EQ(world->GetTableHoles(), 50);
  EXPECT_EQ(world->GetTableCount(), 120);
  world->RemoveObject(balls[50]);
  EXPECT_EQ(world->GetTableHoles(), 0);
  EXPECT_EQ(world->GetTableCount(), 69);
  EXPECT_EQ(world->GetTableCapacity(), 69 + 50);
  for (int i = 0; i < 69; ++i) EXPECT_EQ(world->GetObjectAt(i), balls[51 + i]) << i;
  EXPECT_EQ(world->GetObjectByHandle(lastHandle), balls[119]);
  EXPECT_EQ(lastHandle.index, 68);
  for (int i = 0; i <= 50; ++i) delete balls[i];
}

// An object's index is its first entry in the table, whatever joined, left and compacted
// before, and whether it is in the table at all and the number of holes: the same as a walk
// over the table finds.
TEST_F(DimensionTableTest, IndicesAndHandlesFollowRemovalsCompactionsAndReturns) {
  std::vector<Ball*> balls;
  for (int i = 0; i < 120; ++i) balls.push_back(AddBall(i, 0, 0));
  auto walk = [&](const WorldObject* object) {
    for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
      if (world->GetObjectAt(i) == object) return i;
    }
    return -1;
  };
  auto check = [&](const char* step) {
    for (Ball* ball : balls) {
      ObjectHandle handle;
      world->GetObjectHandle(ball, handle);
      EXPECT_EQ(world->IndexOfObject(ball), walk(ball)) << step;
      EXPECT_EQ(handle.index, walk(ball)) << step;
      EXPECT_EQ(world->IsInTable(ball), walk(ball) >= 0) << step;
    }
    std::int32_t holes = 0;
    for (std::int32_t i = 0; i < world->GetTableCount(); ++i) holes += !world->GetObjectAt(i);
    EXPECT_EQ(world->GetTableHoles(), holes) << step;
  };
  check("joined");
  for (int i = 0; i < 120; i += 3) world->RemoveObject(balls[static_cast<std::size_t>(i)]);
  check("holes");
  for (int i = 0; i < 30; i += 3) balls[static_cast<std::size_t>(i)]->JoinDimension(world);
  check("back at the end");
  for (int i = 1; i < 120; i += 3) world->RemoveObject(balls[static_cast<std::size_t>(i)]);
  EXPECT_LT(world->GetTableCount(), 130);  // compacted
  check("compacted");
  world->AddObject(balls[2]);  // a second entry of an object in the table
  check("entered twice");
  world->RemoveObject(balls[2]);  // both entries leave
  check("entered twice and removed");
  for (Ball* ball : balls) {
    if (walk(ball) < 0) delete ball;
  }
}

TEST_F(DimensionTableTest, HandlesOfObjectsOutsideTheTableNeverResolve) {
  Ball outside;
  ObjectHandle handle;
  world->GetObjectHandle(&outside, handle);
  EXPECT_EQ(handle.id, outside.GetId());
  EXPECT_EQ(handle.index, -1);
  outside.JoinDimension(world);
  EXPECT_EQ(world->GetObjectByHandle(handle), nullptr);
  world->RemoveObject(&outside);
  ObjectHandle gone{outside.GetId() + 1000, 0};
  EXPECT_EQ(world->GetObjectByHandle(gone), nullptr);
  EXPECT_EQ(gone.id, -1);
  EXPECT_EQ(gone.index, -1);
}

TEST_F(DimensionTableTest, RemovalsDuringTheUpdateSkipNoObjectAndUpdateNoneTwice) {
  // The first object takes 60 later ones out of the world in its update: more than 50 holes,
  // which compact the table only after the walk.
  std::vector<Counter*> objects;
  for (int i = 0; i < 100; ++i) {
    auto* c = new Counter();
    c->JoinDimension(world);
    objects.push_back(c);
  }
  for (int i = 1; i <= 60; ++i) objects[0]->victims.push_back(objects[i]);
  world->Update(0.02f);
  for (int i = 0; i < 100; ++i) {
    const int expected = i >= 1 && i <= 60 ? 0 : 1;
    EXPECT_EQ(objects[i]->updates, expected) << "object " << i;
  }
  EXPECT_EQ(world->GetTableCount(), 40);
  EXPECT_EQ(world->GetTableHoles(), 0);
  world->LateUpdate(0.02f);
}

TEST_F(DimensionTableTest, LateUpdatesReachEveryObjectWithOneInTableOrderPastHolesAndCompaction) {
  // Plain objects (whose late update does nothing, and which the late pass passes by) between
  // objects of a class with a late update; 60 plain ones leave, which compacts the table, and
  // more of both kinds come after.
  std::vector<const WorldObject*> order;
  std::vector<WorldObject*> plain;
  const auto add = [&](int count) {
    for (int i = 0; i < count; ++i) {
      WorldObject* object = i % 3 == 0 ? new LateRecorder(&order) : new WorldObject();
      object->SetVelocity(Vector(1.0f, 0.0f, 0.0f));
      object->JoinDimension(world);
      if (object->IsPlain()) plain.push_back(object);
    }
  };
  add(120);
  for (int i = 0; i < 60; ++i) plain[static_cast<std::size_t>(i)]->RemoveFromWorld(false);
  EXPECT_EQ(world->GetTableHoles(), 9);
  add(30);
  world->Update(0.02f);
  world->LateUpdate(0.02f);
  std::vector<const WorldObject*> expected;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    WorldObject* object = world->GetObjectAt(i);
    if (object && !object->IsPlain()) expected.push_back(object);
  }
  EXPECT_EQ(expected.size(), 50u);
  EXPECT_EQ(order, expected);
  // The plain ones that stayed were updated: they moved.
  for (std::size_t i = 60; i < plain.size(); ++i) {
    EXPECT_NEAR(plain[i]->GetPosition().x.ToDouble(), 0.02, 1e-6) << "plain object " << i;
  }
}

TEST_F(DimensionTableTest, ObjectsLeaveTheTableInTheLateUpdateOfTheirFrame) {
  int deletions = 0;
  auto* dying = new Counter(&deletions);
  dying->JoinDimension(world);
  dying->RemoveFromWorld(true);
  EXPECT_FALSE(world->IsInTable(dying));
  EXPECT_TRUE(world->IsQueuedForDeletion(dying));
  EXPECT_EQ(deletions, 0);
  world->LateUpdate(0.02f);
  EXPECT_EQ(deletions, 1);
}

TEST_F(DimensionTableTest, SuspendingACraftKeepsItInTheTableHidden) {
  Ball* craft = AddBall(0, 0, 0);
  craft->typeCode = kTypeCraft;
  Ball* rock = AddBall(10, 0, 0);
  world->SuspendObject(craft, true);
  world->SuspendObject(rock, true);
  EXPECT_TRUE(world->IsInTable(craft));
  EXPECT_TRUE(craft->IsSuspended());
  EXPECT_TRUE(craft->IsHidden());
  EXPECT_FALSE(world->IsInTable(rock));
  world->LateUpdate(0.02f);
  ASSERT_EQ(world->GetSuspendedList().size(), 1u);
  EXPECT_EQ(world->GetSuspendedList()[0], rock);
  world->SuspendObject(craft, false);
  EXPECT_FALSE(craft->IsHidden());
  world->SuspendObject(rock, false);
  EXPECT_TRUE(world->IsInTable(rock));
  EXPECT_TRUE(world->GetSuspendedList().empty());
}

// An object that leaves its world while suspended (a field taking back one of its rocks) leaves
// the suspension queue and list too: the world neither keeps nor, at its end, deletes it.
TEST_F(DimensionTableTest, AnObjectLeavingItsWorldWhileSuspendedLeavesTheSuspensionLists) {
  int deletions = 0;
  auto* listed = new Counter(&deletions);
  listed->JoinDimension(world);
  world->SuspendObject(listed, true);
  world->LateUpdate(0.02f);  // on the suspended list
  auto* queued = new Counter(&deletions);
  queued->JoinDimension(world);
  world->SuspendObject(queued, true);  // still queued
  ASSERT_EQ(world->GetSuspendedList().size(), 1u);
  for (Counter* object : {listed, queued}) {
    object->DetachFromDimension();
    EXPECT_EQ(object->GetWorld(), nullptr);
    EXPECT_FALSE(object->IsSuspended());
  }
  world->LateUpdate(0.02f);
  EXPECT_TRUE(world->GetSuspendedList().empty());
  world->Clear();
  EXPECT_EQ(deletions, 0);
  delete listed;
  delete queued;
  EXPECT_EQ(deletions, 2);
}

TEST_F(DimensionTableTest, ResumptionTakesTenPerFrameAndSkipsNone) {
  // Twelve suspended objects near the camera: ten come back in the first frame, the last two
  // in the next, although each resumption shortens the list under the walk.
  std::vector<Counter*> objects;
  for (int i = 0; i < 12; ++i) {
    auto* c = new Counter();
    c->SetIgnoreRange(1000.0f);
    c->SetPosition(Position::FromDoubles(0, 0, 5000));
    c->JoinDimension(world);
    objects.push_back(c);
  }
  world->Update(0.02f);
  world->LateUpdate(0.02f);
  ASSERT_EQ(world->GetSuspendedList().size(), 12u);
  for (Counter* c : objects) c->SetPosition(Position::FromDoubles(0, 0, 10));
  world->Update(0.02f);
  EXPECT_EQ(world->GetSuspendedList().size(), 2u);
  world->Update(0.02f);
  EXPECT_TRUE(world->GetSuspendedList().empty());
}

TEST_F(DimensionTableTest, SuspendedObjectResumesOnlyWellInsideItsRange) {
  struct Case {
    double squaredShare;  // of the squared ignore range
    bool resumed;
  };
  for (const Case& c : {Case{0.95, false}, Case{0.85, true}}) {
    auto* object = new Counter();
    object->SetIgnoreRange(1000.0f);
    object->SetPosition(Position::FromDoubles(0, 0, 2000));
    object->JoinDimension(world);
    world->Update(0.02f);
    world->LateUpdate(0.02f);
    ASSERT_TRUE(object->IsSuspended());
    object->SetPosition(Position::FromDoubles(0, 0, 1000.0 * std::sqrt(c.squaredShare)));
    world->Update(0.02f);
    EXPECT_EQ(!object->IsSuspended(), c.resumed) << c.squaredShare;
    world->Clear();
  }
}

TEST_F(DimensionTableTest, LookupsTakeTheFirstMatchInTableOrder) {
  Ball* first = AddBall(100, 0, 0, 1.0f, "");
  Ball* second = AddBall(-100, 0, 0, 1.0f, "twin");
  Ball* third = AddBall(0, 100, 0, 1.0f, "twin");
  for (Ball* b : {first, second, third}) b->SetNavigable(true);
  world->RebuildObjectLists();
  EXPECT_EQ(world->FindObjectByName(""), first);
  EXPECT_EQ(world->FindObjectByName("twin"), second);
  EXPECT_EQ(world->FindObjectByName("Twin"), nullptr);
  EXPECT_EQ(world->FindObjectById(third->GetId(), false), third);
  EXPECT_EQ(world->FindNearestObject(Position(), true), first);
  EXPECT_EQ(world->FindNearestObject(Position(), false), first);
  EXPECT_EQ(world->FindNearestObject(Position::FromDoubles(0, 90, 0), true), third);
}

TEST_F(DimensionTableTest, ClearDeletesEveryHeldObjectAndKeepsTheCapacity) {
  int deletions = 0;
  for (int i = 0; i < 120; ++i) (new Counter(&deletions))->JoinDimension(world);
  auto* suspended = new Counter(&deletions);
  suspended->JoinDimension(world);
  world->SuspendObject(suspended, true);  // still queued
  auto* parked = new Counter(&deletions);
  parked->JoinDimension(world);
  world->SuspendObject(parked, true);
  auto* queued = new Counter(&deletions);
  queued->JoinDimension(world);
  world->LateUpdate(0.02f);  // parked and suspended reach the suspended list
  queued->RemoveFromWorld(false);
  auto* waiting = new Counter(&deletions);
  waiting->JoinDimension(world);
  world->SuspendObject(waiting, true);
  const std::int32_t capacity = world->GetTableCapacity();
  world->Clear();
  EXPECT_EQ(deletions, 124);
  EXPECT_EQ(world->GetTableCount(), 0);
  EXPECT_EQ(world->GetTableCapacity(), capacity);
  EXPECT_TRUE(world->GetSuspendedList().empty());
}

TEST_F(DimensionTableTest, AKilledPartLeavesTheWorldAndGoesWithItsParent) {
  // Cleared with the world, or deleted on its own: the killed part goes with its parent once.
  for (const bool clearWorld : {true, false}) {
    SCOPED_TRACE(clearWorld ? "cleared" : "deleted");
    int deletions = 0;
    auto* parent = new Counter(&deletions);
    auto* part = new Counter(&deletions);
    part->SetParent(parent);
    parent->JoinDimension(world);
    ASSERT_TRUE(world->IsInTable(part));
    part->RequestDeath();
    for (int frame = 0; frame < 5; ++frame) world->Update(0.02f);
    ASSERT_TRUE(part->IsDetached());
    ASSERT_FALSE(world->IsInTable(part));
    ASSERT_EQ(part->GetParent(), parent);
    if (clearWorld) {
      world->Clear();
    } else {
      delete parent;
    }
    EXPECT_EQ(deletions, 2);
    world->Clear();
  }
}

TEST_F(DimensionTableTest, AWorldWithoutItsSceneEndsTheProgramWithTheStartUpBox) {
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook({});
        engine->renderer = nullptr;
        Dimension scenes("dimension-scenes", "", 10);
      },
      ::testing::ExitedWithCode(plat::kExitStartupFailure),
      "OV:V Error: Internal error: failed to create scene");
}

}  // namespace
