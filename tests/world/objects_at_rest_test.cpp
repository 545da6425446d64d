// Plain objects at rest (a craft's cameras riding on it, a box standing still): the world passes
// by their updates until something stirs them. Each case runs twice from the same seed, once
// with the object stirred before every frame (updated every frame, as without the rest) and once
// left to rest; its state frame by frame, and its place at the end, must be the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "craft/craft.h"
#include "tests/world/world_fixture.h"
#include "world/animator.h"

namespace {

// The object's own state after one frame, as the tests compare it (nothing: gone).
using Snapshot = std::vector<double>;

Snapshot Snap(WorldObject& o) {
  const Position p = o.GetPositionRef();
  const Rotation d = o.GetDirection(), t = o.GetRotationDelta();
  const Vector a = o.GetAngleDelta();
  return {p.x.ToDouble(),
          p.y.ToDouble(),
          p.z.ToDouble(),
          d.x,
          d.y,
          d.z,
          d.w,
          t.x,
          t.y,
          t.z,
          t.w,
          a.x,
          a.y,
          a.z,
          o.GetSpeed(),
          o.IsSuspended() ? 1.0 : 0.0};
}

std::string Describe(const Snapshot& s) {
  std::string text;
  for (double v : s) text += std::to_string(v) + " ";
  return s.empty() ? "gone" : text;
}

std::string Describe(const Position& p) {
  return Describe(Snapshot{p.x.ToDouble(), p.y.ToDouble(), p.z.ToDouble()});
}

struct Writer {
  const char* name;
  std::function<void(WorldObject&)> write;
};

class ObjectsAtRestTest : public WorldTest {
 protected:
  // One frame as the frame timing runs it.
  void Frame() {
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    world->CollideObjects(0.02f);
    world->LateUpdate(0.02f);
  }

  // The object the case writes to: a camera of a moving, turning gunship, or a box standing
  // still. Frames 1 and 2 let it settle; the writer runs before frame 3; frames 3 to 8 follow.
  struct Run {
    std::vector<Snapshot> frames;
    Position finalPlace;
    bool restedBeforeWrite = false;
  };

  Run RunCase(const Writer& writer, bool camera, bool keepStirred) {
    world->Clear();
    plat::Srand(5);
    auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
    craft->SetPosition(Position::FromDoubles(100.0, 200.0, 300.0));
    craft->SetVelocity(Vector(40.0f, -10.0f, 25.0f));
    craft->JoinDimension(world);
    WorldObject* object = nullptr;
    if (camera) {
      for (std::int32_t i = 0; i < world->GetTableCount() && !object; ++i) {
        WorldObject* entry = world->GetObjectAt(i);
        if (entry && entry->IsPlain() && entry->GetParent() == craft) object = entry;
      }
    } else {
      object = AddObject("objects.box", -500.0, 0.0, 0.0);
    }
    EXPECT_NE(object, nullptr);
    Run run;
    if (!object) return run;
    ObjectHandle handle;
    object->GetHandleInto(handle);
    for (int frame = 1; frame <= 8; ++frame) {
      WorldObject* live = world->ResolveHandle(handle);
      if (frame == 3 && live) {
        run.restedBeforeWrite = live->IsAtRest();
        writer.write(*live);
      }
      // The craft turns as well as moves: a camera follows both.
      craft->SetTurnRates(0.3f, 0.1f, 0.0f);
      Frame();
      live = world->ResolveHandle(handle);
      run.frames.push_back(live ? Snap(*live) : Snapshot());
      // Stirred after each frame, the object is updated in full at the next.
      if (keepStirred && live) live->GetVelocityRef();
    }
    if (WorldObject* live = world->ResolveHandle(handle)) run.finalPlace = live->GetPosition();
    return run;
  }

