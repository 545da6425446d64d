#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "craft/autopilot_drive.h"
#include "craft/craft_engine.h"
#include "craft/hyperdrive.h"
#include "tests/craft/craft_fixture.h"

namespace {

class AutopilotTest : public CraftTest {
 protected:
  // The test jet at the origin facing +z with its parts loaded.
  Craft* Jet() {
    Craft* jet = AddCraft("crafts.jet");
    jet->Update(0.0f);
    return jet;
  }
  // An evaluation at the next update: the timer past the interval.
  static void Evaluate(AutopilotDrive* drive, float dt = 0.02f) {
    drive->SetEvalTimer(drive->GetEvalInterval() + 1.0f);
    drive->Update(dt);
  }
};

TEST_F(AutopilotTest, TheStatesFollowTheTransitionTable) {
  struct Row {
    const char* what;
    std::int32_t from;
    double distance;  // of the destination ahead
    std::int32_t cruise;
    std::function<void(AutopilotDrive*)> event;
    std::int32_t to;
  };
  const auto engage = [](AutopilotDrive* d) { d->Engage(); };
  const auto evaluate = [](AutopilotDrive* d) { Evaluate(d); };
  const auto disengage = [](AutopilotDrive* d) {
    d->SendMessage(nullptr, AutopilotDrive::kDisengage, 4, 0, 0, 0, 0);
  };
  const auto hopEnded = [](AutopilotDrive* d) {
    d->SendMessage(nullptr, AutopilotDrive::kHopEnded, 4, 0, 0, 0, 0);
  };
  const Row rows[] = {
      {"engage when idle", 0, 1e6, 0,
       [](AutopilotDrive* d) { d->SendMessage(nullptr, AutopilotDrive::kEngage, 4, 0, 0, 0, 0); },
       4},
      {"engage when busy", 5, 1e6, 0, engage, 5},
      {"too near", 4, 59999.0, 0, evaluate, 0},
      {"exactly 60000 is far enough", 4, 60000.0, 0, evaluate, 5},
      {"aligned: the hop starts", 5, 1e6, 0, evaluate, 10},
      {"the hop runs", 10, 1e6, 2, evaluate, 10},
      {"no hop under way", 10, 1e6, 0, evaluate, 0},
      {"the hop ends", 10, 1e6, 2, hopEnded, 0},
      {"a stray end of hop", 5, 1e6, 0, hopEnded, 0},
      {"route finished", 20, 1e6, 0, evaluate, 0},
      {"jumped", 102, 1e6, 0, evaluate, 4},
      {"disengaged", 5, 1e6, 0, disengage, 0},
  };
  for (const Row& row : rows) {
    world->Clear();
    Craft* jet = Jet();
    AutopilotDrive* drive = jet->autopilotDrive;
    drive->SetDestination(Position::FromDoubles(0, 0, row.distance));
    if (row.from != 0) {
      drive->Engage();
      drive->SetState(row.from);
      drive->SetCruiseMode(row.cruise);
    }
    row.event(drive);
    EXPECT_EQ(drive->GetState(), row.to) << row.what;
    EXPECT_EQ(drive->IsDeviceActive(), row.to != 0) << row.what;
  }
}

TEST_F(AutopilotTest, TheHopStartsAlignedWithTheEnginesOffAndEndsWithThemOn) {
  Craft* jet = Jet();
  MessageRecorder recording;
  recording.zObject::SetParent(jet);
  MessageRecorder* recorder = &recording;
  AutopilotDrive* drive = jet->autopilotDrive;
  drive->SetDestination(Position::FromDoubles(0, 0, 9.0e9));
  EXPECT_FLOAT_EQ(jet->hyperdriveUnit->GetDuration(), 20.0f);
  drive->Engage();
  drive->Update(0.02f);  // state 4 evaluates at once
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kTurn);
  jet->SetAngleDelta(0.1f, 0.0f, 0.0f);
  Evaluate(drive);
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kHop);
  EXPECT_EQ(drive->GetCruiseMode(), 2);
  EXPECT_EQ(jet->destinationPosition, drive->GetDestination());
  EXPECT_EQ(jet->GetAngleDelta().x, 0.0f);
  EXPECT_FALSE(AsEngine(jet->engines[0])->IsDeviceActive());
  EXPECT_EQ(jet->hyperdriveUnit->GetState(), Hyperdrive::kTravel);
  ASSERT_FALSE(recorder->sent.empty());
  EXPECT_EQ(recorder->sent[0].id, 101006);
  EXPECT_EQ(recorder->sent[0].hops, 3);

  for (std::int32_t state : {AutopilotDrive::kHop, AutopilotDrive::kIdle}) {
    drive->SetState(state);
    recorder->sent.clear();
    drive->SendMessage(nullptr, AutopilotDrive::kHopEnded, 4, 0, 0, 0, 0);
    ASSERT_EQ(recorder->sent.size(), 1u) << state;
    EXPECT_EQ(recorder->sent[0].id, 101007) << state;
    EXPECT_EQ(recorder->sent[0].hops, 3) << state;
    EXPECT_TRUE(AsEngine(jet->engines[0])->IsDeviceActive()) << state;
    EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle) << state;
    jet->SendMessage(nullptr, CraftEngine::kEnginesOff, 4, 0, 0, 0, 0);
  }
}

