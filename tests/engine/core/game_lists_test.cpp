// The Engine's game lists: objectives, conversations and their queue, affiliations, timers,
// running scripts and the timed screen messages.
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"
#include "tests/engine/support/channel_recorder.h"

namespace {

// Writes its validation and deletion to the given log; with a null log it stays silent, which
// keeps sub-objectives out of the expected entries.
class TestObjective : public ObjectivePort {
 public:
  TestObjective(const char* objectiveName, std::vector<std::string>* log) : log_(log) {
    name = objectiveName;
    typeCode = kTypeObjective;
  }
  ~TestObjective() override {
    if (log_) log_->push_back(std::string("deleted ") + GetName());
  }
  void Validate() override {
    if (log_) log_->push_back(std::string("validate ") + GetName());
  }
  // Searches depth first, each sub-objective before its own subs and before its next sibling. It
  // does not compare the objective's own name, so the caller has to check that first.
  ObjectivePort* FindByName(const char* wanted) override {
    for (auto& sub : subs) {
      if (std::string(sub->GetName()) == wanted) return sub.get();
      if (ObjectivePort* deeper = sub->FindByName(wanted)) return deeper;
    }
    return nullptr;
  }
  std::vector<std::unique_ptr<TestObjective>> subs;

 private:
  std::vector<std::string>* log_;
};

// Only the forced branch is real here: it is stored so that a test can see which branch the queue
// handed over. Title lookup finds nothing and Start reports success.
class TestConversation : public ConversationPort {
 public:
  explicit TestConversation(const char* conversationName) { name = conversationName; }
  ConversationBranchPort* GetForcedBranch() const override { return branch; }
  void SetForcedBranch(ConversationBranchPort* b) override { branch = b; }
  ConversationBranchPort* FindBranchByTitle(const char*) override { return nullptr; }
  bool Start(ConversationBranchPort*) override { return true; }
  ConversationBranchPort* branch = nullptr;
};

// Both a zObject, which carries the name, and an AffiliationPort; AsObject leads from the port
// back to the named object.
class TestAffiliation : public zObject, public AffiliationPort {
 public:
  explicit TestAffiliation(const char* affiliationName) {
    name = affiliationName;
    typeCode = kTypeAffiliation;
  }
  zObject* AsObject() override { return this; }
};

using GameListsTest = EngineTest;

TEST_F(GameListsTest, ObjectivesAreFoundByNameThenInTheirTrees) {
  std::vector<std::string> log;
  std::vector<std::int32_t> requests;
  // Keeps only the first argument, which is enough to see that each added objective makes one
  // request.
  engine->actionCallback = [&](std::int32_t a, std::int32_t, std::int32_t) {
    requests.push_back(a);
  };
  auto* first = new TestObjective("first", &log);
  first->subs.push_back(std::make_unique<TestObjective>("inner", nullptr));
  auto* second = new TestObjective("second", &log);
  second->subs.push_back(std::make_unique<TestObjective>("deep", nullptr));
  second->subs.push_back(std::make_unique<TestObjective>("inner", nullptr));
  engine->AddObjective(first);
  engine->AddObjective(second);
  EXPECT_EQ(requests, (std::vector<std::int32_t>{-8, -8}));
  EXPECT_TRUE(engine->objectivesChanged);

  EXPECT_EQ(engine->FindObjective("second"), second);
  EXPECT_EQ(engine->FindObjective("deep"), second->subs[0].get());
  // The first objective's tree is searched before the second objective.
  EXPECT_EQ(engine->FindObjective("inner"), first->subs[0].get());
  EXPECT_EQ(engine->FindObjective("missing"), nullptr);

  // The changed flag triggers one validation of the listed objectives in order, then is cleared.
  // The sub-objectives would not show in the log, as theirs is null.
  engine->UpdateTimersAndScripts(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"validate first", "validate second"}));
  EXPECT_FALSE(engine->objectivesChanged);
  engine->UpdateTimersAndScripts(0.02f);  // validated once per change
  EXPECT_EQ(log.size(), 2u);

  // Deletes the objectives created with new above, which is why the test does not delete them
  // itself.
  engine->DestroyObjectives();
  EXPECT_TRUE(engine->objectives.empty());
  EXPECT_EQ(log.back(), "deleted second");
}

