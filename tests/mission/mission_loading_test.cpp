// Loading a mission file: its progress lines, its objectives and what a missing file gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mission/conversation.h"
#include "platform/win/messagebox.h"
#include "tests/mission/mission_fixture.h"

namespace {

using MissionLoadingTest = MissionTest;

TEST_F(MissionLoadingTest, HeadsPrintTheirDescriptionsAndObjectivesJoinInFileOrder) {
  const std::int32_t mark = Mark();
  EXPECT_TRUE(
      LoadMissionText("two",
                      "type=head\ndescription=First head\nBLOCK\ntype=head\nBLOCK\n"
                      "type=objective\nname=child\nparent=top\nBLOCK\n"  // its parent comes later
                      "type=objective\nname=top\nBLOCK\n"
                      "type=objective\nname=inner\nparent=top\nBLOCK\n"
                      "type=other\nname=ignored\nBLOCK\n"
                      "label=kept\ntype=objective\nname=labelled\n"));
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"Loading mission missions.two", "Description: First head",
                                      "Description: no description available"}));
  EXPECT_EQ(States(), "child:--- top:--- inner:---");
  EXPECT_EQ(actions, (std::vector<std::int32_t>{-8, -8}));
}

TEST_F(MissionLoadingTest, AMissingMissionFileLoadsNothing) {
  const std::int32_t mark = Mark();
  EXPECT_FALSE(LoadMission(*engine, "missions.nosuch"));
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Loading mission missions.nosuch"}));
  EXPECT_TRUE(engine->objectives.empty());
  EXPECT_TRUE(engine->conversations.empty());
}

TEST_F(MissionLoadingTest, AMissionWithoutConversationFileHasNone) {
  EXPECT_TRUE(LoadMissionText("quiet", "type=head\ndescription=Quiet\n"));
  EXPECT_TRUE(engine->conversations.empty());
  // A name without "." is a file in the scripts folder; its conversation file would have an
  // empty name.
  WriteScript("solo.ini", "type=objective\nname=solo\n");
  EXPECT_TRUE(LoadMission(*engine, "solo"));
  EXPECT_NE(Get("solo"), nullptr);
  EXPECT_TRUE(engine->conversations.empty());
  EXPECT_TRUE(boxes.empty());
}

// "conversation: branch(line, ...) ..." for each of the Engine's conversations, its current
// branch marked "*".
std::string Shape(const std::vector<ConversationPort*>& conversations) {
  std::string text;
  for (ConversationPort* port : conversations) {
    auto* conversation = static_cast<Conversation*>(port);
    text += std::string(conversation->GetName()) + ":";
    for (const auto& branch : conversation->GetBranches()) {
      text += std::string(" ") + branch->GetName() +
              (branch.get() == conversation->GetCurrentBranch() ? "*" : "") + "(";
      for (const auto& line : branch->GetLines()) text += std::string(line->text.GetText()) + ",";
      text += ")";
    }
    text += "; ";
  }
  return text;
}

TEST_F(MissionLoadingTest, ConversationBlocksGroupByTheLatestConversationAndBranch) {
  WriteScript("conversations/talks.ini",
              "type=line\nline=no branch yet\nBLOCK\ntype=branch\nname=early\nBLOCK\n"
              "type=conversation\nname=first\nBLOCK\n"
              "type=branch\nname=a1\nopen=1\nparent=-1\nBLOCK\ntype=line\nline=one\nBLOCK\n"
              "type=branch\nname=a2\nBLOCK\ntype=line\nline=two\nBLOCK\n"
              "type=conversation\nname=second\nBLOCK\n"
              "type=line\nline=joins a2\nBLOCK\n"  // before the second one's first branch
              "type=other\nline=ignored\nBLOCK\n"
              "type=branch\nname=b1\nopen=1\nparent=-1\nBLOCK\ntype=line\nline=three\n");
  EXPECT_TRUE(LoadMissionText("talks", "type=head\n"));
  // Both are begun: their first open branch is current.
  EXPECT_EQ(Shape(engine->conversations),
            "first: a1*(one,) a2(two,joins a2,); second: b1*(three,); ");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MissionLoadingTest, ASecondMissionAddsToTheObjectivesAndMayNameEarlierParents) {
  LoadMissionText("first", "type=objective\nname=root\nopen=1\n");
  LoadMissionText("second", "type=objective\nname=late\nparent=root\n");
  EXPECT_EQ(States(), "root:o-- late:---");
  EXPECT_EQ(engine->objectives.size(), 1u);
}

// A mission whose opening objective loads a mission (itself, or one that loads it back).
TEST_F(MissionLoadingTest, MissionsLoadingEachOtherAsTheyOpenStopAtTheDepthLimit) {
  const auto opensLoading = [](const char* next) {
    return std::string("type=objective\nname=a\nopen=1\non_open=call exec(\"loadmission(") + next +
           ")\");\n";
  };
  WriteScript("missions/loop.ini", opensLoading("missions.loop"));
  WriteScript("missions/ping.ini", opensLoading("missions.pong"));
  WriteScript("missions/pong.ini", opensLoading("missions.ping"));
  const struct {
    const char* first;
    const char* refused;
  } cases[] = {{"missions.loop", "missions.loop"}, {"missions.ping", "missions.ping"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    engine->DestroyObjectives();
    const std::int32_t mark = Mark();
    ASSERT_TRUE(LoadMission(*engine, c.first));
    for (int frame = 0; frame < 40; ++frame) Tick();
    // Sixteen loads in a row, then one line naming the mission not loaded.
    EXPECT_EQ(LinesStarting(mark, "Loading mission ").size(), 16u);
    EXPECT_EQ(engine->objectives.size(), 16u);
    EXPECT_EQ(LinesStarting(mark, "Mission "),
              std::vector<std::string>{std::string("Mission ") + c.refused +
                                       " not loaded: missions loaded as objectives open nest at "
                                       "most 16 deep"});
    // A load from outside an opening starts a new chain.
    EXPECT_TRUE(LoadMission(*engine, "missions.loop"));
  }
}

// A script that does not parse ends the game with a box that keeps its words first and then
// names the file and the objective or conversation block it was written in.
TEST_F(MissionLoadingTest, AParseErrorNamesTheFileAndBlockOfTheScript) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto boxesToStandardError = [] {
    plat::win::SetMessageBoxHook([](const char* caption, const char* text) {
      std::fprintf(stderr, "box: %s / %s\n", caption, text);
    });
  };
  WriteScript("conversations/chat.ini",
              "type=conversation\nname=chat\nBLOCK\ntype=branch\nname=hail\nopen=1\n"
              "parent=-1\nscript=if ($a == 1 { $b = 2; }\n");
  EXPECT_EXIT(
      {
        boxesToStandardError();
        LoadMissionText("chat", "type=head\n");
      },
      ::testing::ExitedWithCode(2),
      R"(box: OV:V error / Parse error in script events: Error: mismatched '\(':)"
      R"((.*)\(in scripts\\conversations\\chat\.ini, branch hail\))");
  EXPECT_EXIT(
      {
        boxesToStandardError();
        LoadMissionText("broken",
                        "type=objective\nname=first\nBLOCK\n"
                        "type=objective\nname=kill_scout\non_destroyed=if (1) { $a = 1;\n");
      },
      ::testing::ExitedWithCode(2),
      R"(box: OV:V error / Parse error in script on_destroyed: Error: mismatched '\{':)"
      R"((.*)\(in scripts\\missions\\broken\.ini, objective kill_scout\))");
}

}  // namespace
