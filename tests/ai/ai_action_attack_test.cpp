// The attack order stepped frame by frame: the start and the target search, the manoeuvre
// states, the run distance, the aim, self-destruction, the suspended damage trade, the leash and
// the interruption.
#include <functional>
#include <vector>

#include "ai/ai_action_attack.h"
#include "tests/ai/ai_order_fixture.h"

namespace {

class AttackOrderTest : public OrderTest {
 protected:
  // A blue attacker of radius 5 at the origin facing +z, on a red target of radius 20.
  void Place(double targetZ, float targetRadius = 20.0f) {
    attacker = Ship(blue, 5.0f, 0);
    attacker->SetAgility(1.0f);
    attacker->decelerationThrust = 100.0f;
    attacker->SetMass(50.0f);
    target = Ship(red, targetRadius, 0, 0, targetZ);
    attacker->SetTarget(target, false);
    attack = new AIActionAttack();
    mind = Give(attacker, attack);
  }
  bool Running() const { return mind->GetCurrentAction() == attack; }

  RoundCraft* attacker = nullptr;
  RoundCraft* target = nullptr;
  AIActionAttack* attack = nullptr;
  AIMind* mind = nullptr;
};

TEST_F(AttackOrderTest, RunDistanceTakesTheRadiiAloneWhereTheBrakingTermWouldDivideByZero) {
  struct Case {
    float turnRate, agility, deceleration, mass, expected;
  };
  // 2.25 x 500 / (1.5 x 1 x 1 x 500 x 100 / 50) + 2 x 20 + 3 x 5.
  const Case cases[] = {{1, 1, 100, 50, 55.75f},
                        {0, 1, 100, 50, 55.0f},
                        {1, 0, 100, 50, 55.0f},
                        {1, 1, 0, 50, 55.0f},
                        {1, 1, 100, 0, 55.0f}};
  Place(1000);
  for (const Case& c : cases) {
    attacker->turnRate = c.turnRate;
    attacker->SetAgility(c.agility);
    attacker->decelerationThrust = c.deceleration;
    attacker->SetMass(c.mass);
    EXPECT_FLOAT_EQ(AIActionAttack::RunDistance(attacker, target), c.expected)
        << c.turnRate << " " << c.agility << " " << c.deceleration << " " << c.mass;
  }
  attacker->maxSublightVelocity = 0.0f;
  EXPECT_FLOAT_EQ(AIActionAttack::RunDistance(attacker, target), 55.0f);
}

TEST_F(AttackOrderTest, StatesRunApproachBreakAwayTurnAndBackToTheApproach) {
  Place(1000);
  struct Frame {
    std::function<void()> setUp;
    std::int32_t state;
  };
  const std::vector<Frame> frames = {
      {[] {}, AIActionAttack::kApproach},
      // The target within the run distance of the aim point (the target itself).
      {[this] { target->SetPosition(Position::FromDoubles(0, 0, 40)); },
       AIActionAttack::kBreakAwaySetUp},
      {[] {}, AIActionAttack::kBreakAway},
      // Flying flat out straight at the break-away point.
      {[this] {
         const Vector out = WorldUnitsBetween(attack->GetAimPoint(), attacker->GetPosition());
         attacker->Face(out);
         attacker->SetVelocity(out.GetNormalized() * 500.0f);
       },
       AIActionAttack::kTurnAndFire},
      {[] {}, AIActionAttack::kTurnAndFire},
      // The target beyond the break-off distance.
      {[this] { target->SetPosition(Position::FromDoubles(0, 0, 5000)); },
       AIActionAttack::kApproach},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i].setUp();
    Step(mind);
    ASSERT_TRUE(Running()) << "frame " << i;
    EXPECT_EQ(attack->GetState(), frames[i].state) << "frame " << i;
  }
  EXPECT_TRUE(attack->IsStarted());
  EXPECT_FLOAT_EQ(attack->GetRunDistance(), 55.75f);
  EXPECT_FLOAT_EQ(attack->GetBreakOffDistance(), 1.5f * 55.75f);
  EXPECT_TRUE(attacker->IsAtBattleStations());
  // Turning about, the craft slides without its velocity alignment; back in the run, with it.
  EXPECT_TRUE(attacker->flightControl);
}

