// The HUD's conversation window: a scripted conversation played line by line, its replies and
// the chosen branch, the close and the conversation waiting behind it; the wingman dialogue of
// a world-simulation unit; the speakers of the lines; a unit that goes while its conversation
// is shown. A 20-pixel font, game time stepped by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_action_idle.h"
#include "ai/ai_mind.h"
#include "ai/worldsim/sim_unit.h"
#include "cockpit/hud/conversation_buttons.h"
#include "cockpit/hud/message_window.h"
#include "mission/conversation.h"
#include "objects/object_info.h"
#include "platform/render/halcyx3d.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/hud/recording_font.h"
#include "tests/mission/conversation_text.h"
#include "tests/world/star_system_fixture.h"
#include "ui/link/engine_interface_host.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/text_window.h"

namespace {

// A line that stays 3 s: 1.5 s plus 30 characters of 0.05 s.
constexpr const char* kThirtyCharacters = "Thirty characters in this one!";

class MessageWindowTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    for (const char* name : {"arial18", "smallfont"}) {
      auto* font = new RecordingFont();  // the Engine's font table owns it
      font->lineHeight = 20;
      EngineInterfaceHost(*engine).GetFontTable().Add(font, name);
    }
    defaultIcon = engine->renderer->CreateMaterial("icon-default");
    craftIcon = engine->renderer->CreateMaterial("hudship-icon");
    window = BuildConversationWindow(*engine);
  }

  void TearDown() override {
    units_.clear();
    CockpitTest::TearDown();
  }

  // Game time passes by the step, one window update.
  void Step(float seconds) {
    engine->gameStep = seconds;
    window->Update(engine);
  }

  // A craft of the side with an information record and icon, named and at x.
  Craft* Pilot(Affiliation* side, const char* name, const char* fullName, double x) {
    Craft* craft = Member(side, "crafts.hudship", x);
    craft->SetName(name);
    craft->SetFullName(fullName);
    return craft;
  }

  // The unit standing for the craft, with its own empty conversation.
  SimUnit* UnitOf(Craft* craft) {
    units_.push_back(std::make_unique<SimUnit>(nullptr, craft));
    units_.back()->TakeConversation(nullptr);
    return units_.back().get();
  }

  // A mind holding one waiting order.
  static void GiveOrders(Craft* craft) {
    auto* mind = new AIMind(craft);
    craft->aiMind = mind;
    mind->SubmitAction(new AIActionIdle(100.0f, false), false);
  }

  struct Shown {
    std::string caption, id;
    int x, y;
    bool disabled;
  };
  std::vector<Shown> Buttons() const {
    std::vector<Shown> shown;
    for (const Button* b : window->GetReplyButtons()) {
      shown.push_back({b->GetText(), b->GetValueText(), b->x, b->y, b->disabled});
    }
    return shown;
  }
  std::string Said() const { return window->GetMessageText()->text.GetText(); }
  std::string Speaker() const { return window->GetSpeakerText()->text.GetText(); }

  MessageWindow* window = nullptr;  // the Engine deletes it with its frame and picture
  RenderMaterial* defaultIcon = nullptr;
  RenderMaterial* craftIcon = nullptr;

 private:
  std::vector<std::unique_ptr<SimUnit>> units_;
};

// "talk": a greeting of the blue side, then three replies; the third ends the conversation.
const std::string kTalk =
    "type=conversation\nname=talk\nBLOCK\n"
    "type=branch\nname=hello\ntitle=Hello\nopen=1\nparent=-1\nBLOCK\n"
    "type=line\nid_speaker=blue\nline=" +
    std::string(kThirtyCharacters) +
    "\nBLOCK\n"
    "type=branch\nname=a\ntitle=First\nopen=1\nparent=hello\nBLOCK\n"
    "type=line\nid_speaker=-1\nline=First answer.\nBLOCK\n"
    "type=branch\nname=b\ntitle=Second\nopen=1\nparent=hello\nBLOCK\n"
    "type=line\nid_speaker=-1\nline=Second answer.\nBLOCK\n"
    "type=branch\nname=c\ntitle=Goodbye\nopen=1\nparent=hello\nclose_after=-1\nBLOCK\n"
    "type=line\nid_speaker=-1\nline=Bye.\n";

