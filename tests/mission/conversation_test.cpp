// Conversations: what their blocks give, how they play line by line through the message window,
// what using a branch does, and the guards against branches that lead back to themselves.
#include "mission/conversation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_thread.h"
#include "tests/mission/conversation_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// A greeting with two lines; below it a question whose "next" is a closed answer, a reply that
// goes back ("next=-2"), a goodbye that ends the conversation and a reply with a child of its
// own.
constexpr const char* kPatrolTalk =
    "type=conversation\nname=patrol\ndescription=Patrol talk\n"
    "BLOCK\ntype=branch\nname=hello\ntitle=Hello\nopen=1\nparent=-1\n"
    "BLOCK\ntype=line\nline=Welcome\n"
    "BLOCK\ntype=line\nline=Thanks\nid_speaker=-1\n"
    "BLOCK\ntype=branch\nname=question\ntitle=Question\nopen=1\nparent=hello\nnext=answer\n"
    "BLOCK\ntype=line\nline=What now?\nid_speaker=-1\n"
    "BLOCK\ntype=branch\nname=answer\ntitle=Answer\nparent=hello\n"
    "BLOCK\ntype=line\nline=Patrol.\nid_speaker=Vance\n"
    "BLOCK\ntype=branch\nname=back\ntitle=Back\nopen=1\nparent=hello\nnext=-2\n"
    "BLOCK\ntype=line\nline=Never mind\nid_speaker=-1\n"
    "BLOCK\ntype=branch\nname=bye\ntitle=Bye\nopen=1\nparent=hello\nclose_after=-1\n"
    "BLOCK\ntype=line\nline=Bye\nid_speaker=-1\n"
    "BLOCK\ntype=branch\nname=more\ntitle=More\nopen=1\nparent=hello\n"
    "BLOCK\ntype=line\nline=Tell me more\nid_speaker=-1\n"
    "BLOCK\ntype=branch\nname=deep\ntitle=Deep\nopen=1\nparent=more\n";

// The tests read a conversation from text, play it with PlayToPause and compare the result: one
// "speaker: text" entry for a line, then the titles of the offered replies in brackets, "[]" when
// there are none.
class ConversationTest : public ConversationFixture {};

TEST_F(ConversationTest, BlocksGiveKeysDefaultsAndReferences) {
  // The "open" values cover the number rule: 1 and 2 open a branch, while 0, -3 and the word "yes"
  // leave it closed.
  Conversation* talk = Read(
      "type=conversation\nname=c\nfullname=The talk\ndescription=About things\n"
      "BLOCK\ntype=branch\nname=top\nparent=-1\nclose_after=-1\nopen=1\ntitle=Top\n"
      "BLOCK\ntype=line\nline=Hello\n"
      "BLOCK\ntype=branch\nname=zero\nopen=0\nparent=top\nnext=later\nopen_after=top\n"
      "BLOCK\ntype=branch\nname=negative\nopen=-3\nclose_after=nowhere\n"
      "BLOCK\ntype=branch\nname=words\nopen=yes\n"
      "BLOCK\ntype=branch\nname=later\nopen=2\n"
      "BLOCK\ntype=branch\nname=later\ntitle=Second later\n");
  ASSERT_NE(talk, nullptr);
  EXPECT_STREQ(talk->GetFullName(), "The talk");
  EXPECT_EQ(talk->description, "About things");
  const auto& branches = talk->GetBranches();
  ASSERT_EQ(branches.size(), 6u);
  const ConversationBranch& top = *branches[0];
  EXPECT_TRUE(top.open);
  // "-1" as parent is a mark, not a name: it sets topLevel and leaves the parent link null.
  EXPECT_TRUE(top.topLevel);
  EXPECT_EQ(top.parent, nullptr);
  // In the same way "-1" for close_after sets endsConversation and gives no branch to close.
  EXPECT_TRUE(top.endsConversation);
  EXPECT_EQ(top.closeAfter, nullptr);
  ASSERT_EQ(top.GetLines().size(), 1u);
  EXPECT_EQ(top.GetLines()[0]->speaker, "-2") << "a line without a speaker is the owner's";
  EXPECT_EQ(top.GetLines()[0]->branch, &top);
  EXPECT_EQ(top.GetScript(), nullptr);

  const ConversationBranch& zero = *branches[1];
  EXPECT_FALSE(zero.open);
  EXPECT_EQ(zero.parent, &top);
  EXPECT_EQ(zero.openAfter, &top);
  // "later" stands further down in the text than the branch that refers to it, so references can
  // be resolved only once the branches have been read. Of the two with that name, index 4 wins
  // over index 5.
  EXPECT_EQ(zero.next, branches[4].get()) << "two branches of one name: the first is found";
  EXPECT_FALSE(branches[2]->open) << "-3";
  EXPECT_EQ(branches[2]->closeAfter, nullptr) << "a name no branch has";
  EXPECT_FALSE(branches[3]->open) << "no digits";
  EXPECT_TRUE(branches[4]->open);
  EXPECT_EQ(talk->FindBranchByTitle("Second later"), branches[5].get());
  EXPECT_EQ(talk->FindBranchByTitle("second later"), nullptr) << "titles match exactly";
  EXPECT_EQ(talk->GetCurrentBranch(), &top) << "Begin selects the first branch";
}