TEST_F(GameListsTest, ConversationsAndTheirQueue) {
  // The Engine's list owns its conversations.
  auto* hello = new TestConversation("hello");
  auto* unnamed = new TestConversation("");
  engine->AddConversation(hello);
  // Adding the same pointer again must leave one entry, because an owning list with two would
  // delete the conversation twice.
  engine->AddConversation(hello);
  engine->AddConversation(unnamed);
  EXPECT_EQ(engine->conversations.size(), 2u);
  EXPECT_EQ(engine->FindConversation("hello"), hello);
  EXPECT_EQ(engine->FindConversation(""), unnamed);
  // A mere prefix of a name does not match.
  EXPECT_EQ(engine->FindConversation("hell"), nullptr);

  ConversationBranchPort branchA, branchB;
  engine->conversationQueue.push_back({hello, &branchA});
  engine->conversationQueue.push_back({unnamed, &branchB});
  // Entries leave in the order they were queued. Popping also sets the entry's branch as the
  // conversation's forced branch, and an empty queue gives null.
  EXPECT_EQ(engine->PopListEntry(), hello);
  EXPECT_EQ(hello->branch, &branchA);
  EXPECT_EQ(engine->PopListEntry(), unnamed);
  EXPECT_EQ(unnamed->branch, &branchB);
  EXPECT_EQ(engine->PopListEntry(), nullptr);
}

TEST_F(GameListsTest, AffiliationsByName) {
  TestAffiliation red("red"), blue("blue");
  engine->affiliations = {&red, &blue};
  EXPECT_EQ(engine->FindAffiliation("blue"), &blue);
  EXPECT_EQ(engine->FindAffiliation("green"), nullptr);
}

TEST_F(GameListsTest, AtMostOneTimerFiresPerStep) {
  std::vector<std::string> events;
  // Collects the names of fired timers over all the steps, so each expected list below repeats the
  // earlier names.
  Factories().sendObjectiveEvent = [&](Engine&, const char* name) { events.push_back(name); };
  engine->AddTimer("a", 0.01f);
  engine->AddTimer("b", 0.01f);
  engine->AddTimer("zero", 0.0f);
  engine->AddTimer("c", 1.0f);
  struct Step {
    std::vector<std::string> fired;
    std::vector<float> left;
  };
  // Each step is 0.02 s. In the first, "a" goes from 0.01 to below zero, fires and is removed, and
  // the pass stops there: "b" keeps 0.01 and "c" keeps 1.0. "b" and "zero" take the next two
  // steps, so "c" first loses time in the fourth, 1.0 - 0.02 = 0.98.
  const Step steps[] = {
      {{"a"}, {0.01f, 0.0f, 1.0f}},  // the timers after the one that fired wait
      {{"a", "b"}, {0.0f, 1.0f}},
      {{"a", "b", "zero"}, {1.0f}},
      {{"a", "b", "zero"}, {0.98f}},
  };
  for (const Step& step : steps) {
    engine->UpdateTimersAndScripts(0.02f);
    EXPECT_EQ(events, step.fired);
    // Must stop the test on a mismatch, since the loop below indexes timers by the expected size.
    ASSERT_EQ(engine->timers.size(), step.left.size());
    for (std::size_t i = 0; i < step.left.size(); ++i) {
      EXPECT_NEAR(engine->timers[i].secondsLeft, step.left[i], 1e-6f);
    }
  }
}

// Holds the compiled programs for the whole test, because the threads are given only plain
// pointers to them.
class RunningScriptsTest : public EngineTest {
 protected:
  ScriptProgram* Compile(const char* text) {
    programs.push_back(std::make_unique<ScriptProgram>());
    ParseScript(programs.back().get(), "test", text);
    return programs.back().get();
  }
  std::vector<std::unique_ptr<ScriptProgram>> programs;
};