  void ExpectSameAsUpdatedEveryFrame(const std::vector<Writer>& writers, bool camera) {
    for (const Writer& writer : writers) {
      SCOPED_TRACE(writer.name);
      const Run reference = RunCase(writer, camera, true);
      const Run rested = RunCase(writer, camera, false);
      EXPECT_TRUE(rested.restedBeforeWrite) << writer.name;
      EXPECT_FALSE(reference.restedBeforeWrite) << writer.name;
      ASSERT_EQ(rested.frames.size(), reference.frames.size());
      for (std::size_t f = 0; f < reference.frames.size(); ++f) {
        EXPECT_TRUE(rested.frames[f] == reference.frames[f])
            << "frame " << f + 1 << ": " << Describe(rested.frames[f]) << " against "
            << Describe(reference.frames[f]);
      }
      EXPECT_TRUE(rested.finalPlace == reference.finalPlace)
          << Describe(rested.finalPlace) << " against " << Describe(reference.finalPlace);
    }
  }
};

const Vector kPush(3.0f, -2.0f, 1.0f);

TEST_F(ObjectsAtRestTest, ACameraAtRestStirredByEachWriterMovesAsOneUpdatedEveryFrame) {
  const std::vector<Writer> writers = {
      {"nothing", [](WorldObject&) {}},
      {"SetVelocity", [](WorldObject& o) { o.SetVelocity(kPush); }},
      {"GetVelocityRef", [](WorldObject& o) { o.GetVelocityRef() = kPush; }},
      {"AddVelocity", [](WorldObject& o) { o.AddVelocity(kPush, 2.0f); }},
      {"SetSpeedAlong", [](WorldObject& o) { o.SetSpeedAlong(Vector(0.0f, 1.0f, 0.0f), 7.0f); }},
      {"SetYawRate", [](WorldObject& o) { o.SetYawRate(0.5f); }},
      {"SetTurnRates", [](WorldObject& o) { o.SetTurnRates(0.0f, 0.4f, -0.2f); }},
      {"AddTorque", [](WorldObject& o) { o.AddTorque(1.0f, 0.0f, 2.0f); }},
      {"SetAngleDelta", [](WorldObject& o) { o.SetAngleDelta(0.01f, 0.0f, 0.02f); }},
      {"SetRotationDelta",
       [](WorldObject& o) { o.SetRotationDelta(Rotation(Vector(0.0f, 1.0f, 0.0f), 0.03f)); }},
      {"SetDirection",
       [](WorldObject& o) { o.SetDirection(Rotation(Vector(1.0f, 0.0f, 0.0f), 0.5f)); }},
      {"TurnTowards",
       [](WorldObject& o) {
         o.TurnTowards(Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), 0.2f);
       }},
      {"SetCountdown", [](WorldObject& o) { o.SetCountdown(0.05f); }},
      {"RequestDeath", [](WorldObject& o) { o.RequestDeath(); }},
      {"SetIgnoreRange", [](WorldObject& o) { o.SetIgnoreRange(1.0f); }},
      // A place asked for is kept until the next update: the parent moves on meanwhile.
      {"GetPosition", [](WorldObject& o) { o.GetPosition(); }},
  };
  ExpectSameAsUpdatedEveryFrame(writers, true);
}

