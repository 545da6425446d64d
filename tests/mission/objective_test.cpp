// Mission objectives: how events passed down a tree open, complete and fail objectives, the
// console lines, on-screen messages and display refreshes they give, "next", and event scripts
// that wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "ai/ai_mind.h"
#include "script/script_thread.h"
#include "tests/mission/mission_fixture.h"

namespace {

using ObjectiveTest = MissionTest;

// A parent "p" open with the children described by the rows' blocks.
std::string Tree(const std::string& children) {
  return "type=objective\nname=p\ndescription=Parent\nopen=1\n" + children;
}

TEST_F(ObjectiveTest, EventsThroughTheTreeSetTheFlags) {
  // a and b are required, c optional; a completes on "one", b on "two", c on "three".
  const std::string twoOfThree = Tree(
      "BLOCK\ntype=objective\nname=a\nparent=p\nopen=1\non_one=call objective_complete(\"\");\n"
      "BLOCK\ntype=objective\nname=b\nparent=p\nopen=1\non_two=call objective_complete(\"\");\n"
      "BLOCK\ntype=objective\nname=c\nparent=p\nopen=1\noptional=1\n"
      "on_three=call objective_complete(\"\");\n");
  // q's script completes p's only child a after p has handled the event.
  const std::string kCompletedAside = Tree(
      "BLOCK\ntype=objective\nname=a\nparent=p\nopen=1\nBLOCK\ntype=objective\nname=q\n"
      "open=1\non_go=call objective_complete(\"a\", \"\");\n");
  struct Case {
    const char* what;
    std::string mission;
    std::vector<const char*> events;
    const char* states;
    double subCompleted;  // of p; -1: absent
  };
  const Case cases[] = {
      {"one of the required children", twoOfThree, {"one"}, "p:o-- a:oc- b:o-- c:o--", 1.0 / 3},
      {"the second required child completes the parent in its event (2/3)",
       twoOfThree,
       {"one", "two"},
       "p:oc- a:oc- b:oc- c:o--",
       2.0 / 3},
      {"the optional child alone completes nothing",
       twoOfThree,
       {"three"},
       "p:o-- a:o-- b:o-- c:oc-",
       1.0 / 3},
      {"all optional children: the parent never completes",
       Tree("BLOCK\ntype=objective\nname=a\nparent=p\nopen=1\noptional=1\n"
            "on_go=call objective_complete(\"\");\n"),
       {"go", "go"},
       "p:o-- a:oc-",
       1.0},
      {"required children completed in the file complete the parent when it opens",
       Tree("BLOCK\ntype=objective\nname=a\nparent=p\ncompleted=1\n"),
       {},
       "p:oc- a:-c-",
       -1},
      {"a child opened under a dormant parent gets no broadcast",
       "type=objective\nname=d\nBLOCK\ntype=objective\nname=a\nparent=d\n"
       "on_go=call objective_complete(\"\");\nBLOCK\ntype=objective\nname=q\nopen=1\n"
       "on_go=call objective_open(\"a\", \"\");\n",
       {"go", "go"},
       "d:--- a:o-- q:o--",
       -1},
      {"a child completed outside its parent's event leaves the parent as it was",
       kCompletedAside,
       {"go"},
       "p:o-- a:oc- q:o--",
       -1},
      {"... until the parent's next event completes it",
       kCompletedAside,
       {"go", "go"},
       "p:oc- a:oc- q:o--",
       -1},
      {"a failed required child neither fails nor completes the parent",
       Tree("BLOCK\ntype=objective\nname=a\nparent=p\nopen=1\non_go=call objective_fail(\"\");\n"),
       {"go"},
       "p:o-- a:o-f",
       -1},
      {"completed, then failed from elsewhere",
       "type=objective\nname=a\nopen=1\non_win=call objective_complete(\"\");\nBLOCK\n"
       "type=objective\nname=q\nopen=1\non_lose=call objective_fail(\"a\", \"\");\n",
       {"win", "lose"},
       "a:ocf q:o--",
       -1},
      {"failing opens no next",
       "type=objective\nname=a\nopen=1\nnext=b\non_go=call objective_fail(\"\");\nBLOCK\n"
       "type=objective\nname=b\n",
       {"go"},
       "a:o-f b:---",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->DestroyObjectives();
    Start(c.mission);
    for (const char* event : c.events) Send(event);
    EXPECT_EQ(States(), c.states);
    Objective* p = Get("p");
    if (c.subCompleted >= 0) {
      ASSERT_NE(p, nullptr);
      EXPECT_NEAR(p->GetNumber("sub_completed"), c.subCompleted, 1e-9);
    }
  }
}

TEST_F(ObjectiveTest, StatusAndFractionSymbols) {
  Start(
      Tree("BLOCK\ntype=objective\nname=a\nparent=p\nopen=1\non_go=call objective_fail(\"\");\n"
           "BLOCK\ntype=objective\nname=b\nparent=p\nopen=1\n"));
  Objective* p = Get("p");
  Objective* b = Get("b");
  EXPECT_EQ(p->FindIndex("sub_failed"), -1);  // written only when the count changes
  EXPECT_EQ(b->GetNumber("status"), 0.0);
  Send("go");
  EXPECT_DOUBLE_EQ(p->GetNumber("sub_failed"), 0.5);
  EXPECT_EQ(p->FindIndex("sub_completed"), -1);
  EXPECT_EQ(Get("a")->GetNumber("status"), -2.0);
  b->Complete("");
  EXPECT_EQ(b->GetNumber("status"), 2.0);
  // A completed objective fails once: "fail" fires and the status follows; completing it again
  // does nothing.
  const std::int32_t mark = Mark();
  b->Fail("");
  b->Complete("again");
  b->Fail("");
  EXPECT_EQ(LinesStarting(mark, "Event "),
            (std::vector<std::string>{"Event fail: unknown objective"}));
  EXPECT_EQ(b->GetNumber("status"), -2.0);
}

TEST_F(ObjectiveTest, ConsoleLinesOfValidationAndEvents) {
  const std::int32_t mark = Mark();
  Start(
      "type=objective\nname=p\ndescription=Patrol\nopen=1\non_open=call exec(\"echo p ran\");\n"
      "BLOCK\ntype=objective\nname=c\nparent=p\nopen=1\non_open=call exec(\"echo c ran\");\n");
  // The child marked open takes its parent's "open" before the parent's script runs, then opens
  // with its own: its "open" script runs twice.
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"Loading mission missions.m0", "Validate: Patrol",
                                      "Validate: unknown objective", "Event open: Patrol",
                                      "Event open: unknown objective", "c ran", "p ran",
                                      "Event open: unknown objective", "c ran"}));
  Tick();
  EXPECT_EQ(LinesSince(mark).size(), 9u);  // validated once
}

