/*
 * Drives crafts through single calls or whole world updates and reads their state back. The turn
 * test steps the world frame by frame and adds up the change of heading; the others set up a small
 * scene, make a few calls and check what follows. They cover throttle, mass, target lock, wing
 * positions, battle stations down and up a tree of mounts, spoken status answers and the kill
 * score.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/message_line.h"
#include "objects/object_info.h"
#include "tests/craft/craft_fixture.h"

namespace {

using CraftFlightTest = CraftTest;

// The heading of the craft's nose about the up axis, radians.
float Heading(Craft& craft) {
  // Turns the +z unit vector by the craft's direction and measures it in the x-z plane: 0 looks
  // along +z, pi/2 along +x. The result jumps by a full turn at pi, so a caller that adds up
  // changes has to fold them back.
  Vector nose(0.0f, 0.0f, 1.0f);
  nose.Rotate(craft.GetDirection());
  return std::atan2(nose.x, nose.z);
}

// A turn held the same for the same game time turns a craft alike at every frame step once its
// spin has built up: the spin is a turn per update, built up and damped per update, and what it
// adds up to per second does not depend on the step. (How many updates the build-up takes does:
// the first second of a turn differs with the step.)
TEST_F(CraftFlightTest, AHeldTurnTurnsAlikeAtEveryFrameStep) {
  struct Input {
    const char* name;
    void (*hold)(Craft&, float dt);
  };
  const Input inputs[] = {
      {"yaw key", [](Craft& c, float) { c.SendMessage(nullptr, 700001, 1, 0, 0, 0, 0); }},
      {"steering",
       [](Craft& c, float dt) {
         // Towards a direction a quarter turn to the side, as an AI order chasing a target.
         c.TurnTowards(c.GetRightAxis(), c.GetUpAxis(), dt * c.turnRate);
       }},
  };
  const float steps[] = {0.01f, 0.02f, 0.05f};
  for (const Input& input : inputs) {
    float reference = 0.0f;
    for (const float dt : steps) {
      SCOPED_TRACE(std::string(input.name) + " at " + std::to_string(dt) + " s");
      Craft* craft = AddCraft("crafts.ship");
      craft->turnRate = 0.8f;
      // Rounded, as a quotient such as 10 / 0.01f need not come out whole and a cast alone could
      // lose a frame. The steps give 1000, 500 and 200 frames of build-up, then 200, 100 and 40
      // measured ones.
      const int buildUp = static_cast<int>(std::lround(10.0f / dt));
      const int measured = static_cast<int>(std::lround(2.0f / dt));
      float turned = 0.0f;
      float last = 0.0f;
      for (int frame = 0; frame < buildUp + measured; ++frame) {
        input.hold(*craft, dt);
        world->Update(dt);
        float change = Heading(*craft) - last;
        last += change;
        // Folds a jump at pi back to the short way round: from 3.1 to -3.1 the raw change is -6.2,
        // which becomes about 0.08.
        change = std::remainder(change, 6.2831855f);
        if (frame >= buildUp) turned += change;
      }
      // Without this a craft that does not turn at all would pass, with 0 compared to 0.
      EXPECT_GT(std::fabs(turned), 1.0f);
      if (reference == 0.0f) reference = turned;
      EXPECT_NEAR(turned, reference, std::fabs(reference) * 0.02f);
      world->Clear();  // the craft with its parts
    }
  }
}

TEST_F(CraftFlightTest, ThrottleStaysWithinZeroAndOne) {
  struct Case {
    float start, delta, after;
  };
  // 0.8 + 0.5 = 1.3 is cut to 1, 0.8 - 1.0 = -0.2 to 0, and 0.25 + 0.5 = 0.75 stays as it is.
  const Case cases[] = {{0.8f, 0.5f, 1.0f}, {0.8f, -1.0f, 0.0f}, {0.25f, 0.5f, 0.75f}};
  Craft* craft = AddCraft();
  for (const Case& c : cases) {
    craft->SetThrottle(c.start);
    craft->AdjustThrottle(c.delta);
    EXPECT_FLOAT_EQ(craft->throttle, c.after) << c.start << " " << c.delta;
  }
}

TEST_F(CraftFlightTest, AForceOnAMasslessCraftCountsMassOne) {
  Craft* craft = AddCraft();
  craft->dryMass = 0.0f;
  craft->hydrogen = 0.0f;
  // Has to follow the writes to the mass fields. With both at zero the mass comes to 1, and the
  // force of 3 adds 3 / 1 to the velocity, with no time step in it.
  craft->UpdateMass();
  craft->ApplyForce(Vector(3.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(craft->GetMass(), 1.0f);
  EXPECT_FLOAT_EQ(craft->GetVelocityRef().x, 3.0f);
}

TEST_F(CraftFlightTest, HitsOnTheTargetCountTowardsTheLock) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  Ball* other = AddBall(200, 0, 0);
  craft->SetTarget(target, false);
  // A negative timer starts again from zero: -4 and a hit worth 5 give 5, not 1.
  craft->lockTimer = -4.0f;
  craft->AccumulateTargetTime(target, 5.0f);
  EXPECT_FLOAT_EQ(craft->lockTimer, 5.0f);
  craft->AccumulateTargetTime(other, 5.0f);
  craft->AccumulateTargetTime(nullptr, 5.0f);
  EXPECT_FLOAT_EQ(craft->lockTimer, 5.0f);
}

TEST_F(CraftFlightTest, WingmenTakeTheLowestFreePosition) {
  struct Case {
    std::vector<std::int32_t> taken;
    std::int32_t expected;
  };
  const Case cases[] = {{{}, 1}, {{1, 3, 4}, 2}, {{1, 2, 3, 4}, 5}, {{1, 2, 4}, 3}};
  for (const Case& c : cases) {
    world->Clear();
    Craft* leader = AddCraft(nullptr, 0, 0, 0);
    for (std::int32_t position : c.taken) {
      Craft* wingman = AddCraft(nullptr, 100, 0, 0);
      // Commander and position are written by hand, past InitWingCommander, which would fill the
      // positions without gaps.
      leader->GetHandleInto(wingman->wingCommander);
      wingman->wingPosition = position;
    }
    Craft* newcomer = AddCraft(nullptr, 200, 0, 0);
    newcomer->InitWingCommander(leader);
    EXPECT_EQ(newcomer->wingPosition, c.expected) << c.taken.size();
    EXPECT_DOUBLE_EQ(newcomer->GetNumber("wingcommander"), leader->GetId());
    EXPECT_DOUBLE_EQ(newcomer->GetNumber("initialized"), 0.0);
  }
  Craft* loner = AddCraft();
  loner->InitWingCommander(nullptr);
  EXPECT_EQ(loner->wingPosition, 0);
  EXPECT_EQ(loner->wingCommander.id, 0);
}

TEST_F(CraftFlightTest, FormationPlacesWingmenByPositionAndRadii) {
  Craft* leader = AddCraft("crafts.talker", 0, 0, 0);
  Craft* wingman = AddCraft("crafts.talker", 100, 0, 0);
  EXPECT_FLOAT_EQ(wingman->WingFormationPosition().GetLength(), 0.0f);
  wingman->InitWingCommander(leader);
  // The first wingman gets position 1, which stands 5 scales to the side and 5 back: two radii of
  // 10 make a scale of 20 and a place at x = 100, z = -100.
  const float scale = leader->GetRadius() + wingman->GetRadius();
  const Vector at = wingman->WingFormationPosition();
  EXPECT_FLOAT_EQ(at.x, 5.0f * scale);
  EXPECT_FLOAT_EQ(at.z, -5.0f * scale);
}

TEST_F(CraftFlightTest, BattleStationsWithoutBitZeroChangeNothing) {
  Craft* ship = AddCraft("crafts.ship");
  Craft* turret = AsCraftObject(ship->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  Ball* target = AddBall(100, 0, 0);
  ship->SetTarget(target, false);
  // 2 has bit zero clear, so the whole call is ignored; the 1 further down has it set and reaches
  // the turret.
  ship->SetBattleStations(true, 2);
  EXPECT_FALSE(ship->battleStations);
  EXPECT_FALSE(turret->battleStations);
  ship->SetBattleStations(true, 1);
  EXPECT_TRUE(turret->battleStations);
  // A mount without a target takes its carrier's.
  EXPECT_EQ(turret->GetTarget(), target);
  ship->SetBattleStations(false, 1);
  EXPECT_EQ(turret->GetTarget(), nullptr);
  EXPECT_EQ(turret->mountedMode, 0);
  EXPECT_FLOAT_EQ(turret->activationTimer, 2.0f);
}

// Only the mounted crafts on the way up switch: an unmounted carrier keeps its tree as it was.
TEST_F(CraftFlightTest, BattleStationsUpwardSwitchOnlyTheMountsOnTheWay) {
  Craft* ship = AddCraft("crafts.ship");
  Craft* turret = AsCraftObject(ship->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  ASSERT_TRUE(turret->mounted);
  ASSERT_FALSE(ship->mounted);
  Craft* second = AsCraftObject(ship->FindChild("pd1"));
  ASSERT_NE(second, nullptr);
  ship->SetBattleStationsUpward(true, 1);
  EXPECT_FALSE(ship->battleStations);
  EXPECT_FALSE(turret->battleStations);
  EXPECT_FALSE(second->battleStations);
  // Started from the turret, the walk switches the turret, leaves the unmounted ship alone and
  // does not come down to its other mount.
  turret->SetBattleStationsUpward(true, 1);
  EXPECT_TRUE(turret->battleStations);
  EXPECT_FALSE(ship->battleStations);
  EXPECT_FALSE(second->battleStations);
}

// Lets a test set speaker_, which it reaches as a derived class.
class Talker : public Craft {
 public:
  Talker() : Craft("talker", "config=crafts.talker", nullptr) {}
  void SetSpeaker(ObjectInfo* info) { speaker_ = info; }
};

TEST_F(CraftFlightTest, StatusAnswersFollowTheHullAtTheBoundaries) {
  auto* talker = new Talker();
  talker->JoinDimension(world);
  SpeakerInfo holder;
  holder.GetPhrases().AddPhrase("status-ok", "all fine");
  holder.GetPhrases().AddPhrase("status-minor-damage", "scratched");
  holder.GetPhrases().AddPhrase("status-major-damage", "hurt");
  ObjectInfo info;
  info.SetSpeakerReference(&holder);
  EXPECT_FALSE(talker->SayPhrase("status-ok", false));
  talker->SetSpeaker(&info);
  struct Case {
    float hitpoints;
    const char* said;
  };
  // 99 already counts as minor damage and 66 as major.
  const Case cases[] = {{100.0f, "all fine"}, {99.0f, "scratched"}, {66.0f, "hurt"}};
  for (const Case& c : cases) {
    talker->SetHitpoints(c.hitpoints);
    talker->AnswerWingmanRequest("req_status", false);
    ASSERT_FALSE(engine->messageLines.empty());
    EXPECT_STREQ(engine->messageLines.back()->text.GetText(), c.said) << c.hitpoints;
  }
  EXPECT_FALSE(talker->SayPhrase("no-such-key", false));
  // The talker was made with new and outlives this function's info and holder, so it must not keep
  // pointing at them.
  talker->SetSpeaker(nullptr);
}

TEST_F(CraftFlightTest, AKillIsScoredOnTheKiller) {
  Craft* craft = AddCraft();
  Ball* victim = AddBall(10, 0, 0);
  craft->ScoreKill(victim);
  EXPECT_DOUBLE_EQ(craft->GetNumber("scored_kill_id"), victim->GetId());
}

}  // namespace
