// Missions that load themselves, or each other, from their objectives' events: each event reaches
// the objectives there were when it was sent, and one game holds at most 64 loads of a mission,
// with one red line naming the mission refused. A campaign whose missions load the next one as
// they complete plays on, also when it is played through again and again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/call_dispatch.h"
#include "tests/mission/mission_fixture.h"

namespace {

// The script function "exec" runs console lines.
constexpr std::int32_t kFnExec = 39;

// The fixture missions: each loads itself from one of its events.
constexpr const char* kTimedSelfLoad =
    "type=head\ndescription=Loads itself as it completes\nBLOCK\n"
    "type=objective\nname=reload\ndescription=Reload\nopen=1\n"
    "on_open=call objective_event_timeout(\"reload\", 0.1);\n"
    "on_reload=call objective_complete(\"\");\n"
    "on_complete=call exec(\"loadmission(missions.timed)\");\n";
std::string LoadsItselfOn(const std::string& mission, const std::string& event) {
  return "type=objective\nname=" + mission + "\ndescription=Loads itself\nopen=1\non_" + event +
         "=call exec(\"loadmission(missions." + mission + ")\");\n";
}
// Two missions that load each other as they complete, a moment after they open.
std::string CompletesLoading(const std::string& next) {
  return "type=objective\nname=turn\ndescription=Turn\nopen=1\n"
         "on_open=call objective_event_timeout(\"done\", 0.1);\n"
         "on_done=call objective_complete(\"\");\n"
         "on_complete=call wait(0.05); call exec(\"loadmission(missions." +
         next + ")\");\n";
}

class MissionCycleTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    if (IsSkipped()) return;
    // The test's guard against a game that loads without end: once the objectives are this many,
    // the script function "exec" does nothing, so that such a game fails the test instead of
    // hanging until the memory is gone.
    saved_ = GetScriptFunctionHandler(kFnExec);
    SetScriptFunctionHandler(kFnExec, [](ScriptCallFrame& frame) {
      if (Held() < kMaxObjectives) saved_(frame);
    });
  }
  void TearDown() override {
    if (saved_) SetScriptFunctionHandler(kFnExec, saved_);
    MissionTest::TearDown();
  }

  // The objectives the game holds, sub-objectives included.
  static std::size_t Held() {
    std::size_t held = 0;
    std::vector<Objective*> pending;
    for (ObjectivePort* port : gEngine->objectives) pending.push_back(AsObjective(port));
    while (!pending.empty()) {
      const Objective* objective = pending.back();
      pending.pop_back();
      if (!objective) continue;
      ++held;
      pending.insert(pending.end(), objective->GetSubObjectives().begin(),
                     objective->GetSubObjectives().end());
    }
    return held;
  }

  static constexpr std::size_t kMaxObjectives = 1000;
  static inline ScriptFunctionHandler saved_ = nullptr;
};

