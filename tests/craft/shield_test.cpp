/*
 * Checks how a shield shares damage between its rear and front halves, recharges, changes its
 * balance and is copied. Most tests set up a bare shield by its halves, sync its strength from
 * them and compare what follows with worked numbers, on the default capacity of 100. The recharge
 * timer starts at a random value, so tests that depend on it seed the generator or set it first.
 * The last test runs a craft's own shield against a free-standing one, frame by frame.
 */
#include <gtest/gtest.h>

#include "craft/shield_generator.h"
#include "platform/random/random.h"
#include "tests/craft/craft_fixture.h"

namespace {

using ShieldTest = CraftTest;

struct HitCase {
  // The share is the part of the hit that falls on the rear half: 0 loads only the front, 1 only
  // the rear.
  float rear, front, amount, share;
  // The result is the damage that gets through the shield; strengthAfter is the sum of the two
  // halves after the hit.
  float result, rearAfter, frontAfter, strengthAfter;
};

TEST_F(ShieldTest, HitsLoadTheHalvesAndPassOnlyTheOverflowOrTheLeak) {
  const HitCase cases[] = {
      // Dead ahead on a full balanced shield: the front half takes it all.
      {50, 50, 30, 0.0f, 0, 50, 20, 70},
      // The front half overflows by 20.
      {50, 10, 30, 0.0f, 20, 50, 0, 50},
      // Dead astern.
      {50, 50, 30, 1.0f, 0, 20, 50, 70},
      // Shares outside 0..1 count as 0 and 1.
      {50, 50, 30, -2.0f, 0, 50, 20, 70},
      {50, 50, 30, 7.0f, 0, 20, 50, 70},
      // At 0.2 of the capacity the shield leaks: (1 - 0.1) x 10 x 0.5.
      {10, 10, 10, 0.5f, 4.5f, 5, 5, 10},
  };
  for (const HitCase& c : cases) {
    ShieldGenerator shield;
    shield.SetHalves(c.rear, c.front);
    shield.SyncStrength();
    EXPECT_FLOAT_EQ(shield.TakeDamage(c.amount, c.share), c.result) << c.rear << " " << c.share;
    EXPECT_FLOAT_EQ(shield.GetRear(), c.rearAfter);
    EXPECT_FLOAT_EQ(shield.GetFront(), c.frontAfter);
    EXPECT_FLOAT_EQ(shield.GetStrength(), c.strengthAfter);
  }
}

TEST_F(ShieldTest, TheRechargeTimerIsTheConstructionsDraw) {
  plat::Srand(7);
  const float expected = static_cast<float>(plat::Rand()) / 32767.0f;
  // Seeding again with 7 makes the constructor draw the same number as the line above; any other
  // draw in between would shift it.
  plat::Srand(7);
  ShieldGenerator shield;
  EXPECT_FLOAT_EQ(shield.GetRechargeTimer(), expected);
}

TEST_F(ShieldTest, RechargeWaitsUntilTheTimerPassesOneSecond) {
  ShieldGenerator shield;
  shield.SetRechargeTime(10.0f);
  shield.SetHalves(10.0f, 10.0f);
  shield.SyncStrength();
  // Replaces the random start, so that the two steps of 0.5 bring the timer to exactly 1, which is
  // not yet past the second.
  shield.SetRechargeTimer(0.0f);
  shield.Update(0.5f);
  shield.Update(0.5f);
  EXPECT_FLOAT_EQ(shield.GetStrength(), 20.0f);
  // The next step recharges by the whole time gathered: 1.25 / 10 x 100.
  shield.Update(0.25f);
  EXPECT_FLOAT_EQ(shield.GetStrength(), 20.0f + 12.5f);
  EXPECT_FLOAT_EQ(shield.GetRechargeTimer(), 0.0f);
}

TEST_F(ShieldTest, AFullShieldStaysAtItsSplitAndNoRechargeTimeRefillsAtOnce) {
  ShieldGenerator full;
  full.SetBalance(0.25f);
  // A timer already past one second lets an update of zero length trigger the recharge.
  full.SetRechargeTimer(2.0f);
  full.Update(0.0f);
  EXPECT_FLOAT_EQ(full.GetStrength(), 100.0f);
  EXPECT_FLOAT_EQ(full.GetRear(), 25.0f);
  EXPECT_FLOAT_EQ(full.GetFront(), 75.0f);

  // A recharge time of zero or less cannot serve as a divisor; it means a full refill at the first
  // recharge.
  for (float time : {0.0f, -5.0f}) {
    ShieldGenerator empty;
    empty.SetRechargeTime(time);
    empty.SetHalves(0.0f, 0.0f);
    empty.SyncStrength();
    empty.SetRechargeTimer(1.5f);
    empty.Update(0.0f);
    EXPECT_FLOAT_EQ(empty.GetStrength(), 100.0f) << time;
  }
}

TEST_F(ShieldTest, BalanceKeepsOrClampsAndSplits) {
  ShieldGenerator shield;
  shield.SetBalance(0.25f);
  shield.SetHalves(10.0f, 30.0f);
  shield.SyncStrength();
  // A negative balance is ignored, while one above 1 counts as 1 and moves all 40 points to the
  // rear.
  shield.SetBalance(-1.0f);
  EXPECT_FLOAT_EQ(shield.GetBalance(), 0.25f);
  EXPECT_FLOAT_EQ(shield.GetRear(), 10.0f);
  EXPECT_FLOAT_EQ(shield.GetFront(), 30.0f);
  shield.SetBalance(1.5f);
  EXPECT_FLOAT_EQ(shield.GetBalance(), 1.0f);
  EXPECT_FLOAT_EQ(shield.GetRear(), 40.0f);
  EXPECT_FLOAT_EQ(shield.GetFront(), 0.0f);
}

TEST_F(ShieldTest, CloneCopiesStrengthAndSplitButNotTheTimer) {
  ShieldGenerator source;
  source.SetCapacity(300.0f);
  source.SetBalance(0.75f);
  source.SetColor(Color(1.0f, 0.0f, 0.0f));
  source.SetRechargeTimer(0.9f);
  auto* copy = static_cast<ShieldGenerator*>(source.Duplicate());
  EXPECT_EQ(copy->GetTypeCode(), CraftComponent::kTypeShield);
  EXPECT_FLOAT_EQ(copy->GetCapacity(), 300.0f);
  // The rear holds 0.75 x 300 = 225.
  EXPECT_FLOAT_EQ(copy->GetRear(), 225.0f);
  EXPECT_FLOAT_EQ(copy->GetColor().r, 1.0f);
  EXPECT_NE(copy->GetRechargeTimer(), 0.9f);
  delete copy;
}

// While its shield is full, a craft runs the shield's recharge timer itself and leaves the shield
// unread; a hit or a new timer has the shield take the timer back. Frame by frame the shield is
// exactly what one updated on its own becomes.
TEST_F(ShieldTest, ACraftRunsTheTimerOfAFullShieldAsTheShieldWould) {
  Craft* craft = AddCraft("crafts.gunship");
  ShieldGenerator* shield = craft->GetShieldGenerator();
  ASSERT_NE(shield, nullptr);
  ShieldGenerator reference;
  reference.Clone(shield);
  // Clone leaves the timer out, so it is carried over by hand; otherwise the two would recharge at
  // different frames.
  reference.SetRechargeTimer(shield->GetRechargeTimer());
  bool rested = false;
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 100) {
      ASSERT_TRUE(rested);
      EXPECT_EQ(shield->TakeDamage(40.0f, 0.3f), reference.TakeDamage(40.0f, 0.3f));
    }
    if (frame == 390) {
      // By now the shield has refilled after the hit and the craft runs its timer again, so the
      // new value must reach a resting shield.
      ASSERT_TRUE(craft->shieldResting);
      shield->SetRechargeTimer(0.25f);
      reference.SetRechargeTimer(0.25f);
    }
    // Steps vary from 0.030 to 0.036 s, so the exact comparisons below also catch a timer summed
    // differently.
    const float dt = 0.03f + 0.001f * static_cast<float>(frame % 7);
    craft->Update(dt);
    reference.Update(dt);
    rested = rested || craft->shieldResting;
    ASSERT_EQ(shield->GetRechargeTimer(), reference.GetRechargeTimer()) << frame;
    ASSERT_EQ(shield->GetStrength(), reference.GetStrength()) << frame;
    ASSERT_EQ(shield->GetRear(), reference.GetRear()) << frame;
    ASSERT_EQ(shield->GetFront(), reference.GetFront()) << frame;
  }
  EXPECT_EQ(shield->GetStrength(), shield->GetCapacity());
}

}  // namespace
