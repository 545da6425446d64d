// Loading a campaign: its head and extra blocks, the start star system with "$" names, the
// world simulation rebuilt with its campaign variables, and the events that reach the
// mission's objectives afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mission/campaign_loading.h"
#include "platform/win/messagebox.h"
#include "tests/mission/mission_fixture.h"

namespace {

class CampaignTest : public MissionTest {
 protected:
  // "blue" is at home in the star system "home" and spends its budget on groups of one unit.
  void WriteGameFiles() override {
    WriteStar("home", 10, 10, "BLOCK\ntype=navpoint\nname=nav1\n");
    LoadGalaxy();
    WriteScript("crafts/unit.ini", "class=craft\ntype=head\nBLOCK\ntype=worldsim\ntu=1\ntl=1\n");
    WriteSide("blue",
              "BLOCK\ntype=worldsim\ncms=3\ntl=1\nBLOCK\ntype=fleet\nname=t\n"
              "craft=crafts.unit\n");
  }

  void SetUp() override {
    MissionTest::SetUp();
    if (IsSkipped()) return;
    WriteScript("missions/first.ini",
                "type=head\ndescription=The first mission\nBLOCK\n"
                "type=objective\nname=travel\ndescription=Travel\nopen=1\n"
                "on_player_jump=if ($player_jump_to == \"aurin\") "
                "{ call objective_complete(\"Jumped\"); };\n");
  }

  void Load(const std::string& name, const std::string& text) {
    WriteScript("campaigns/" + name + ".ini", text);
    LoadCampaign(*engine, name.c_str(), "");
  }

  bool Printed(std::int32_t mark, const std::string& line) const {
    const std::vector<std::string> lines = LinesSince(mark);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::size_t GroupsOfBlue() const {
    std::size_t groups = 0;
    for (Fleet* fleet : manager->GetAffiliations().at(0)->fleets) groups += fleet->groups.size();
    return groups;
  }
};

TEST_F(CampaignTest, TheHeadNamesTheStartAndBlocksWithoutLabelArePlacedThere) {
  const std::int32_t mark = Mark();
  Load("first",
       "type=head\nbegin-starsystem=home\ndescription=First words\nmission=missions.first\n"
       "BLOCK\ntype=ship\nname=placed\nconfig=crafts.bare\n"
       "BLOCK\nlabel=later\ntype=ship\nname=kept\nconfig=crafts.bare\n"
       "BLOCK\nlabel=late-head\ndescription=Last words\n"
       "BLOCK\nname=plain\n");
  const std::vector<std::string> lines = LinesSince(mark);
  const auto mission = std::find(lines.begin(), lines.end(), "Loading mission missions.first");
  const auto system = std::find(lines.begin(), lines.end(), "Processing file starsystems.home");
  ASSERT_NE(mission, lines.end());
  ASSERT_NE(system, lines.end());
  EXPECT_LT(mission, system);  // the mission's conversations exist before the crafts come
  EXPECT_NE(world->FindObjectByName("placed"), nullptr);
  EXPECT_EQ(world->FindObjectByName("kept"), nullptr);
  EXPECT_STREQ(world->GetName(), "home");
  // The last head's description, shown after everything is loaded.
  ASSERT_FALSE(engine->screenMessages.empty());
  EXPECT_STREQ(engine->screenMessages.back().text.GetText(), "Last words");
  EXPECT_EQ(Parts(engine->screenMessages.back().color), (std::vector<float>{0.05f, 1.0f, 0.1f}));
  EXPECT_GT(GroupsOfBlue(), 0u);  // the simulation started
  EXPECT_FALSE(engine->console->loading);
}

TEST_F(CampaignTest, TheStartStarSystemMayNameACampaignVariable) {
  struct Case {
    const char* begin;
    bool loaded;
  };
  const Case cases[] = {{"$blue_home", true}, {"home", true}, {"$nosuch", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begin);
    const std::int32_t mark = Mark();
    Load("dollar", std::string("begin-starsystem=") + c.begin + "\n");
    EXPECT_EQ(Printed(mark, "Processing file starsystems.home"), c.loaded);
  }
}

TEST_F(CampaignTest, WithoutStartStarSystemNothingIsEnteredButTheDescriptionShows) {
  const std::int32_t mark = Mark();
  Load("nowhere", "type=head\ndescription=Nowhere yet\nmission=missions.first\n");
  EXPECT_FALSE(Printed(mark, "Processing file starsystems.home"));
  EXPECT_EQ(GroupsOfBlue(), 0u);
  EXPECT_NE(Get("travel"), nullptr);
  ASSERT_FALSE(engine->screenMessages.empty());
  EXPECT_STREQ(engine->screenMessages.back().text.GetText(), "Nowhere yet");
}

TEST_F(CampaignTest, ASecondCampaignClearsTheVariablesOfTheSameSimulation) {
  manager->SetNumberOrAdd("score", 0);
  Load("first", "mission=missions.first\n");
  WriteScript("missions/score.ini", "type=objective\nname=scorer\nopen=1\non_ping=$score = 7;\n");
  LoadMission(*engine, "missions.score");
  Tick();
  manager->SetTextOrAdd("pilot", "venn");
  AffiliationManager* before = manager;
  Load("second", "description=Again\n");
  EXPECT_EQ(engine->worldSimulation, before);  // rebuilt in place
  EXPECT_STREQ(manager->GetText("pilot").GetText(), "");
  EXPECT_EQ(manager->GetNumber("score"), 0.0);
  // Threads bound to the variables before keep working.
  Send("ping");
  EXPECT_EQ(manager->GetNumber("score"), 7.0);
}

TEST_F(CampaignTest, WithoutWorldSimulationANewOneIsMade) {
  delete engine->worldSimulation;
  engine->worldSimulation = nullptr;
  Load("fresh", "description=Fresh\n");
  ASSERT_NE(engine->worldSimulation, nullptr);
  manager = static_cast<AffiliationManager*>(engine->worldSimulation);
  EXPECT_EQ(manager->GetAffiliations().size(), 1u);
}

TEST_F(CampaignTest, AMissingCampaignFileGivesOnlyTheReadersBox) {
  const std::int32_t mark = Mark();
  LoadCampaign(*engine, "nosuch", "");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(engine->objectives.empty());
  EXPECT_TRUE(engine->screenMessages.empty());
  EXPECT_FALSE(Printed(mark, "Processing file starsystems.home"));
}

TEST_F(CampaignTest, PlayerJumpReachesTheOpenObjective) {
  Load("first", "begin-starsystem=home\nmission=missions.first\n");
  Tick();
  // What a jump of the player's craft through a gate tells the mission.
  engine->SetWorldSimSymbol("player_jump_to", "aurin");
  engine->SendObjectiveEvent("player_jump");
  EXPECT_TRUE(Get("travel")->IsCompleted());
  EXPECT_STREQ(engine->screenMessages.back().text.GetText(), "Jumped");
}

using CampaignDeathTest = CampaignTest;

TEST_F(CampaignDeathTest, AnUnknownStartStarSystemEndsTheGameWithTheFatalDataCode) {
  WriteScript("campaigns/lost.ini", "begin-starsystem=nowhere\n");
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook(
            [](const char*, const char* text) { std::fprintf(stderr, "box: %s\n", text); });
        LoadCampaign(*engine, "lost", "");
      },
      ::testing::ExitedWithCode(2), "box: Could not find star system specified: nowhere");
}

}  // namespace