TEST_F(RunningScriptsTest, FinishedThreadsLeaveAndOnlyTheEnginesAreDeleted) {
  TestObjective owner("objective", nullptr);
  // The second argument is the thread's owner. This one belongs to the engine and will finish, so
  // it has to be on the heap for the engine to delete. The next belongs to the objective and lives
  // on the stack, where a delete would be an error.
  auto* engineThread = new ScriptThread(engine, engine, Compile("$a = 1"));
  engineThread->SetName("engine-thread");
  ScriptThread objectiveThread(engine, &owner, Compile("$a = 2"));
  objectiveThread.SetName("objective-thread");
  // Still waiting after a 0.02 s step, so it has to stay in the list and can live on the stack
  // although the engine is its owner.
  ScriptThread waiting(engine, engine, Compile("call wait(1); $b = 1"));
  engine->AddRunningScript(engineThread);
  engine->AddRunningScript(&objectiveThread);
  engine->AddRunningScript(&waiting);

  ::testing::internal::CaptureStdout();
  engine->UpdateTimersAndScripts(0.02f);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The destructor's printed line is the evidence of deletion. The objective's thread is destroyed
  // at the end of the test, after the capture has ended, so its name in the output would mean that
  // the engine had deleted it.
  EXPECT_NE(out.find("zObject 'engine-thread': destructed"), std::string::npos);
  EXPECT_EQ(out.find("objective-thread"), std::string::npos);
  EXPECT_EQ(engine->runningScripts, std::vector<ScriptThread*>{&waiting});
  // The list still points to a thread on this stack, so it is emptied before that thread goes out
  // of scope.
  engine->runningScripts.clear();
}

class ScreenMessageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = engine->renderer->CreateScene();
    engine->SetActiveScene(scene);
    // The engine gets a pointer to a fixture member, which lives until after TearDown.
    engine->messageFont = &font;
  }
  RenderScene* scene = nullptr;
  TestFont font;
};

TEST_F(ScreenMessageTest, TypedInThenFadedOut) {
  engine->PrintMenuText("0123456789", Color(0, 1, 0));
  ASSERT_EQ(engine->screenMessages.size(), 1u);
  // The display time is (1.5 + 0.05 per character) * 3, here (1.5 + 0.5) * 3 = 6. The typing time
  // is 0.15 s per character, here 1.5 s.
  EXPECT_FLOAT_EQ(engine->screenMessages[0].displayTime, 6.0f);
  EXPECT_FLOAT_EQ(engine->screenMessages[0].typingTime, 1.5f);
  EXPECT_EQ(engine->messageFont, &font);  // an existing font is kept

  struct Step {
    float dt;
    const char* shown;  // nullptr: nothing printed
    int cursor;
    float transparency;
  };
  // A step comes off the display time before drawing but off the typing time after it. The second
  // row therefore still hides all ten characters, and the fifth draws with 6 - 0.75 * 3 - 2.25 =
  // 1.5 s left. A cursor of -999 means that no character is highlighted.
  const Step steps[] = {
      {0.0f, nullptr, 0, 0},               // paused: nothing counts down, nothing is drawn
      {0.75f, "", -999, 0.0f},             // typing 1.5 s left: all ten hidden
      {0.75f, "01234", 4, 0.0f},           // 0.75 s left: five shown, the cursor on the fifth
      {0.75f, "0123456789", -999, 0},      // typing done
      {2.25f, "0123456789", -999, 0.25f},  // 1.5 s left: fading
      {1.5f, nullptr, 0, 0},               // gone
  };
  for (const Step& step : steps) {
    font.printed.clear();
    engine->gameStep = step.dt;
    engine->UpdateScreenMessages();
    if (!step.shown) {
      EXPECT_TRUE(font.printed.empty()) << step.dt;
      continue;
    }
    // Stops the test before printed[0] is read from an empty list.
    ASSERT_EQ(font.printed.size(), 1u);
    const TestFont::Printed& p = font.printed[0];
    EXPECT_EQ(p.text, step.shown);
    EXPECT_EQ(p.highlight, step.cursor);
    EXPECT_FLOAT_EQ(p.transparency, step.transparency);
    // Half of the test screen's width of 1024.
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(p.y, 384);
    EXPECT_EQ(p.align, 1);
  }
  EXPECT_TRUE(engine->screenMessages.empty());
}