// The first objective completes as the load's validation opens it: the one it names next opens
// then, once, whether or not its file marks it open too.
TEST_F(ObjectiveTest, AnObjectiveOpenedAsTheLoadOpensAnEarlierOneOpensOnce) {
  struct Case {
    std::string name;    // of the objective opened next
    std::string marked;  // its open key
  };
  for (const Case& row : {Case{"unmarked", ""}, Case{"marked", "open=1\n"}}) {
    const std::int32_t mark = Mark();
    Start("type=objective\nname=first-" + row.name + "\nopen=1\nnext=" + row.name +
          "\non_open=call objective_complete(\"\");\nBLOCK\n"
          "type=objective\nname=" +
          row.name + "\n" + row.marked + "on_open=call exec(\"echo " + row.name + " ran\");\n");
    Tick();
    EXPECT_EQ(LinesStarting(mark, row.name + " ran").size(), 1u) << row.name;
    ASSERT_NE(Get(row.name.c_str()), nullptr);
    EXPECT_TRUE(Get(row.name.c_str())->IsOpen()) << row.name;
  }
}

TEST_F(ObjectiveTest, AStepOpenedByItsParentsOpenScriptOpensAgainAfterIt) {
  const std::int32_t mark = Mark();
  Start(
      "type=objective\nname=p\ndescription=Patrol\nopen=1\n"
      "on_open=call objective_open(\"s\", \"\");\nBLOCK\n"
      "type=objective\nname=s\nparent=p\ndescription=Step\non_open=call exec(\"echo s ran\");\n");
  EXPECT_EQ(LinesStarting(mark, "Event open: Step").size(), 2u);
  EXPECT_EQ(LinesStarting(mark, "s ran").size(), 2u);
}