// A handler that loads a mission, the same one or another, as a top-level objective or as a
// step of one: what it adds waits for the next event (marked open in its file, it takes that
// event before it is validated).
TEST_F(MissionCycleTest, ObjectivesAddedByAHandlerWaitForTheNextEvent) {
  WriteScript("missions/more.ini", "type=objective\nname=more\ndescription=More\nopen=1\n");
  WriteScript("missions/again.ini",
              "type=objective\nname=again\ndescription=Again\nopen=1\n"
              "on_ping=call exec(\"loadmission(missions.again)\");\n");
  WriteScript("missions/step.ini",
              "type=objective\nname=step\nparent=root\ndescription=Step\nopen=1\n"
              "on_ping=call exec(\"loadmission(missions.step)\");\n");
  const struct {
    const char* what;
    const char* mission;  // loaded after the root
    std::vector<std::string> first, second;
  } cases[] = {
      {"another mission", nullptr, {"Event ping: Root"}, {"Event ping: Root", "Event ping: More"}},
      {"itself",
       "missions.again",
       {"Event ping: Root", "Event ping: Again"},
       {"Event ping: Root", "Event ping: Again", "Event ping: Again"}},
      {"itself as a step",
       "missions.step",
       {"Event ping: Root", "Event ping: Step"},
       {"Event ping: Root", "Event ping: Step", "Event ping: Step"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine->DestroyObjectives();
    Start(std::string("type=objective\nname=root\ndescription=Root\nopen=1\n") +
          (c.mission ? "" : "on_ping=call exec(\"loadmission(missions.more)\");\n"));
    if (c.mission) {
      ASSERT_TRUE(LoadMission(*engine, c.mission));
    }
    std::int32_t mark = Mark();
    Send("ping");
    EXPECT_EQ(LinesStarting(mark, "Event "), c.first);
    mark = Mark();
    Send("ping");
    EXPECT_EQ(LinesStarting(mark, "Event "), c.second);
  }
}

// A cycle of loads started from outside (the campaign, the console), and the event that the
// world sends each frame (none: null).
struct CycleCase {
  const char* name;
  const char* first;
  const char* event;
  int frames;           // of 20 ms
  const char* refused;  // the mission named by the red line
};

TEST_F(MissionCycleTest, SelfLoadsStopAtTheLoadLimitWithOneLineAndTheGameGoesOn) {
  WriteScript("missions/timed.ini", kTimedSelfLoad);
  WriteScript("missions/arrive.ini", LoadsItselfOn("arrive", "arrive"));
  WriteScript("missions/jump.ini", LoadsItselfOn("jump", "player_jump"));
  WriteScript("missions/ping.ini", CompletesLoading("pong"));
  WriteScript("missions/pong.ini", CompletesLoading("ping"));
  const CycleCase cases[] = {
      {"on_complete after a timed event", "missions.timed", nullptr, 1000, "missions.timed"},
      {"on_arrive", "missions.arrive", "arrive", 20, "missions.arrive"},
      {"on_player_jump", "missions.jump", "player_jump", 20, "missions.jump"},
      {"two loading each other", "missions.ping", nullptr, 2000, "missions.ping"},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine->DestroyObjectives();
    engine->timers.clear();
    const std::int32_t mark = Mark();
    ASSERT_TRUE(LoadMission(*engine, c.first));
    for (int frame = 0; frame < c.frames && Held() < kMaxObjectives; ++frame) {
      Tick();
      if (c.event) Send(c.event);
    }
    EXPECT_LT(Held(), kMaxObjectives) << "the missions loaded without end";
    EXPECT_EQ(LinesStarting(mark, "Mission "),
              std::vector<std::string>{std::string("Mission ") + c.refused +
                                       " not loaded: one game loads a mission at most 64 times"});
    EXPECT_EQ(LinesStarting(mark, std::string("Loading mission ") + c.refused).size(), 64u);
  }
}

// The demo campaign's way: each mission loads the next as it completes. Played through 100 times,
// each game ended (endgame drops the objectives) before the next begins.
TEST_F(MissionCycleTest, ACampaignLoadingTheNextMissionPlaysThroughAgainAndAgain) {
  WriteScript("missions/c1.ini", CompletesLoading("c2"));
  WriteScript("missions/c2.ini", CompletesLoading("c3"));
  WriteScript("missions/c3.ini",
              "type=objective\nname=last\ndescription=Last\nopen=1\n"
              "on_open=call objective_event_timeout(\"done\", 0.1);\n"
              "on_done=call objective_complete(\"\");\n");
  const std::int32_t mark = Mark();
  for (int game = 0; game < 100; ++game) {
    engine->DestroyObjectives();
    ASSERT_TRUE(LoadMission(*engine, "missions.c1"));
    for (int frame = 0; frame < 40; ++frame) Tick();
    ASSERT_TRUE(Get("last") && Get("last")->IsCompleted()) << "game " << game;
  }
  EXPECT_EQ(LinesStarting(mark, "Loading mission missions.c3").size(), 100u);
  EXPECT_EQ(LinesStarting(mark, "Mission "), std::vector<std::string>());
}

}  // namespace
