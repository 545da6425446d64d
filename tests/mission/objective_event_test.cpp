// The broadcast of events to the objectives and the campaign variables that carry their
// parameters, now and after a delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/affiliation_factories.h"
#include "script/call_dispatch.h"
#include "script/lexicon.h"
#include "tests/mission/mission_fixture.h"

namespace {

using ObjectiveEventTest = MissionTest;

TEST_F(ObjectiveEventTest, OnlyOpenUnfinishedTopLevelObjectivesAndTheirOpenChildrenHearIt) {
  Start(
      "type=objective\nname=open\ndescription=Open\nopen=1\nBLOCK\n"
      "type=objective\nname=child\ndescription=Open child\nparent=open\nopen=1\nBLOCK\n"
      "type=objective\nname=shut\ndescription=Shut child\nparent=open\nBLOCK\n"
      "type=objective\nname=dormant\ndescription=Dormant\nBLOCK\n"
      "type=objective\nname=under\ndescription=Under dormant\nparent=dormant\nopen=1\nBLOCK\n"
      "type=objective\nname=done\ndescription=Done\nopen=1\ncompleted=1\nBLOCK\n"
      "type=objective\nname=lost\ndescription=Lost\nopen=1\non_lose=call objective_fail(\"\");\n");
  Send("lose");
  const std::int32_t mark = Mark();
  Send("ping");
  EXPECT_EQ(LinesStarting(mark, "Event "),
            (std::vector<std::string>{"Event ping: Open", "Event ping: Open child"}));
}

TEST_F(ObjectiveEventTest, AnObjectiveFinishedEarlierInTheSameBroadcastDoesNotHearIt) {
  Start(
      "type=objective\nname=first\ndescription=First\nopen=1\n"
      "on_go=call objective_complete(\"second\", \"\");\nBLOCK\n"
      "type=objective\nname=second\ndescription=Second\nopen=1\n");
  const std::int32_t mark = Mark();
  Send("go");
  EXPECT_EQ(LinesStarting(mark, "Event "),
            (std::vector<std::string>{"Event go: First", "Event complete: Second"}));
}

TEST_F(ObjectiveEventTest, ObjectivesAddedByAHandlerHearTheSameBroadcast) {
  WriteScript("missions/more.ini", "type=objective\nname=more\ndescription=More\nopen=1\n");
  Start(
      "type=objective\nname=first\ndescription=First\nopen=1\n"
      "on_ping=call exec(\"loadmission(missions.more)\");\n");
  const std::int32_t mark = Mark();
  Send("ping");
  // Marked open in its file, the new objective takes events before it is validated.
  EXPECT_EQ(LinesStarting(mark, "Event "),
            (std::vector<std::string>{"Event ping: First", "Event ping: More"}));
}

// The test's stand-in for a handler that removes objectives: "msg_drop" deletes the second
// objective of the Engine's list.
void DropSecondObjective(ScriptCallFrame&) {
  std::vector<ObjectivePort*>& list = gEngine->objectives;
  if (list.size() < 2) return;
  ObjectivePort* doomed = list[1];
  list.erase(list.begin() + 1);
  delete doomed;
}

TEST_F(ObjectiveEventTest, ObjectivesRemovedByAHandlerAreSkippedAndTheWalkGoesOn) {
  const ScriptFunctionHandler saved = GetScriptFunctionHandler(kFnMessage);
  SetScriptFunctionHandler(kFnMessage, DropSecondObjective);
  Start(
      "type=objective\nname=one\ndescription=One\nopen=1\non_ping=call msg_drop();\nBLOCK\n"
      "type=objective\nname=two\ndescription=Two\nopen=1\nBLOCK\n"
      "type=objective\nname=three\ndescription=Three\nopen=1\n");
  const std::int32_t mark = Mark();
  Send("ping");
  SetScriptFunctionHandler(kFnMessage, saved);
  EXPECT_EQ(LinesStarting(mark, "Event "),
            (std::vector<std::string>{"Event ping: One", "Event ping: Three"}));
}

TEST_F(ObjectiveEventTest, CampaignNumbersAreStoredWithFloatPrecision) {
  engine->SetWorldSimNumber("range", 0.1f);
  EXPECT_EQ(manager->GetNumber("range"), static_cast<double>(0.1f));
  EXPECT_NE(manager->GetNumber("range"), 0.1);
  engine->SetWorldSimSymbol("range", "far");  // a text replaces the number
  EXPECT_STREQ(manager->GetText("range").GetText(), "far");
  delete engine->worldSimulation;
  engine->worldSimulation = nullptr;
  manager = nullptr;
  engine->SetWorldSimNumber("lost", 1.0f);  // outside a campaign: nothing, no message
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ObjectiveEventTest, TimedEventsFireLaterAndTheAffiliationResetDropsThem) {
  const std::string mission =
      "type=objective\nname=wait\ndescription=Waiting\nopen=1\n"
      "on_open=call objective_event_timeout(\"late\", 1);\n";
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "no reset");
    engine->DestroyObjectives();
    Start(mission);
    ASSERT_EQ(engine->timers.size(), 1u);
    if (reset) ResetAffiliations(*engine);
    const std::int32_t mark = Mark();
    for (int i = 0; i < 60; ++i) Tick(0.02f);
    const std::vector<std::string> expected =
        reset ? std::vector<std::string>{} : std::vector<std::string>{"Event late: Waiting"};
    EXPECT_EQ(LinesStarting(mark, "Event "), expected);
  }
}

}  // namespace
