// A whole run of the simulation: units of two other star systems ordered to the player's come
// through hyperspace, appear as crafts there and turn back into data when the player leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ai/world_sim_fixture.h"

namespace {

using WorldSimRunTest = WorldSimTest;

TEST_F(WorldSimRunTest, OrderedUnitsComeThroughHyperspaceAndStandAtTheNavPoint) {
  WriteStar("east", 40, 10);
  WriteStar("home", 10, 10,
            "BLOCK\ntype=navpoint\nname=nav1\nBLOCK\ntype=navpoint\nname=jp1np\nx=20000\n");
  WriteStar("hyperspace", 10, 10, "hyperspace=1\n");
  WriteStar("west", 5, 30);
  LoadGalaxy();
  WriteSide("a");
  WriteSide("b");
  WriteSide("c");
  WriteScript("homearea.ini",
              "name=a\nx=10\ny=10\nradius=1\nBLOCK\nname=b\nx=40\ny=10\nradius=1\nBLOCK\n"
              "name=c\nx=5\ny=30\nradius=1\n");
  MakeManager();
  std::vector<SimUnit*> travellers;
  for (SimAffiliation* side : manager->GetAffiliations()) {
    auto* group = new SimGroup(side->homeFleet);
    group->SetName(side->GetName());
    group->CreateUnits("crafts.bare", 1);
    group->units[0]->SetName((std::string(side->GetName()) + "-unit").c_str());
    if (side != manager->GetAffiliations()[0]) travellers.push_back(group->units[0]);
  }
  LoadInto("home");
  manager->PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(world), 0, 0, 0);
  for (SimUnit* unit : travellers) unit->SetDestination("home", "nav1");
  // Each affiliation runs every third frame: 3 x 19 frames of 1 s are 19 s of its own time,
  // short of the shortest stay in hyperspace.
  for (int frame = 0; frame < 3 * 19; ++frame) manager->Update(1.0f);
  EXPECT_TRUE(events.empty());
  for (int frame = 0; frame < 3 * 22; ++frame) manager->Update(1.0f);
  for (SimUnit* unit : travellers) {
    SCOPED_TRACE(unit->GetName());
    const std::string name = unit->GetName();
    const auto jump = std::find_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind("jump(", 0) == 0 && e.find("," + name + ",home)") != std::string::npos;
    });
    const auto arrive = std::find(events.begin(), events.end(), "arrive(home,nav1," + name + ")");
    ASSERT_NE(jump, events.end());
    ASSERT_NE(arrive, events.end());
    EXPECT_EQ(arrive - jump, 1);
    Craft* craft = AsCraftObject(world->FindObjectById(unit->craftId, false));
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->simUnit, unit);
    EXPECT_LT(craft->GetDistanceTo(Find("jp1np")), 5000.0);
  }
  // The player leaves for another world: the crafts go, the units stay as data at home.
  Dimension elsewhere("dimension-elsewhere", "", 10);
  manager->PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(&elsewhere),
                    reinterpret_cast<std::intptr_t>(world), 0, 0);
  for (SimUnit* unit : travellers) {
    EXPECT_EQ(unit->craftId, -1);
    EXPECT_EQ(unit->GetStarSystem()->GetName(), std::string("home"));
  }
}

}  // namespace
