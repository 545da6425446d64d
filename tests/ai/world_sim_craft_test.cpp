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

TEST_F(WorldSimCraftTest, AUnitsCraftThroughAJumpPointTurnsIntoDataBeyond) {
  side->GetOrCreateFleet(FindStarSystem("away"));
  LoadInto("home");
  auto* gate = new JumpPoint("gate", "x=0|y=0|z=0|starsystem=away");
  gate->JoinDimension(world);
  Craft* craft = AddCraft("crafts.bare", 100);
  craft->SetAffiliation(side->battleAffiliation);
  manager->AssignCraft(craft, side->homeFleet->starSystem, "");
  manager->PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(world), 0, 0, 0);
  SimUnit* unit = craft->simUnit;
  craft->SetName("jumper");
  unit->SetName("jumper");
  const std::int32_t id = craft->GetId();
  gate->Jump(craft, nullptr, "");
  EXPECT_EQ(unit->craftId, -1);
  EXPECT_EQ(unit->GetStarSystem()->GetName(), std::string("away"));
  EXPECT_EQ(world->FindObjectById(id, false), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"jump(-1,jumper,away)"}));
  EXPECT_TRUE(boxes.empty());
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