const std::string kLater =
    "type=conversation\nname=later\nBLOCK\n"
    "type=branch\nname=only\ntitle=Only\nopen=1\nparent=-1\nBLOCK\n"
    "type=line\nid_speaker=-1\nline=Waited my turn.\n";

TEST_F(MessageWindowTest, AScriptedConversationPlaysItsLinesRepliesAndTheQueuedOne) {
  MakePlayer(Pilot(blue, "player", "Kestrel Lead", 0));
  Conversation* later = ReadConversations(*engine, kLater);
  Conversation* talk = ReadConversations(*engine, kTalk);
  EXPECT_EQ(engine->conversationWindow, window);
  EXPECT_TRUE(window->GetFrame()->IsDisabled()) << "closed until a conversation comes";

  ASSERT_TRUE(engine->StartConversation(talk, ""));
  EXPECT_EQ(window->GetOpenConversation(), talk);
  EXPECT_FALSE(window->GetFrame()->IsDisabled());
  EXPECT_FALSE(window->GetPicture()->IsDisabled());
  EXPECT_EQ(Said(), kThirtyCharacters);
  EXPECT_FLOAT_EQ(window->GetTimer(), 3.0f);
  // Another conversation waits while this one is shown.
  EXPECT_FALSE(engine->StartConversation(later, ""));
  EXPECT_EQ(window->GetOpenConversation(), talk);

  // The line stays 3 s of game time, then the replies come.
  for (int i = 0; i < 5; ++i) Step(0.5f);
  EXPECT_EQ(Said(), kThirtyCharacters);
  EXPECT_TRUE(window->GetReplyButtons().empty());
  Step(0.5f);
  EXPECT_EQ(Said(), "");
  const std::vector<Shown> replies = Buttons();
  ASSERT_EQ(replies.size(), 3u);
  const Shown expected[] = {{"First", "0", 75, 35, false},
                            {"Second", "1", 75, 60, false},
                            {"Goodbye", "2", 75, 85, false}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(replies[i].caption, expected[i].caption);
    EXPECT_EQ(replies[i].id, expected[i].id);
    EXPECT_EQ(replies[i].x, expected[i].x);
    EXPECT_EQ(replies[i].y, expected[i].y) << expected[i].caption;
    EXPECT_EQ(window->GetReplyButtons()[i]->GetParentWidget(), window->GetFrame());
  }

  // A choice disables every reply at once; the branch's line comes one update later.
  OnReplyButtonClick(window->GetReplyButtons()[1]);
  for (const Shown& reply : Buttons()) EXPECT_TRUE(reply.disabled) << reply.caption;
  EXPECT_EQ(Said(), "");
  Step(0.02f);
  EXPECT_EQ(Said(), "Second answer.");
  EXPECT_EQ(Speaker(), "Kestrel Lead");
  // The spent replies fade out while the branch plays; the next menu replaces them.
  for (const Shown& reply : Buttons()) EXPECT_TRUE(reply.disabled) << reply.caption;

  // Back to the replies; "Goodbye" ends the conversation after its line.
  Step(3.0f);
  ASSERT_EQ(Buttons().size(), 3u);
  OnReplyButtonClick(window->GetReplyButtons()[2]);
  Step(0.02f);
  EXPECT_EQ(Said(), "Bye.");
  EXPECT_EQ(window->GetOpenConversation(), talk);

  // Closing shows the waiting conversation at once.
  Step(2.0f);
  EXPECT_TRUE(talk->IsEnded());
  EXPECT_EQ(window->GetOpenConversation(), later);
  EXPECT_TRUE(engine->conversationQueue.empty());
  EXPECT_EQ(Said(), "Waited my turn.");

  // The last one closes: frame and picture fade out.
  Step(5.0f);
  Step(0.02f);
  EXPECT_EQ(window->GetOpenConversation(), nullptr);
  EXPECT_TRUE(window->GetFrame()->IsDisabled());
  EXPECT_TRUE(window->GetPicture()->IsDisabled());
}

