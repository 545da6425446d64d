// The world object's update, motion queries and numbered messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/escaped_value.h"

#include "craft/cargo_bay.h"
#include "object/message.h"
#include "objects/clone_object.h"
#include "objects/model_object.h"
#include "tests/world/world_fixture.h"

namespace {

class UpdateTest : public WorldTest {};

TEST_F(UpdateTest, DeathCountdownIsDestroyTimePlusAStepAndRunsFromTheNextUpdate) {
  Ball* ball = AddBall(0, 0, 0);
  ball->SetDestroyTime(2.0f);
  ball->RequestDeath();
  ball->Update(0.02f);
  EXPECT_NEAR(ball->GetCountdown(), 2.03f, 1e-5f);
  int updates = 0;
  while (world->IsInTable(ball) && updates < 200) {
    ball->Update(0.02f);
    ++updates;
  }
  EXPECT_EQ(updates, 102);
  EXPECT_TRUE(ball->IsKilled());
  EXPECT_TRUE(world->IsQueuedForDeletion(ball));
}

TEST_F(UpdateTest, AnExpiredChildLeavesTheWorldButStaysWithItsParent) {
  Ball* parent = AddBall(0, 0, 0);
  auto* child = new Ball("part");
  child->SetParent(parent);
  child->JoinDimension(world);
  child->SetCountdown(0.01f);
  child->Update(0.02f);
  EXPECT_FALSE(world->IsInTable(child));
  EXPECT_TRUE(child->IsDetached());
  EXPECT_EQ(child->GetParent(), parent);
  delete child;
}

TEST_F(UpdateTest, MovingCarriesWholeCellsIntoTheCellCount) {
  struct Case {
    double start;
    float velocity;
    std::int64_t cells;
    double offset;
  };
  for (const Case& c : {Case{9999.0, 25001.0f, 3, 5000.0}, Case{0.0, -15000.0f, -2, 5000.0},
                        Case{0.0, 10000.0f, 0, 10000.0}}) {
    Ball* ball = AddBall(c.start, 0, 0);
    ball->SetVelocity(Vector(c.velocity, 0, 0));
    ball->Update(1.0f);
    EXPECT_EQ(ball->GetPositionRef().x.cells, c.cells) << c.start << " + " << c.velocity;
    EXPECT_DOUBLE_EQ(ball->GetPositionRef().x.offset, c.offset);
  }
}

TEST_F(UpdateTest, TheNearestScanLooksAtTenEntriesPerUpdateAndWraps) {
  std::vector<Ball*> balls;
  for (int i = 0; i < 19; ++i) {
    Ball* b = AddBall(1000 + i * 10, 0, 0);
    b->AddModel(new ModelObject());
    balls.push_back(b);
  }
  Ball* mover = AddBall(0, 0, 0);
  mover->SetVelocity(Vector(0, 0, 0.0001f));
  mover->Update(0.0f);  // at rest: no scan
  EXPECT_EQ(mover->GetNearestHandle().id, -1);
  mover->SetVelocity(Vector(0, 5, 0));
  mover->Update(0.0f);
  EXPECT_EQ(mover->GetNearestObject(), balls[0]);
  // Cursor 10, 20 and 30 (nothing beyond the 20 entries), then back to 0.
  for (int i = 0; i < 3; ++i) mover->Update(0.0f);
  EXPECT_EQ(mover->GetNearestObject(), balls[0]);
  balls[0]->SetPosition(Position::FromDoubles(5000, 0, 0));
  balls[15]->SetPosition(Position::FromDoubles(3, 0, 0));
  mover->Update(0.0f);  // cursor 0 again: finds nothing nearer among 0..9
  EXPECT_EQ(mover->GetNearestObject(), balls[1]);
  mover->Update(0.0f);
  EXPECT_EQ(mover->GetNearestObject(), balls[15]);
}

TEST_F(UpdateTest, AYawRateForOneUpdateLeavesALastingSpin) {
  // A torque of 3 on a mass of 0, which counts as 1: a yaw rate of 3, 0.06 rad per update.
  for (float mass : {1.0f, 0.0f, -5.0f}) {
    Ball* ball = AddBall(0, 0, 0);
    ball->SetMass(mass);
    ball->SetAngleDelta(0, 0, 0);
    ball->AddTorque(3.0f, 0.0f, 0.0f);
    ball->Update(0.02f);
    ball->Update(0.02f);
    ball->Update(0.02f);
    const Vector forward = ball->GetForwardAxis();  // the axes of the last update's start
    EXPECT_NEAR(std::fabs(std::atan2(forward.x, forward.z)), 0.12f, 1e-4f) << mass;
  }
}

TEST_F(UpdateTest, AfterAnUpdateWithoutTurningTheAxesAreTheDirectionsHoweverItWasSet) {
  // The axes are rebuilt only when the direction changed: every way of setting it must say so.
  const Rotation turned(Vector(0.3f, 1.0f, 0.2f).GetNormalized(), 0.7f);
  struct Case {
    const char* name;
    std::function<void(WorldObject&)> set;
  };
  const std::vector<Case> cases = {
      {"SetDirection", [&](WorldObject& o) { o.SetDirection(turned); }},
      {"a loaded state",
       [&](WorldObject& o) {
         String text;
         EncodeRotation(turned, text);
         o.Load(String("direction"), &text, nullptr, 0);
       }},
      {"a clone",
       [&](WorldObject& o) {
         WorldObject source;
         source.SetDirection(turned);
         o.Clone(&source);
       }},
      {"a turn by the rotation delta",
       [&](WorldObject& o) {
         o.SetRotationDelta(turned);
         o.Update(0.02f);
         o.SetAngleDelta(0.0f, 0.0f, 0.0f);
       }},
      {"a yaw rate",
       [&](WorldObject& o) {
         o.SetTurnRates(2.0f, 0.0f, 0.0f);
         o.Update(0.02f);
         o.SetAngleDelta(0.0f, 0.0f, 0.0f);
       }},
      {"facing the camera",
       [&](WorldObject& o) {
         o.SetAlignToCamera(true);
         o.SyncModels();
       }},
  };
  Ball* parent = AddBall(0, 0, 500);
  for (const Case& c : cases) {
    auto* object = new WorldObject();
    object->SetParent(parent);
    object->SetPosition(Position::FromDoubles(100, 20, 0));
    object->JoinDimension(world);
    object->Update(0.02f);
    c.set(*object);
    object->Update(0.02f);
    const Rotation direction = object->GetDirection();
    EXPECT_FALSE(direction.IsIdentity()) << c.name;
    Vector right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
    right.Rotate(direction);
    up.Rotate(direction);
    forward.Rotate(direction);
    for (const auto& [axis, wanted] :
         {std::pair{object->GetRightAxis(), right}, std::pair{object->GetUpAxis(), up},
          std::pair{object->GetForwardAxis(), forward}}) {
      EXPECT_EQ(axis.x, wanted.x) << c.name;
      EXPECT_EQ(axis.y, wanted.y) << c.name;
      EXPECT_EQ(axis.z, wanted.z) << c.name;
    }
    object->SetParent(nullptr);
    object->RemoveFromWorld(false);
  }
}

// The update and the damping store a motion value only when its bits change (a line whose
// values stand is not written back to memory): what they leave must be, bit for bit, what storing
// it every time left, negative zeros included (they compare equal to the zeros stored).
TEST_F(UpdateTest, MotionValuesStoredOnlyWhenChangedEndAsIfStoredEveryTime) {
  struct Case {
    const char* name;
    Vector velocity;
    Rotation turnDelta;
  };
  const Rotation identity(0.0f, 0.0f, 0.0f, 1.0f);
  for (const Case& c :
       {Case{"at rest", Vector(), identity},
        Case{"negative zeros", Vector(-0.0f, 0.0f, -0.0f), Rotation(-0.0f, 0.0f, -0.0f, 1.0f)},
        Case{"creeping and turning", Vector(1e-7f, -1e-7f, 0.0f),
             Rotation(Vector(0.0f, 1.0f, 0.0f), 0.03f)}}) {
    SCOPED_TRACE(c.name);
    Ball* ball = AddBall(0, 0, 0);
    ball->SetVelocity(c.velocity);
    ball->SetRotationDelta(c.turnDelta);
    ball->DampRotationDelta(0.5f);
    const Rotation damped = c.turnDelta.GetSLInterpolationWith(identity, 0.5f * 0.02f);
    const Rotation turn = ball->GetRotationDelta();
    EXPECT_EQ(std::memcmp(&turn, &damped, sizeof(Rotation)), 0)
        << turn.x << " " << turn.y << " " << turn.z << " " << turn.w;
    ball->Update(0.02f);
    const float speed = c.velocity.GetLength(), stored = ball->GetSpeed();
    EXPECT_EQ(std::memcmp(&speed, &stored, sizeof(float)), 0) << stored;
    // Too slow to move: the velocity is stored as positive zeros.
    const Vector still;
    const Vector velocity = ball->GetWorldVelocity();
    EXPECT_EQ(std::memcmp(&velocity, &still, sizeof(Vector)), 0)
        << velocity.x << " " << velocity.y << " " << velocity.z;
  }
}

TEST_F(UpdateTest, AnAlignedChildRidesItsParentsTurn) {
  Ball* parent = AddBall(1000, 0, 0);
  parent->SetDirection(Rotation(Vector(0, 1, 0), 1.5707964f));
  Ball child("arm");
  child.SetParent(parent);
  child.SetPosition(Position::FromDoubles(100, 0, 0));
  Position p = child.GetPosition();
  EXPECT_NEAR(p.x.ToDouble(), 1000.0, 0.01);
  EXPECT_NEAR(std::fabs(p.z.ToDouble()), 100.0, 0.01);
  child.SetAlignToParent(false);
  p = child.GetPosition();
  EXPECT_NEAR(p.x.ToDouble(), 100.0, 0.01);
  child.SetParent(nullptr);
}

TEST_F(UpdateTest, APartIsPlacedOnItsParentsSurface) {
  WorldObject* hull = AddObject("objects.plain", 0, 0, 0);
  world->UpdateVisuals(0.02f);
  Ball part("turret");
  part.SetParent(hull);
  part.SetPosition(Position::FromDoubles(0, 0, 30));  // in front of the 20-unit box
  part.PlaceModelOnParent();
  EXPECT_NEAR(part.GetPositionRef().z.ToDouble(), 10.0, 1e-3);
  EXPECT_NEAR(part.GetPositionRef().x.ToDouble(), 0.0, 1e-3);
  part.SetParent(nullptr);
}

TEST_F(UpdateTest, SpeedAlongADirectionReplacesOnlyThatComponent) {
  Ball ball;
  ball.SetVelocity(Vector(0.0003f, 0.0f, 0.0f));
  ball.SetSpeedAlong(Vector(0, 0, 1), 5.0f);
  EXPECT_FLOAT_EQ(ball.GetVelocityRef().x, 0.0f);
  EXPECT_FLOAT_EQ(ball.GetVelocityRef().z, 5.0f);
  ball.SetVelocity(Vector(3, 0, 1));
  ball.SetSpeedAlong(Vector(0, 0, 1), 5.0f);
  EXPECT_FLOAT_EQ(ball.GetVelocityRef().x, 3.0f);
  EXPECT_FLOAT_EQ(ball.GetVelocityRef().z, 5.0f);
}

TEST_F(UpdateTest, DistancesAreBetweenTheSurfaces) {
  Ball* a = AddBall(0, 0, 0, 5.0f);
  Ball* b = AddBall(10, 0, 0, 5.0f);
  Ball* c = AddBall(8, 0, 0, 5.0f);
  EXPECT_NEAR(a->GetDistanceTo(b), 0.0, 1e-3);
  EXPECT_LT(a->GetDistanceTo(c), 0.0);
  EXPECT_EQ(a->GetDistanceTo(nullptr), 0.0);
}

// Records what reaches it.
class Part : public Ball {
 public:
  void LeaveCarrier() override { ++left; }
  int left = 0;
};

// The fields few objects have lie in a block made when one is first set: clearing one that was
// never set makes none, the reset clears the simulation key and keeps the dock entry, and a
// clone takes neither.
TEST_F(UpdateTest, RareFieldsAreMadeWhenFirstSetResetAsBeforeAndNotCloned) {
  Ball ball("rare");
  ball.SetLookupKey(0);
  ball.SetDockEntry(nullptr);
  EXPECT_FALSE(ball.HasRareFields());
  DockedEntry entry;
  ball.SetLookupKey(7);
  ball.SetDockEntry(&entry);
  ASSERT_TRUE(ball.HasRareFields());
  std::unique_ptr<WorldObject> copy(AsWorld(CloneObject(&ball, nullptr)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetLookupKey(), 0);
  EXPECT_EQ(copy->GetDockEntry(), nullptr);
  EXPECT_EQ(ball.GetLookupKey(), 7);
  ball.ResetFields();
  EXPECT_EQ(ball.GetLookupKey(), 0);
  EXPECT_EQ(ball.GetDockEntry(), &entry);
  ball.SetDockEntry(nullptr);
}

TEST_F(UpdateTest, MessagesThatNoOneTakesGoDownTheTreeWithOneHopLess) {
  Ball top;
  top.SetNotJettisonable(true);
  Ball middle;
  middle.SetNumberOrAdd("not_jettisonable", 0.5);
  Part bottom;
  middle.SetParent(&top);
  bottom.SetParent(&middle);
  top.SendMessage(nullptr, 1001, 1, 0, 0, 0, 0);
  EXPECT_EQ(bottom.left, 0);  // one hop reaches only the middle
  top.SendMessage(nullptr, 1001, 2, 0, 0, 0, 0);
  EXPECT_EQ(bottom.left, 1);
  EXPECT_TRUE(top.AcceptsMessage(1003));  // scrapping is allowed and does nothing
  EXPECT_FALSE(top.AcceptsMessage(1004));
  bottom.SetParent(nullptr);
  middle.SetParent(nullptr);
}

}  // namespace
