// The script functions that build and configure AI orders, and what a script's hand-over of an
// order does to the thread that hands it over and to threads that wait on it.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_action_area_patrol.h"
#include "ai/ai_action_attack.h"
#include "ai/ai_action_composite.h"
#include "ai/ai_action_follow.h"
#include "script/call_dispatch.h"
#include "script/parse_statement.h"
#include "tests/ai/ai_mind_fixture.h"

namespace {

class AiScriptTest : public AIMindTest {
 protected:
  void SetUp() override {
    AIMindTest::SetUp();
    owner = Member(nullptr, "crafts.talker", 0);
    MindOf(owner);
    thread = std::make_unique<ScriptThread>(world, owner, nullptr);
  }
  void TearDown() override {
    thread.reset();
    AIMindTest::TearDown();
  }

  // A call of the function in the thread, in the context of the owner and world given (the
  // owner craft is the owner when it is a craft).
  ScriptValue Call(std::int32_t id, zObject* callOwner, zObject* callWorld, double a1 = 0,
                   double a2 = 0, double a3 = 0, const char* text2 = "", std::int32_t written = 3) {
    ScriptCall call;
    call.argumentCount = written;
    ScriptCallFrame frame(*thread, call);
    frame.owner = callOwner;
    frame.ownerCraft = callOwner && callOwner->GetTypeCode() == kTypeCraft ? callOwner : nullptr;
    frame.world = callWorld;
    frame.args[0].number = a1;
    frame.args[1].number = a2;
    frame.args[1].text = text2;
    frame.args[2].number = a3;
    GetScriptFunctionHandler(id)(frame);
    return frame.result;
  }

