// The AI mind: its queue of orders, its event scripts and handlers, its awareness of other
// crafts and the leader it takes from them, battle, messages to the current order, and its copy.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/input/message_line.h"
#include "objects/clone_object.h"
#include "platform/random/random.h"
#include "tests/ai/ai_mind_fixture.h"
#include "world/dimension.h"

namespace {

using Log = std::vector<std::string>;

class AIMindOrderTest : public AIMindTest {
 protected:
  void SetUp() override {
    AIMindTest::SetUp();
    craft = Member(nullptr, "crafts.talker", 0);
    mind = MindOf(craft);
    mind->SetAwarenessFactor(0.0f);
  }
  Craft* craft = nullptr;
  AIMind* mind = nullptr;
};

TEST_F(AIMindOrderTest, SubmittedOrdersRunLastFirstFromTheFrameAfterEachIsTaken) {
  mind->SubmitAction(Order("a", 1), false);
  mind->SubmitAction(Order("b", 1), false);
  mind->SubmitAction(nullptr, false);
  Step(mind);  // takes b
  EXPECT_TRUE(log.empty());
  Step(mind);
  EXPECT_EQ(log, (Log{"b:step1", "b:deleted"}));
  Step(mind, 2);
  EXPECT_EQ(log, (Log{"b:step1", "b:deleted", "a:step1", "a:deleted"}));
  EXPECT_EQ(mind->GetCurrentAction(), nullptr);
}

// Executing an order while another runs: the interrupted one hears 100502 from the new one, a
// held craft asks its holder to let go, the mind's scripts stop waiting on the interrupted order
// (a thread elsewhere keeps waiting), and the interrupted order goes to the head of the queue.
TEST_F(AIMindOrderTest, ExecutingInterruptsTheCurrentOrderWhichResumesFromTheQueueHead) {
  auto* holder = new MessageRecorder();
  holder->JoinDimension(world);
  craft->tractorState = holder->GetId();
  LoggedOrder* a = Order("a");
  mind->SubmitAction(a, false);
  Step(mind, 2);
  ASSERT_EQ(mind->GetCurrentAction(), a);
  mind->SetScriptThread(new ScriptThread(nullptr, craft, nullptr));
  mind->GetScriptThread()->AddPendingAction(a->GetId());
  ScriptThread elsewhere(nullptr, nullptr, nullptr);
  elsewhere.AddPendingAction(a->GetId());

  LoggedOrder* b = Order("b", 1);
  mind->SubmitAction(b, true);
  EXPECT_EQ(log.back(), "a:msg100502/2/b");
  ASSERT_EQ(holder->sent.size(), 1u);
  EXPECT_EQ(holder->sent[0].id, Craft::kReleaseTractor);
  EXPECT_EQ(holder->sent[0].hops, 2);
  EXPECT_FALSE(mind->GetScriptThread()->HasPendingActions());
  EXPECT_TRUE(elsewhere.IsWaitingFor(a->GetId()));
  EXPECT_EQ(mind->GetCurrentAction(), b);
  EXPECT_EQ(mind->GetQueueCount(), 2) << "a at the head and where it was";
  EXPECT_EQ(mind->GetQueuedAction(0), a);

  log.clear();
  Step(mind, 3);  // b finishes, a is taken again and steps
  EXPECT_EQ(log, (Log{"b:step1", "b:deleted", "a:step2"}));
  mind->RemoveAction(a);
  EXPECT_EQ(mind->GetQueueCount(), 0);
  EXPECT_FALSE(elsewhere.HasPendingActions()) << "a deleted order ends every wait on it";
}

TEST_F(AIMindOrderTest, AnExecutedOrderThatIsInterruptedResumesAfterTheQueuedOnes) {
  mind->SubmitAction(Order("queued", 1), false);
  LoggedOrder* executed = Order("executed", 1);
  mind->SubmitAction(executed, true);
  EXPECT_EQ(mind->GetQueueCount(), 1) << "executing with no current order queues nothing";
  mind->SubmitAction(Order("urgent", 1), true);
  EXPECT_EQ(mind->GetQueuedAction(0), executed);
  log.clear();
  Step(mind, 6);
  EXPECT_EQ(log, (Log{"urgent:step1", "urgent:deleted", "queued:step1", "queued:deleted",
                      "executed:step1", "executed:deleted"}));
}

TEST_F(AIMindOrderTest, ChangeDeletesTheCurrentOrderAndRunsTheNewOneAtOnce) {
  LoggedOrder* old = Order("old");
  mind->SubmitAction(old, false);
  Step(mind);
  GetScriptHooks().giveActionToMind(mind, Order("new", 1), AiHandOver::kChange);
  EXPECT_EQ(log, (Log{"old:deleted"}));
  Step(mind, 3);
  EXPECT_EQ(log, (Log{"old:deleted", "new:step1", "new:deleted"}));
  EXPECT_EQ(mind->GetCurrentAction(), nullptr);
  EXPECT_EQ(mind->GetQueueCount(), 0);
}

TEST_F(AIMindOrderTest, InitializedIsClearedOncePerIdlePeriod) {
  Step(mind);
  EXPECT_EQ(craft->GetNumber("initialized"), 0.0);
  craft->SetNumberOrAdd("initialized", 1.0);
  Step(mind, 3);
  EXPECT_EQ(craft->GetNumber("initialized"), 1.0);
  mind->SubmitAction(Order("a", 1), false);
  Step(mind, 2);  // taken, finished
  EXPECT_EQ(craft->GetNumber("initialized"), 1.0);
  Step(mind);
  EXPECT_EQ(craft->GetNumber("initialized"), 0.0);
}

TEST_F(AIMindOrderTest, ASuspendedCraftRunsItsOrderInsteadOfUpdatingIt) {
  mind->SubmitAction(Order("a"), false);
  craft->SetSuspended(true);
  Step(mind, 2);
  EXPECT_EQ(log, (Log{"a:run", "a:step1"}));
}

TEST_F(AIMindOrderTest, MessagesAndEventsOfTheCraftReachTheCurrentOrder) {
  craft->SendMessage(nullptr, 123456, 1, 0, 0, 0, 0);  // no order yet: nothing
  mind->SubmitAction(Order("a"), false);
  Step(mind);
  craft->SendMessage(craft, 123456, 3, 0, 0, 0, 0);
  EXPECT_EQ(log, (Log{"a:msg123456/3/"}));
}

// The craft's update steps its mind every frame and its autopilot mind only while the
// autopilot is on; entering a world makes it the store of the mind's script variables.
TEST_F(AIMindOrderTest, TheCraftStepsItsMindsAndSyncsTheirScriptsWithItsWorld) {
  mind->SubmitAction(Order("a"), false);
  auto* autopilot = new AIMind(craft);
  craft->autopilotMind = autopilot;
  autopilot->SetAwarenessFactor(0.0f);
  autopilot->SubmitAction(Order("pilot"), false);
  craft->Update(kDt);
  craft->Update(kDt);
  EXPECT_EQ(log, (Log{"a:step1"}));
  craft->autopilotOn = true;
  craft->Update(kDt);
  craft->Update(kDt);
  EXPECT_EQ(log, (Log{"a:step1", "a:step2", "a:step3", "pilot:step1"}));

  mind->SetScriptThread(new ScriptThread(nullptr, craft, nullptr));
  Dimension other("dimension-other", "", 10);
  craft->JoinDimension(&other);
  EXPECT_EQ(mind->GetScriptThread()->GetGlobalStore(), &other);
  craft->JoinDimension(world);
  EXPECT_EQ(mind->GetScriptThread()->GetGlobalStore(), world);
}

TEST_F(AIMindOrderTest, ADestroyedCraftRaisesDestroyedAndGivesItsMindOneStep) {
  mind->SubmitAction(Order("a"), false);
  Step(mind);
  mind->SetEventHandler("destroyed", "ai.minds.quick");
  craft->ApplyDamage(Vector(0, 0, 0), 1.0e6f, Vector(0, 0, 1), nullptr, 0);
  EXPECT_EQ(log, (Log{"a:step1"}));
  EXPECT_EQ(mind->GetRunningHandlerCount(), 1);
}

// The main script runs when r x 0.1 + the gathered time passes 1.0 (r drawn every frame),
// with the gathered time as its step; the timer then starts again.
TEST_F(AIMindOrderTest, TheEventScriptsRunAboutOnceASecondWithTheGatheredTime) {
  craft->SetNumberOrAdd("runs", 0.0);
  mind->SetScriptThread(Script(craft, "counter"));
  std::vector<int> expected;
  plat::Srand(7);
  float timer = 0.0f;
  for (int frame = 1; frame <= 200; ++frame) {
    const double r = plat::Rand() / 32767.0 * 0.1;
    if (r + timer > 1.0) {
      expected.push_back(frame);
      timer = 0.0f;
    } else {
      timer += kDt;
    }
  }
  ASSERT_GE(expected.size(), 3u);
  plat::Srand(7);
  std::vector<int> ran;
  for (int frame = 1; frame <= 200; ++frame) {
    const double before = craft->GetNumber("runs");
    Step(mind);
    if (craft->GetNumber("runs") != before) ran.push_back(frame);
  }
  EXPECT_EQ(ran, expected);
}

class AIMindHandlerTest : public AIMindOrderTest {
 protected:
  // One event-script pass: the first update gathers 1.5 s, the second runs the scripts.
  void Pass() {
    mind->Update(1.5f);
    mind->Update(1.5f);
  }
};

TEST_F(AIMindHandlerTest, ARunningHandlerIsNotRestartedAndAFinishedOneIs) {
  craft->SetNumberOrAdd("slow", 0.0);
  mind->SetEventHandler("hit", "ai.minds.slow");
  mind->FireEvent("hit");
  mind->FireEvent("hit");
  EXPECT_EQ(mind->GetRunningHandlerCount(), 1);
  Pass();
  EXPECT_EQ(craft->GetNumber("slow"), 1.0);
  mind->FireEvent("hit");  // still waiting: not restarted
  Pass();
  EXPECT_EQ(craft->GetNumber("slow"), 1.0);
  Pass();  // the wait is over: finished and off the list
  EXPECT_EQ(mind->GetRunningHandlerCount(), 0);
  mind->FireEvent("hit");
  Pass();
  EXPECT_EQ(craft->GetNumber("slow"), 2.0);
}

TEST_F(AIMindHandlerTest, OnlyTheFirstHandlerThatFinishesInAPassLeavesTheList) {
  craft->SetNumberOrAdd("quick", 0.0);
  mind->SetEventHandler("one", "ai.minds.quick");
  mind->SetEventHandler("two", "ai.minds.quick");
  mind->FireEvent("one");
  mind->FireEvent("two");
  Pass();
  EXPECT_EQ(craft->GetNumber("quick"), 1.0) << "the pass stops at the first finished handler";
  EXPECT_EQ(mind->GetRunningHandlerCount(), 1);
  Pass();
  EXPECT_EQ(craft->GetNumber("quick"), 2.0);
  EXPECT_EQ(mind->GetRunningHandlerCount(), 0);
}

// An event without a handler (or whose handler was removed by an empty script name, or whose
// script is missing) is said as the phrase of its name.
TEST_F(AIMindHandlerTest, AnEventWithoutAHandlerIsSaidAsAPhrase) {
  Affiliation* blue = Side("blue");
  Craft* talker = Member(blue, "crafts.talker", 10);
  talker->SetSpeaker(blue->GetPerson("default", true));
  engine->SetFocus(talker);
  AIMind* speaker = MindOf(talker);
  speaker->SetEventHandler("ok", "ai.minds.quick");
  speaker->SetEventHandler("ok", "");
  EXPECT_TRUE(speaker->HasEventHandler("ok"));
  speaker->SetEventHandler("negative", "ai.minds.absent");
  clock.Set(5000);
  speaker->FireEvent("ok");
  ASSERT_EQ(engine->messageLines.size(), 1u);
  EXPECT_STREQ(engine->messageLines.back()->text.GetText(), "Copy.");
  clock.Set(10000);
  talker->TriggerEvent("negative");
  EXPECT_STREQ(engine->messageLines.back()->text.GetText(), "Negative.");
  EXPECT_EQ(speaker->GetRunningHandlerCount(), 0);
  speaker->SetEventHandler("never", "");  // nothing to remove: no record
  EXPECT_FALSE(speaker->HasEventHandler("never"));
}

TEST_F(AIMindHandlerTest, BattleEventsFireOncePerBattleWithAlertAndReliefForALeader) {
  Affiliation* blue = Side("blue");
  craft->SetAffiliation(blue);
  craft->SetNumberOrAdd("quick", 0.0);
  for (const char* event : {"battle", "alert", "peace", "relief"}) {
    mind->SetEventHandler(event, "ai.minds.quick");
  }
  mind->EnterBattle();
  mind->EnterBattle();
  EXPECT_TRUE(mind->IsInBattle());
  EXPECT_EQ(mind->GetRunningHandlerCount(), 2);  // battle, alert
  Pass();
  Pass();
  mind->LeaveBattle();
  mind->LeaveBattle();
  EXPECT_EQ(mind->GetRunningHandlerCount(), 2);  // peace, relief
  // Through the craft's alert: off ends the battle.
  mind->EnterBattle();
  craft->alertOn = true;
  craft->AlertOff(craft);
  EXPECT_FALSE(mind->IsInBattle());
}

TEST_F(AIMindHandlerTest, ACloneCopiesTheScriptsForItsOwnCraftButNoOrders) {
  Craft* other = Member(nullptr, "crafts.talker", 50);
  mind->SetScriptThread(Script(craft, "counter"));
  mind->SetEventHandler("hit", "ai.minds.quick");
  mind->SetEventHandler("gone", "ai.minds.quick");
  mind->SetEventHandler("gone", "");
  mind->SubmitAction(Order("a"), false);
  AIMind* copy = AsAIMind(CloneObject(mind, other));
  ASSERT_NE(copy, nullptr);
  other->aiMind = copy;
  EXPECT_EQ(copy->GetCraft(), other);
  ASSERT_NE(copy->GetScriptThread(), nullptr);
  EXPECT_EQ(copy->GetScriptThread()->GetOwner(), other);
  EXPECT_EQ(copy->GetScriptThread()->GetProgram(), mind->GetScriptThread()->GetProgram());
  EXPECT_EQ(copy->GetQueueCount(), 0);
  EXPECT_EQ(copy->GetLeader(), other);
  EXPECT_TRUE(copy->HasEventHandler("gone"));
  copy->FireEvent("hit");
  copy->FireEvent("gone");  // no thread: said, not run
  EXPECT_EQ(copy->GetRunningHandlerCount(), 1);
  for (std::int32_t i = 0; i < other->GetChildCount(); ++i) {
    EXPECT_NE(other->GetChildren()[i], copy) << "the mind is no child of its craft";
  }
}

// Awareness: allied crafts of higher rank lead; equal rank keeps this craft; a craft that has
// left the world drops out at the next check.
class AIMindAwarenessTest : public AIMindTest {
 protected:
  void SetUp() override {
    AIMindTest::SetUp();
    blue = Side("blue");
    red = Side("red");
    self = Member(blue, "crafts.talker", 0);
    self->SetRank(2.0f);
    mind = MindOf(self);
    mind->SetAwarenessFactor(0.0f);
  }
  Craft* Ranked(Affiliation* side, float rank, double x) {
    Craft* craft = Member(side, "crafts.talker", x);
    craft->SetRank(rank);
    return craft;
  }
  Affiliation* blue = nullptr;
  Affiliation* red = nullptr;
  Craft* self = nullptr;
  AIMind* mind = nullptr;
};

TEST_F(AIMindAwarenessTest, TheHighestRankedAllyLeadsAndTiesStayWithThisCraft) {
  Craft* equal = Ranked(blue, 2.0f, 10);
  mind->Aware(equal);
  EXPECT_EQ(mind->GetLeader(), self);
  EXPECT_LT(self->FindIndex("leader"), 0) << "no change, no variable";
  Craft* enemy = Ranked(red, 9.0f, 20);
  mind->Aware(enemy);
  EXPECT_EQ(mind->GetLeader(), self);
  Craft* high = Ranked(blue, 3.0f, 30);
  Craft* higher = Ranked(blue, 5.0f, 40);
  mind->Aware(high);
  mind->Aware(higher);
  EXPECT_EQ(mind->GetLeader(), higher);
  EXPECT_EQ(self->GetNumber("leader"), higher->GetId());
  EXPECT_TRUE(mind->IsAwareOf(enemy));
  EXPECT_EQ(mind->GetAwarenessCount(), 4);

  delete higher;  // gone from the world: dropped at the next check
  mind->CheckLeader();
  EXPECT_EQ(mind->GetLeader(), high);
  EXPECT_EQ(mind->GetAwarenessCount(), 3);
  mind->Unaware(high);
  EXPECT_EQ(mind->GetLeader(), self);
  EXPECT_EQ(self->GetNumber("leader"), self->GetId());
  EXPECT_EQ(self->GetNumber("unaware"), high->GetId());
  mind->Unaware(high);  // not in the list: nothing
  EXPECT_EQ(mind->GetAwarenessCount(), 2);
}

// The scan keeps contact with a craft on a hyperdrive jump, out of sight while it travels: a
// wing that jumps with its lead reports no lost contact. A craft out of range is lost.
TEST_F(AIMindAwarenessTest, ACraftOnAHyperdriveJumpIsNotLostButOneOutOfRangeIs) {
  Craft* other = Ranked(red, 1.0f, 100);
  mind->SetAwarenessFactor(1.0f);
  auto scan = [&] { Step(mind, 200); };
  scan();
  ASSERT_TRUE(mind->IsAwareOf(other));
  other->inHyperspace = true;
  ASSERT_FALSE(self->CanDetect(other, false));
  scan();
  EXPECT_TRUE(mind->IsAwareOf(other)) << "lost in hyperspace";
  EXPECT_LT(self->FindIndex("unaware"), 0);
  other->inHyperspace = false;
  other->SetPosition(Position::FromDoubles(1e12, 0, 0));
  ASSERT_FALSE(self->CanDetect(other, false));
  scan();
  EXPECT_FALSE(mind->IsAwareOf(other));
  EXPECT_EQ(self->GetNumber("unaware"), other->GetId());
}

// The leader is kept up entry by entry while nothing else that decides it changes. A table of
// seeds, each a run of random changes: crafts (and a plain object) become known and forgotten,
// crafts change rank and side, the sides change their allies, crafts and objects leave the world.
// After every awareness change the list and the leader are what a walk over the whole list gives
// (the first allied craft of the highest rank above this craft's, else this craft), and "leader"
// is set exactly when the leader changed.
TEST_F(AIMindAwarenessTest, TheLeaderKeptUpEntryByEntryIsTheOneTheWholeListGives) {
  Affiliation* mute = Side("mute");
  const std::vector<Affiliation*> sides{blue, red, mute};
  constexpr double kUnset = -5.0;
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&random](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    auto rank = [&] { return static_cast<float>(1 + pick(3)); };  // few ranks: ties
    Craft* me = Ranked(blue, 2.0f, 0);
    AIMind* m = MindOf(me);
    m->SetAwarenessFactor(0.0f);
    std::vector<WorldObject*> pool;  // in the world
    double x = 0;
    auto add = [&] {
      x += 10;
      if (pick(8) == 0) {
        auto* rock = new WorldObject("rock", "");
        rock->SetPosition(Position::FromDoubles(x, 50, 0));
        rock->JoinDimension(world);
        pool.push_back(rock);
      } else {
        pool.push_back(Ranked(sides[pick(3)], rank(), x));
      }
    };
    for (int i = 0; i < 10; ++i) add();
    std::vector<std::int32_t> list;  // the ids the list should hold
    std::vector<std::int32_t> gone;
    std::int32_t leaderId = me->GetId();
    for (int step = 0; step < 400; ++step) {
      const std::size_t what = pick(100);
      WorldObject* object = pool[pick(pool.size())];
      Craft* craft = AsCraftObject(object);
      if (what < 55) {
        // Awareness changes, checked below.
      } else if (what < 68) {
        if (craft) craft->SetRank(rank());
        if (pick(4) == 0) me->SetRank(rank());
        continue;
      } else if (what < 78) {
        if (craft) craft->SetAffiliation(sides[pick(3)]);
        continue;
      } else if (what < 88) {
        Affiliation* a = sides[pick(3)];
        Affiliation* b = sides[pick(3)];
        if (pick(2) == 0) {
          a->SetAlly(b);
        } else {
          a->SetEnemy(b);
        }
        continue;
      } else {
        gone.push_back(object->GetId());
        std::erase(pool, object);
        delete object;
        add();
        continue;
      }
      me->SetNumberOrAdd("leader", kUnset);
      auto last = std::find(list.rbegin(), list.rend(), object->GetId());
      if (what < 35) {
        m->Aware(object);
        list.push_back(object->GetId());
      } else if (last == list.rend()) {
        m->Unaware(object);  // not in the list: nothing happens, not even a leader pass
        EXPECT_EQ(me->GetNumber("leader"), kUnset);
        continue;
      } else {
        m->Unaware(object);
        list.erase(std::next(last).base());
      }
      std::erase_if(list, [&gone](std::int32_t id) {
        return std::find(gone.begin(), gone.end(), id) != gone.end();
      });
      ASSERT_EQ(Ids(m->GetAwareness()), list) << "step " << step;
      Craft* expected = me;
      for (ObjectHandle entry : m->GetAwareness()) {
        Craft* other = AsCraftObject(world->GetObjectByHandle(entry));
        if (other && other->GetAffiliation() && blue->IsAlly(other->GetAffiliation()) &&
            other->GetRank() > expected->GetRank()) {
          expected = other;
        }
      }
      ASSERT_EQ(m->GetLeader(), expected) << "step " << step;
      const double noted = me->GetNumber("leader");
      if (expected->GetId() != leaderId) {
        EXPECT_EQ(noted, expected->GetId()) << "step " << step;
      } else {
        EXPECT_EQ(noted, kUnset) << "step " << step << ": no change, no variable";
      }
      leaderId = expected->GetId();
    }
  }
}

