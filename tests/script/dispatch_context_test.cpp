// The calling context of the script function dispatch with the game's hooks: the world an
// objective's calls act in, the store its thread takes, handles found in the pending queue, and
// the critical counter opened and closed by the real functions.
#include <gtest/gtest.h>

#include <memory>

#include "ai/affiliation_factories.h"
#include "mission/console_script_functions.h"
#include "mission/object_script_functions.h"
#include "object/type_codes.h"
#include "script/call_dispatch.h"
#include "script/parse_statement.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"
#include "tests/objects/effects_fixture.h"
#include "world/animator.h"

namespace {

class ScriptDispatchContext : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterAffiliationFactories(Factories());
    RegisterObjectScriptFunctions();
    RegisterConsoleScriptFunctions();
    objective.typeCode = kTypeObjective;
  }
  void TearDown() override {
    engine->worldSimulation = nullptr;
    GetScriptHooks() = ScriptHooks();
    WorldTest::TearDown();
  }
  zObject* WorldOfCall(zObject* owner) {
    ScriptThread thread(nullptr, owner, nullptr);
    ScriptCall call;
    ScriptCallFrame frame(thread, call);
    SetCallContext(frame);
    return frame.world;
  }
  zObject objective{"objective", ""};
};

TEST_F(ScriptDispatchContext, ScriptDispatchTestAnObjectiveActsInTheEnginesCurrentWorld) {
  EXPECT_EQ(WorldOfCall(&objective), world);
  Dimension other("dimension-other", "", 10);
  engine->currentDimension = &other;
  EXPECT_EQ(WorldOfCall(&objective), &other);
  engine->currentDimension = world;
  zObject plain("plain", "");
  EXPECT_EQ(WorldOfCall(&plain), nullptr);
  Ball* ball = AddBall(0, 0, 0);
  EXPECT_EQ(WorldOfCall(ball), world);
}

// A behaviour that reads the call's world gets the one its owner acts in when it reads it.
zObject* gSeenWorld = nullptr;
void SeeWorld(ScriptCallFrame& frame) { gSeenWorld = frame.world; }

TEST_F(ScriptDispatchContext, ScriptDispatchTestABehaviourReadsItsOwnersWorld) {
  const ScriptFunctionHandler saved = GetScriptFunctionHandler(1);
  SetScriptFunctionHandler(1, SeeWorld);
  const auto program = std::make_unique<ScriptProgram>();
  ParseScript(program.get(), "world", "call floor(1)");
  const ScriptCall& call = *program->expression->primitive->call;
  Dimension other("dimension-other", "", 10);
  zObject plain("plain", "");
  Ball* ball = AddBall(0, 0, 0);
  const struct {
    zObject* owner;
    Dimension* current;  // the Engine's current world
    zObject* expected;
  } cases[] = {{ball, &other, world},
               {&objective, &other, &other},
               {&objective, world, world},
               {&plain, world, nullptr},
               {nullptr, world, nullptr}};
  for (const auto& c : cases) {
    engine->currentDimension = c.current;
    ScriptThread thread(nullptr, c.owner, program.get());
    ScriptValue out;
    gSeenWorld = &plain;
    CallScriptFunction(out, call, thread);
    EXPECT_EQ(gSeenWorld, c.expected);
  }
  engine->currentDimension = world;
  SetScriptFunctionHandler(1, saved);
}

TEST_F(ScriptDispatchContext, ScriptDispatchTestAnObjectivesStoreIsTheWorldSimulation) {
  CampaignVariables simulation;
  zObject given("given", "");
  const auto program = std::make_unique<ScriptProgram>();
  ParseScript(program.get(), "store", "call set_global(\"seen\", 1)");
  ScriptThread thread(&given, &objective, program.get());
  thread.Run(0.02f);  // no world simulation: the given store stays
  EXPECT_EQ(given.GetNumber("seen"), 1.0);
  engine->worldSimulation = &simulation;
  thread.Reset();
  thread.Run(0.02f);
  EXPECT_EQ(thread.GetGlobalStore(), &simulation);
  EXPECT_EQ(simulation.GetNumber("seen"), 1.0);
}

// Handles are looked up with the flag set: the world's queued animators are found too.
TEST_F(ScriptDispatchContext, ScriptDispatchTestHandlesFindQueuedAnimators) {
  auto* animator = new Animator();
  world->QueueAnimator(animator);
  ScriptThread thread(nullptr, &objective, nullptr);
  EXPECT_EQ(thread.ResolveObject(animator->GetId()), animator);
  Ball* ball = AddBall(0, 0, 0);
  ScriptThread own(nullptr, ball, nullptr);
  EXPECT_EQ(own.ResolveObject(animator->GetId()), animator);
  Ball outside;
  ScriptThread away(nullptr, &outside, nullptr);
  EXPECT_EQ(away.ResolveObject(animator->GetId()), nullptr);  // a world object in no world
}

// open_object_by_name starts the critical section (also for a name that finds nothing, whose
// null entry no close removes); close of its handle ends it.
TEST_F(ScriptDispatchContext, ScriptDispatchTestCriticalCounterOpensAndCloses) {
  AddBall(0, 0, 0, 1.0f, "buoy");
  Ball* owner = AddBall(10, 0, 0, 1.0f, "owner");
  const auto program = std::make_unique<ScriptProgram>();
  ParseScript(program.get(), "open",
              "$h = call open_object_by_name(\"buoy\"); $n = 1; call close($h); call wait(1);"
              "$m = call open_object_by_name(\"nobody\"); call close($m); call wait(1); $n = 2");
  ScriptThread thread(world, owner, program.get());
  EXPECT_FALSE(thread.Run(0.02f));
  EXPECT_EQ(thread.GetOpenCount(), 0);
  EXPECT_EQ(thread.GetOpenedCount(), 0);
  EXPECT_FLOAT_EQ(thread.GetWaitTimer(), 1.0f);
  thread.Run(1.0f);
  EXPECT_EQ(thread.GetOpenCount(), 1);  // the section held past the wait to the end
  EXPECT_EQ(thread.GetOpenedCount(), 1);
  EXPECT_EQ(owner->GetNumber("n"), 2.0);
}

}  // namespace
