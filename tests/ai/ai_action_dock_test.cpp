// The dock and board order stepped frame by frame against a carrier with scoop and cargo input
// points, and the boarding request that makes a craft board its requester.
#include <string>

#include "ai/ai_action_dock.h"
#include "craft/cargo_bay.h"
#include "craft/tractor_beam.h"
#include "engine/input/message_line.h"
#include "tests/ai/ai_order_fixture.h"
#include "tests/craft/craft_fixture.h"

namespace {

class DockOrderTest : public OrderTest {
 protected:
  // A blue carrier of radius 100 at z = 2000 with a bay, the given scoop and input points and a
  // recorder of what is passed down to it; a blue boarder of radius 5 at the origin.
  void Place(std::vector<Vector> scoops = {{0, -100, 0}},
             std::vector<Vector> inputs = {{0, -50, 0}}) {
    carrier = Ship(blue, 100.0f, 0, 0, 2000);
    auto* bay = new CargoBay(carrier);
    bay->SetCapacity(1000.0f);
    carrier->cargoBays.push_back(bay);
    for (const Vector& v : scoops) carrier->scoopPoints[carrier->scoopPointCount++] = v;
    for (const Vector& v : inputs) carrier->cargoInputPoints[carrier->cargoInputPointCount++] = v;
    recorder = new MessageRecorder();
    recorder->SetParent(carrier);
    carrier->AddChild(recorder);
    recorder->JoinDimension(world);  // the world deletes it with the carrier
    boarder = Ship(blue, 5.0f, 0);
    boarder->SetMass(10.0f);
    order = new AIActionDock(carrier, true);
    mind = Give(boarder, order);
  }
  bool Running() const { return mind->GetCurrentAction() == order; }
  // Steps the order by hand with a step that adds up exactly.
  bool StepBy(float dt, int frames = 1) {
    bool finished = false;
    for (int i = 0; i < frames && !finished; ++i) finished = order->Update(mind, dt);
    return finished;
  }
  // Whether the carrier was asked to let go of the boarder.
  bool AskedToLetGo() const {
    for (const auto& sent : recorder->sent) {
      if (sent.id == Craft::kReleaseTractor) return true;
    }
    return false;
  }

