// The dimension's camera: following, presets, camera space and offsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/world_fixture.h"

namespace {

// Keeps the child balls that a test hangs on its targets. TearDown deletes them before the base
// class takes the world down, because a parent that is deleted takes its children with it and they
// would otherwise be deleted twice.
class CameraTest : public WorldTest {
 protected:
  // A child of the target with that name.
  Ball* Child(Ball* parent, const char* name) {
    auto* child = new Ball(name);
    child->SetParent(parent);
    children.push_back(child);
    return child;
  }
  void TearDown() override {
    for (Ball* child : children) delete child;
    WorldTest::TearDown();
  }
  std::vector<Ball*> children;
};

TEST_F(CameraTest, PresetsComeFromCameraChildrenUpToTheCap) {
  struct Case {
    std::vector<const char*> names;
    // The entries: "T" the target, or the index of the child in names.
    std::vector<int> entries;
  };
  // In entries, -1 stands for the target. The number after "camera_" is the child's place in the
  // list, and places without a child hold the target: "camera_1" and "camera_3" give target, first
  // child, target, second child. A missing number counts as 0, while negative numbers, 99 and a
  // name without the underscore add nothing.
  const std::vector<Case> cases = {
      {{}, {-1}},
      {{"camera_1", "camera_3"}, {-1, 0, -1, 1}},
      {{"camera_"}, {0}},
      {{"camera_-2", "camera_1"}, {-1, 1}},
      {{"camera_99", "camera_1"}, {-1, 1}},
      {{"camera", "camera_2"}, {-1, -1, 1}},
  };
  for (const Case& c : cases) {
    // Each case gets a new target, so children made for earlier cases do not show up in its list.
    Ball* target = AddBall(0, 0, 0);
    std::vector<Ball*> made;
    for (const char* name : c.names) made.push_back(Child(target, name));
    world->SetCameraTarget(target, 0, 0);
    // This has to stop the test on a mismatch, since the loop below reads the list by these
    // indices.
    ASSERT_EQ(world->GetCameraListCount(), static_cast<std::int32_t>(c.entries.size()))
        << c.names.size();
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      WorldObject* expected = c.entries[i] < 0 ? target : made[c.entries[i]];
      EXPECT_EQ(world->GetCameraListEntry(static_cast<std::int32_t>(i)), expected) << i;
    }
    world->SetCameraTarget(nullptr, 0, 0);
  }
}

TEST_F(CameraTest, SelectingBeyondTheListTakesTheLastAndRotatesTheOffset) {
  Ball* target = AddBall(0, 0, 0);
  world->SetCameraTarget(target, 0, 0);
  // Without camera children the list holds only the target, so 5 and 0 both select it; what
  // differs is that 5 turns the rotation of the offset on and 0 turns it off.
  world->SelectCamera(5, 0);
  EXPECT_TRUE(world->GetRotateOffset());
  world->SelectCamera(0, 0);
  EXPECT_FALSE(world->GetRotateOffset());
}

TEST_F(CameraTest, CameraSpaceComputesTheCameraOncePerChange) {
  world->SetCameraOffset(Position::FromDoubles(100, 0, 0));
  world->InvalidateCamera();
  // Read after the invalidation, so the count covers just the two conversions: the first computes
  // the camera, the second reuses it.
  const std::int32_t before = world->GetCameraComputations();
  const Vector a = world->ToCameraSpace(Position::FromDoubles(150, 20, 0));
  const Vector b = world->ToCameraSpace(Position::FromDoubles(0, 0, 30000));
  EXPECT_EQ(world->GetCameraComputations(), before + 1);
  // With no target the camera stands at its offset (100, 0, 0), so x is 150 - 100 = 50 here and 0
  // - 100 = -100 for the second point.
  EXPECT_FLOAT_EQ(a.x, 50.0f);
  EXPECT_FLOAT_EQ(a.y, 20.0f);
  EXPECT_FLOAT_EQ(b.x, -100.0f);
  EXPECT_FLOAT_EQ(b.z, 30000.0f);
}

TEST_F(CameraTest, CameraOffsetPutsTheCameraAtTheGivenPlaceInEveryState) {
  Ball* target = AddBall(5000, -300, 12000);
  // The turn of 0.7 about y makes the rotated case a real one: with an unturned target, an offset
  // left unrotated would pass as well.
  target->SetDirection(Rotation(Vector(0, 1, 0), 0.7f));
  target->SetAngleDelta(0.0f, 0.0f, 0.0f);
  struct Case {
    bool follow;
    int rotate;
    int takeRotation;
  };
  const Position wanted = Position::FromDoubles(5100, -250, 11900);
  // The states are no target, following with a plain offset, and following with the offset turned
  // by the target's rotation.
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 1, 1}}) {
    world->SetCameraTarget(c.follow ? target : nullptr, c.rotate, c.takeRotation);
    world->Update(0.02f);  // takes the target's rotation when asked
    world->SetCameraOffset(world->ToCameraOffset(wanted));
    // The camera is the origin of its own space, so a length near 0 means that it stands at the
    // wanted place.
    const Vector v = world->ToCameraSpace(wanted);
    EXPECT_NEAR(v.GetLength(), 0.0f, 0.01f) << c.follow << c.rotate;
  }
}

TEST_F(CameraTest, RemovingTheFollowedObjectLeavesTheCameraWhereItWas) {
  Ball* target = AddBall(700, 0, -40);
  world->SetCameraTarget(target, 0, 0);
  world->SetCameraOffset(Position::FromDoubles(0, 10, 0));
  target->RemoveFromWorld(false);
  EXPECT_EQ(world->GetCameraTarget(), nullptr);
  const Position camera = world->GetCameraPosition();
  // The camera ends at the object's own place, (700, 0, -40); the offset's 10 in y is not part of
  // it.
  EXPECT_DOUBLE_EQ(camera.x.ToDouble(), 700.0);
  EXPECT_DOUBLE_EQ(camera.y.ToDouble(), 0.0);
  EXPECT_DOUBLE_EQ(camera.z.ToDouble(), -40.0);
}

// Records the numbered messages it is sent.
class Listener : public Ball {
 public:
  void SendMessage(zObject*, std::int32_t code, std::int32_t, std::int32_t p1, std::int32_t,
                   std::int32_t, std::int32_t) override {
    // Other codes are dropped and not passed on to Ball. The value kept is the id of the new
    // target, or 0 when there is none.
    if (code == 800009) got.push_back(p1);
  }
  std::vector<std::int32_t> got;
};

TEST_F(CameraTest, BothRootsHearOfATargetChange) {
  auto* first = new Listener();
  first->JoinDimension(world);
  auto* second = new Listener();
  second->JoinDimension(world);
  world->SetCameraTarget(first, 0, 0);
  world->SetCameraTarget(second, 0, 0);
  world->SetCameraTarget(nullptr, 0, 0);
  // Each change is told to the old target and the new one: first hears of itself and then of
  // second, and second hears of itself and then of 0. The last change no longer reaches first.
  EXPECT_EQ(first->got, (std::vector<std::int32_t>{first->GetId(), second->GetId()}));
  EXPECT_EQ(second->got, (std::vector<std::int32_t>{second->GetId(), 0}));
}

}  // namespace
