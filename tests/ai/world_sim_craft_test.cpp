// The crafts of the world simulation: worldships of star-system files bound to units, the
// arrival of a unit's craft, its fleet, its destruction and its jump through a jump point.
#include <gtest/gtest.h>

#include "engine/ports/missions.h"
#include "tests/ai/world_sim_fixture.h"
#include "world/nav_point.h"

namespace {

// A conversation that remembers the owner it was last given.
class OwnedConversation : public ConversationPort {
 public:
  ConversationBranchPort* GetForcedBranch() const override { return nullptr; }
  void SetForcedBranch(ConversationBranchPort*) override {}
  ConversationBranchPort* FindBranchByTitle(const char*) override { return nullptr; }
  bool Start(ConversationBranchPort*) override { return false; }
  void SetOwner(zObject* newOwner) override { owner = newOwner; }
  zObject* owner = nullptr;
};

class WorldSimCraftTest : public WorldSimTest {
 protected:
  void SetUp() override {
    WorldSimTest::SetUp();
    if (IsSkipped()) return;
    WriteStar("away", 40, 10);
    WriteStar("home", 10, 10, "BLOCK\ntype=navpoint\nname=nav1\n");
    LoadGalaxy();
    WriteSide("s");
    WriteScript("homearea.ini", "name=s\nx=10\ny=10\nradius=1\n");
    MakeManager();
    side = manager->GetAffiliations()[0];
  }
  SimAffiliation* side = nullptr;
};

TEST_F(WorldSimCraftTest, WorldshipsBecomeUnitsAndOneBoundElsewhereTravelsAsData) {
  WriteStar("home", 10, 10,
            "BLOCK\ntype=navpoint\nname=nav1\n"
            "BLOCK\ntype=worldship\nname=w1\nconfig=crafts.bare\naffiliation=s\nunit=wing\n"
            "BLOCK\ntype=worldship\nname=w2\nconfig=crafts.bare\naffiliation=s\nunit=wing\n"
            "BLOCK\ntype=ship\nname=plain\nconfig=crafts.bare\naffiliation=s\n"
            "BLOCK\ntype=worldship\nname=gone\nconfig=crafts.bare\naffiliation=s\n"
            "starsystem=away\n");
  LoadInto("home");
  Fleet* home = side->FindFleetByName("home");
  ASSERT_EQ(home->groups.size(), 1u);
  EXPECT_EQ(home->groups[0]->GetName(), std::string("wing"));
  EXPECT_EQ(home->groups[0]->units.size(), 2u);
  EXPECT_EQ(AsCraftObject(Find("plain"))->simUnit, nullptr);
  EXPECT_EQ(Find("gone"), nullptr);
  Fleet* away = side->FindFleetByName("away");
  ASSERT_NE(away, nullptr);
  ASSERT_EQ(away->groups.size(), 1u);
  SimUnit* traveller = away->groups[0]->units[0];
  EXPECT_EQ(traveller->craftId, -1);
  EXPECT_EQ(traveller->GetCraft(), nullptr);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"arrive(away,jp1np,gone)"}));
}

TEST_F(WorldSimCraftTest, AUnitsCraftArrivesOncePerPlaceAndFindsItsFleet) {
  LoadInto("home");
  Craft* craft = AddCraft("crafts.bare", 100);
  craft->SetAffiliation(side->battleAffiliation);
  manager->AssignCraft(craft, side->homeFleet->starSystem, "");
  ASSERT_NE(craft->simUnit, nullptr);
  EXPECT_EQ(craft->FindFleetRecord(), side->homeFleet);
  craft->RaiseArrivalEvents();
  craft->RaiseArrivalEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"arrive(home,nav1,)"}));
  EXPECT_EQ(craft->simUnit->locationTag, "nav1");
  EXPECT_EQ(Number("arrive_who"), std::to_string(craft->GetId()));
}

TEST_F(WorldSimCraftTest, ADestroyedCraftEndsItsUnitAndTheUnitLetsTheCraftGo) {
  LoadInto("home");
  Craft* craft = AddCraft("crafts.bare", 100);
  craft->SetAffiliation(side->battleAffiliation);
  manager->AssignCraft(craft, side->homeFleet->starSystem, "");
  SimUnit* unit = craft->simUnit;
  SimGroup* group = unit->group;
  craft->RemoveFromWorld(true);
  EXPECT_FALSE(unit->IsRunning());
  EXPECT_TRUE(group->units.empty());
  manager->Update(0.0f);  // deletes the unit
  EXPECT_EQ(craft->simUnit, nullptr);
  EXPECT_EQ(craft->GetLookupKey(), 0);
}