TEST_F(ObjectiveTest, EventsSentWhileAParentOpensReachItsChildrenMarkedOpen) {
  // p's "open" script sends "go": the required children a and b complete on it, c is optional.
  Start(
      "type=objective\nname=p\nopen=1\non_open=call objective_event(\"go\");\n"
      "BLOCK\ntype=objective\nname=a\nparent=p\nopen=1\non_go=call objective_complete(\"\");\n"
      "BLOCK\ntype=objective\nname=b\nparent=p\nopen=1\non_go=call objective_complete(\"\");\n"
      "BLOCK\ntype=objective\nname=c\nparent=p\nopen=1\noptional=1\n");
  EXPECT_EQ(States(), "p:oc- a:oc- b:oc- c:o--");
  EXPECT_NEAR(Get("p")->GetNumber("sub_completed"), 2.0 / 3, 1e-9);
}

TEST_F(ObjectiveTest, AStepThatLoadsMoreStepsOfItsParentAsItOpens) {
  // a's "open" script runs twice (passed down, then its own), each time while its parent walks
  // its steps, and adds three more to them.
  WriteScript("missions/more.ini",
              "type=objective\nname=b\nparent=p\nBLOCK\ntype=objective\nname=c\nparent=p\n"
              "BLOCK\ntype=objective\nname=d\nparent=p\n");
  Start(
      "type=objective\nname=p\nopen=1\nBLOCK\ntype=objective\nname=a\nparent=p\nopen=1\n"
      "on_open=call exec(\"loadmission(missions.more)\");\n");
  EXPECT_EQ(States(), "p:o-- a:o-- b:--- c:--- d:--- b:--- c:--- d:---");
}

TEST_F(ObjectiveTest, AnObjectiveMarkedOpenTakesEventsBeforeItOpens) {
  // Between loading and the next step's validation it already takes the broadcast.
  const std::int32_t mark = Mark();
  LoadMissionText("early", "type=objective\nname=a\ndescription=Early\nopen=1\n");
  Send("arrive");
  Tick();
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"Loading mission missions.early", "Event arrive: Early",
                                      "Validate: Early", "Event open: Early"}));
}

TEST_F(ObjectiveTest, MessagesAndDisplayRefreshes) {
  Start(
      "type=objective\nname=a\nopen=1\non_go=call objective_complete(\"Cleared for patrol\");\n"
      "BLOCK\ntype=objective\nname=b\nopen=1\non_go=call objective_fail(\"Convoy lost\");\n"
      "BLOCK\ntype=objective\nname=quiet\nopen=1\non_go=call objective_complete(\"\");\n");
  actions.clear();
  Send("go");
  ASSERT_EQ(engine->screenMessages.size(), 2u);
  EXPECT_STREQ(engine->screenMessages[0].text.GetText(), "Cleared for patrol");
  EXPECT_EQ(Parts(engine->screenMessages[0].color), (std::vector<float>{0, 1, 0}));
  EXPECT_STREQ(engine->screenMessages[1].text.GetText(), "Convoy lost");
  EXPECT_EQ(Parts(engine->screenMessages[1].color), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(actions, (std::vector<std::int32_t>{-8, -8, -8}));
}

TEST_F(ObjectiveTest, NextOpensTheSiblingBeforeAnyOtherOfTheName) {
  Start(
      "type=objective\nname=b\ndescription=Other\nBLOCK\n"
      "type=objective\nname=p\nopen=1\nBLOCK\n"
      "type=objective\nname=a\nparent=p\nopen=1\nnext=b\non_go=call objective_complete(\"\");\n"
      "BLOCK\ntype=objective\nname=b\nparent=p\ndescription=Sibling\n"
      "BLOCK\ntype=objective\nname=lost\nopen=1\nnext=nowhere\n"
      "on_go=call objective_complete(\"\");\n");
  Send("go");
  EXPECT_EQ(States(), "b:--- p:o-- a:oc- b:o-- lost:oc-");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].second, "Error: objective not found - nowhere");
}

TEST_F(ObjectiveTest, AReFiredEventRestartsItsWaitingScriptWhichRunsOncePerTick) {
  manager->SetNumberOrAdd("started", 0);
  manager->SetNumberOrAdd("done", 0);
  Start(
      "type=objective\nname=a\nopen=1\n"
      "SCRIPT=on_ping\n$started = $started + 1;\ncall wait(1);\n$done = $done + 1;\n"
      "END SCRIPT\n");
  Send("ping");
  Tick(0.5f);
  Send("ping");  // starts over while it waits
  ScriptThread* thread = Get("a")->GetEventThread("ping");
  EXPECT_EQ(std::count(engine->runningScripts.begin(), engine->runningScripts.end(), thread), 1);
  EXPECT_EQ(manager->GetNumber("started"), 2.0);
  // Stepped twice per tick, the wait would end after half its time.
  for (int i = 0; i < 6; ++i) Tick(0.1f);
  EXPECT_EQ(manager->GetNumber("done"), 0.0);
  for (int i = 0; i < 6; ++i) Tick(0.1f);
  EXPECT_EQ(manager->GetNumber("done"), 1.0);
  EXPECT_TRUE(engine->runningScripts.empty());  // finished: off the list, kept by its entry
  EXPECT_NE(Get("a")->GetEventThread("ping"), nullptr);
}

