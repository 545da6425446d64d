// The pick-up order of a craft's autopilot mind stepped frame by frame: the scoop and cargo
// input stages, carriers without one kind of point, the lost object, and the request that
// starts it.
#include "ai/ai_action_pickup.h"
#include "craft/cargo_bay.h"
#include "tests/ai/ai_order_fixture.h"

namespace {

class PickupOrderTest : public OrderTest {
 protected:
  // A carrier at the origin with a bay, the given points, and a canister of radius 10 at
  // z = 500 for its autopilot mind to take aboard.
  void Place(std::vector<Vector> scoops, std::vector<Vector> inputs) {
    carrier = Ship(blue, 100.0f, 0);
    auto* bay = new CargoBay(carrier);
    bay->SetCapacity(1000.0f);
    carrier->cargoBays.push_back(bay);
    for (const Vector& v : scoops) carrier->scoopPoints[carrier->scoopPointCount++] = v;
    for (const Vector& v : inputs) carrier->cargoInputPoints[carrier->cargoInputPointCount++] = v;
    canister = AddBall(0, 0, 500, 10.0f, "canister");
    canister->SetMass(5.0f);
    pickup = new AIActionAutopilot(canister);
    mind = new AIMind(carrier);
    carrier->autopilotMind = mind;
    mind->SubmitAction(pickup, true);
    carrier->autopilotOn = true;
    carrier->autopilotManual = false;
  }
  bool Running() const { return mind->GetCurrentAction() == pickup; }
  // The canister this far from the carrier's point.
  void Lay(const Vector& point, float off) {
    canister->SetPosition(Position::FromVector(point + Vector(off, 0, 0)));
  }
  bool HandedBack() const { return !carrier->autopilotOn && carrier->autopilotManual; }

  RoundCraft* carrier = nullptr;
  Ball* canister = nullptr;
  AIActionAutopilot* pickup = nullptr;
  AIMind* mind = nullptr;
};

TEST_F(PickupOrderTest, PullsToTheNearestScoopPointThenTheInputPointAndDocks) {
  const Vector scoop(0, 0, 200), input(0, 0, 50);
  Place({{200, 0, 0}, scoop, {-200, 0, -300}}, {{0, 0, -50}, input});
  struct Frame {
    float off;  // the canister's distance from the point of the stage (< 0: left where it is)
    std::int32_t state;
  };
  const Frame frames[] = {
      {-1, AIActionAutopilot::kPullToScoop},
      {1.5f, AIActionAutopilot::kPullToScoop},  // beyond a tenth of its radius
      {0.5f, AIActionAutopilot::kChooseInput},  // within it, not exactly on the point
      {-1, AIActionAutopilot::kPullToInput},
      {1.5f, AIActionAutopilot::kPullToInput},
  };
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    const Frame& f = frames[i];
    if (f.off >= 0)
      Lay(pickup->GetState() <= AIActionAutopilot::kChooseInput ? scoop : input, f.off);
    Step(mind);
    ASSERT_TRUE(Running()) << i;
    EXPECT_EQ(pickup->GetState(), f.state) << i;
  }
  EXPECT_EQ(pickup->GetScoopIndex(), 1);
  EXPECT_EQ(pickup->GetInputIndex(), 1);
  Lay(input, 0.5f);
  Step(mind);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(carrier->CargoBaysContain(canister->GetId()));
  EXPECT_TRUE(HandedBack());
}

TEST_F(PickupOrderTest, TiedPointsGoToTheFirst) {
  Place({{100, 0, 500}, {-100, 0, 500}}, {{0, 0, 50}});
  Step(mind);
  EXPECT_EQ(pickup->GetScoopIndex(), 0);
}

TEST_F(PickupOrderTest, CarriersWithoutOneKindOfPoint) {
  // No scoop point: straight on to the cargo input point in the first step.
  Place({}, {{0, 0, 50}});
  Step(mind);
  EXPECT_EQ(pickup->GetState(), AIActionAutopilot::kPullToInput);
  EXPECT_EQ(pickup->GetScoopIndex(), -1);
  EXPECT_EQ(pickup->GetInputIndex(), 0);
  // No cargo input point: the scoop stage, then the beam lets go and the pilot takes over.
  Place({{0, 0, 200}}, {});
  Step(mind);
  EXPECT_EQ(pickup->GetState(), AIActionAutopilot::kPullToScoop);
  Lay(Vector(0, 0, 200), 0.0f);
  Step(mind, 2);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(HandedBack());
  EXPECT_FALSE(carrier->CargoBaysContain(canister->GetId()));
}

TEST_F(PickupOrderTest, ALostObjectHandsTheControlsBack) {
  Place({{0, 0, 200}}, {{0, 0, 50}});
  Step(mind);
  canister->RemoveFromWorld(false);
  world->LateUpdate(kDt);
  Step(mind);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(HandedBack());
}

TEST_F(PickupOrderTest, AnAcceptedRequestPutsThePickUpOnTheAutopilotMind) {
  Place({{0, 0, 200}}, {{0, 0, 50}});
  carrier->autopilotMind = nullptr;
  delete mind;
  // A carrier whose device reaches out with a beam.
  auto* arm = new Craft("", "config=crafts.beamarm", nullptr);
  arm->mounted = true;
  arm->SetParent(carrier);
  carrier->AddChild(arm);
  arm->JoinDimension(world);
  ASSERT_EQ(carrier->RequestDocking(canister, false), Craft::kPickupAccepted);
  AIMind* autopilot = AsAIMind(carrier->autopilotMind);
  ASSERT_NE(autopilot, nullptr);
  EXPECT_TRUE(carrier->autopilotOn);
  EXPECT_FALSE(carrier->autopilotManual);
  Step(autopilot, 2);
  auto* order = dynamic_cast<AIActionAutopilot*>(autopilot->GetCurrentAction());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetState(), AIActionAutopilot::kPullToScoop);
}

}  // namespace