TEST_F(AttackOrderTest, TurnAndFireReplansOnTwoPercentOfItsFrames) {
  Place(1000);
  Step(mind);
  target->SetPosition(Position::FromDoubles(0, 0, 40));
  Step(mind, 2);
  const Vector out = WorldUnitsBetween(attack->GetAimPoint(), attacker->GetPosition());
  attacker->Face(out);
  attacker->SetVelocity(out.GetNormalized() * 500.0f);
  Step(mind);
  ASSERT_EQ(attack->GetState(), AIActionAttack::kTurnAndFire);
  // A re-plan starts the path where the craft stands, which moves a little every frame.
  constexpr int kFrames = 5000;
  int replans = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    const Position here = Position::FromDoubles(0, 0, frame * 0.001);
    attacker->SetPosition(here);
    Step(mind);
    ASSERT_EQ(attack->GetState(), AIActionAttack::kTurnAndFire) << frame;
    if (*attack->GetPath()->waypoints[0] == here) ++replans;
  }
  EXPECT_NEAR(replans, 0.02 * kFrames, 35);
}

TEST_F(AttackOrderTest, AimsBesideTargetsOfATenthOfItsRadiusOrLess) {
  struct Case {
    float targetRadius;
    bool direct;
  };
  for (const Case& c : {Case{0.5f, false}, Case{1.0f, false}, Case{1.01f, true}}) {
    attacker = Ship(blue, 10.0f, 0);
    target = Ship(red, c.targetRadius, 0, 0, 3000);
    attacker->SetTarget(target, false);
    attack = new AIActionAttack();
    mind = Give(attacker, attack);
    Step(mind);
    EXPECT_EQ(attack->IsDirectAim(), c.direct) << c.targetRadius;
    const float offAim =
        WorldUnitsBetween(target->GetPosition(), attack->GetAimPoint()).GetLength();
    EXPECT_NEAR(offAim, c.direct ? 0.0 : 2.0 * (c.targetRadius + 10.0), 0.01) << c.targetRadius;
  }
}

TEST_F(AttackOrderTest, BlowsItselfUpWithinAFifthOfItsExplosiveStrength) {
  struct Case {
    double distance;
    bool blown;
  };
  for (const Case& c : {Case{150, true}, Case{250, false}}) {
    Place(c.distance);
    attacker->SetExplosiveStrength(1000.0f);
    attacker->SetHitpoints(100.0f);
    Step(mind);
    EXPECT_EQ(Running(), !c.blown) << c.distance;
    EXPECT_EQ(attacker->GetHitpoints() <= 0.0f, c.blown) << c.distance;
  }
  // Hit points above the explosive strength: no self-destruction.
  Place(150);
  attacker->SetExplosiveStrength(1000.0f);
  attacker->SetHitpoints(2000.0f);
  Step(mind);
  EXPECT_TRUE(Running());
}

TEST_F(AttackOrderTest, SuspendedCraftsTradeDamageByFirepowerAndSpeed) {
  Place(20000);
  attacker->firepower = 10.0f;
  attacker->SetAgility(2.0f);
  target->firepower = 30.0f;
  target->SetAgility(0.0f);
  target->maxSublightVelocity = 99.0f;
  attacker->SetSuspended(true);
  attacker->SetHitpoints(1.0f);
  target->SetHitpoints(1.0f);
  const float before = attacker->GetHitpoints(), targetBefore = target->GetHitpoints();
  Step(mind);
  EXPECT_TRUE(Running());
  EXPECT_NEAR(before - attacker->GetHitpoints(), 30.0f * 0.05f * kDt / 501.0f, 1e-6f);
  EXPECT_NEAR(targetBefore - target->GetHitpoints(), 20.0f * 0.05f * kDt / 100.0f, 1e-6f);
  EXPECT_EQ(attack->GetState(), AIActionAttack::kApproach);  // no flying while suspended
}