  Craft* owner = nullptr;
  std::unique_ptr<ScriptThread> thread;
};

// Each row: function id, a description of the case, the call (given the fixture), whether an
// order is opened (a defined result with its id) and the critical counter afterwards.
TEST_F(AiScriptTest, BuildersAnswerByContextAndTargetKind) {
  struct Case {
    std::int32_t id;
    const char* what;
    std::function<ScriptValue()> call;
    bool opened;
    std::int32_t critical;
  };
  Ball* ball = AddBall(500, 0, 0, 1.0f, "ball");
  Craft* carrier = Member(nullptr, "crafts.talker", 1000);
  const double missing = 999999;
  const Case cases[] = {
      {19, "no owner", [&] { return Call(19, nullptr, world); }, false, 0},
      {19, "ok", [&] { return Call(19, owner, nullptr); }, true, 1},
      {25, "no owner", [&] { return Call(25, nullptr, world, 2); }, false, 0},
      {25, "ok", [&] { return Call(25, owner, nullptr, 2); }, true, 1},
      {26, "no world", [&] { return Call(26, owner, nullptr, ball->GetId()); }, false, 0},
      {26, "no target: raised before the test", [&] { return Call(26, owner, world, missing); },
       false, 1},
      {26, "ok", [&] { return Call(26, owner, world, ball->GetId(), 1); }, true, 1},
      {27, "no world", [&] { return Call(27, owner, nullptr, 0, 100); }, false, 0},
      {27, "no centre and no owner craft", [&] { return Call(27, ball, world, 0, 100); }, false, 1},
      {27, "around the owner craft", [&] { return Call(27, owner, world); }, true, 1},
      {27, "around a centre", [&] { return Call(27, owner, world, ball->GetId(), 100, 5); }, true,
       1},
      {28, "no world", [&] { return Call(28, owner, nullptr); }, false, 0},
      {28, "ok", [&] { return Call(28, owner, world); }, true, 1},
      // Dock and board raise the counter only once the target is a craft.
      {29, "no world", [&] { return Call(29, owner, nullptr, carrier->GetId()); }, false, 0},
      {29, "not a craft", [&] { return Call(29, owner, world, ball->GetId()); }, false, 0},
      {29, "handle 0", [&] { return Call(29, owner, world, 0); }, false, 0},
      {29, "ok", [&] { return Call(29, owner, world, carrier->GetId()); }, true, 1},
      {30, "not a craft", [&] { return Call(30, owner, world, missing); }, false, 0},
      {30, "ok", [&] { return Call(30, owner, world, carrier->GetId()); }, true, 1},
      {31, "no owner craft", [&] { return Call(31, ball, world, carrier->GetId()); }, false, 0},
      {31, "not a craft", [&] { return Call(31, owner, world, ball->GetId()); }, false, 0},
      {31, "ok", [&] { return Call(31, owner, world, carrier->GetId()); }, true, 1},
  };
  for (const Case& c : cases) {
    thread = std::make_unique<ScriptThread>(world, owner, nullptr);
    const ScriptValue result = c.call();
    const std::string label = std::to_string(c.id) + " " + c.what;
    EXPECT_EQ(result.truth != 0, c.opened) << label;
    EXPECT_EQ(thread->GetOpenCount(), c.critical) << label;
    EXPECT_EQ(thread->GetOpenedCount(), c.opened ? 1 : 0) << label;
    if (c.opened) {
      zObject* order = thread->FindOpenedObject(static_cast<std::int32_t>(result.number));
      EXPECT_NE(AsAIAction(order), nullptr) << label;
      EXPECT_EQ(thread->GetMadeCount(), 1u) << label;
    } else {
      EXPECT_EQ(result.number, 0.0) << label;
    }
  }
}

TEST_F(AiScriptTest, AreaPatrolCentresOnTheHandleAboveZeroElseOnTheOwnerCraft) {
  owner->SetPosition(Position::FromDoubles(7, 8, 9));
  Ball* ball = AddBall(500, 0, 0);
  const ScriptValue around = Call(27, owner, world, 0, 100, 5);
  const ScriptValue centred = Call(27, owner, world, ball->GetId(), 100, 5);
  auto* first = static_cast<AIActionAreaPatrol*>(
      thread->FindOpenedObject(static_cast<std::int32_t>(around.number)));
  auto* second = static_cast<AIActionAreaPatrol*>(
      thread->FindOpenedObject(static_cast<std::int32_t>(centred.number)));
  EXPECT_EQ(first->GetPatrolPoint(), owner->GetPosition());
  EXPECT_EQ(second->GetPatrolPoint(), ball->GetPosition());
}

// The attack's first argument alone has no effect (scripts written for that form pass any
// number); with a second, a first above 0 is a leash from the object of the second, or from where
// the owner craft is when the object is missing.
TEST_F(AiScriptTest, AttackTakesALeashOnlyWithAnObjectArgument) {
  owner->SetPosition(Position::FromDoubles(7, 8, 9));
  Ball* ball = AddBall(500, 0, 0);
  const double ballId = static_cast<double>(ball->GetId());
  struct Case {
    const char* what;
    double leash, point;
    std::int32_t written;
    float expectedLeash;
    Position expectedPoint;
  };
  const Case cases[] = {
      {"one argument", 5000, 0, 1, 0.0f, Position()},
      {"no leash", 0, ballId, 2, 0.0f, Position()},
      {"from the object", 5000, ballId, 2, 5000.0f, ball->GetPosition()},
      {"from the owner craft", 5000, 0, 2, 5000.0f, owner->GetPosition()},
      {"no such object", 5000, 999999, 2, 5000.0f, owner->GetPosition()},
  };
  for (const Case& c : cases) {
    const ScriptValue result = Call(28, owner, world, c.leash, c.point, 0, "", c.written);
    const auto* attack = static_cast<AIActionAttack*>(
        thread->FindOpenedObject(static_cast<std::int32_t>(result.number)));
    ASSERT_NE(attack, nullptr) << c.what;
    EXPECT_EQ(attack->GetLeash(), c.expectedLeash) << c.what;
    EXPECT_EQ(attack->GetLeashPoint(), c.expectedPoint) << c.what;
  }
}

TEST_F(AiScriptTest, FollowMakesTheLeaderTheWingCommanderAndTakesTheSlotOfTheWing) {
  Craft* leader = Member(nullptr, "crafts.talker", 1000);
  const ScriptValue made = Call(31, owner, world, leader->GetId(), 7);  // the slot is unused
  auto* follow = static_cast<AIActionFollow*>(
      thread->FindOpenedObject(static_cast<std::int32_t>(made.number)));
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(owner->wingCommander.id, leader->GetId());
  EXPECT_EQ(owner->wingPosition, 1);
  EXPECT_EQ(owner->GetNumber("wingcommander"), leader->GetId());
  EXPECT_GT(follow->GetOffset().x, 0.0f);
  EXPECT_EQ(follow->GetState(), AIActionFollow::kMatch);
}

// ai_set_result and ai_set_finish_event name an opened order; another id or an opened object
// that is no order changes nothing.
TEST_F(AiScriptTest, SetResultAndFinishEventNeedAnOpenedOrder) {
  const ScriptValue opened = Call(19, owner, world);
  auto* order = AsAIAction(thread->FindOpenedObject(static_cast<std::int32_t>(opened.number)));
  Ball* ball = AddBall(10, 0, 0);
  thread->OpenObject(ball);
  for (const double id : {0.0, 999999.0, static_cast<double>(ball->GetId())}) {
    Call(23, owner, world, id, 0, 0, "wrong");
    Call(24, owner, world, id, 0, 0, "wrong");
  }
  Call(23, nullptr, world, opened.number, 0, 0, "no_owner");
  EXPECT_STREQ(order->GetResultVariable().GetText(), "");
  Call(23, owner, world, opened.number, 0, 0, "outcome");
  Call(24, owner, world, opened.number, 0, 0, "done");
  EXPECT_STREQ(order->GetResultVariable().GetText(), "outcome");
  EXPECT_STREQ(order->GetFinishEvent().GetText(), "done");
}

// A mission script (a thread that is not the mind's) executes an order on a craft and waits for
// it; it goes on once the order ends, and once an order that replaced it is given.
TEST_F(AiScriptTest, AThreadOutsideTheMindWaitsOnItsExecutedOrderUntilItIsGone) {
  Craft* mission = Member(nullptr, "crafts.talker", 100);
  mission->SetNumberOrAdd("target", owner->GetId());
  auto program = std::make_unique<ScriptProgram>();
  auto changer = std::make_unique<ScriptProgram>();
  ParseScript(program.get(), "test",
              "$id = call ai_new_action_idle(0.05); call ai_exec_action($target, $id); "
              "$after = 1");
  ScriptThread waiter(world, mission, program.get());
  EXPECT_FALSE(waiter.Run(kDt));
  EXPECT_TRUE(waiter.HasPendingActions());
  AIMind* mind = AsAIMind(owner->aiMind);
  Step(mind, 3);  // 0.06 s: the idle of 0.05 s ends on the third step
  EXPECT_TRUE(waiter.Run(kDt));
  EXPECT_EQ(mission->GetNumber("after"), 1.0);

  // Replaced by ai_change_action of another script: the first waiter goes on.
  ScriptThread again(world, mission, program.get());
  EXPECT_FALSE(again.Run(kDt));
  ParseScript(changer.get(), "changer",
              "$c = call ai_begin_composite(); $r = call ai_change_action($target, $c); $x = 1");
  ScriptThread change(world, mission, changer.get());
  EXPECT_TRUE(change.Run(kDt)) << "ai_change_action does not hold the thread";
  EXPECT_EQ(change.GetOpenCount(), 0);
  EXPECT_TRUE(again.Run(kDt));
}

// Orders a script makes and gives to no craft are freed: those left when the script ends, and
// the oldest once too many wait, so that a loop that makes one each pass stays flat (the leak
// check sees the rest). A given order is the mind's.
TEST_F(AiScriptTest, OrdersGivenToNoCraftAreFreedAndALoopMakingThemStaysFlat) {
  auto program = std::make_unique<ScriptProgram>();
  ParseScript(program.get(), "looping",
              "while (1) { $o = call ai_new_action_idle(1); $a = call ai_new_action_attack(); "
              "call wait(0.01); }");
  ScriptThread loop(world, owner, program.get());
  std::size_t most = 0;
  for (int pass = 0; pass < 10000; ++pass) {
    EXPECT_FALSE(loop.Run(0.02f));
    most = std::max(most, loop.GetMadeCount());
  }
  EXPECT_EQ(most, ScriptThread::kMaxMadeObjects);
  EXPECT_EQ(loop.GetOpenedCount(), static_cast<std::int32_t>(ScriptThread::kMaxMadeObjects));

  auto ending = std::make_unique<ScriptProgram>();
  ParseScript(ending.get(), "ending",
              "$o = call ai_new_action_idle(1); $g = call ai_new_action_idle(2); "
              "call ai_submit_action(THIS, $g)");
  ScriptThread once(world, owner, ending.get());
  EXPECT_TRUE(once.Run(0.02f));
  EXPECT_EQ(once.GetMadeCount(), 0u);
  EXPECT_EQ(once.GetOpenedCount(), 0);
  EXPECT_NE(AsAIMind(owner->aiMind)->GetQueueCount(), 0);
}

}  // namespace
