// Loading a mission file: its progress lines, its objectives and what a missing file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(MissionLoadingTest, ASecondMissionAddsToTheObjectivesAndMayNameEarlierParents) {
  LoadMissionText("first", "type=objective\nname=root\nopen=1\n");
  LoadMissionText("second", "type=objective\nname=late\nparent=root\n");
  EXPECT_EQ(States(), "root:o-- late:---");
  EXPECT_EQ(engine->objectives.size(), 1u);
}

}  // namespace
