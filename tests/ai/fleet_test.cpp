// Fleets: the autopilot gate, the world-changed event and the binding of crafts to units.
#include <gtest/gtest.h>

#include "tests/ai/world_sim_fixture.h"

namespace {

// Drives one home fleet through its autopilot gate, the world-changed event and the binding of
// crafts. SetUp writes the star, the side and the home area to files, then loads the galaxy and
// makes the manager from them; tests reach the fleet through the manager's first side.
class FleetTest : public WorldSimTest {
 protected:
  void SetUp() override {
    WorldSimTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one must stop by itself.
    if (IsSkipped()) return;
    WriteStar("home", 10, 10, "BLOCK\ntype=navpoint\nname=nav1\n");
    LoadGalaxy();
    WriteSide("s");
    // The area's centre 10, 10 is where the star "home" stands.
    WriteScript("homearea.ini", "name=s\nx=10\ny=10\nradius=1\n");
    MakeManager();
    side = manager->GetAffiliations()[0];
    fleet = side->homeFleet;
  }
  SimAffiliation* side = nullptr;
  Fleet* fleet = nullptr;
};

TEST_F(FleetTest, TheAutopilotGateIsAnAllowListThatEmptiesToAllowEverything) {
  ASSERT_NE(fleet, nullptr);
  struct Step {
    const char* action;  // "allow", "deny" or "" (only check)
    const char* name;
    std::vector<std::pair<const char*, bool>> expected;
  };
  // The steps share one fleet, so each starts from the list the last one left. Allowing A shuts
  // out B; denying A empties the list and B is allowed again. Denying B while it is not listed
  // changes nothing, and "*" clears the list.
  const Step steps[] = {
      {"", "", {{"", true}, {"A", true}}},
      {"allow", "A", {{"A", true}, {"B", false}}},
      {"allow", "A", {{"A", true}}},
      {"deny", "A", {{"A", true}, {"B", true}}},
      {"allow", "jyas_dtgko_ybpy!", {{"A", false}, {"B", false}, {"", false}}},
      {"deny", "B", {{"A", false}}},
      {"deny", "*", {{"A", true}, {"B", true}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.action) + " " + step.name);
    if (std::string(step.action) == "allow") fleet->AllowAutopilotTo(step.name);
    if (std::string(step.action) == "deny") fleet->DenyAutopilotTo(step.name);
    for (const auto& [name, allowed] : step.expected) {
      EXPECT_EQ(fleet->IsAutopilotAllowed(name), allowed) << name;
    }
  }
  // The last step left the list empty, so a size of 1 shows that the second call added no
  // duplicate.
  fleet->AllowAutopilotTo("A");
  fleet->AllowAutopilotTo("A");
  EXPECT_EQ(fleet->allowedDestinations.size(), 1u);
}

TEST_F(FleetTest, OneWorldChangeFirstLeavesThenEntersTheSameStarSystem) {
  LoadInto("home");
  auto* group = new SimGroup(fleet);
  group->CreateUnits("crafts.bare", 1);
  auto* empty = new SimGroup(fleet);
  const auto here = reinterpret_cast<std::intptr_t>(world);
  manager->PassDown(WorldSimObject::kWorldChanged, here, 0, 0, 0);
  ASSERT_TRUE(fleet->present);
  const std::int32_t firstCraft = group->units[0]->craftId;
  ASSERT_GT(firstCraft, 0);
  // With the same world as both arguments the fleet must leave before it enters: entering first
  // would end with present false and no craft standing.
  manager->PassDown(WorldSimObject::kWorldChanged, here, here, 0, 0);
  EXPECT_TRUE(fleet->present);
  // Left: the craft went and the empty group with it; entered: a new craft stands there.
  EXPECT_EQ(fleet->groups, (std::vector<SimGroup*>{group}));
  EXPECT_EQ(world->FindObjectById(firstCraft, false), nullptr);
  EXPECT_NE(world->FindObjectById(group->units[0]->craftId, false), nullptr);
  (void)empty;
}

TEST_F(FleetTest, CraftsBindOnceAndANamedUnitJoinsTheLastGroupOfThatName) {
  Craft* first = AddCraft("crafts.bare");
  Craft* second = AddCraft("crafts.bare");
  Craft* third = AddCraft("crafts.bare");
  fleet->AddCraft(first, "wing");
  fleet->AddCraft(second, "wing");
  // First is already bound to a unit, so this call makes no group "other" and the count stays at
  // two.
  fleet->AddCraft(first, "other");
  fleet->AddCraft(third, "");
  ASSERT_EQ(fleet->groups.size(), 2u);
  EXPECT_EQ(fleet->groups[0]->units.size(), 2u);
  EXPECT_EQ(fleet->groups[0]->GetName(), std::string("wing"));
  EXPECT_EQ(fleet->groups[1]->units.size(), 1u);
  EXPECT_EQ(third->simUnit, fleet->groups[1]->units[0]);
  // The address of a unit is the key by which the world finds its craft.
  EXPECT_EQ(world->FindObjectByNodeKey(reinterpret_cast<std::intptr_t>(first->simUnit)), first);
}

}  // namespace
