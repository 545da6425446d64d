#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry.h"
#include "craft/tractor_beam.h"
#include "objects/position_units.h"
#include "tests/craft/demo_fixture.h"

namespace {

using LoadoutDemoTest = CraftDemoTest;
using CargoDemoTest = CraftDemoTest;
using TractorDemoTest = CraftDemoTest;

TEST_F(LoadoutDemoTest, TheCarriersFightersLoadoutHoldsThreeDockedDrones) {
  Craft* carrier = Place("carrier1", "crafts.carrier", 0);
  ASSERT_EQ(carrier->cargoBays.size(), 1u);
  carrier->LoadLoadout("fighters");
  CargoBay* bay = carrier->cargoBays[0];
  ASSERT_EQ(bay->GetDockedCount(), 3);
  for (int i = 0; i < 3; ++i) {
    Craft* drone = AsCraftObject(bay->GetEntry(i)->object);
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->GetName(), "drone" + std::to_string(i + 1));
    EXPECT_EQ(drone->GetFullName(), "Escort drone " + std::to_string(i + 1));
    EXPECT_STREQ(drone->GetTypeName().GetText(), "Drone");
  }
}

TEST_F(CargoDemoTest, ALaunchedDroneLeavesBesideTheNearestScoopAsThePlayersCraft) {
  Craft* carrier = Place("carrier1", "crafts.carrier", 0);
  carrier->LoadLoadout("fighters");
  CargoBay* bay = carrier->cargoBays[0];
  Craft* drone = AsCraftObject(bay->GetEntry(0)->object);
  ASSERT_TRUE(bay->LaunchByIndex(0, CargoBay::kLaunch));
  EXPECT_EQ(drone->GetWorld(), world);
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"dock", "picked_up", "dock", "picked_up", "dock", "picked_up",
                                      "player_left", "left", "jettisoned"}));
  EXPECT_EQ(engine->playerCraft, drone);
  // It stands at the first input point and flies towards the nearer scoop at top speed.
  const Vector at = WorldUnitsBetween(drone->GetPosition(), carrier->GetPosition());
  EXPECT_NEAR(at.GetRangeTo(carrier->cargoInputPoints[0]), 0.0f, 1e-2f);
  const Vector v = drone->GetVelocityRef();
  EXPECT_NEAR(v.GetLength(), drone->maxSublightVelocity, 1e-2f);
  Vector toScoop = carrier->scoopPoints[0] - carrier->cargoInputPoints[0];
  toScoop.Normalize();
  Vector heading = v;
  heading.Normalize();
  EXPECT_NEAR(heading.GetDotWith(toScoop), 1.0f, 1e-4f);
}

TEST_F(TractorDemoTest, TheArmPullsACanisterToAnInputPointWhereItDocks) {
  Craft* carrier = Place("carrier1", "crafts.carrier", 0);
  Craft* arm = AsCraftObject(carrier->FindChild("ta1"));
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(arm->tractorBeam, nullptr);
  EXPECT_STREQ(arm->tractorBeam->GetName(), "tractor");
  auto* canister = new WorldObject("can1", "config=objects.canister");
  const Vector input = carrier->cargoInputPoints[1];
  canister->SetPosition(Position::AddVector(carrier->GetPosition(), input + Vector(60, 0, 0)));
  canister->JoinDimension(world);
  ASSERT_EQ(carrier->RequestDocking(canister, true), Craft::kPickupAccepted);

  // The pick-up order: hold the canister to the input point, then dock it there.
  carrier->CancelDockingRecursive(canister, input, carrier);
  bool docked = false;
  for (int frame = 0; frame < 1500 && !docked; ++frame) {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
    const Position target = Position::AddVector(carrier->GetPosition(), input);
    if (canister->GetDistanceToPosition(target) <= 0.1 * canister->GetRadius()) {
      canister->SendMessage(carrier, TractorBeam::kLetGo, 10, 0, 0, 0, 0);
      carrier->CancelDockingRecursive(nullptr, Vector(), nullptr);
      carrier->DockIntoFirstBay(canister);
      docked = true;
    }
  }
  ASSERT_TRUE(docked);
  EXPECT_TRUE(carrier->CargoBaysContain(canister->GetId()));
  EXPECT_EQ(canister->GetWorld(), nullptr);
  EXPECT_FALSE(arm->tractorBeam->IsHolding());
}