TEST_F(ConversationTest, AnUnnamedBranchCatchesEveryEmptyReference) {
  // A missing reference is an empty name, and an empty name matches the first branch without a
  // name, here index 1. The parent of "first" is given as -1 and therefore stays out of this.
  Conversation* talk = Read(
      "type=conversation\nname=c\n"
      "BLOCK\ntype=branch\nname=first\nopen=1\nparent=-1\n"
      "BLOCK\ntype=branch\ntitle=Nameless\n"
      "BLOCK\ntype=branch\ntitle=Also nameless\n");
  const auto& branches = talk->GetBranches();
  ConversationBranch* unnamed = branches[1].get();
  EXPECT_EQ(branches[0]->next, unnamed);
  EXPECT_EQ(branches[0]->openAfter, unnamed);
  EXPECT_EQ(branches[0]->closeAfter, unnamed);
  EXPECT_EQ(branches[2]->parent, unnamed);
  // The unnamed branch matches its own empty references too, so it is its own parent; code that
  // walks up or along the links must not assume that they come to an end.
  EXPECT_EQ(unnamed->parent, unnamed);
}

TEST_F(ConversationTest, ABranchResolvedOutsideAConversationSaysSo) {
  // Made without a block and outside a conversation, so Resolve has no list to look names up in
  // and reports that with the branch's name.
  ConversationBranch loose(nullptr);
  loose.SetName("loose");
  loose.Resolve();
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "OV:V error: No conversation while initializing branch loose"});
}

TEST_F(ConversationTest, AnOwnerNamesAnUnnamedConversation) {
  zObject unit;
  unit.SetName("vance");
  unit.SetFullName("Lt. Vance");
  Conversation unnamed;
  // An unnamed conversation takes name, full name and description from its owner; the description
  // comes from the full name.
  unnamed.SetOwner(&unit);
  EXPECT_EQ(unnamed.GetOwner(), &unit);
  EXPECT_STREQ(unnamed.GetName(), "vance");
  EXPECT_STREQ(unnamed.GetFullName(), "Lt. Vance");
  EXPECT_EQ(unnamed.description, "Lt. Vance");
  // A conversation with a name keeps it when it gets an owner. Passing null afterwards takes the
  // owner away again.
  Conversation* named = Read("type=conversation\nname=wingman\n");
  named->SetOwner(&unit);
  EXPECT_STREQ(named->GetName(), "wingman");
  named->SetOwner(nullptr);
  EXPECT_EQ(named->GetOwner(), nullptr);
}

