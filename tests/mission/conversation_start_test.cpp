// Starting conversations through the Engine: shown at once while the message window is free,
// queued while it shows another one, and a queued one opens at the branch it asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/worldsim/sim_unit.h"
#include "engine/input/frame_update.h"
#include "tests/mission/conversation_fixture.h"

namespace {

// Two top-level branches; the second's name differs from its title.
constexpr const char* kTrader =
    "type=conversation\nname=trader\n"
    "BLOCK\ntype=branch\nname=greet\ntitle=Greeting\nopen=1\nparent=-1\n"
    "BLOCK\ntype=line\nline=Goods for sale\n"
    "BLOCK\ntype=branch\nname=cargo_q\ntitle=Ask about cargo\nparent=-1\n"
    "BLOCK\ntype=line\nline=Ore and water\n";
// A single open branch with one line, so "-2: All green" shows that this conversation is the one
// playing.
constexpr const char* kWingman =
    "type=conversation\nname=wingman\n"
    "BLOCK\ntype=branch\nname=status\ntitle=Status\nopen=1\nparent=-1\n"
    "BLOCK\ntype=line\nline=All green\n";

// Starts conversations through the engine and tells where they opened by the first line they give.
// The window and the helpers Read and Said come from ConversationFixture.
class ConversationStartTest : public ConversationFixture {
 protected:
  // Advance moves the conversation on, so a second call gives a later line or none. An empty
  // window yields a text, which makes a failed start show up as a mismatch instead of a null
  // dereference.
  std::string FirstLine() {
    return window.shown ? Said(window.shown->Advance()) : std::string("no conversation");
  }
};

TEST_F(ConversationStartTest, AFreeWindowShowsTheConversationAtTheBranchOfTheTitle) {
  Conversation* trader = Read(kTrader);
  // The second branch has no "open" key, yet its title still starts the conversation there. The
  // empty title, the branch name "cargo_q" and the unknown title match no title and fall back to
  // the open branch "greet".
  struct Case {
    const char* title;
    const char* line;
  } cases[] = {
      {"", "-2: Goods for sale"},
      {"Ask about cargo", "-2: Ore and water"},
      {"cargo_q", "-2: Goods for sale"},  // a name is no title
      {"No such title", "-2: Goods for sale"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(engine->StartConversation(trader, c.title)) << c.title;
    EXPECT_EQ(FirstLine(), c.line) << c.title;
    // Frees the window; otherwise the next row's start would be queued and return false.
    window.Close(*engine);
  }
  EXPECT_TRUE(engine->conversationQueue.empty());
}

TEST_F(ConversationStartTest, ABusyWindowQueuesEveryStartButTheOneItShows) {
  Conversation* trader = Read(kTrader);
  Conversation* wingman = Read(kWingman);
  ASSERT_TRUE(engine->StartConversationByName("trader", "Ask about cargo"));
  // The same conversation at the same branch is on show, so this start is dropped. With the empty
  // title, two lines on, the branch differs and the request is queued.
  EXPECT_FALSE(engine->StartConversation(trader, "Ask about cargo")) << "shown already";
  EXPECT_TRUE(engine->conversationQueue.empty());
  EXPECT_FALSE(engine->StartConversation(trader, ""));
  EXPECT_FALSE(engine->StartConversationByName("wingman", ""));
  EXPECT_FALSE(engine->StartConversationByName("wingman", ""));
  ASSERT_EQ(engine->conversationQueue.size(), 3u) << "the same pair can wait twice";
  EXPECT_EQ(engine->conversationQueue[0].conversation, trader);
  // An empty title is stored as a null branch; the entry then opens at the first open branch when
  // its turn comes.
  EXPECT_EQ(engine->conversationQueue[0].branch, nullptr);
  EXPECT_EQ(engine->conversationQueue[1].conversation, wingman);

  // Unknown name and null conversation return false just as a queued start does, so the unchanged
  // queue size is what tells them apart.
  EXPECT_FALSE(engine->StartConversationByName("nobody", ""));
  EXPECT_FALSE(engine->StartConversation(nullptr, ""));
  EXPECT_EQ(engine->conversationQueue.size(), 3u);

  // Closing shows the next entry at once. The queue held trader, wingman, wingman: this close
  // brings up trader at "greet", and the one below the first wingman.
  window.Close(*engine);
  EXPECT_EQ(window.shown, trader);
  EXPECT_EQ(FirstLine(), "-2: Goods for sale");
  window.Close(*engine);
  EXPECT_EQ(FirstLine(), "-2: All green");
}

TEST_F(ConversationStartTest, AQueuedConversationOpensAtItsBranchWhateverItsTitle) {
  Conversation* trader = Read(kTrader);
  Conversation* wingman = Read(kWingman);
  ASSERT_TRUE(engine->StartConversation(wingman, ""));
  EXPECT_FALSE(engine->StartConversation(trader, "Ask about cargo"));
  ASSERT_EQ(engine->conversationQueue.size(), 1u);
  // The title is looked up when the start is asked for, and the entry keeps the branch itself.
  EXPECT_EQ(engine->conversationQueue[0].branch, trader->FindBranch("cargo_q"));

  engine_frame::StartQueuedConversation(*engine);
  EXPECT_EQ(window.shown, wingman) << "the window is busy";
  // The window is freed by hand because Close would start the waiting conversation itself, and the
  // call below is the one under test.
  wingman->Reset();
  window.shown = nullptr;
  engine_frame::StartQueuedConversation(*engine);
  EXPECT_EQ(window.shown, trader);
  EXPECT_EQ(trader->GetCurrentBranch(), trader->FindBranch("cargo_q"));
  EXPECT_EQ(FirstLine(), "-2: Ore and water");
  EXPECT_TRUE(engine->conversationQueue.empty());
}

TEST_F(ConversationStartTest, WithoutAWindowNothingStartsOrWaits) {
  Conversation* trader = Read(kTrader);
  // With no window there is nothing to wait for, so a start is refused and leaves no queue entry,
  // whether it comes through the engine or from the conversation itself.
  engine->conversationWindow = nullptr;
  EXPECT_FALSE(engine->StartConversation(trader, ""));
  EXPECT_FALSE(trader->Start(nullptr));
  EXPECT_TRUE(engine->conversationQueue.empty());
}

TEST_F(ConversationStartTest, AnObjectStartsTheConversationItHolds) {
  Conversation* wingman = Read(kWingman);
  auto* unit = new SimUnit(nullptr, "");
  zObject plain;
  EXPECT_FALSE(engine->StartConversationByObject(nullptr, ""));
  EXPECT_FALSE(engine->StartConversationByObject(&plain, "")) << "not a world-simulation object";
  EXPECT_FALSE(engine->StartConversationByObject(unit, "")) << "a unit without a conversation";
  // Takes the listed conversation by name and becomes its owner, so the next start through the
  // unit finds something to show.
  unit->TakeConversation("wingman");
  EXPECT_EQ(wingman->GetOwner(), unit);
  EXPECT_TRUE(engine->StartConversationByObject(unit, "Status"));
  EXPECT_EQ(window.shown, wingman);
  // The conversation outlives the unit: its owner link must be cleared here, or it would point at
  // freed memory.
  delete unit;
  EXPECT_EQ(wingman->GetOwner(), nullptr) << "a unit that goes lets its conversation go";
}

TEST_F(ConversationStartTest, AConversationThatGoesLeavesTheQueue) {
  Conversation* wingman = Read(kWingman);
  ASSERT_TRUE(engine->StartConversation(wingman, ""));
  // Not added to the engine's list, so the test has to delete it. The shown wingman keeps the
  // window busy, which sends this conversation and the "Status" request to the queue.
  auto* own = new Conversation();
  own->AddBranch(nullptr);
  EXPECT_FALSE(own->Start(nullptr));
  EXPECT_FALSE(engine->StartConversation(wingman, "Status"));
  ASSERT_EQ(engine->conversationQueue.size(), 2u);
  // Deleting a conversation must take its entries out of the queue, since they hold bare pointers;
  // the wingman entry moves from index 1 to index 0.
  delete own;
  ASSERT_EQ(engine->conversationQueue.size(), 1u);
  EXPECT_EQ(engine->conversationQueue[0].conversation, wingman);
}

}  // namespace