TEST_F(MessageWindowTest, ALongLineWrapsAtTheFramesInnerEdgeAndTheFrameGrowsToShowIt) {
  MakePlayer(Pilot(blue, "player", "Kestrel Lead", 0));
  // Words of 8-pixel characters: the text reaches from x 100 to the frame's right edge (600
  // pixels, 75 characters); the 90-character word is cut into a whole line and the rest.
  const std::string longWord(90, 'W');
  const std::string spoken =
      "Lead, the convoy is strung out along the lane and the raiders are closing from the "
      "rock field on our left; " +
      longWord + " tail.";
  const std::string talk =
      "type=conversation\nname=long\nBLOCK\n"
      "type=branch\nname=only\ntitle=Only\nopen=1\nparent=-1\nBLOCK\n"
      "type=line\nid_speaker=-1\nline=" +
      spoken +
      "\nBLOCK\n"
      "type=line\nid_speaker=-1\nline=Short.\n";
  Conversation* conversation = ReadConversations(*engine, talk);
  ListWindow* frame = window->GetFrame();
  const std::int32_t ownHeight = frame->height;
  ASSERT_TRUE(engine->StartConversation(conversation, ""));
  TextWindow* text = window->GetMessageText();
  EXPECT_EQ(text->x + text->width, frame->width);
  ASSERT_GE(text->GetLineCount(), 4);
  std::string joined;
  for (const std::string& line : text->lines) {
    EXPECT_LE(static_cast<int>(line.size()) * 8, text->width) << line;
    joined += line;
  }
  // Words kept whole but the one too long: nothing lost, only the breaks' blanks.
  std::string unbroken = spoken;
  std::erase(unbroken, ' ');
  std::erase(joined, ' ');
  EXPECT_EQ(joined, unbroken);
  EXPECT_NE(std::find(text->lines.begin(), text->lines.end(), std::string(75, 'W')),
            text->lines.end());
  // Every line is drawn: the frame grew to hold them.
  EXPECT_GT(frame->height, ownHeight);
  auto* font = static_cast<RecordingFont*>(text->font);
  font->printed.clear();
  // The test folder has no "messagewindow" style, which shows the frame and so its texts.
  frame->visible = text->visible = true;
  frame->Update(engine);
  frame->Draw(engine);
  std::vector<std::string> drawn;
  for (const auto& printed : font->printed) {
    if (std::find(text->lines.begin(), text->lines.end(), printed.text) != text->lines.end()) {
      drawn.push_back(printed.text);
    }
  }
  EXPECT_EQ(drawn, text->lines);
  // A short line gives the frame back its own height.
  Step(window->GetTimer());
  EXPECT_EQ(Said(), "Short.");
  EXPECT_EQ(frame->height, ownHeight);
}

TEST_F(MessageWindowTest, RepliesOutsideTheListAndButtonsWithoutAWindowDoNothing) {
  Player(blue);
  Conversation* talk = ReadConversations(*engine, kTalk);
  engine->StartConversation(talk, "");
  Step(3.0f);
  ASSERT_EQ(Buttons().size(), 3u);
  for (std::int32_t index : {-1, 3, 99}) window->SelectReply(index);
  for (const Shown& reply : Buttons()) EXPECT_FALSE(reply.disabled);

  Button loose("opt", "loose", 0, 0, nullptr);
  loose.SetValueText("1");
  OnReplyButtonClick(&loose);
  OnReplyButtonClick(nullptr);
  for (const Shown& reply : Buttons()) EXPECT_FALSE(reply.disabled);
}

