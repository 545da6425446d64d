// The demo game's wingman conversation played as a player would: the check-in, the orders that
// run on into their details, the question asked once, and the goodbye whose script goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/mission/conversation_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using Lines = std::vector<std::string>;

// Reads the conversation script that the demo game ships and plays it through the fixture's
// message window, comparing every line and reply list up to each pause. Each step depends on the
// one before, because choosing a reply changes which replies are offered next. The expected texts
// are copies of those in the script, so a change of wording there has to be made here too.
class ConversationDemoTest : public ConversationFixture {
 protected:
  Conversation* ReadDemo() {
    std::ifstream in(testpaths::SourceDir() + "/game/scripts/conversations/demo1.ini",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Read(text.str());
  }
};

TEST_F(ConversationDemoTest, TheWingmanTalksThroughThePatrol) {
  Conversation* wingman = ReadDemo();
  ASSERT_NE(wingman, nullptr);
  EXPECT_STREQ(wingman->GetName(), "wingman");
  ASSERT_TRUE(engine->StartConversationByName("wingman", ""));
  const std::string menu = "[What are our orders?|How is your ship?]";
  EXPECT_EQ(
      PlayToPause(*wingman),
      (Lines{"-1: Kestrel Two, this is Kestrel Lead. Check in.",
             "Kestrel Two: Kestrel Two here. Weapons green, tanks full. Your call, Lead.", menu}));

  // The number is a place in the reply list just shown, counted from 0, so 1 is the question about
  // the ship. It is missing from the next list, which makes "What are our orders?" number 0.
  wingman->SelectBranch(1);
  EXPECT_EQ(PlayToPause(*wingman),
            (Lines{"-1: How is your ship holding up?",
                   "Kestrel Two: New shield coils, old engines. She'll keep up.",
                   "[What are our orders?]"}));

  wingman->SelectBranch(0);
  EXPECT_EQ(
      PlayToPause(*wingman),
      (Lines{"-1: What are our orders?",
             "-2: Control wants the inner lane swept before the convoy comes through.",
             "Kestrel Two: Raiders were seen near the Aurin gate. We fly the lane, clear what "
             "we find and report back.",
             "[What are our orders?|Form up on me.]"}));

  // The orders can be asked for again and keep place 0, so the goodbye is number 1.
  wingman->SelectBranch(1);
  EXPECT_EQ(PlayToPause(*wingman),
            (Lines{"-1: Form up on me, Two. We go in three.",
                   "Kestrel Two: Forming up on your wing. Kestrel Two out.", "[]"}));
  EXPECT_TRUE(wingman->IsEnded());
  // The goodbye's script has already set this variable, although it is still waiting.
  EXPECT_EQ(engine->GetNumber("kestrel_two"), 1.0);
  ASSERT_EQ(engine->runningScripts.size(), 1u) << "the goodbye's script waits";
  // Closing resets the conversation, so that it can be started again after its end.
  window.Close(*engine);

  // Once the mission opens the second top-level branch, talking starts there.
  wingman->FindBranch("lane_clear")->Open();
  ASSERT_TRUE(engine->StartConversation(wingman, ""));
  EXPECT_EQ(Said(wingman->Advance()), "-1: Kestrel Two, this is Kestrel Lead. Check in.")
      << "the first open top-level branch comes first";
  window.Close(*engine);
  // With a text as second argument the talk starts at the branch it names and passes over the
  // check-in, which an empty text would have chosen.
  ASSERT_TRUE(engine->StartConversation(wingman, "Lane is clear."));
  EXPECT_EQ(Said(wingman->Advance()), "Kestrel Two: Lane's clear, Lead. Nice flying.");
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
