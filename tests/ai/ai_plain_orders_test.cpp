// The plain orders stepped frame by frame: idle, fly to (by its own steering or the autopilot
// drive) and area patrol.
#include <cmath>
#include <memory>

#include "ai/ai_action_area_patrol.h"
#include "ai/ai_action_fly_to.h"
#include "ai/ai_action_idle.h"
#include "craft/autopilot_drive.h"
#include "platform/random/random.h"
#include "tests/ai/ai_mind_fixture.h"

namespace {

class AIPlainOrderTest : public AIMindTest {
 protected:
  // A craft of the file at the origin facing +z, with its parts loaded, and its mind.
  Craft* Flyer(const char* config) {
    Craft* craft = Member(nullptr, config, 0);
    craft->Update(0.0f);
    mind = MindOf(craft);
    return craft;
  }
  // Steps the order until it finishes; the step it finished on (0: not within the limit).
  int StepsToFinish(AIAction& order, int limit = 100) {
    for (int step = 1; step <= limit; ++step) {
      if (order.Update(mind, kDt)) return step;
    }
    return 0;
  }
  AIMind* mind = nullptr;
};

TEST_F(AIPlainOrderTest, IdleEndsOnTheFirstStepThatTakesItsTimeBelowZero) {
  Craft* craft = Flyer("crafts.talker");
  const struct {
    float seconds;
    int finishStep;
  } cases[] = {{0.0f, 1}, {kDt, 2}, {0.1f, 6}};
  for (const auto& c : cases) {
    AIActionIdle idle(c.seconds, true);
    idle.SetResultVariable("idle_result");
    craft->SetNumberOrAdd("idle_result", 0.0);
    craft->SetThrottle(0.7f);
    EXPECT_EQ(StepsToFinish(idle), c.finishStep) << c.seconds;
    EXPECT_EQ(craft->throttle, 0.0f);
    EXPECT_EQ(craft->GetNumber("idle_result"), 1.0);
    EXPECT_EQ(StepsToFinish(idle), c.finishStep) << "it can run again";
  }
  AIActionIdle loose(1.0f, false);
  craft->SetThrottle(0.7f);
  loose.Update(mind, kDt);
  EXPECT_EQ(craft->throttle, 0.7f);
}

// A leg longer than 60000 goes to a free autopilot drive; otherwise the order steers.
TEST_F(AIPlainOrderTest, FlyToHandsOnlyLegsBeyondSixtyThousandToAFreeDrive) {
  const struct {
    const char* what;
    double distance;
    bool drive;
    std::int32_t driveState;
    bool hyperspace;
    std::int32_t stage;
  } cases[] = {
      {"exactly 60000", 60000.0, true, AutopilotDrive::kIdle, false, 0},
      {"60000.5", 60000.5, true, AutopilotDrive::kIdle, false, 1},
      {"drive busy", 60000.5, true, AutopilotDrive::kTurn, false, 0},
      {"in hyperspace", 60000.5, true, AutopilotDrive::kIdle, true, 0},
      {"no drive", 60000.5, false, AutopilotDrive::kIdle, false, 0},
  };
  for (const auto& c : cases) {
    world->Clear();
    // An empty craft has no size: its distance to a point is the distance of its centre.
    Craft* craft = Member(nullptr, nullptr, 0);
    mind = MindOf(craft);
    AutopilotDrive* drive = nullptr;
    if (c.drive) {
      drive = new AutopilotDrive("autopilot", "");
      drive->SetParent(craft);
      craft->autopilotDrive = drive;
      drive->SetState(c.driveState);
    }
    craft->inHyperspace = c.hyperspace;
    AIActionFlyTo order(Position::FromDoubles(0, 0, c.distance), 0.6f);
    EXPECT_FALSE(order.Update(mind, kDt)) << c.what;
    EXPECT_EQ(order.GetStage(), c.stage) << c.what;
    EXPECT_EQ(craft->throttle, 0.6f) << c.what << ": the point lies ahead";
    if (c.stage == 1) {
      EXPECT_EQ(drive->GetState(), AutopilotDrive::kCheck);
      order.SetResultVariable("flown");
      EXPECT_FALSE(order.Update(mind, kDt));
      drive->SetState(AutopilotDrive::kIdle);
      EXPECT_TRUE(order.Update(mind, kDt)) << "the drive is idle again, wherever the craft is";
      EXPECT_EQ(craft->GetNumber("flown"), 1.0);
    }
  }
}

TEST_F(AIPlainOrderTest, FlyToTurnsTowardAPointBehindAndEndsWithinTenRadii) {
  Craft* jet = Flyer("crafts.jet");
  const float radius = jet->GetRadius();
  ASSERT_GT(radius, 0.0f);
  AIActionFlyTo behind(Position::FromDoubles(0, 0, -5000), 0.6f);
  jet->SetThrottle(0.4f);
  EXPECT_FALSE(behind.Update(mind, kDt));
  EXPECT_EQ(jet->throttle, 0.0f) << "turning first";

  AIActionFlyTo near(Position::FromDoubles(0, 0, 5.0 * radius), 0.6f);
  near.SetResultVariable("arrived");
  EXPECT_TRUE(near.Update(mind, kDt));
  EXPECT_EQ(jet->GetNumber("arrived"), 1.0);
}

// The first point is the centre: a patrol that starts there picks the next point at once,
// drawing d, then the third, second and first angle.
TEST_F(AIPlainOrderTest, PatrolPicksRandomPointsAroundItsCentreAndCountsThem) {
  Craft* jet = Flyer("crafts.jet");
  const float radius = jet->GetRadius();
  const Position centre = jet->GetPosition();
  plat::Srand(9);
  const float d = plat::RandFraction() * (10.0f * radius + 300.0f);
  const float a3 = plat::RandSigned() * 3.1415927f;
  const float a2 = plat::RandSigned() * 3.1415927f;
  const float a1 = plat::RandSigned() * 3.1415927f;
  Vector offset(0.0f, 0.0f, d);
  offset.Rotate(Rotation(a1, a2, a3));
  plat::Srand(9);
  AIActionAreaPatrol patrol(centre, 300.0f, 0.0f);
  patrol.SetResultVariable("points");
  EXPECT_FALSE(patrol.Update(mind, kDt));
  EXPECT_EQ(patrol.GetPatrolPoint(), Position::AddVector(centre, offset));
  EXPECT_EQ(jet->GetNumber("points"), 1.0);
  jet->SetPosition(patrol.GetPatrolPoint());
  EXPECT_FALSE(patrol.Update(mind, kDt));
  EXPECT_EQ(jet->GetNumber("points"), 2.0) << "without a duration the count grows for ever";
  EXPECT_EQ(jet->throttle, 0.1f) << "a patrol flies at 0.1 toward its point";
}

TEST_F(AIPlainOrderTest, PatrolEndsWithItsDurationAndAtOnceOnThePlayersCraft) {
  Craft* jet = Flyer("crafts.jet");
  AIActionAreaPatrol timed(Position::FromDoubles(0, 0, 1.0e6), 100.0f, 0.05f);
  timed.SetResultVariable("patrolled");
  EXPECT_EQ(StepsToFinish(timed), 3);  // 0.06 s > 0.05 s
  EXPECT_EQ(jet->GetNumber("patrolled"), 1.0);

  jet->playerFlown = true;
  AIActionAreaPatrol player(jet->GetPosition(), 100.0f, 0.0f);
  player.SetResultVariable("player_patrol");
  EXPECT_TRUE(player.Update(mind, kDt));
  EXPECT_LT(jet->FindIndex("player_patrol"), 0) << "no result";
}

}  // namespace