TEST_F(ObjectsAtRestTest, ACameraAtRestAskedForItsPlaceEveryFrameFollowsItsCraft) {
  // The world passes by a camera at rest unless its place was cached since its last update:
  // asked for after every frame (as a view that follows it does), it must give the place of a
  // camera updated every frame, while it stays at rest.
  auto places = [this](bool keepStirred, bool& rested) {
    world->Clear();
    plat::Srand(5);
    auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
    craft->SetVelocity(Vector(40.0f, -10.0f, 25.0f));
    craft->JoinDimension(world);
    WorldObject* camera = nullptr;
    for (std::int32_t i = 0; i < world->GetTableCount() && !camera; ++i) {
      WorldObject* entry = world->GetObjectAt(i);
      if (entry && entry->IsPlain() && entry->GetParent() == craft) camera = entry;
    }
    std::vector<Snapshot> seen;
    if (!camera) return seen;
    rested = true;
    for (int frame = 1; frame <= 8; ++frame) {
      // Whether the frame passes the camera by.
      if (frame > 2) rested = rested && camera->IsAtRest();
      craft->SetTurnRates(0.3f, 0.1f, 0.0f);
      Frame();
      const Position p = camera->GetPosition();
      seen.push_back({p.x.ToDouble(), p.y.ToDouble(), p.z.ToDouble()});
      if (keepStirred) camera->GetVelocityRef();
    }
    return seen;
  };
  bool stirredRested = false, rested = false;
  const std::vector<Snapshot> reference = places(true, stirredRested);
  const std::vector<Snapshot> atRest = places(false, rested);
  EXPECT_FALSE(stirredRested);
  EXPECT_TRUE(rested);
  ASSERT_EQ(reference.size(), 8u);
  ASSERT_EQ(atRest.size(), reference.size());
  for (std::size_t f = 0; f < reference.size(); ++f) {
    EXPECT_TRUE(atRest[f] == reference[f]) << "frame " << f + 1 << ": " << Describe(atRest[f])
                                           << " against " << Describe(reference[f]);
  }
}

TEST_F(ObjectsAtRestTest, AStandingObjectStirredByAHitOrAPushMovesAsOneUpdatedEveryFrame) {
  const std::vector<Writer> writers = {
      {"SetVelocity", [](WorldObject& o) { o.SetVelocity(kPush); }},
      {"ApplyDamage",
       [](WorldObject& o) {
         o.ApplyDamage(Vector(1.0f, 0.0f, 0.0f), 500.0f, kPush, nullptr, WorldObject::kDamageShot);
       }},
      {"Thrust",
       [](WorldObject& o) {
         o.SetVelocity(kPush);
         o.Thrust(2.0f, 0.5f);
       }},
  };
  ExpectSameAsUpdatedEveryFrame(writers, false);
}

TEST_F(ObjectsAtRestTest, AnObjectAtRestThatAnotherRunsIntoIsUpdatedAgain) {
  WorldObject* standing = AddObject("objects.box", 0.0, 0.0, 30.0);
  Frame();
  ASSERT_TRUE(standing->IsAtRest());
  WorldObject* mover = AddObject("objects.box", 0.0, 0.0, 0.0);
  mover->SetVelocity(Vector(0.0f, 0.0f, 100.0f));
  bool hit = false;
  for (int frame = 0; frame < 20 && !hit; ++frame) {
    ASSERT_TRUE(standing->IsAtRest());
    Frame();
    hit = mover->HasCollided();
  }
  ASSERT_TRUE(hit);
  // Pushed by the collision, the standing box moves off as any object would.
  EXPECT_FALSE(standing->IsAtRest());
  EXPECT_GT(standing->GetVelocityRef().GetLength(), 0.0f);
  const Position before = standing->GetPositionRef();
  world->Update(0.02f);
  EXPECT_FALSE(standing->GetPositionRef() == before);
}

TEST_F(ObjectsAtRestTest, AControllerRunsWithTheUpdateUntilItFinishesAndThenTheObjectRests) {
  // The update reads the controller list only while its flag says that one runs: adding one
  // sets it, and the last one's end clears it.
  WorldObject* box = AddObject("objects.box", 0.0, 0.0, 30.0);
  Frame();
  ASSERT_TRUE(box->IsAtRest());
  int finished = 0;
  auto* controller = new Animator();
  controller->duration = 1.0f;
  controller->callback = [&finished](std::int32_t) { ++finished; };
  box->AddController(controller);
  EXPECT_FALSE(box->IsAtRest());
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_FALSE(box->IsAtRest());
  }
  EXPECT_EQ(finished, 0);
  controller->elapsed = controller->duration;
  Frame();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(box->IsAtRest());
}

}  // namespace
