// Loading a campaign: its head and extra blocks, the start star system with "$" names, the
// world simulation rebuilt with its campaign variables, and the events that reach the
// mission's objectives afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mission/campaign_loading.h"
#include "mission/conversation.h"
#include "platform/win/messagebox.h"
#include "script/deferred_release.h"
#include "tests/mission/mission_fixture.h"

namespace {

// Each test writes campaign text to a file, loads it through LoadCampaign on the fixture's Engine
// and checks what is left in the world, the simulation, the objectives and the screen messages.
// The side, unit, star system and mission are in place before the load, since the campaign text
// refers to them by name. Console lines printed after a mark show whether a star system was
// entered and in what order things were read. The conversation tests load the same campaign twice,
// to see what the second load replaces, stops or keeps alive.
class CampaignTest : public MissionTest {
 protected:
  // "blue" is at home in the star system "home" and spends its budget on groups of one unit.
  void WriteGameFiles() override {
    // The star is written before LoadGalaxy runs, and the unit before the side whose fleet names
    // it as crafts.unit.
    WriteStar("home", 10, 10, "BLOCK\ntype=navpoint\nname=nav1\n");
    LoadGalaxy();
    WriteScript("crafts/unit.ini", "class=craft\ntype=head\nBLOCK\ntype=worldsim\ntu=1\ntl=1\n");
    WriteSide("blue",
              "BLOCK\ntype=worldsim\ncms=3\ntl=1\nBLOCK\ntype=fleet\nname=t\n"
              "craft=crafts.unit\n");
  }

  // A skip in the base SetUp returns only from that function, so the derived one has to ask
  // IsSkipped itself before it goes on.
  void SetUp() override {
    MissionTest::SetUp();
    if (IsSkipped()) return;
    // The handler completes the objective only when player_jump_to holds "aurin"; a jump to
    // another place leaves it open.
    WriteScript("missions/first.ini",
                "type=head\ndescription=The first mission\nBLOCK\n"
                "type=objective\nname=travel\ndescription=Travel\nopen=1\n"
                "on_player_jump=if ($player_jump_to == \"aurin\") "
                "{ call objective_complete(\"Jumped\"); };\n");
  }

  // The file goes to campaigns/NAME.ini while LoadCampaign gets the bare name: "first" here stands
  // for campaigns/first.ini.
  void Load(const std::string& name, const std::string& text) {
    WriteScript("campaigns/" + name + ".ini", text);
    LoadCampaign(*engine, name.c_str(), "");
  }

  // Compares whole lines, not parts of them. The mark must be taken before the load whose output
  // is in question.
  bool Printed(std::int32_t mark, const std::string& line) const {
    const std::vector<std::string> lines = LinesSince(mark);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // "blue" is the only side written here, so it is affiliation 0. The count is 0 while the
  // simulation has not started and has made no groups.
  std::size_t GroupsOfBlue() const {
    std::size_t groups = 0;
    for (Fleet* fleet : manager->GetAffiliations().at(0)->fleets) groups += fleet->groups.size();
    return groups;
  }
};

// Of the two ships, only the one without a label is placed. The "late-head" block replaces the
// first description, and the "plain" block after it, having none, does not blank it.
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
  // Both lines must be found before their positions are compared: a missing one would be the end
  // iterator and would count as coming last.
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
  // "$blue_home" is looked up and gives "home", which the second row names directly. "$nosuch"
  // finds no variable, so no system is entered, yet the load returns instead of ending the game as
  // an unknown plain name does.
  const Case cases[] = {{"$blue_home", true}, {"home", true}, {"$nosuch", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begin);
    // A new mark for each row keeps the line printed by an earlier row from counting for this one.
    const std::int32_t mark = Mark();
    Load("dollar", std::string("begin-starsystem=") + c.begin + "\n");
    EXPECT_EQ(Printed(mark, "Processing file starsystems.home"), c.loaded);
  }
}

// The mission does not depend on the star system: its objective exists after the load although the
// simulation made no groups.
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
  // The variable exists in the simulation's store before the mission whose script assigns $score
  // is loaded; the test reads the result back from that same store.
  manager->SetNumberOrAdd("score", 0);
  Load("first", "mission=missions.first\n");
  WriteScript("missions/score.ini", "type=objective\nname=scorer\nopen=1\non_ping=$score = 7;\n");
  LoadMission(*engine, "missions.score");
  Tick();
  manager->SetTextOrAdd("pilot", "venn");
  // Kept to compare addresses after the second load: the simulation must be the same object, since
  // scripts hold on to its variables.
  AffiliationManager* before = manager;
  Load("second", "description=Again\n");
  EXPECT_EQ(engine->worldSimulation, before);  // rebuilt in place
  EXPECT_STREQ(manager->GetText("pilot").GetText(), "");
  EXPECT_EQ(manager->GetNumber("score"), 0.0);
  // Threads bound to the variables before keep working.
  Send("ping");
  // The second load put score back to 0, and the ping makes it 7, so the objective loaded before
  // that load still answers and writes where the manager reads.
  EXPECT_EQ(manager->GetNumber("score"), 7.0);
}

