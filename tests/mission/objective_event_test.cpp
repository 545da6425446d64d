// The broadcast of events to the objectives and the campaign variables that carry their
// parameters, now and after a delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/affiliation_factories.h"
#include "script/call_dispatch.h"
#include "script/deferred_release.h"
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

// The test's stand-in for the console line that quits to the main menu: "msg_clear" destroys
// every objective, as dropping the player does.
void DestroyAllObjectives(ScriptCallFrame&) { gEngine->DestroyObjectives(); }

// An objective's "open" script that ends the game or loads other objectives while the
// objectives validate: the walk goes on over the list as it is now; each objective of the
// list validates once.
TEST_F(ObjectiveEventTest, AnOpenScriptThatReplacesTheObjectivesLeavesTheValidationSound) {
  const ScriptFunctionHandler saved = GetScriptFunctionHandler(kFnMessage);
  SetScriptFunctionHandler(kFnMessage, DestroyAllObjectives);
  std::string more;
  for (int i = 0; i < 20; ++i) {
    more += "type=objective\nname=m" + std::to_string(i) + "\ndescription=More\nopen=1\nBLOCK\n";
  }
  WriteScript("missions/more.ini", more);
  struct Case {
    const char* what;
    const char* script;
    bool secondValidated;  // the objective after the first in the old list
    std::size_t moreValidated;
  };
  const Case cases[] = {
      {"quit to the menu", "call msg_clear();", false, 0},
      {"load a mission", "call exec(\"loadmission(missions.more)\");", true, 20},
      {"quit, then load", "call msg_clear(); call exec(\"loadmission(missions.more)\");", false,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->DestroyObjectives();
    const std::int32_t mark = Mark();
    Start(std::string("type=objective\nname=first\ndescription=First\nopen=1\non_open=") +
          c.script + "\nBLOCK\ntype=objective\nname=second\ndescription=Second\nopen=1\n");
    Tick();
    EXPECT_EQ(LinesStarting(mark, "Validate: Second").size(), c.secondValidated ? 1u : 0u);
    EXPECT_EQ(LinesStarting(mark, "Validate: More").size(), c.moreValidated);
    ReleaseObjectsAfterScriptRuns();
  }
  SetScriptFunctionHandler(kFnMessage, saved);
}

TEST_F(ObjectiveEventTest, AnEventThatSendsItselfStopsAtTheNestingLimit) {
  manager->SetNumberOrAdd("echoes", 0);
  Start(
      "type=objective\nname=echo\ndescription=Echo\nopen=1\n"
      "on_ping=$echoes = $echoes + 1; call objective_event(\"ping\");\n");
  const std::int32_t mark = Mark();
  Send("ping");
  EXPECT_EQ(manager->GetNumber("echoes"), 16.0);
  EXPECT_EQ(
      LinesStarting(mark, "Event 'ping'"),
      (std::vector<std::string>{"Event 'ping' not sent: objective events nest at most 16 deep"}));
  Send("ping");  // the depth is back to 0
  EXPECT_EQ(manager->GetNumber("echoes"), 32.0);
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