// The wingman dialogue of a unit's conversation without replies, by the unit's craft.
TEST_F(MessageWindowTest, AUnitsCraftOffersTheWingmanRequestsItCanAnswer) {
  struct Case {
    const char* name;
    bool enemy;
    bool battleStations;
    bool orders;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"at ease", false, false, true, {"What's your status@35", "Never mind@55"}},
      {"at battle stations",
       false,
       true,
       true,
       {"What's your status@35", "Help me out here!@55", "Never mind@75"}},
      {"enemy", true, true, true, {}},
      {"without orders", false, false, false, {}},
  };
  Craft* player = Pilot(blue, "player", "Kestrel Lead", 0);
  MakePlayer(player);
  double x = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Craft* wingman = Pilot(c.enemy ? red : blue, c.name, "Kestrel Two", x += 100);
    if (c.orders) GiveOrders(wingman);
    wingman->battleStations = c.battleStations;
    SimUnit* unit = UnitOf(wingman);
    engine->StartConversationByObject(unit, "");
    std::vector<std::string> shown;
    for (const Shown& b : Buttons()) shown.push_back(b.caption + "@" + std::to_string(b.y));
    EXPECT_EQ(shown, c.buttons);
    if (c.buttons.empty()) {
      EXPECT_EQ(window->GetOpenConversation(), nullptr) << "nothing to offer: closed";
      EXPECT_TRUE(window->GetFrame()->IsDisabled());
      continue;
    }
    EXPECT_EQ(window->GetOpenConversation(), unit->GetConversation());
    EXPECT_EQ(Speaker(), "Kestrel Two");
    EXPECT_EQ(window->GetPicture()->GetPicture(), craftIcon);
    EXPECT_EQ(Said(), "");
    window->Close(false);
  }
}

TEST_F(MessageWindowTest, NeverMindClosesAtTheNextUpdateAndPassesTheRequest) {
  Craft* player = Pilot(blue, "player", "Kestrel Lead", 0);
  MakePlayer(player);
  Craft* wingman = Pilot(blue, "wing", "Kestrel Two", 100);
  GiveOrders(wingman);
  SpeakerInfo phrases;
  phrases.GetPhrases().AddPhrase("req_cancel", "Standing down.");
  phrases.GetPhrases().AddPhrase("status-ok", "All green.");
  ObjectInfo voice;
  voice.SetSpeakerReference(&phrases);
  wingman->SetSpeaker(&voice);
  SimUnit* unit = UnitOf(wingman);

  struct Case {
    const char* caption;
    const char* answer;
  };
  for (const Case& c :
       {Case{"What's your status", "All green."}, Case{"Never mind", "Standing down."}}) {
    SCOPED_TRACE(c.caption);
    engine->StartConversationByObject(unit, "");
    Button* chosen = nullptr;
    for (Button* b : window->GetReplyButtons()) {
      if (std::string(b->GetText()) == c.caption) chosen = b;
    }
    ASSERT_NE(chosen, nullptr);
    OnReplyButtonClick(chosen);
    ASSERT_FALSE(RadioLines().empty());
    EXPECT_EQ(RadioLines().back(), c.answer);
    // The button that ran the click is still there; the window closes at the next update.
    EXPECT_TRUE(window->IsClosePending());
    EXPECT_EQ(window->GetOpenConversation(), unit->GetConversation());
    Step(0.02f);
    EXPECT_EQ(window->GetOpenConversation(), nullptr);
    EXPECT_TRUE(window->GetReplyButtons().empty());
  }
  wingman->SetSpeaker(nullptr);
}

