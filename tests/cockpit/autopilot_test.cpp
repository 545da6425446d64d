// The player craft's autopilot towards a chosen object: refusals with their sound, the gate of
// the player's fleet, the search among the destination's children, the toggle off and the
// arrival point.
#include <gtest/gtest.h>

#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "cockpit/autopilot_engage.h"
#include "craft/autopilot_drive.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/world/star_system_fixture.h"

namespace {

// Calls EngageAutopilot with the player's jet and plain balls as places to fly to, then reads the
// outcome from the jet's drive (state and destination) and from the sounds the test interface
// recorded. The fixture puts the jet at z = -100000, so a place at the origin is approached from
// the negative z side. The drive keeps its state from call to call and a second call on the same
// place switches it off, so tests that engage again disengage first.
class CockpitAutopilotTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    jet = Member(blue, "crafts.jet", 0, 0, -100000);
    jet->Update(0.0f);
    MakePlayer(jet);
    drive = jet->autopilotDrive;
    ASSERT_NE(drive, nullptr);
    // Without a hyperdrive the autopilot refuses, as the Refusals test shows, so the other tests
    // depend on this.
    ASSERT_NE(jet->hyperdriveUnit, nullptr);
  }

  // A navigable (or not) place at x, y, z, large enough that the player's clearance (10 of its
  // radii) around the arrival point 1.3 radii out does not reach into it.
  Ball* Place(double x, double y, double z, bool navigable = true) {
    Ball* place = AddBall(x, y, z, PlaceRadius());
    place->SetNavigable(navigable);
    return place;
  }

  // Sample and owner of each recorded sound in the order played; comparing the whole list also
  // catches a sound too many.
  std::vector<std::pair<std::int32_t, std::int32_t>> Sounds() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> sounds;
    for (const auto& p : ui.played) sounds.emplace_back(p.sample, p.owner);
    return sounds;
  }

  // Grows with the jet so that the gap outside the place stays wider than the clearance: a jet of
  // radius 10 gives 600, an arrival point 780 from the centre, thus a gap of 180 against a
  // clearance of 100.
  float PlaceRadius() const { return 100.0f + 50.0f * jet->GetRadius(); }
  double ArrivalDistance() const { return 1.3 * PlaceRadius(); }

  Craft* jet = nullptr;
  AutopilotDrive* drive = nullptr;
};

TEST_F(CockpitAutopilotTest, ArrivesOnThePlayersSideAndTogglesOff) {
  Ball* station = Place(0, 0, 0);
  EngageAutopilot(station);
  EXPECT_NE(drive->GetState(), AutopilotDrive::kIdle);
  EXPECT_TRUE(Near(drive->GetDestination(), {0, 0, -ArrivalDistance()}, 1.0));
  EngageAutopilot(station);
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
  // Over the two calls the same sample is recorded twice, first with owner -1, then with the
  // drive's id.
  EXPECT_EQ(Sounds(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{9802, -1},
                                                                          {9802, drive->GetId()}}));
  EXPECT_FLOAT_EQ(ui.played[0].volume, 0.75f);
}

TEST_F(CockpitAutopilotTest, AtTheCentreItArrivesBehindThePlayer) {
  // The place is centred on the jet itself, so no direction leads from it to the player and the
  // jet's backward axis has to serve instead.
  Ball* station = Place(0, 0, -100000);
  EngageAutopilot(station);
  const Vector back = -jet->GetForwardAxis();
  const double d = ArrivalDistance();
  EXPECT_TRUE(Near(drive->GetDestination(), {back.x * d, back.y * d, -100000 + back.z * d}, 1.0));
}

TEST_F(CockpitAutopilotTest, TheLastNearNavigableChildIsTheCandidate) {
  const double r = PlaceRadius();
  jet->SetPosition(Position::FromDoubles(0, 0, -20 * r));
  Ball* wreck = Place(0, 0, 0, false);
  Ball* nearChild = Place(0, 0, 4 * r);
  Ball* lastChild = Place(0, 4 * r, 0);
  Ball* farChild = Place(0, 0, 50 * r);
  Ball* idleChild = Place(4 * r, 0, 0);
  // The order of joining matters: the far and the idle child come after the expected one, so if
  // either were accepted it would be chosen instead.
  for (Ball* child : {nearChild, lastChild, farChild, idleChild}) child->SetParent(wreck);
  idleChild->active = 0;
  EngageAutopilot(wreck);
  idleChild->active = 1;
  // The arrival point lies beside the last qualifying child, towards the player.
  const Vector side =
      WorldUnitsBetween(jet->GetPosition(), lastChild->GetPosition()).GetNormalized();
  // Both vectors are measured to the child in the same argument order, so a dot product near 1
  // puts the arrival point on the player's side of it.
  const Vector at = WorldUnitsBetween(drive->GetDestination(), lastChild->GetPosition());
  EXPECT_NEAR(at.GetLength(), ArrivalDistance(), 1.0);
  EXPECT_NEAR(at.GetNormalized().GetDotWith(side), 1.0, 1e-4);
}