TEST_F(AttackOrderTest, LostTargetEndsTheActiveOrderButSendsTheSuspendedOneBackToTheSearch) {
  Place(1000);
  Step(mind);
  target->inHyperspace = true;  // out of the sensors' reach
  Step(mind);
  EXPECT_FALSE(Running());
  EXPECT_EQ(attacker->GetTarget(), nullptr);

  Place(1000);
  attacker->SetSuspended(true);
  Step(mind);
  target->RemoveFromWorld(false);
  world->LateUpdate(kDt);
  Step(mind);
  EXPECT_TRUE(Running());
  EXPECT_FALSE(attack->IsStarted());
}

TEST_F(AttackOrderTest, WithoutAHostileInReachTheOrderEndsOnItsFirstStep) {
  RoundCraft* loner = Ship(blue, 5.0f, 0);
  auto* order = new AIActionAttack();
  AIMind* lonely = Give(loner, order);
  loner->SetBattleStations(true, 1);
  Step(lonely);
  EXPECT_EQ(lonely->GetCurrentAction(), nullptr);
  EXPECT_FALSE(loner->IsAtBattleStations());
}

TEST_F(AttackOrderTest, FindsTheNearestHostileAndStartsOnTheNextStep) {
  RoundCraft* hunter = Ship(blue, 5.0f, 0);
  RoundCraft* prey = Ship(red, 20.0f, 0, 0, 2000);
  Ship(red, 20.0f, 0, 0, 8000);
  auto* order = new AIActionAttack();
  AIMind* hunting = Give(hunter, order);
  Step(hunting);
  EXPECT_EQ(hunting->GetCurrentAction(), order);
  EXPECT_EQ(hunter->GetTarget(), prey);
  EXPECT_FALSE(order->IsStarted());
  Step(hunting);
  EXPECT_TRUE(order->IsStarted());
}

// A chase on a leash: once the craft is farther than the leash from its point the target is let
// go and the order ends with the result 1; within it, or with no leash, the chase goes on
// however far the target draws the craft.
TEST_F(AttackOrderTest, ALeashEndsTheChaseFartherThanItFromItsPoint) {
  struct Case {
    float leash;
    double craftAt;
    bool ends;
  };
  const Case cases[] = {{0.0f, 900000, false}, {20000.0f, 19000, false}, {20000.0f, 21000, true}};
  for (const Case& c : cases) {
    Place(1000);
    attack->SetLeash(c.leash, Position());
    attack->SetResultVariable("leashed");
    attacker->SetNumberOrAdd("leashed", 0.0);
    Step(mind);
    // The target runs off, the craft after it.
    attacker->SetPosition(Position::FromDoubles(c.craftAt, 0, 0));
    target->SetPosition(Position::FromDoubles(c.craftAt + 2000, 0, 0));
    Step(mind);
    EXPECT_EQ(Running(), !c.ends) << c.leash << " " << c.craftAt;
    EXPECT_EQ(attacker->GetTarget() == nullptr, c.ends) << c.leash << " " << c.craftAt;
    EXPECT_EQ(attacker->GetNumber("leashed"), c.ends ? 1.0 : 0.0) << c.leash << " " << c.craftAt;
  }
}

TEST_F(AttackOrderTest, AnOrderRunInItsPlaceEndsItWhenItResumes) {
  Place(1000);
  Step(mind);
  mind->SubmitAction(Order("other", 1), true);
  EXPECT_EQ(attack->GetState(), AIActionAttack::kBrokenOff);
  Step(mind, 2);  // the other order finishes; the attack is taken up again
  EXPECT_TRUE(Running());
  Step(mind);
  EXPECT_EQ(mind->GetCurrentAction(), nullptr);
  EXPECT_EQ(mind->GetQueueCount(), 0);
}

}  // namespace