  RoundCraft* carrier = nullptr;
  RoundCraft* boarder = nullptr;
  MessageRecorder* recorder = nullptr;
  AIActionDock* order = nullptr;
  AIMind* mind = nullptr;
};

TEST_F(DockOrderTest, FirstStepByTheCarriersPoints) {
  struct Case {
    const char* what;
    std::vector<Vector> scoops, inputs;
    bool ends;
    std::int32_t state;
  };
  const Case cases[] = {
      {"no input point", {{0, -100, 0}}, {}, true, AIActionDock::kChooseScoop},
      {"no scoop point", {}, {{0, -50, 0}}, false, AIActionDock::kAskPickup},
      {"both", {{0, -100, 0}}, {{0, -50, 0}}, false, AIActionDock::kFlyToScoop},
  };
  for (const Case& c : cases) {
    Place(c.scoops, c.inputs);
    EXPECT_EQ(StepBy(kDt), c.ends) << c.what;
    EXPECT_EQ(order->GetState(), c.state) << c.what;
  }
}

TEST_F(DockOrderTest, TheScoopPointNearestTheCraftWinsTiesGoToTheFirst) {
  Place({{100, 0, 0}, {0, 0, -100}, {-100, 0, 0}}, {{0, -50, 0}});
  StepBy(kDt);
  EXPECT_FLOAT_EQ(order->GetPoint().z, -100.0f);  // the one facing the boarder
  Place({{100, 0, 0}, {-100, 0, 0}}, {{0, -50, 0}});
  StepBy(kDt);
  EXPECT_FLOAT_EQ(order->GetPoint().x, 100.0f);
}

TEST_F(DockOrderTest, TheDockVariantEndsOnItsFirstStep) {
  Place();
  auto* dock = new AIActionDock(carrier, false);
  boarder->flightControl = true;
  EXPECT_TRUE(dock->Update(mind, kDt));
  EXPECT_FALSE(boarder->flightControl);
  delete dock;
  // No craft to board: the order ends too.
  Ball* rock = AddBall(0, 0, 500, 10.0f);
  auto* notACraft = new AIActionDock(rock, true);
  EXPECT_TRUE(notACraft->Update(mind, kDt));
  delete notACraft;
}

TEST_F(DockOrderTest, TheBeamWaitOfFifteenSecondsEndsInANewRequest) {
  Place({}, {{0, -50, 0}});
  boarder->SetVelocity(Vector(0, 0, 100));  // never matches the resting carrier
  StepBy(kDt);                              // no scoop point: ask at once
  StepBy(0.5f);                             // asks, waits 15 s
  ASSERT_EQ(order->GetState(), AIActionDock::kHoldStation);
  StepBy(0.5f, 30);  // 15.0 s: the wait is not below 0 yet
  EXPECT_EQ(order->GetState(), AIActionDock::kHoldStation);
  EXPECT_FALSE(AskedToLetGo());
  StepBy(0.5f);
  EXPECT_EQ(order->GetState(), AIActionDock::kAskPickup);
  EXPECT_TRUE(AskedToLetGo());
}

TEST_F(DockOrderTest, HeldStateOutlastsExactlyTenUnheldSecondsNotMore) {
  Place();
  StepBy(kDt);
  order->SetState(AIActionDock::kHeld);
  boarder->tractorFlag = true;
  StepBy(0.5f, 4);
  boarder->tractorFlag = false;
  StepBy(0.5f, 20);
  EXPECT_EQ(order->GetState(), AIActionDock::kHeld);
  EXPECT_FALSE(AskedToLetGo());
  StepBy(0.5f);
  EXPECT_EQ(order->GetState(), AIActionDock::kChooseScoop);
  EXPECT_TRUE(AskedToLetGo());
}

TEST_F(DockOrderTest, InterruptionOrALettingGoBeamEndsTheOrderOnItsNextStep) {
  struct Case {
    std::int32_t id;
    bool ends;
  };
  for (const Case& c : {Case{AIAction::kInterrupted, true}, Case{TractorBeam::kLetGo, true},
                        Case{Craft::kReleaseTractor, false}}) {
    Place();
    StepBy(kDt);
    boarder->flightControl = true;
    order->SendMessage(carrier, c.id, 2, 0, 0, 0, 0);
    EXPECT_EQ(StepBy(kDt), c.ends) << c.id;
    EXPECT_EQ(boarder->flightControl, !c.ends) << c.id;
  }
}

TEST_F(DockOrderTest, TheBoardingPointLiesThreeCarrierRadiiTowardTheScoopPoint) {
  Place();
  StepBy(kDt);
  order->SetState(AIActionDock::kChooseBoarding);
  EXPECT_FALSE(StepBy(kDt));
  EXPECT_EQ(order->GetState(), AIActionDock::kPulledIn);
  const float out =
      WorldUnitsBetween(order->GetBoardingPoint(), boarder->GetPosition()).GetLength();
  EXPECT_NEAR(out, 300.0f, 0.01f);
}

TEST_F(DockOrderTest, TheRequestQueuesTheOrderWaitingAndRunsANewBoardOrder) {
  Place();
  Step(mind);
  order->SetState(AIActionDock::kRequest);
  Step(mind);
  AIAction* board = mind->GetCurrentAction();
  ASSERT_NE(board, order);
  ASSERT_NE(dynamic_cast<AIActionDock*>(board), nullptr);
  EXPECT_TRUE(static_cast<AIActionDock*>(board)->Boards(carrier));
  ASSERT_EQ(mind->GetQueueCount(), 1);
  EXPECT_EQ(mind->GetQueuedAction(0), order);
  EXPECT_EQ(order->GetState(), AIActionDock::kWaitHeld);
  EXPECT_EQ(boarder->GetNumber("waiting_for_pickup"), 1.0);
  EXPECT_FALSE(boarder->flightControl);
  // The new order's own request finds the first one waiting: no third order is stacked, and
  // the carrier's pick-up is not restarted over and over.
  static_cast<AIActionDock*>(board)->SetState(AIActionDock::kRequest);
  Step(mind);
  EXPECT_EQ(mind->GetCurrentAction(), board);
  EXPECT_EQ(mind->GetQueueCount(), 1);
  EXPECT_EQ(static_cast<AIActionDock*>(board)->GetState(), AIActionDock::kWaitHeld);
}

class BoardingRequestTest : public OrderTest {
 protected:
  std::string LastLine() const {
    return engine->messageLines.empty() ? "" : engine->messageLines.back()->text.GetText();
  }
};

TEST_F(BoardingRequestTest, AHostileRequesterIsRefusedAloudOnlyWhenAnAnswerIsWanted) {
  RoundCraft* carrier = Ship(red, 100.0f, 0);
  carrier->SetFullName("Carrier Grim");
  RoundCraft* asker = Ship(blue, 5.0f, 300);
  asker->SetFullName("Kestrel");
  EXPECT_FALSE(carrier->HandleBoardingRequest(asker, false));
  EXPECT_EQ(LastLine(), "");
  EXPECT_FALSE(carrier->HandleBoardingRequest(asker, true));
  EXPECT_EQ(LastLine(), "Kestrel: Carrier Grim does not wish board you at this time.");
  EXPECT_FALSE(carrier->HandleBoardingRequest(nullptr, true));
  EXPECT_FALSE(carrier->HandleBoardingRequest(Ship(nullptr, 5.0f, 500), true));
}

TEST_F(BoardingRequestTest, AnAllyBoardsUnlessItsOrderMayNotBeBrokenOff) {
  RoundCraft* requester = Ship(blue, 100.0f, 0, 0, 2000);
  RoundCraft* craft = Ship(blue, 5.0f, 0);
  LoggedOrder* busy = Order("busy");
  AIMind* mind = Give(craft, busy);
  busy->interruptible = false;
  EXPECT_FALSE(craft->HandleBoardingRequest(requester, true));
  EXPECT_EQ(mind->GetCurrentAction(), busy);
  EXPECT_EQ(craft->FindIndex("waiting_for_pickup"), -1);

  busy->interruptible = true;
  EXPECT_TRUE(craft->HandleBoardingRequest(requester, false));
  auto* board = dynamic_cast<AIActionDock*>(mind->GetCurrentAction());
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->Boards(requester));
  EXPECT_EQ(board->GetState(), AIActionDock::kChooseScoop);
  EXPECT_EQ(mind->GetQueuedAction(0), busy);
  EXPECT_EQ(craft->GetNumber("waiting_for_pickup"), 1.0);
  EXPECT_FALSE(craft->flightControl);

  // Without a mind the flags are still set.
  RoundCraft* mindless = Ship(blue, 5.0f, 50);
  EXPECT_TRUE(mindless->HandleBoardingRequest(requester, true));
  EXPECT_EQ(mindless->GetNumber("waiting_for_pickup"), 1.0);
  EXPECT_EQ(mindless->aiMind, nullptr);
}

}  // namespace