TEST_F(CampaignTest, WithoutWorldSimulationANewOneIsMade) {
  delete engine->worldSimulation;
  // The Engine's pointer is cleared so that the load finds no simulation. The fixture's manager
  // still points at the deleted one until it is set to the new one below.
  engine->worldSimulation = nullptr;
  Load("fresh", "description=Fresh\n");
  ASSERT_NE(engine->worldSimulation, nullptr);
  manager = static_cast<AffiliationManager*>(engine->worldSimulation);
  EXPECT_EQ(manager->GetAffiliations().size(), 1u);
}

// The one box comes from reading the file; the load adds no second one and leaves objectives,
// messages and world alone.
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
  // The symbol is set before the event is sent because the handler compares $player_jump_to as it
  // runs.
  engine->SendObjectiveEvent("player_jump");
  EXPECT_TRUE(Get("travel")->IsCompleted());
  EXPECT_STREQ(engine->screenMessages.back().text.GetText(), "Jumped");
}

// The mission's conversation, given to a wingman's unit; its greeting opens a later branch and
// waits in a script, and "again" loads the campaign anew from its own script.
class CampaignConversationTest : public CampaignTest {
 protected:
  // "hello" is the top-level branch (parent -1) and the other two are its replies. Its script
  // leaves step at 1 during the wait and sets 2 only if it is allowed to finish.
  void SetUp() override {
    CampaignTest::SetUp();
    if (IsSkipped()) return;
    WriteScript("conversations/first.ini",
                "type=conversation\nname=talk\n"
                "BLOCK\ntype=branch\nname=hello\ntitle=Hello\nopen=1\nparent=-1\n"
                "open_after=later\nSCRIPT\n$step = 1; call wait(5); $step = 2;\nEND SCRIPT\n"
                "BLOCK\ntype=line\nline=Hi\n"
                "BLOCK\ntype=branch\nname=later\ntitle=Later\nparent=hello\n"
                "BLOCK\ntype=branch\nname=again\ntitle=Again\nopen=1\nparent=hello\n"
                "SCRIPT\ncall exec(\"loadcampaign(talking)\");\n$after = 1;\nEND SCRIPT\n");
    // The ship asks for the conversation "talk", which arrives with the mission, so this depends
    // on the mission being loaded before the ship is placed.
    WriteScript("campaigns/talking.ini",
                "begin-starsystem=home\nmission=missions.first\n"
                "BLOCK\ntype=worldship\nname=venn\nconfig=crafts.bare\naffiliation=blue\n"
                "unit=wing\nconversation=talk\n");
  }

  // Looks the conversation up by name on each call, so after a load it gives the new one, while a
  // pointer kept from before does not.
  Conversation* Talk() { return static_cast<Conversation*>(engine->FindConversation("talk")); }
};

TEST_F(CampaignConversationTest, ASecondLoadPlaysTheConversationAsWrittenAndStopsItsScripts) {
  LoadCampaign(*engine, "talking", "");
  Conversation* old = Talk();
  ASSERT_NE(old, nullptr);
  EXPECT_NE(old->GetOwner(), nullptr) << "the wingman's unit holds it";
  // Other scripts may already be running, so the checks compare with this count and not with zero.
  const std::size_t running = engine->runningScripts.size();
  old->FindBranch("hello")->Select();
  EXPECT_TRUE(old->FindBranch("later")->open);
  ASSERT_EQ(engine->runningScripts.size(), running + 1) << "the greeting's script waits";
  // An entry for the old conversation is queued by hand, to show that the load empties the queue
  // and leaves no pointer to it there.
  engine->conversationQueue.push_back({old, nullptr});

  LoadCampaign(*engine, "talking", "");
  ASSERT_EQ(engine->conversations.size(), 1u) << "the last game's conversation is gone";
  Conversation* fresh = Talk();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->FindBranch("hello")->used);
  EXPECT_TRUE(fresh->FindBranch("hello")->open);
  EXPECT_FALSE(fresh->FindBranch("later")->open);
  EXPECT_NE(fresh->GetOwner(), nullptr);
  EXPECT_TRUE(engine->conversationQueue.empty());
  // The old greeting's thread left with its branch: it never finishes.
  EXPECT_EQ(engine->runningScripts.size(), running);
  // Six seconds is longer than the script's wait(5), so a thread that had survived the load would
  // now set step to 2.
  Tick(6.0f);
  EXPECT_EQ(engine->GetNumber("step"), 1.0);
}

TEST_F(CampaignConversationTest, ABranchThatLoadsTheCampaignOutlivesItsOwnScriptRun) {
  LoadCampaign(*engine, "talking", "");
  Conversation* old = Talk();
  ASSERT_NE(old, nullptr);
  // Select runs the script at once, and the script loads the campaign while its own branch is
  // still executing. The old conversation must therefore stay allocated until the run is over.
  old->FindBranch("again")->Select();
  EXPECT_EQ(engine->GetNumber("after"), 1.0) << "the script ran on after the load";
  ASSERT_EQ(engine->conversations.size(), 1u);
  // The old conversation is still waiting for its release, so the new one cannot have been given
  // the same address and the comparison is meaningful.
  EXPECT_NE(Talk(), old);
  EXPECT_FALSE(Talk()->FindBranch("again")->used);
  ReleaseObjectsAfterScriptRuns();  // the old conversation goes here (ASan)
  EXPECT_EQ(ObjectsWaitingForScriptRuns(), 0);
}

using CampaignDeathTest = CampaignTest;

// EXPECT_EXIT runs the block in a child process, so neither the exit nor the message box hook
// reaches the other tests. The hook prints the box to stderr because that is the output the
// expected text is matched against.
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