TEST_F(ScreenMessageTest, EachNewlyTypedStepClicks) {
  ChannelRecorder driver;
  engine->activeSoundDriver = &driver;
  // Hidden characters are the typing time left divided by 0.15, rounded down: 1.5 gives 10, 1.4375
  // and 1.375 both give 9, 1.3125 gives 8. The fourth step takes exactly the remaining 1.3125 s,
  // and all these steps are exact in binary, so no remainder is left to type.
  engine->PrintMenuText("0123456789", Color(1, 1, 1));  // typing time 1.5 s
  // Hidden characters at each step: 10 (a change from none), 9, 9 (no click), 8; then the
  // typing is done and nothing more clicks.
  const float steps[] = {0.0625f, 0.0625f, 0.0625f, 1.3125f, 0.0625f};
  // Running totals, since the recorder is not cleared between steps.
  const std::size_t clicksAfter[] = {1, 2, 2, 3, 3};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    engine->gameStep = steps[i];
    engine->UpdateScreenMessages();
    EXPECT_EQ(driver.played.size(), clicksAfter[i]) << "step " << i;
  }
  for (const ChannelRecorder::Played& click : driver.played) {
    EXPECT_EQ(click.sample, 9901);
    EXPECT_FLOAT_EQ(click.volume, 1.0f);
    EXPECT_FLOAT_EQ(click.pan, 0.5f);
  }
  // The recorder is a local, so the engine must let go of it before the test returns.
  engine->activeSoundDriver = nullptr;
}

TEST_F(ScreenMessageTest, OnlyTheFirstMessageCountsDown) {
  engine->PrintMenuText("first", Color(1, 1, 1));
  engine->PrintMenuText("second", Color(1, 1, 1));
  engine->gameStep = 1.0f;
  engine->UpdateScreenMessages();
  // Five characters give (1.5 + 0.25) * 3 = 5.25 s, less the one-second step. The second message,
  // with six characters, keeps its full 5.4 s until it comes to the front.
  EXPECT_FLOAT_EQ(engine->screenMessages[0].displayTime, (1.5f + 0.25f) * 3.0f - 1.0f);
  EXPECT_FLOAT_EQ(engine->screenMessages[1].displayTime, (1.5f + 0.3f) * 3.0f);
}

// While held (a camera sequence runs) the first text neither shows nor counts down; once the
// hold ends it shows as if it had just been printed.
TEST_F(ScreenMessageTest, AHeldTextWaitsUnseen) {
  engine->PrintMenuText("0123456789", Color(0, 1, 0));
  engine->gameStep = 1.0f;
  // Ten one-second frames exceed the six-second display time, so the message would be gone if the
  // hold let it count down.
  for (int frame = 0; frame < 10; ++frame) engine->UpdateScreenMessages(true);
  EXPECT_TRUE(font.printed.empty());
  ASSERT_EQ(engine->screenMessages.size(), 1u);
  EXPECT_FLOAT_EQ(engine->screenMessages[0].displayTime, 6.0f);
  EXPECT_FLOAT_EQ(engine->screenMessages[0].typingTimeLeft, 1.5f);
  engine->UpdateScreenMessages(false);
  ASSERT_EQ(font.printed.size(), 1u);
  // The first frame after the hold takes its own second and no more: 6 - 1 = 5.
  EXPECT_FLOAT_EQ(engine->screenMessages[0].displayTime, 5.0f);
}

// A text fits the screen's width less 10 pixels a side: at its own size when it does, else
// smaller, whole rather than cut at the edges (the test font is 8 pixels a character; the screen
// 1024 wide).
TEST_F(ScreenMessageTest, ATextWiderThanTheScreenIsDrawnSmallerToFit) {
  // The room is 1024 - 2 * 10 = 1004 pixels. 125 characters take 1000 and keep their size; 126
  // take 1008, just too wide, and shrink by 1004 / 1008.
  struct Case {
    std::size_t characters;
    float scale;
  } cases[] = {{50, 1.0f}, {125, 1.0f}, {126, 1004.0f / 1008.0f}, {200, 1004.0f / 1600.0f}};
  engine->gameStep = 1.0f;
  for (const Case& c : cases) {
    // A message left from the previous case would stay at the front and hold back the new one.
    engine->screenMessages.clear();
    engine->PrintMenuText(std::string(c.characters, 'x').c_str(), Color(1, 1, 1));
    // The scale is the whole text's from the first frame, so it keeps while the text types out.
    font.printed.clear();
    // Even the shortest text types for 50 * 0.15 = 7.5 s, so both one-second frames draw it
    // unfinished. A scale taken from the visible characters alone would be 1 in the first frame,
    // where all are hidden.
    engine->UpdateScreenMessages();
    engine->UpdateScreenMessages();
    ASSERT_EQ(font.printed.size(), 2u) << c.characters;
    EXPECT_FLOAT_EQ(font.printed[0].scale, c.scale) << c.characters;
    EXPECT_FLOAT_EQ(font.printed[1].scale, c.scale) << c.characters;
  }
}

}  // namespace