TEST_F(CockpitAutopilotTest, Refusals) {
  struct Case {
    const char* name;
    bool destination, navigable, hyperdrive, inWorld;
    bool sound;
  };
  // Each row spoils a single condition, so the outcome can be put down to that one.
  const Case cases[] = {
      {"no destination disengages", false, true, true, true, true},
      {"no hyperdrive", true, true, false, true, true},
      {"nothing navigable", true, false, true, true, true},
      {"outside every world: silent", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.played.clear();
    // Engaged beforehand, so that a refusal, which leaves the drive running, can be told from the
    // missing destination, which stops it.
    drive->Engage();
    Hyperdrive* hyperdrive = jet->hyperdriveUnit;
    if (!c.hyperdrive) jet->hyperdriveUnit = nullptr;
    Ball* place = Place(0, 0, 0, c.navigable);
    if (!c.inWorld) place->JoinDimension(nullptr);
    EngageAutopilot(c.destination ? place : nullptr);
    jet->hyperdriveUnit = hyperdrive;
    EXPECT_EQ(drive->GetState() == AutopilotDrive::kIdle, !c.destination);
    if (c.sound) {
      EXPECT_EQ(Sounds(),
                (std::vector<std::pair<std::int32_t, std::int32_t>>{{9803, drive->GetId()}}));
    } else {
      EXPECT_TRUE(ui.played.empty());
    }
    drive->Disengage();
    // Taken out of its world above, the place has to be deleted here.
    if (!c.inWorld) delete place;
  }
}

TEST_F(CockpitAutopilotTest, ThePlayersFleetGatesTheDestinations) {
  Side("mute");  // every side file of the folder needs its battle-level side
  auto* simulation = new AffiliationManager();
  engine->worldSimulation = simulation;
  SimAffiliation* own = simulation->FindAffiliation("blue");
  ASSERT_NE(own, nullptr);
  Fleet* fleet = own->GetOrCreateFleet(AsStarSystem(world->GetStarSystem()));
  // The list below is set on this fleet, so the jet must find the very same record.
  ASSERT_EQ(jet->FindFleetRecord(), fleet);
  Ball* station = Place(0, 0, 0);
  station->SetName("station");
  // An empty list allows every destination.
  EngageAutopilot(station);
  EXPECT_NE(drive->GetState(), AutopilotDrive::kIdle);
  // Left engaged, the next call could end idle by switching off instead of by the fleet's refusal.
  drive->Disengage();
  ui.played.clear();
  // One entry ends the freedom of the empty list: a place whose name is not listed is now refused.
  fleet->AllowAutopilotTo("elsewhere");
  EngageAutopilot(station);
  EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
  EXPECT_EQ(Sounds(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{9803, drive->GetId()}}));
  fleet->AllowAutopilotTo("station");
  EngageAutopilot(station);
  EXPECT_NE(drive->GetState(), AutopilotDrive::kIdle);
  drive->Disengage();
  // Cleared before the delete so that the engine keeps no pointer to a destroyed simulation.
  engine->worldSimulation = nullptr;
  delete simulation;
}

TEST_F(CockpitAutopilotTest, EngagingClosesAnOpenHyperdriveWindow) {
  TargetListener window;
  HyperdriveWindow = &window;
  EngageAutopilot(Place(0, 0, 0));
  EXPECT_EQ(window.handed, (std::vector<std::int32_t>{800001}));
  drive->Disengage();
  window.handed.clear();
  window.SetDisabled(true);
  EngageAutopilot(Place(0, 0, 0));
  EXPECT_TRUE(window.handed.empty());
  // The window lives on the stack, so the global must let go of it before the test returns.
  HyperdriveWindow = nullptr;
}

// With a player craft a null destination would sound 9803, so the silence here comes from the
// missing craft.
TEST_F(CockpitAutopilotTest, WithoutPlayerCraftNothingHappens) {
  PlayerCraft = nullptr;
  EngageAutopilot(nullptr);
  EXPECT_TRUE(ui.played.empty());
}

}  // namespace