// A fighter asks to come aboard from a few kilometres out, above the starboard side or level
// with the port side: an arm swivels and tilts its beam onto it (the hull hides each side from
// the other side's arm), draws it in past a scoop point to an input point, and the fighter
// docks in the hangar; the carrier's autopilot then hands the controls back.
TEST_F(TractorDemoTest, AFighterAcceptedFromAfarIsDrawnInAndDocked) {
  struct Case {
    const char* where;
    double x, y, z;
  };
  const Case cases[] = {{"above the starboard side", 2000.0, 1500.0, -2000.0},
                        {"level with the port side", -2000.0, 100.0, -2000.0}};
  for (const Case& c : cases) {
    Craft* carrier = Place("carrier1", "crafts.carrier", 0);
    Craft* fighter = Place("fighter1", "crafts.fighter", 0);
    fighter->SetPosition(Position::FromDoubles(c.x, c.y, c.z));
    ASSERT_EQ(carrier->RequestDocking(fighter, false), Craft::kPickupAccepted) << c.where;
    const double start = fighter->GetDistanceTo(carrier);
    bool docked = false;
    int frame = 0;
    // Two minutes of game time at most.
    for (; frame < 6000 && !docked; ++frame) {
      world->Update(0.02f);
      world->LateUpdate(0.02f);
      docked = carrier->CargoBaysContain(fighter->GetId());
      // The beam lies on the fighter and draws it in.
      if (frame == 500) {
        EXPECT_LT(fighter->GetDistanceTo(carrier), start - 100.0) << c.where;
      }
    }
    EXPECT_TRUE(docked) << c.where << ": after " << frame << " frames, "
                        << fighter->GetDistanceTo(carrier) << " from the carrier";
    EXPECT_FALSE(carrier->autopilotOn) << c.where;
    EXPECT_TRUE(carrier->autopilotManual) << c.where;
    for (zObject* child : carrier->children) {
      if (Craft* arm = AsCraftObject(child); arm && arm->tractorBeam) {
        EXPECT_FALSE(arm->tractorBeam->IsHolding()) << c.where;
      }
    }
    carrier->RemoveFromWorld(false);
    world->LateUpdate(0.02f);
  }
}

// The player stops beside the carrier, nose towards it, and asks to come aboard: the player's
// craft keeps its velocity alignment on with the throttle at zero, whose engines on their own
// would brake against the pull. The beam draws it in at its own pace and it docks, also with
// long frames (a slow machine, or time running fast), and the carrier becomes the player's
// craft.
TEST_F(TractorDemoTest, ThePlayersCraftAcceptedAtRestIsDrawnInAndDocked) {
  const float steps[] = {0.02f, 0.08f, 0.32f};
  for (const float dt : steps) {
    Craft* carrier = Place("carrier1", "crafts.carrier", 0);
    carrier->playerDockable = true;
    Craft* player = Place("player1", "crafts.fighter", 0);
    player->SetPosition(Position::FromDoubles(-600.0, -150.0, -400.0));
    const Vector toCarrier =
        WorldUnitsBetween(carrier->GetPosition(), player->GetPosition()).GetNormalized();
    player->SetDirection(RotationBetween(-toCarrier, Vector(0.0f, 1.0f, 0.0f)));
    engine->SetFocus(player);
    ASSERT_TRUE(player->flightControl);
    player->SetThrottle(0.0f);
    ASSERT_EQ(carrier->RequestDocking(player, false), Craft::kPickupAccepted) << dt;
    bool docked = false;
    // The beam takes some twelve seconds; braking engines, or a craft swung across the input
    // point and back, take more than twice as long.
    for (int frame = 0; frame * dt < 20.0f && !docked; ++frame) {
      world->Update(dt);
      world->LateUpdate(dt);
      docked = carrier->CargoBaysContain(player->GetId());
    }
    EXPECT_TRUE(docked) << "frames of " << dt << " s: " << player->GetDistanceTo(carrier)
                        << " from the carrier";
    EXPECT_EQ(engine->playerCraft, docked ? carrier : player) << dt;
    EXPECT_TRUE(player->flightControl) << dt;
    engine->SetFocus(nullptr);
    carrier->RemoveFromWorld(false);
    if (!docked) player->RemoveFromWorld(false);
    world->LateUpdate(dt);
  }
}

// The carrier is lost while its beam draws the player in: the player's own throttle flies the
// craft again.
TEST_F(TractorDemoTest, ThePlayerFliesAgainWhenTheCarrierDrawingItInIsLost) {
  Craft* carrier = Place("carrier1", "crafts.carrier", 0);
  Craft* player = Place("player1", "crafts.fighter", 0);
  player->SetPosition(Position::FromDoubles(-600.0, -150.0, -400.0));
  engine->SetFocus(player);
  ASSERT_EQ(carrier->RequestDocking(player, false), Craft::kPickupAccepted);
  for (int frame = 0; frame < 50; ++frame) world->Update(0.02f);
  ASSERT_TRUE(player->IsHeldByBeam());
  carrier->RemoveFromWorld(false);
  world->LateUpdate(0.02f);
  player->SetVelocity(Vector());
  player->SetThrottle(1.0f);
  for (int frame = 0; frame < 50; ++frame) {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }
  EXPECT_FALSE(player->IsHeldByBeam());
  EXPECT_EQ(player->tractorState, 0);
  EXPECT_GT(player->GetVelocityRef().GetDotWith(player->GetForwardAxis()), 10.0f);
  engine->SetFocus(nullptr);
}

}  // namespace