TEST_F(AutopilotTest, AlignmentNeedsAnAngleStrictlyBelowATenth) {
  struct Case {
    float angle;
    std::int32_t to;
  };
  const Case cases[] = {{0.0995f, AutopilotDrive::kHop}, {0.1005f, AutopilotDrive::kTurn}};
  for (const Case& c : cases) {
    world->Clear();
    Craft* jet = Jet();
    jet->turnRate = 0.0f;  // the turn step must not close the angle
    AutopilotDrive* drive = jet->autopilotDrive;
    const double d = 1.0e7;
    drive->SetDestination(Position::FromDoubles(d * std::sin(c.angle), 0, d * std::cos(c.angle)));
    drive->Engage();
    drive->Update(0.02f);
    Evaluate(drive);
    EXPECT_EQ(drive->GetState(), c.to) << c.angle;
  }
}

TEST_F(AutopilotTest, TheTurnStepIsDoubledBelowAFifth) {
  // dt x turn rate 0.1 becomes 0.2 and sets the same turning as 0.2 itself; 0.3 turns faster.
  std::vector<float> turned;
  for (float dt : {0.1f, 0.2f, 0.3f}) {
    world->Clear();
    Craft* jet = Jet();
    AutopilotDrive* drive = jet->autopilotDrive;
    drive->SetDestination(Position::FromDoubles(1.0e7, 0, 0));
    drive->Engage();
    drive->Update(0.02f);
    Evaluate(drive, dt);
    EXPECT_EQ(drive->GetState(), AutopilotDrive::kTurn);
    EXPECT_GT(drive->GetEvalTimer(), drive->GetEvalInterval());
    Vector nose(0, 0, 1);
    nose.Rotate(jet->GetRotationDelta());
    turned.push_back(nose.GetAngleTo(Vector(0, 0, 1)));
  }
  EXPECT_NEAR(turned[0], turned[1], 1e-5f);
  EXPECT_GT(turned[2], turned[1] + 1e-3f);
}

TEST_F(AutopilotTest, WaitingStatesEvaluateEveryTwoSecondsWithJitter) {
  Craft* jet = Jet();
  AutopilotDrive* drive = jet->autopilotDrive;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->Engage();
  drive->SetState(AutopilotDrive::kRouteDone);
  drive->SetEvalTimer(0.0f);
  float t = 0.0f;
  while (drive->GetState() != 0 && t < 5.0f) {
    drive->Update(0.01f);
    t += 0.01f;
  }
  EXPECT_NEAR(t, 2.01f, 0.011f);
  // Each evaluation restarts the timer between -0.2 and 0.2 from one draw.
  drive->Engage();
  drive->SetState(AutopilotDrive::kRouteJumped);
  plat::Srand(7);
  const auto r = static_cast<float>(plat::Rand());
  plat::Srand(7);
  Evaluate(drive);
  EXPECT_FLOAT_EQ(drive->GetEvalTimer(), (r / 16383.0f - 1.0f) * 0.2f);
}

TEST_F(AutopilotTest, AnAlignedCraftWithoutHyperdriveDisengagesWithItsEnginesOn) {
  Craft* craft = AddCraft();
  auto* engine = new CraftEngine("engine", "|thrust=50", "engine");
  engine->SetParent(craft);
  craft->engines.push_back(engine);
  auto* drive = new AutopilotDrive("autopilot", "");
  drive->SetParent(craft);
  craft->autopilotDrive = drive;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->Engage();
  drive->Update(0.02f);
  Evaluate(drive);
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
  EXPECT_TRUE(engine->IsDeviceActive());
}

TEST_F(AutopilotTest, OnlyThePlayerHearsWhereTheHopEnded) {
  Ball* station = AddBall(0, 0, 1000);
  station->SetNavigable(true);
  station->SetFullName("Station Vel");
  world->RebuildObjectLists();
  for (bool player : {false, true}) {
    engine->screenMessages.clear();
    Craft* jet = Jet();
    engine->playerCraft = player ? jet : nullptr;
    AutopilotDrive* drive = jet->autopilotDrive;
    drive->Engage();
    drive->SetState(AutopilotDrive::kHop);
    drive->SendMessage(nullptr, AutopilotDrive::kHopEnded, 4, 0, 0, 0, 0);
    ASSERT_EQ(engine->screenMessages.size(), player ? 1u : 0u) << player;
    if (player) {
      EXPECT_STREQ(engine->screenMessages[0].text.GetText(), "Station Vel");
      EXPECT_FLOAT_EQ(engine->screenMessages[0].color.g, 1.0f);
      EXPECT_FLOAT_EQ(engine->screenMessages[0].color.r, 0.05f);
    }
  }
  engine->playerCraft = nullptr;
}

TEST_F(AutopilotTest, ADestinationObjectIsTakenOnlyWhenPlacedInTheWorld) {
  Craft* jet = Jet();
  Ball* ball = AddBall(0, 0, 5.0e6);
  AutopilotDrive* drive = jet->autopilotDrive;
  drive->SendMessage(nullptr, AutopilotDrive::kDestinationObject, 4, 999999, 0, 0, 0);
  EXPECT_EQ(drive->GetDestinationObjectId(), 999999);
  EXPECT_EQ(drive->GetDestination(), Position());
  drive->SendMessage(nullptr, AutopilotDrive::kDestinationObject, 4, ball->GetId(), 0, 0, 0);
  EXPECT_EQ(drive->GetDestination(), ball->GetPosition());
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
}

TEST_F(AutopilotTest, ARouteWithoutAJumpPointIsNotEngagedOrStopsAtItsJumpPointStep) {
  Craft* jet = Jet();
  AutopilotDrive* drive = jet->autopilotDrive;
  // No jump point in the world: the route is not even engaged.
  drive->EngageTowards(nullptr);
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
  EXPECT_FALSE(drive->IsDeviceActive());
  // A route that reaches the jump point step without one disengages there.
  drive->Engage();
  drive->SetState(AutopilotDrive::kRouteHead);
  Evaluate(drive);
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
}

}  // namespace
