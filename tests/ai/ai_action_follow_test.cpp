// The follow order stepped frame by frame: the formation slots, matching the leader, the close
// in and hold cycle, the chase of a far leader, and the end without a leader.
#include "ai/ai_action_follow.h"
#include "tests/ai/ai_order_fixture.h"

namespace {

class FollowOrderTest : public OrderTest {
 protected:
  // A leader of radius 20 at the origin facing +z and a wingman of radius 10 in its wing (as
  // the script function makes them), at x, y, z.
  void Place(double x, double y, double z) {
    leader = Ship(blue, 20.0f, 0);
    wingman = Ship(blue, 10.0f, x, y, z);
    wingman->InitWingCommander(leader);
    follow = new AIActionFollow(wingman->WingFormationPosition(), leader);
    mind = Give(wingman, follow);
  }
  // Where the wingman's slot is in the world.
  Position Slot() { return leader->PositionToLocal(Position::FromVector(follow->GetOffset())); }

  RoundCraft* leader = nullptr;
  RoundCraft* wingman = nullptr;
  AIActionFollow* follow = nullptr;
  AIMind* mind = nullptr;
};

TEST_F(FollowOrderTest, SlotsPairRightAndLeftBehindTheLeaderAndMoveBackARowPerPair) {
  // In units of the two radii (30) x 5 = 150.
  struct Slot {
    float x, z;
  };
  const Slot slots[] = {{150, -150}, {-150, -150}, {300, -300}, {-300, -300}};
  leader = Ship(blue, 20.0f, 0);
  for (const Slot& s : slots) {
    RoundCraft* craft = Ship(blue, 10.0f, 500);
    craft->InitWingCommander(leader);
    auto* order = new AIActionFollow(craft->WingFormationPosition(), leader);
    const Vector offset = order->GetOffset();
    EXPECT_FLOAT_EQ(offset.x, s.x) << craft->wingPosition;
    EXPECT_FLOAT_EQ(offset.y, 0.0f) << craft->wingPosition;
    EXPECT_FLOAT_EQ(offset.z, s.z) << craft->wingPosition;
    delete order;
  }
  // The leader faces +z, so its right is +x.
  EXPECT_GT(leader->GetRightAxis().x, 0.99f);
}

TEST_F(FollowOrderTest, MatchesTheLeaderThenClosesInHoldsAndClosesInAgain) {
  Place(150, 0, -500);
  leader->SetVelocity(Vector(0, 0, 100));
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kMatch);
  EXPECT_FLOAT_EQ(wingman->throttle, 100.0f / 500.0f);
  wingman->SetVelocity(Vector(0, 0, 99));  // within a tenth of the leader's radius
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kPlan);
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kCloseIn);
  ASSERT_NE(follow->GetPath(), nullptr);
  EXPECT_EQ(follow->GetPath()->GetCount(), 2);
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kCloseIn);
  // In the slot: the path's end follows the slot, and the craft holds it.
  wingman->SetPosition(Slot());
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kHold);
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kHold);
  // The leader pulls away by more than its radius: close in again, never back to matching.
  leader->SetPosition(Position::FromDoubles(0, 0, 40));
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kCloseIn);
  wingman->SetPosition(Slot());
  Step(mind);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kHold);
}

TEST_F(FollowOrderTest, AFarFollowerFliesFlatOut) {
  struct Case {
    double behind;
    bool flatOut;
  };
  for (const Case& c : {Case{-12000, true}, Case{-1000, false}}) {
    Place(0, 0, c.behind);
    wingman->maxSublightVelocity = 500.0f;  // 20 x 500 = 10000
    Step(mind);                             // matching: both at rest
    Step(mind, 2);
    ASSERT_EQ(follow->GetState(), AIActionFollow::kCloseIn) << c.behind;
    Step(mind);
    EXPECT_EQ(wingman->throttle == 1.0f, c.flatOut) << c.behind;
  }
}

TEST_F(FollowOrderTest, WithoutALeaderTheOrderEndsAndInterruptionsLeaveItAsItWas) {
  RoundCraft* loner = Ship(blue, 10.0f, 0);
  auto* leaderless = new AIActionFollow(Vector(1, 0, 0), nullptr);
  AIMind* lonely = Give(loner, leaderless);
  Step(lonely);
  EXPECT_EQ(lonely->GetCurrentAction(), nullptr);

  Place(150, 0, -150);
  Step(mind, 3);
  const std::int32_t state = follow->GetState();
  follow->SendMessage(leader, AIAction::kInterrupted, 2, 0, 0, 0, 0);
  EXPECT_EQ(follow->GetState(), state);
  // A leader gone from the world ends it.
  leader->RemoveFromWorld(false);
  world->LateUpdate(kDt);
  Step(mind);
  EXPECT_EQ(mind->GetCurrentAction(), nullptr);
}

}  // namespace