// "aware" sets the craft's and the campaign's variables before the objective event, then raises
// "aware-notify" (only for a craft that leads itself) before "aware": with the chatter timer
// due once, the first of them is the one said.
TEST_F(AIMindAwarenessTest, AwareSetsItsVariablesBeforeItsEventsAndNotifiesOnlyALeader) {
  struct Seen {
    std::string event;
    double awareOf, awareWho, craftAware;
    std::string ofName, whoName;
  };
  std::vector<Seen> seen;
  Factories().sendObjectiveEvent = [&](Engine&, const char* name) {
    seen.push_back(Seen{name, variables.GetNumber("aware_of"), variables.GetNumber("aware_who"),
                        self->GetNumber("aware"), variables.GetText("aware_of_name").GetText(),
                        variables.GetText("aware_who_name").GetText()});
  };
  self->SetName("self");
  self->SetSpeaker(red->GetPerson("watcher", true));  // a person of its own
  engine->SetFocus(self);
  Craft* other = Ranked(blue, 1.0f, 10);
  other->SetName("other");
  clock.Set(5000);
  mind->Aware(other);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].event, "aware");
  EXPECT_EQ(seen[0].awareOf, other->GetId());
  EXPECT_EQ(seen[0].ofName, "other");
  EXPECT_EQ(seen[0].awareWho, self->GetId());
  EXPECT_EQ(seen[0].whoName, "self");
  EXPECT_EQ(seen[0].craftAware, other->GetId());
  ASSERT_EQ(engine->messageLines.size(), 1u);
  EXPECT_STREQ(engine->messageLines.back()->text.GetText(), "Watcher: noted.");

  // Led by a higher-ranked ally, the craft says "aware" only.
  Craft* chief = Ranked(blue, 8.0f, 20);
  mind->Aware(chief);
  clock.Set(10000);
  mind->Aware(Ranked(blue, 1.0f, 30));
  EXPECT_STREQ(engine->messageLines.back()->text.GetText(), "Watcher: contact.");
  ASSERT_NE(blue->FindSystemRecord(world), nullptr);
}

// The scan looks at ten table entries on each frame whose second draw is below 0.5, and becomes
// aware of every craft there that it detects.
TEST_F(AIMindAwarenessTest, TheScanCoversTenEntriesOnAboutHalfOfTheFrames) {
  std::vector<Craft*> others;
  for (int i = 0; i < 45; ++i) others.push_back(Member(nullptr, "crafts.talker", 100 + 10 * i));
  mind->SetAwarenessFactor(1.0f);
  plat::Srand(3);
  std::vector<int> expected;
  int scans = 0;
  for (int frame = 0; frame < 12; ++frame) {
    plat::Rand();  // the event-script draw
    if (plat::Rand() / 32767.0 < 0.5) ++scans;
    expected.push_back(
        std::max(std::min(10 * scans, world->GetTableCount()) - 1, 0));  // less itself
  }
  ASSERT_LT(scans, 12);
  ASSERT_GT(scans, 1);
  plat::Srand(3);
  std::vector<int> counts;
  for (int frame = 0; frame < 12; ++frame) {
    mind->Update(kDt);
    counts.push_back(mind->GetAwarenessCount());
  }
  EXPECT_EQ(counts, expected);
}

}  // namespace