TEST_F(ObjectiveTest, AScriptRestartedInTheTickItFinishedKeepsRunning) {
  manager->SetNumberOrAdd("pings", 0);
  Start(
      "type=objective\nname=a\nopen=1\non_ping=call wait(0.1); $pings = $pings + 1;\nBLOCK\n"
      "type=objective\nname=b\nopen=1\non_go=call wait(0.1); call objective_event(\"ping\");\n");
  Send("ping");
  Send("go");
  // a's script ends, then b's (later on the running list) starts it again in the same tick.
  Tick(0.1f);
  EXPECT_EQ(manager->GetNumber("pings"), 1.0);
  EXPECT_EQ(engine->runningScripts, std::vector<ScriptThread*>{Get("a")->GetEventThread("ping")});
  Tick(0.1f);
  EXPECT_EQ(manager->GetNumber("pings"), 2.0);
}

TEST_F(ObjectiveTest, DestroyedObjectivesTakeTheirWaitingThreadsOffTheRunningList) {
  Start(
      "type=objective\nname=p\nopen=1\non_ping=call wait(5); $late = 1;\nBLOCK\n"
      "type=objective\nname=c\nparent=p\nopen=1\non_ping=call wait(5); $late = 1;\n");
  Send("ping");
  ASSERT_EQ(engine->runningScripts.size(), 2u);
  engine->DestroyObjectives();
  EXPECT_TRUE(engine->runningScripts.empty());
  EXPECT_TRUE(engine->objectives.empty());
  Tick(6.0f);  // nothing left to step
}

TEST_F(ObjectiveTest, BlockKeysAndEventScriptBindings) {
  Start(
      "type=objective\nname=a\noptional=yes\nopen=0\ncompleted=2\n"
      "on_go=call exec(\"echo first\");\non_go=call exec(\"echo second\");\n"
      "BLOCK\ntype=objective\nname=b\nparent=missing\noptional=1\n");
  Objective* a = Get("a");
  EXPECT_FALSE(a->IsOptional());  // a word without digits leaves the flag clear
  EXPECT_FALSE(a->IsOpen());
  EXPECT_TRUE(a->IsCompleted());
  EXPECT_EQ(Get("b")->GetParentObjective(), nullptr);  // an unknown parent: top level
  EXPECT_EQ(engine->objectives.size(), 2u);
  const std::int32_t mark = Mark();
  a->FireEvent("go");  // the second script of the event replaced the first
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Event go: unknown objective", "second"}));
  a->SetEventScript("go", nullptr);
  a->FireEvent("go");
  EXPECT_EQ(LinesSince(mark).size(), 3u);
  EXPECT_EQ(a->GetEventThread("go"), nullptr);
}

TEST_F(ObjectiveTest, OpeningAnAwareObjectiveReplaysWhatTheCraftsAlreadyNoticed) {
  auto* blue = static_cast<Affiliation*>(engine->FindAffiliation("blue"));
  ASSERT_NE(blue, nullptr);
  const auto place = [this](const char* name, Affiliation* side, double x) {
    auto* craft = new Craft(name, "config=crafts.bare", nullptr);
    craft->SetAffiliation(side);
    craft->SetPosition(Position::FromDoubles(x, 0, 0));
    craft->JoinDimension(world);
    return craft;
  };
  Craft* scout = place("scout", blue, 0);
  Craft* stranger = place("stranger", nullptr, 500);
  auto* mind = new AIMind(scout);
  scout->aiMind = mind;
  mind->Aware(stranger);  // before the mission: no objective hears it
  Start(
      "type=objective\nname=watch\ndescription=Watch\n"
      "on_aware=call exec(\"echo \" + $aware_who_name + \" saw \" + $aware_of_name);\n");
  const std::int32_t mark = Mark();
  Get("watch")->Activate();
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Event open: Watch", "Event aware: Watch",
                                                        "scout saw stranger"}));
  EXPECT_EQ(manager->GetNumber("aware_of"), static_cast<double>(stranger->GetId()));
}

}  // namespace