TEST_F(ConversationTest, AdvanceHandsOutLinesAndOffersReplies) {
  // The greeting gives its two lines and then stops at the open children. "Answer" is missing
  // because it is closed, "Deep" because it is a child of "More".
  const Lines opening{"-2: Welcome", "-1: Thanks", "[Question|Back|Bye|More]"};
  struct Case {
    const char* what;
    // Index into the replies as offered: 0 is Question, 1 Back, 2 Bye and 3 More.
    std::int32_t reply;
    Lines lines;
    bool ended;
  } cases[] = {
      {"a next chain runs on without a null between",
       0,
       {"-1: What now?", "Vance: Patrol.", "[Question|Back|Bye|More]"},
       false},
      {"\"-2\" drops the branch and offers the root's replies",
       1,
       {"-1: Never mind", "[Question|Back|Bye|More]"},
       false},
      {"\"-1\" ends the conversation", 2, {"-1: Bye", "[]"}, true},
      {"a branch with open children offers them", 3, {"-1: Tell me more", "[Deep]"}, false},
  };
  for (const Case& c : cases) {
    // Read anew for each row, because playing changes the state of a conversation and its
    // branches.
    Conversation* talk = Read(kPatrolTalk);
    EXPECT_EQ(PlayToPause(*talk), opening) << c.what;
    talk->SelectBranch(c.reply);
    // In the first row "next=answer" leads on to the closed "Answer" without a pause. That branch
    // has no children, so the play stops at the root's four replies again.
    EXPECT_EQ(PlayToPause(*talk), c.lines) << c.what;
    EXPECT_EQ(talk->IsEnded(), c.ended) << c.what;
    EXPECT_EQ(talk->HasNextLine(), false) << c.what;
  }
}

TEST_F(ConversationTest, AnEndedConversationStartsAgainFromItsFirstOpenTopBranch) {
  Conversation* talk = Read(kPatrolTalk);
  PlayToPause(*talk);
  // Reply 2 is "Bye", whose close_after=-1 ends the conversation once its line has been given.
  talk->SelectBranch(2);
  PlayToPause(*talk);
  ASSERT_TRUE(talk->IsEnded());
  // An ended conversation gives no more lines until a branch is selected again;
  // SelectFirstOpenBranch also clears the ended state.
  EXPECT_EQ(talk->Advance(), nullptr);
  talk->SelectFirstOpenBranch();
  EXPECT_FALSE(talk->IsEnded());
  EXPECT_EQ(Said(talk->Advance()), "-2: Welcome");
}

TEST_F(ConversationTest, SelectBranchTakesOnlyAnIndexOfTheReplyList) {
  Conversation* talk = Read(kPatrolTalk);
  PlayToPause(*talk);
  ASSERT_EQ(talk->GetReplies().size(), 4u);
  // With four replies the valid indexes are 0 to 3. The value 4 checks the first one past the end;
  // a rejected index leaves no current branch but keeps the list usable for the selection below.
  for (std::int32_t outside : {-1, 4, 100}) {
    talk->SelectBranch(outside);
    EXPECT_EQ(talk->GetCurrentBranch(), nullptr) << outside;
  }
  talk->SelectBranch(3);
  EXPECT_EQ(talk->GetCurrentBranch(), talk->FindBranch("more"));
  EXPECT_EQ(Said(talk->Advance()), "-1: Tell me more");
  talk->SelectBranch(0);  // the list still holds the root's replies
  EXPECT_EQ(Said(talk->Advance()), "-1: What now?") << "the chosen branch starts at its first line";
}

