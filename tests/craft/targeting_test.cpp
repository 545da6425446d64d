/*
 * Checks how a TargetingComputer builds up locks over time and reports them. SetTarget starts a
 * lock for a pair of target and locker, Update advances it, and GetLockProgress reads it as a
 * fraction of three seconds. The first query after completion gives 999 and later ones give 1, so
 * asking changes what the next caller sees. The later tests go through the craft itself: mounted
 * crafts use the root craft's computer, and world frames drive the updates.
 */
#include <gtest/gtest.h>

#include "craft/targeting_computer.h"
#include "tests/craft/craft_fixture.h"

namespace {

using TargetingTest = CraftTest;

TEST_F(TargetingTest, ALockBuildsUpReportsOnceThenHolds) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  TargetingComputer* tgt = craft->GetTargetingComputer();
  tgt->SetTarget(target, craft);
  const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f, 999.0f, 1.0f, 1.0f};
  for (float value : expected) {
    // Time moves on for the first three values only. The last two queries come with no update
    // between them, so the drop from 999 to 1 is caused by the query alone.
    if (value != 1.0f) tgt->Update(1.0f);
    EXPECT_NEAR(tgt->GetLockProgress(target, nullptr), value, 1e-5f);
  }
}

TEST_F(TargetingTest, TheLockersOwnQueriesAreNegated) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  TargetingComputer* tgt = craft->GetTargetingComputer();
  tgt->SetTarget(target, craft);
  tgt->Update(1.5f);
  // Passing the locker as second argument flips the sign: 1.5 of 3 seconds gives -0.5 here and 0.5
  // when null is passed. The single report becomes -999, and -1 after it.
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(target, craft), -0.5f);
  tgt->Update(1.5f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(target, craft), -999.0f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(target, craft), -1.0f);
  // No target, or one without a lock, gives a plain 0.
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(nullptr, craft), 0.0f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(AddBall(5, 0, 0), craft), 0.0f);
}

TEST_F(TargetingTest, SettingATargetAgainRestartsAndNoneClears) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  TargetingComputer* tgt = craft->GetTargetingComputer();
  // Clearing with nothing locked is allowed and leaves the list empty.
  tgt->SetTarget(nullptr, craft);
  EXPECT_TRUE(tgt->GetLocks().empty());
  tgt->SetTarget(target, craft);
  tgt->Update(2.0f);
  // The same target and locker again start from 0; the two seconds already gathered are lost.
  tgt->SetTarget(target, craft);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(target, nullptr), 0.0f);
  tgt->SetTarget(nullptr, craft);
  EXPECT_TRUE(tgt->GetLocks().empty());
}

TEST_F(TargetingTest, LocksAddedAfterOthersCompletedStillBuildUp) {
  Craft* craft = AddCraft();
  Ball* first = AddBall(100, 0, 0);
  Ball* second = AddBall(200, 0, 0);
  TargetingComputer* tgt = craft->GetTargetingComputer();
  tgt->SetTarget(first, craft);
  tgt->Update(3.0f);
  // A further update does not use up the report: 999 waits until somebody asks.
  tgt->Update(1.0f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(first, nullptr), 999.0f);
  // A second locker's lock, then the first locker's again: each builds from nothing.
  tgt->SetTarget(second, first);
  tgt->Update(1.5f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(second, nullptr), 0.5f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(first, nullptr), 1.0f);
  // This brings the second lock to 3.5 seconds. It is complete but not asked about yet, so its 999
  // is still there at the end.
  tgt->Update(2.0f);
  tgt->SetTarget(first, craft);
  tgt->Update(1.5f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(first, nullptr), 0.5f);
  EXPECT_FLOAT_EQ(tgt->GetLockProgress(second, nullptr), 999.0f);
}

TEST_F(TargetingTest, MountedCraftsLockThroughTheRootCraftsComputer) {
  Craft* carrier = AddCraft("crafts.ship");
  Ball* target = AddBall(1000, 0, 0);
  Craft* turret = AsCraftObject(carrier->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  turret->SetTarget(target, false);
  carrier->SetTarget(target, false);
  // Both locks are on the same target but count separately, one for the turret and one for the
  // carrier.
  ASSERT_EQ(carrier->GetTargetingComputer()->GetLocks().size(), 2u);
  EXPECT_TRUE(turret->GetTargetingComputer()->GetLocks().empty());
  carrier->GetTargetingComputer()->Update(1.5f);
  // The turret's own list is empty, yet a query through its computer finds the lock kept by the
  // root craft.
  EXPECT_FLOAT_EQ(turret->GetTargetingComputer()->GetLockProgress(target, turret), -0.5f);
}

TEST_F(TargetingTest, ALockCompletesAfterThreeSecondsOfWorldFrames) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  craft->SetTarget(target, false);
  // 89 frames of 1/30 s: not yet; the 90th completes the lock (one update per frame).
  for (int frame = 0; frame < 89; ++frame) world->Update(1.0f / 30.0f);
  // 89 frames come to about 2.97 seconds, or 0.99 of the lock. Asking this early does not use up
  // the later report.
  const float before = craft->GetTargetingComputer()->GetLockProgress(target, nullptr);
  EXPECT_GT(before, 0.95f);
  EXPECT_LT(before, 1.0f);
  world->Update(1.0f / 30.0f);
  // One frame more than needed leaves room for rounding in the sum of thirtieths; the report is
  // still waiting afterwards.
  world->Update(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(craft->GetTargetingComputer()->GetLockProgress(target, nullptr), 999.0f);
}

// A craft passes its computer's update by while it has nothing to do; whatever gives it something
// to do again (a lock started, a countdown set, a hold) has it updated from the next frame on.
TEST_F(TargetingTest, AnIdleComputerIsUpdatedAgainOnceItHasSomethingToDo) {
  // Each case wakes an idle computer in one way and reads one value after a single half-second
  // frame.
  struct Case {
    const char* what;
    void (*wake)(TargetingComputer& computer, Craft& craft, WorldObject& target);
    float (*after)(TargetingComputer& computer, WorldObject& target);
    float expected;
  };
  const Case cases[] = {
      {"lock",
       [](TargetingComputer& computer, Craft& craft, WorldObject& target) {
         computer.SetTarget(&target, &craft);
       },
       [](TargetingComputer& computer, WorldObject& target) {
         return computer.GetLockProgress(&target, nullptr);
       },
       0.5f / TargetingComputer::kLockTime},
      {"countdown",
       [](TargetingComputer& computer, Craft&, WorldObject&) {
         computer.SetComponentCountdown(2.0f);
       },
       [](TargetingComputer& computer, WorldObject&) { return computer.GetComponentCountdown(); },
       1.5f},
      {"hold",
       [](TargetingComputer& computer, Craft&, WorldObject&) {
         computer.SendMessage(nullptr, CraftComponent::kHold, 0, 0, 0, 0, 0);
       },
       [](TargetingComputer& computer, WorldObject&) { return computer.GetComponentCountdown(); },
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Craft* craft = AddCraft();
    Ball* target = AddBall(100, 0, 0);
    TargetingComputer* computer = craft->GetTargetingComputer();
    craft->Update(0.5f);
    // Unless the computer is idle at this point, the frame after the wake would prove nothing.
    ASSERT_TRUE(craft->computerIdle);
    c.wake(*computer, *craft, *target);
    // If the craft still passed its computer by, the lock would read 0 and the countdown 2 instead
    // of 1.5.
    craft->Update(0.5f);
    EXPECT_FLOAT_EQ(c.after(*computer, *target), c.expected);
  }
}

}  // namespace
