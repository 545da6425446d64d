// Route planning: units travel between star systems by timed stays in hyperspace, fly to nav
// points and jump points when they stand in the world, and raise "jump" and "arrive".
#include <gtest/gtest.h>

#include "craft/hyperdrive.h"
#include "tests/ai/world_sim_fixture.h"

namespace {

// Sends one unit from "home" to other systems and nav points and checks the events it raises.
// Start builds the galaxy, the side and the unit as data; SetDestination plans the route at once,
// and Run lets time pass through the group. Tests that need a craft load the world and pass down
// the world change after Start, since the unit must exist to be materialised.
class PlanRouteTest : public WorldSimTest {
 protected:
  void SetUp() override {
    WorldSimTest::SetUp();
    if (IsSkipped()) return;
    WriteStar("away", 40, 10);
    // Home has two nav points and no jump point; the last test relies on that.
    WriteStar("home", 10, 10,
              "BLOCK\ntype=navpoint\nname=nav1\n"
              "BLOCK\ntype=navpoint\nname=far\nz=500000\n");
  }
  // The galaxy (with a hyperspace system when asked), the side and one unit at home.
  SimUnit* Start(bool withHyperspace = true) {
    // The star files must be written before LoadGalaxy reads them, so the choice is made here.
    if (withHyperspace) WriteStar("hyperspace", 10, 10, "hyperspace=1\n");
    LoadGalaxy();
    WriteSide("s");
    WriteScript("homearea.ini", "name=s\nx=10\ny=10\nradius=1\n");
    MakeManager();
    side = manager->GetAffiliations()[0];
    // Fleets go by the name of their star system.
    group = new SimGroup(side->FindFleetByName("home"));
    group->SetName("g");
    group->CreateUnits("crafts.jet", 1);
    group->units[0]->SetName("u");
    return group->units[0];
  }
  // Updates the unit's group the number of times with the step.
  void Run(int times, float dt) {
    // The group pointer stays good when the unit jumps, because the leader takes its group along
    // to the new fleet.
    for (int i = 0; i < times; ++i) group->Update(dt);
  }
  SimAffiliation* side = nullptr;
  SimGroup* group = nullptr;
};

TEST_F(PlanRouteTest, AUnitOfTheTargetSystemArrivesAtOnceWithoutACraft) {
  SimUnit* unit = Start();
  unit->SetDestination("home", "nav1");
  EXPECT_EQ(events, (std::vector<std::string>{"arrive(home,nav1,u)"}));
  // Without a craft the event gives -1 as the id.
  EXPECT_EQ(Number("arrive_who"), "-1");
  EXPECT_EQ(unit->order, nullptr);
  EXPECT_EQ(unit->locationTag, "nav1");
}

TEST_F(PlanRouteTest, ADataUnitWaitsTwentyToFortySecondsThenJumpsAndArrivesInOneUpdate) {
  SimUnit* unit = Start();
  unit->SetDestination("away", "");
  ASSERT_NE(unit->leg, nullptr);
  EXPECT_EQ(unit->leg->target, "hyperspace");
  const float length = unit->leg->length;
  EXPECT_GE(length, 20.0f);
  EXPECT_LE(length, 40.0f);
  // After 19 s even the shortest stay of 20 s is unfinished; 21 more make 40 s, enough for the
  // longest.
  Run(19, 1.0f);
  EXPECT_TRUE(events.empty());
  Run(21, 1.0f);
  // The unit has no craft, hence the -1, and the destination named no nav point, hence the empty
  // second field.
  EXPECT_EQ(events, (std::vector<std::string>{"jump(-1,u,away)", "arrive(away,,u)"}));
  EXPECT_EQ(unit->GetStarSystem()->GetName(), std::string("away"));
  // The leader took its group to the new fleet.
  EXPECT_EQ(group->fleet, side->FindFleetByName("away"));
}

TEST_F(PlanRouteTest, WithoutAHyperspaceSystemAUnitNeverLeaves) {
  SimUnit* unit = Start(false);
  unit->SetDestination("away", "");
  // 200 s is five times the longest stay, so a unit that could leave would have done so; its order
  // stays open.
  Run(200, 1.0f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(unit->GetStarSystem()->GetName(), std::string("home"));
  EXPECT_NE(unit->order, nullptr);
}

TEST_F(PlanRouteTest, AnOrderForASystemNoOneKnowsIsDroppedOutOfHyperspace) {
  SimUnit* unit = Start();
  unit->SetDestination("nowhere", "");
  // One second more than the longest stay, so the unit has come to the point of looking for its
  // target.
  Run(41, 1.0f);
  EXPECT_EQ(unit->order, nullptr);
  EXPECT_EQ(unit->fleet, side->FindFleetByName("home"));
  EXPECT_TRUE(events.empty());
}

TEST_F(PlanRouteTest, AMaterialisedUnitArrivesJustInsideTheRadiusAndFliesOnAtIt) {
  SimUnit* unit = Start();
  LoadInto("home");
  // The world change stands the unit in the world as a craft, which gives it the craftId used
  // next.
  manager->PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(world), 0, 0, 0);
  Craft* craft = AsCraftObject(world->FindObjectById(unit->craftId, false));
  ASSERT_NE(craft, nullptr);
  ASSERT_NE(craft->autopilotDrive, nullptr);
  const Position far = Find("far")->GetPosition();
  struct Case {
    double distance;
    bool arrives;
  } cases[] = {{119999.9, true}, {120000.0, false}};
  // The limit of 120000 is exclusive: 119999.9 arrives within SetDestination, while exactly 120000
  // starts a leg.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    events.clear();
    // Distances are between the surfaces.
    const double centres = c.distance + craft->GetRadius() + Find("far")->GetRadius();
    craft->SetPosition(far + Position::FromDoubles(0, 0, -centres));
    unit->SetDestination("home", "far");
    EXPECT_EQ(!events.empty(), c.arrives);
    EXPECT_EQ(unit->leg != nullptr, !c.arrives);
    // EXPECT does not end the test, so the leg is checked again before it is read.
    if (!c.arrives && unit->leg) {
      // A leg flown by a craft lasts as long as its hyperdrive says, not a random 20 to 40 s.
      EXPECT_FLOAT_EQ(unit->leg->length, craft->hyperdriveUnit->GetDuration());
    }
  }
}