TEST_F(ConversationTest, UsingABranchRunsOnceUntilItIsOpenedAgain) {
  // The script adds to this number, so it starts from a known 0 and afterwards tells how often the
  // branch was used.
  engine->SetNumberOrAdd("runs", 0);
  Conversation* talk = Read(
      "type=conversation\nname=c\n"
      "BLOCK\ntype=branch\nname=deal\nopen=1\nparent=-1\nopen_after=reward\nclose_after=offer\n"
      "SCRIPT\n$runs = $runs + 1;\nEND SCRIPT\n"
      "BLOCK\ntype=branch\nname=reward\nparent=deal\n"
      "BLOCK\ntype=branch\nname=offer\nopen=1\nparent=deal\n"
      "SCRIPT\n$offers = 1;\nEND SCRIPT\n");
  ConversationBranch* deal = talk->FindBranch("deal");
  ConversationBranch* reward = talk->FindBranch("reward");
  ConversationBranch* offer = talk->FindBranch("offer");
  // One use runs the script, opens "reward" and closes "offer"; closing "offer" uses that branch
  // as well, so its own script sets $offers.
  deal->Select();
  EXPECT_EQ(engine->GetNumber("runs"), 1.0);
  EXPECT_TRUE(reward->open);
  EXPECT_FALSE(offer->open);
  EXPECT_EQ(engine->GetNumber("offers"), 1.0) << "closing a branch uses it";

  // Turns both effects back by hand while "deal" stays used. If the second Select did anything,
  // "reward" would be open and "offer" closed again.
  reward->Close();
  offer->Open();
  deal->Select();
  EXPECT_EQ(engine->GetNumber("runs"), 1.0) << "used: nothing happens";
  EXPECT_FALSE(reward->open);
  EXPECT_TRUE(offer->open);

  // Opening clears the used mark, so this Select runs the script a second time and "runs" goes
  // from 1 to 2.
  deal->Open();
  deal->Select();
  EXPECT_EQ(engine->GetNumber("runs"), 2.0);
  EXPECT_TRUE(reward->open);
  // Scripts without a wait finish while the branch is being used, so none may be left in the
  // engine's list.
  EXPECT_TRUE(engine->runningScripts.empty()) << "finished scripts are gone";
}

TEST_F(ConversationTest, AScriptThatWaitsGoesOnAsAnEngineScript) {
  Conversation* talk = Read(
      "type=conversation\nname=c\n"
      "BLOCK\ntype=branch\nname=later\nopen=1\nparent=-1\n"
      "SCRIPT\n$step = 1; call wait(2); $step = 2;\nEND SCRIPT\n"
      "BLOCK\ntype=line\nline=Wait for it\n");
  // The branch's line is given although its script still waits: a waiting script does not hold up
  // the conversation.
  EXPECT_EQ(PlayToPause(*talk), (Lines{"-2: Wait for it", "[]"}));
  EXPECT_EQ(engine->GetNumber("step"), 1.0);
  ASSERT_EQ(engine->runningScripts.size(), 1u);
  // The rest of the script belongs to the engine, whose update carries it on independently of the
  // conversation.
  EXPECT_EQ(engine->runningScripts[0]->GetOwner(), engine.get());
  engine->UpdateTimersAndScripts(1.0f);
  EXPECT_EQ(engine->GetNumber("step"), 1.0);
  // The wait is 2 seconds: after the first update 1.0 has passed and $step stays 1, after this one
  // 1.0 + 1.5 = 2.5 has passed and $step becomes 2.
  engine->UpdateTimersAndScripts(1.5f);
  EXPECT_EQ(engine->GetNumber("step"), 2.0);
  EXPECT_TRUE(engine->runningScripts.empty());
}

TEST_F(ConversationTest, ABranchWithoutAScriptStartsNoThread) {
  Conversation* talk = Read("type=conversation\nname=c\nBLOCK\ntype=branch\nname=plain\n");
  // Every object takes the next id: one made around Select shows whether a thread was made.
  const std::int32_t before = zObject().GetId();
  talk->FindBranch("plain")->Select();
  // With no object made in between, the next id is one higher. A script thread made by Select
  // would have taken that id, and this would be before + 2.
  EXPECT_EQ(zObject().GetId(), before + 1);
}

