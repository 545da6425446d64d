// The root of the world simulation: one affiliation per frame in turn, the retire list, the
// finds, the crafts handed to it and the campaign variables it stores.
#include <gtest/gtest.h>

#include "tests/ai/world_sim_fixture.h"

namespace {

// Each test writes its side files first and then calls MakeManager, since the manager's
// affiliations come from those files.
class AffiliationManagerTest : public WorldSimTest {
 protected:
  // Which affiliations an update reached: the elapsed time of each.
  std::vector<float> Elapsed() const {
    std::vector<float> all;
    for (SimAffiliation* a : manager->GetAffiliations()) all.push_back(a->elapsed);
    return all;
  }
};

// Each update reaches one affiliation and gives it that frame's time alone, not the time since its
// last turn: after six frames of 1.0 each has 2, not 6.
TEST_F(AffiliationManagerTest, ThreeAffiliationsAreUpdatedInTurnTwiceInSixFrames) {
  WriteSide("a");
  WriteSide("b");
  WriteSide("c");
  MakeManager();
  ASSERT_EQ(manager->GetAffiliations().size(), 3u);
  std::vector<std::vector<float>> seen;
  for (int frame = 0; frame < 6; ++frame) {
    manager->Update(1.0f);
    seen.push_back(Elapsed());
  }
  EXPECT_EQ(seen[0], (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(seen[1], (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(seen[2], (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(seen[5], (std::vector<float>{2, 2, 2}));
}

TEST_F(AffiliationManagerTest, AStaleIndexSkipsOneFrameAndStartsAgainAtTheFirst) {
  WriteSide("a");
  WriteSide("b");
  WriteSide("c");
  MakeManager();
  // 5 lies past the three affiliations. The next update reaches none of them and only puts the
  // index back to 0, so the first one gets its turn a frame later.
  AffiliationManager::RotatingIndex() = 5;
  manager->Update(1.0f);
  EXPECT_EQ(Elapsed(), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(AffiliationManager::RotatingIndex(), 0);
  manager->Update(1.0f);
  EXPECT_EQ(Elapsed(), (std::vector<float>{1, 0, 0}));
}

TEST_F(AffiliationManagerTest, WithoutAffiliationsTheIndexStaysAtZeroAndNothingIsPrinted) {
  // Taken before MakeManager, so that lines printed while the manager is built would count too.
  const std::int32_t mark = Mark();
  MakeManager();
  EXPECT_TRUE(LinesSince(mark).empty());
  manager->Update(1.0f);
  manager->Update(1.0f);
  EXPECT_EQ(AffiliationManager::RotatingIndex(), 0);
  // The manager's own clock adds up both frames even though there is no affiliation to update.
  EXPECT_FLOAT_EQ(manager->elapsed, 2.0f);
}

TEST_F(AffiliationManagerTest, RetiringTwiceDeletesOnce) {
  MakeManager();
  auto* object = new SimGroup(nullptr);
  manager->Retire(object);
  manager->Retire(object);
  EXPECT_EQ(manager->GetRetireCount(), 1);
  // The manager deletes what was retired to it, so the test does not. An update of zero time is
  // enough to empty the list.
  manager->Update(0.0f);  // a second delete would be caught by the sanitizer build
  EXPECT_EQ(manager->GetRetireCount(), 0);
}

TEST_F(AffiliationManagerTest, FindsByIdSkipZeroAndSearchAffiliationsFleetsGroupsUnits) {
  WriteStar("home", 10, 10);
  LoadGalaxy();
  WriteSide("a");
  WriteScript("homearea.ini", "name=a\nx=10\ny=10\nradius=1\n");
  MakeManager();
  SimAffiliation* a = manager->GetAffiliations()[0];
  ASSERT_NE(a->homeFleet, nullptr);
  auto* group = new SimGroup(a->homeFleet);
  // The name is set before the units are made. Their names build on it with a number from 0, so
  // units[1] is found as "g-1".
  group->SetName("g");
  group->CreateUnits("", 2);
  SimUnit* second = group->units[1];
  // With a craft id of 0 on this unit, a search for 0 that did not stop early could match it. The
  // search must give null instead.
  second->craftId = 0;
  EXPECT_EQ(manager->FindSimObjectById(0), nullptr);
  EXPECT_EQ(manager->FindSimObjectById(a->GetId()), a);
  EXPECT_EQ(manager->FindSimObjectById(group->GetId()), group);
  EXPECT_EQ(manager->FindSimObjectById(second->GetId()), second);
  EXPECT_EQ(manager->FindSimObjectByName("g-1"), second);
  EXPECT_EQ(manager->FindSimObjectByName("home"), a->homeFleet);
  EXPECT_EQ(manager->FindAffiliation("a"), a);
  EXPECT_EQ(manager->FindAffiliation("zz"), nullptr);
}

TEST_F(AffiliationManagerTest, CraftsWithoutASimulatedSideAreToldOnTheConsole) {
  WriteSide("a");
  MakeManager();
  Craft* loner = AddCraft(nullptr);
  loner->SetName("loner");
  Affiliation stranger("stranger", "");
  Craft* foreign = AddCraft(nullptr);
  foreign->SetName("foreign");
  foreign->SetAffiliation(&stranger);
  // Taken after the crafts are set up, so that only the lines of the two AssignCraft calls are
  // compared.
  const std::int32_t mark = Mark();
  manager->AssignCraft(loner, nullptr, "");
  manager->AssignCraft(foreign, nullptr, "");
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"No affiliation for craft loner",
                                      "Affiliation does not exist for world: stranger"}));
  EXPECT_EQ(loner->simUnit, nullptr);
  // stranger is a local that ends with the test body, before the fixture's teardown, so the craft
  // must let go of it here.
  foreign->SetAffiliation(nullptr);
}

// Values arrive by two ways, from the craft's OnKilled and from the engine's SetWorldSimSymbol,
// and both are read back here. A craft killed with no attacker gives the killer "0".
TEST_F(AffiliationManagerTest, CampaignVariablesOfKillsAndJumpsLandInTheManager) {
  MakeManager();
  Craft* victim = AddCraft(nullptr);
  victim->SetName("victim");
  victim->OnKilled();
  EXPECT_EQ(Number("destroyed"), std::to_string(victim->GetId()));
  EXPECT_EQ(Text("destroyed_name"), "victim");
  EXPECT_EQ(Number("killer"), "0");
  engine->SetWorldSimSymbol("player_jump_to", "elsewhere");
  EXPECT_EQ(Text("player_jump_to"), "elsewhere");
}

TEST_F(AffiliationManagerTest, ARebuildReleasesTheTreeReadsAgainAndEmptiesTheVariables) {
  WriteSide("a");
  MakeManager();
  // The id is kept instead of the pointer: the rebuild releases the old affiliation, and a new one
  // could be placed at the same address. A different id proves that it was made again, and the old
  // id must find nothing.
  const std::int32_t before = manager->GetAffiliations()[0]->GetId();
  engine->SetWorldSimSymbol("chapter", "two");
  manager->Rebuild();
  EXPECT_EQ(Text("chapter"), "");
  ASSERT_EQ(manager->GetAffiliations().size(), 1u);
  EXPECT_NE(manager->GetAffiliations()[0]->GetId(), before);
  EXPECT_EQ(manager->FindSimObjectById(before), nullptr);
}

}  // namespace