// A unit's craft through a jump point turns into data beyond, in its side's fleet there: the
// fleet it has, or a new one when its side has none there yet. A gate to a star system the
// galaxy lacks keeps the craft (and its unit) where it is.
class WorldSimUnitJumpTest : public WorldSimCraftTest {
 protected:
  // A unit's craft of the side, present in "home", jumps through a gate to the star system.
  void JumpTo(const char* beyond) {
    LoadInto("home");
    auto* gate = new JumpPoint("gate", (std::string("x=0|y=0|z=0|starsystem=") + beyond).c_str());
    gate->JoinDimension(world);
    craft = AddCraft("crafts.bare", 100);
    craft->SetAffiliation(side->battleAffiliation);
    manager->AssignCraft(craft, side->homeFleet->starSystem, "");
    manager->PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(world), 0, 0,
                      0);
    unit = craft->simUnit;
    craft->SetName("jumper");
    unit->SetName("jumper");
    id = craft->GetId();
    fleets = side->fleets.size();
    gate->Jump(craft, nullptr, "");
    EXPECT_TRUE(boxes.empty());
  }

  // The unit stands as data in its side's fleet of "away", found through its side.
  void ExpectInTheFleetAway() {
    EXPECT_EQ(unit->craftId, -1);
    ASSERT_NE(unit->fleet, nullptr);
    EXPECT_EQ(unit->fleet, side->FindFleetByStarSystem(FindStarSystem("away")));
    EXPECT_EQ(unit->fleet->affiliation, side);
    ASSERT_NE(unit->group, nullptr);
    EXPECT_EQ(unit->group->fleet, unit->fleet);
    EXPECT_EQ(side->FindById(unit->GetId()), unit);
    EXPECT_EQ(world->FindObjectById(id, false), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"jump(-1,jumper,away)"}));
  }

  Craft* craft = nullptr;
  SimUnit* unit = nullptr;
  std::int32_t id = 0;
  std::size_t fleets = 0;
};

TEST_F(WorldSimUnitJumpTest, IntoItsSidesFleetBeyond) {
  Fleet* away = side->GetOrCreateFleet(FindStarSystem("away"));
  JumpTo("away");
  ExpectInTheFleetAway();
  EXPECT_EQ(unit->fleet, away);
  EXPECT_EQ(side->fleets.size(), fleets);
}

TEST_F(WorldSimUnitJumpTest, IntoANewFleetWhenItsSideHasNoneBeyond) {
  ASSERT_EQ(side->FindFleetByStarSystem(FindStarSystem("away")), nullptr);
  JumpTo("away");
  ExpectInTheFleetAway();
  EXPECT_EQ(side->fleets.size(), fleets + 1);
}

TEST_F(WorldSimUnitJumpTest, NotThroughAGateToAStarSystemTheGalaxyLacks) {
  JumpTo("ghost");
  EXPECT_EQ(world->FindObjectById(id, false), craft);
  EXPECT_EQ(unit->craftId, id);
  EXPECT_EQ(unit->fleet, side->homeFleet);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(side->fleets.size(), fleets);
}

TEST_F(WorldSimCraftTest, ADeletedUnitLetsItsCraftAndConversationGo) {
  LoadInto("home");
  Craft* craft = AddCraft("crafts.bare", 100);
  craft->SetAffiliation(side->battleAffiliation);
  manager->AssignCraft(craft, side->homeFleet->starSystem, "");
  SimUnit* unit = craft->simUnit;
  OwnedConversation talk;
  unit->conversation = &talk;
  talk.SetOwner(unit);
  EXPECT_EQ(unit->GetConversation(), &talk);
  // The whole tree goes with the manager.
  delete engine->worldSimulation;
  engine->worldSimulation = manager = nullptr;
  EXPECT_EQ(talk.owner, nullptr);
  EXPECT_EQ(craft->simUnit, nullptr);
  EXPECT_EQ(craft->GetLookupKey(), 0);
}

}  // namespace