TEST_F(MessageWindowTest, EachLineNamesItsSpeaker) {
  RenderMaterial* blueIcon = engine->renderer->CreateMaterial("blue-icon");
  RenderMaterial* aceIcon = engine->renderer->CreateMaterial("ace-icon");
  ASSERT_NE(blue->GetInfo(), nullptr);
  blue->GetInfo()->SetIcon(blueIcon);
  ObjectInfo* ace = blue->GetPerson("ace", false);
  ASSERT_NE(ace, nullptr);
  ace->SetIcon(aceIcon);
  ace->SetThemeColor(Color(1.0f, 0.5f, 0.0f));
  blue->GetPerson("early", false)->SetIcon(nullptr);
  Craft* player = Pilot(blue, "player", "Kestrel Lead", 0);
  MakePlayer(player);
  Craft* wingman = Pilot(blue, "wing", "Kestrel Two", 100);
  GiveOrders(wingman);  // the window stays open on the wingman's buttons
  SimUnit* unit = UnitOf(wingman);
  auto* talk = static_cast<Conversation*>(unit->GetConversation());

  struct Case {
    const char* speakerId;
    const char* name;
    RenderMaterial* icon;
    Color color;
  };
  const Color white(1.0f, 1.0f, 1.0f);
  const Case cases[] = {
      {"-1", "Kestrel Lead", craftIcon, white},
      {"-2", "Kestrel Two", craftIcon, white},
      {"blue", "Blue Fleet", blueIcon, Color(0.0f, 1.0f, 0.0f)},
      {"ace", "ace", aceIcon, Color(1.0f, 0.5f, 0.0f)},
      {"early", "Unknown", defaultIcon, white},         // a person without an icon
      {"Blue Control", "Unknown", defaultIcon, white},  // the fallback speaker is not taken
      {"nobody", "Unknown", defaultIcon, white},
      {"", "Unknown", defaultIcon, white},
  };
  window->Show(talk);
  ASSERT_EQ(window->GetOpenConversation(), talk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speakerId);
    ConversationLine line(nullptr);
    line.text = "Line\nbroken";
    line.speaker = c.speakerId;
    window->ShowLine(line);
    EXPECT_EQ(Said(), "Line broken");
    EXPECT_EQ(Speaker(), c.name);
    EXPECT_EQ(window->GetPicture()->GetPicture(), c.icon);
    EXPECT_EQ(Parts(window->GetSpeakerText()->textColor), Parts(c.color));
  }

  // Without a unit as owner, "-2" is a name like any other.
  Conversation* plain = ReadConversations(*engine, kLater);
  window->Close(false);
  window->Show(plain);
  ConversationLine line(nullptr);
  line.speaker = "-2";
  window->ShowLine(line);
  EXPECT_EQ(Speaker(), "Unknown");
}

// A unit that goes while its own conversation is shown takes the conversation with it: the
// window lets go at once and closes at its next update.
TEST_F(MessageWindowTest, AUnitDeletedWhileItsConversationIsShownLeavesTheWindowClosed) {
  Craft* player = Pilot(blue, "player", "Kestrel Lead", 0);
  MakePlayer(player);
  Craft* wingman = Pilot(blue, "wing", "Kestrel Two", 100);
  GiveOrders(wingman);
  Conversation* later = ReadConversations(*engine, kLater);
  auto* unit = new SimUnit(nullptr, wingman);
  unit->TakeConversation(nullptr);
  engine->StartConversationByObject(unit, "");
  ASSERT_EQ(window->GetOpenConversation(), unit->GetConversation());
  ASSERT_FALSE(window->GetReplyButtons().empty());
  engine->StartConversation(later, "");
  ASSERT_EQ(engine->conversationQueue.size(), 1u);

  delete unit;
  EXPECT_EQ(window->GetOpenConversation(), nullptr);
  Step(0.02f);
  EXPECT_TRUE(window->GetReplyButtons().empty());
  EXPECT_EQ(window->GetOpenConversation(), later) << "the waiting one follows";
  Step(5.0f);
  Step(0.02f);
  EXPECT_EQ(window->GetOpenConversation(), nullptr);
}

}  // namespace