TEST_F(PlanRouteTest, AMissingNavPointArrivesAndAVanishedCraftArrivesAsData) {
  SimUnit* unit = Start();
  LoadInto("home");
  manager->PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(world), 0, 0, 0);
  // With nothing to fly to, the unit counts as arrived instead of waiting.
  unit->SetDestination("home", "no-such-place");
  EXPECT_EQ(events, (std::vector<std::string>{"arrive(home,no-such-place,u)"}));
  events.clear();
  unit->craftId = 99999;  // a craft the world no longer holds
  unit->SetDestination("home", "nav1");
  // Planning finds no craft and turns the unit back into data, but raises nothing yet; the arrival
  // comes with the next update, however short.
  EXPECT_EQ(unit->craftId, -1);
  EXPECT_TRUE(events.empty());
  Run(1, 0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"arrive(home,nav1,u)"}));
}

TEST_F(PlanRouteTest, AMaterialisedUnitWithoutAJumpPointDropsItsOrder) {
  SimUnit* unit = Start();
  LoadInto("home");
  manager->PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(world), 0, 0, 0);
  unit->SetDestination("away", "");
  // The craft has no jump point to fly to, so the order is dropped while planning and no time
  // needs to pass.
  EXPECT_EQ(unit->order, nullptr);
  EXPECT_TRUE(events.empty());
  // A unit whose craft vanished on its way out ends.
  unit->SetDestination("home", "nav1");
  unit->craftId = 99999;
  // The order is set by hand because SetDestination would plan at once; this way PlanRoute meets
  // the order and the lost craft together. Bound for its own system such a unit lives on as data,
  // but bound for another one it ends.
  unit->order = std::make_unique<TravelOrder>();
  unit->order->target = "away";
  unit->PlanRoute();
  EXPECT_FALSE(unit->IsRunning());
}

}  // namespace
