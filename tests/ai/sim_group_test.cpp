// Unit groups: the aggregate of their units' attributes, the leader and the names of the units
// they make.
#include <gtest/gtest.h>

#include "tests/ai/world_sim_fixture.h"

namespace {

using SimGroupTest = WorldSimTest;

// In these rows the highest tu leads, provided it is above 0: 10.5 wins over 10.2 in either order,
// while 0 and -1 give no leader. Costs are summed, but mu is not: 2.0 and 0.5 give 0.5.
TEST_F(SimGroupTest, StatsSumTheCostsAndTheLeaderMustBeatTheWholePartOfTheBest) {
  struct Case {
    const char* what;
    std::vector<float> tus;
    std::vector<float> mus;
    float tu, mu;
    int leader;  // index of the leading unit, -1: none
  } cases[] = {
      {"10.5 after 10.2 takes the lead", {10.2f, 10.5f}, {2.0f, 0.5f}, 20.7f, 0.5f, 1},
      {"10.2 after 10.5 does not", {10.5f, 10.2f}, {1.0f, 1.0f}, 20.7f, 1.0f, 0},
      {"3 then 4", {3.0f, 4.0f}, {1.0f, 1.0f}, 7.0f, 1.0f, 1},
      {"nothing above 0", {0.0f, -1.0f}, {1.0f, 1.0f}, -1.0f, 1.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimGroup group(nullptr);
    for (std::size_t i = 0; i < c.tus.size(); ++i) {
      auto* unit = new SimUnit(nullptr, "");
      // Set before AddUnit, which works the unit's values into the group's totals.
      unit->attributes.tu = c.tus[i];
      unit->attributes.mu = c.mus[i];
      group.AddUnit(unit);
    }
    EXPECT_FLOAT_EQ(group.attributes.tu, c.tu);
    EXPECT_FLOAT_EQ(group.attributes.mu, c.mu);
    EXPECT_EQ(group.leader, c.leader < 0 ? nullptr : group.units[c.leader]);
  }
}

TEST_F(SimGroupTest, ALeaderThatLeftIsNoLongerTheLeader) {
  SimGroup group(nullptr);
  auto* lead = new SimUnit(nullptr, "");
  auto* other = new SimUnit(nullptr, "");
  // A cost of 0 keeps this unit from taking over once the leader is gone.
  other->attributes.tu = 0.0f;
  group.AddUnit(lead);
  group.AddUnit(other);
  ASSERT_EQ(group.leader, lead);
  group.RemoveUnit(lead);
  EXPECT_EQ(group.leader, nullptr);
  group.RemoveUnit(other);
  EXPECT_EQ(group.leader, nullptr);
  EXPECT_FLOAT_EQ(group.attributes.tu, 0.0f);  // the last block stays
  // A removed unit belongs to the caller again, so the test deletes both.
  delete lead;
  delete other;
}

TEST_F(SimGroupTest, CreatedUnitsAreTheFirstUnnamedThenNumberedCopies) {
  WriteScript("crafts/unit.ini", "class=craft\ntype=head\nBLOCK\ntype=worldsim\ntu=7\npu=2\n");
  SimGroup group(nullptr);
  // Named before the units are made, because the copies build their names from it.
  group.SetName("blue");
  group.CreateUnits("crafts.unit", 3);
  ASSERT_EQ(group.units.size(), 3u);
  std::vector<std::string> names;
  for (SimUnit* unit : group.units) {
    names.emplace_back(unit->GetName());
    EXPECT_FLOAT_EQ(unit->attributes.tu, 7.0f);
    EXPECT_EQ(unit->group, &group);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"", "blue-1", "blue-2"}));
  // pu is summed over the units: 3 times 2.
  EXPECT_FLOAT_EQ(group.attributes.pu, 6.0f);
  EXPECT_EQ(group.FindById(0), nullptr);
  EXPECT_EQ(group.FindByName("blue-2"), group.units[2]);
  // An empty name finds nothing, even though the first unit's name is empty.
  EXPECT_EQ(group.FindByName(""), nullptr);
}

}  // namespace