TEST_F(ConversationTest, BranchesThatOpenAndCloseEachOtherAreUsedOnce) {
  engine->SetNumberOrAdd("a", 0);
  engine->SetNumberOrAdd("b", 0);
  Conversation* talk = Read(
      "type=conversation\nname=c\n"
      "BLOCK\ntype=branch\nname=a\nopen=1\nopen_after=b\nclose_after=b\n"
      "SCRIPT\n$a = $a + 1;\nEND SCRIPT\n"
      "BLOCK\ntype=branch\nname=b\nopen_after=a\nclose_after=a\n"
      "SCRIPT\n$b = $b + 1;\nEND SCRIPT\n");
  // Using "a" opens and closes "b", closing uses "b", and the references of "b" lead back to "a".
  // Without a guard the two would use each other without end; counts of 1 show that the circle is
  // cut.
  talk->FindBranch("a")->Select();
  EXPECT_EQ(engine->GetNumber("a"), 1.0);
  EXPECT_EQ(engine->GetNumber("b"), 1.0);
  // Closed although "a" both opens and closes it: open_after is carried out first and close_after
  // has the last word.
  EXPECT_FALSE(talk->FindBranch("b")->open);

  // An unnamed branch's empty references all lead back to itself.
  engine->SetNumberOrAdd("u", 0);
  Conversation* nameless = Read(
      "type=conversation\nname=n\n"
      "BLOCK\ntype=branch\nopen=1\nSCRIPT\n$u = $u + 1;\nEND SCRIPT\n");
  nameless->GetBranches()[0]->Select();
  EXPECT_EQ(engine->GetNumber("u"), 1.0);
}

TEST_F(ConversationTest, AdvanceThroughBranchesWithoutLinesEndsOnTheirCycle) {
  // Neither "x", "y" nor "loop" has lines, so Advance keeps following links in search of one.
  // Without a check for a cycle it would not return.
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"next links in a ring",
       "type=conversation\nname=c\n"
       "BLOCK\ntype=branch\nname=root\nopen=1\nparent=-1\n"
       "BLOCK\ntype=line\nline=Start\n"
       "BLOCK\ntype=branch\nname=x\ntitle=X\nopen=1\nparent=root\nnext=y\n"
       "BLOCK\ntype=branch\nname=y\ntitle=Y\nparent=root\nnext=x\n"},
      {"a branch that is its own parent",
       "type=conversation\nname=c\n"
       "BLOCK\ntype=branch\nname=root\nopen=1\nparent=-1\n"
       "BLOCK\ntype=line\nline=Start\n"
       "BLOCK\ntype=branch\nname=x\ntitle=X\nopen=1\nparent=root\n"
       "BLOCK\ntype=branch\nname=loop\nparent=loop\n"},
  };
  for (const Case& c : cases) {
    Conversation* talk = Read(c.text);
    EXPECT_EQ(PlayToPause(*talk), (Lines{"-2: Start", "[X]"})) << c.what;
    // Tells the rows apart: the ring has no branch of this name. "loop" is closed and not among
    // the replies, so it is made the forced branch, which SelectFirstOpenBranch then starts at.
    if (ConversationBranch* loop = talk->FindBranch("loop")) {
      talk->SetForcedBranch(loop);
      talk->SelectFirstOpenBranch();
    } else {
      talk->SelectBranch(0);
    }
    EXPECT_EQ(talk->Advance(), nullptr) << c.what;
    // Giving up on a cycle leaves no current branch, and the replies offered before the cycle
    // remain, so a choice can still be made.
    EXPECT_EQ(talk->GetCurrentBranch(), nullptr) << c.what;
    EXPECT_EQ(Replies(*talk), "X") << c.what;
  }
}

}  // namespace
