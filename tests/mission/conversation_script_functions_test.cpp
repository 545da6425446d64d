// begin_conversation, set_conversation, open_branch and close_branch on conversations of the
// mission and of world-simulation units, with a conversation window that shows what it is
// given.
#include <functional>
#include <memory>

#include "core/config_block.h"
#include "engine/ports/presentation.h"
#include "mission/conversation.h"
#include "mission/conversation_script_functions.h"
#include "tests/mission/world_script_call_fixture.h"

namespace {

// Run hands these numbers to Call as the id of the script function, so they must agree with the
// ids RegisterConversationScriptFunctions uses; a wrong one would exercise another function.
constexpr std::int32_t kBeginConversation = 77;
constexpr std::int32_t kSetConversation = 78;
constexpr std::int32_t kOpenBranch = 79;
constexpr std::int32_t kCloseBranch = 80;

// The HUD's conversation window: it shows the conversation it is given.
class ShowingWindow : public MessageWindowPort {
 public:
  UIWidgetPort* GetSpeakerPicture() const override { return nullptr; }
  ConversationPort* GetOpenConversation() const override { return shown; }
  void ShowConversation(ConversationPort* conversation) override { shown = conversation; }
  // Borrowed, not owned. The window counts as busy while this is set, because GetOpenConversation
  // returns it, so a test that wants a free window sets it back to null.
  ConversationPort* shown = nullptr;
};

// Builds a one-star world with a group "couriers" of one unit "courier", plus two listed
// conversations, "briefing" and "courier-talk". The tests call the script functions through Run
// and judge them by the window, the units' conversation fields or the reported message boxes. The
// fixture keeps bare pointers to these objects and deletes none of them.
class ScriptLibraryConversation : public WorldScriptCallTest {
 protected:
  void SetUp() override {
    WorldScriptCallTest::SetUp();
    // A skip in the base SetUp ends just that function, so without this check the lines below
    // would go on without a prepared engine.
    if (IsSkipped()) return;
    RegisterConversationScriptFunctions();
    // The engine gets a bare pointer to a member of the fixture, which is why TearDown takes it
    // back before the base class clears up.
    engine->conversationWindow = &window;
    // Order matters from here on: star, side and area files are written before LoadGalaxy,
    // MakeManager and LoadInto need them, and the group needs the manager's home fleet.
    WriteStar("home", 10, 10, "BLOCK\ntype=navpoint\nname=nav1\n");
    LoadGalaxy();
    WriteSide("s");
    WriteScript("homearea.ini", "name=s\nx=10\ny=10\nradius=1\n");
    MakeManager();
    LoadInto("home");
    couriers = new SimGroup(manager->GetAffiliations()[0]->homeFleet);
    couriers->SetName("couriers");
    couriers->CreateUnits("crafts.jet", 1);
    courier = couriers->units[0];
    courier->SetName("courier");
    briefing = Talk("briefing", "Hello");
    courierTalk = Talk("courier-talk", "Greeting");
    // Written straight to the field, so the begin tests do not depend on set_conversation. The
    // group gets no conversation here, which the group row below relies on.
    courier->conversation = courierTalk;
  }
  void TearDown() override {
    // After a skipped SetUp there may be no engine, hence the test for null.
    if (engine) engine->conversationWindow = nullptr;
    WorldScriptCallTest::TearDown();
  }

  // A conversation of the mission with one open top-level branch of the title.
  Conversation* Talk(const char* name, const char* title) {
    const auto block = [](const std::string& text) {
      auto parsed = std::make_unique<ConfigBlock>(true);
      ParseConfigLine(parsed.get(), String(text.c_str()));
      return parsed;
    };
    // The parsed block is a temporary that is freed at the end of this statement, so the
    // conversation must have taken what it needs by the time the constructor returns. The same
    // holds for AddBranch below.
    auto* talk = new Conversation(block(std::string("name=") + name).get());
    talk->AddBranch(block(std::string("name=b|title=") + title + "|open=1|parent=-1").get());
    // Begin selects the first branch, so it has to follow AddBranch.
    talk->Begin();
    engine->AddConversation(talk);
    return talk;
  }
  // The branch the shown conversation starts with, as "conversation/title" ("-" for none).
  std::string Shown() const {
    // Gives "-" for an empty window and leaves the part after the slash empty when no branch was
    // asked for. "briefing/Hello" thus means the title was found, "briefing/" that the
    // conversation was shown without a forced branch.
    if (!window.shown) return "-";
    auto* branch = static_cast<ConversationBranch*>(window.shown->GetForcedBranch());
    return std::string(window.shown->GetName()) + "/" + (branch ? branch->title.GetText() : "");
  }
  // The manager serves as both objects Call takes after the arguments, so a row has to give just
  // the function and its arguments.
  CallResult Run(std::int32_t id, std::initializer_list<ScriptValue> args) {
    return Call(id, args, manager, manager);
  }

  ShowingWindow window;
  SimGroup* couriers = nullptr;
  SimUnit* courier = nullptr;
  Conversation* briefing = nullptr;
  Conversation* courierTalk = nullptr;
};

// Each row: a call and the conversation the window then shows with its first branch. Every
// call answers nothing.
TEST_F(ScriptLibraryConversation, BeginStartsAUnitsOrANamedConversationAtTheTitle) {
  struct Case {
    const char* what;
    std::function<CallResult()> call;
    std::string shown;
  };
  // The first row finds the unit through its craft in the world, so the group must be materialized
  // first; the assertion makes sure that the craft carries the unit's name.
  couriers->MaterializeAll(world);
  ASSERT_NE(world->FindObjectByName("courier"), nullptr);
  const double unitId = courier->GetId();
  const Case cases[] = {
      {"the craft of a unit",
       [&] {
         return Run(kBeginConversation, {Txt("courier"), Txt("Greeting")});
       },
       "courier-talk/Greeting"},
      {"a conversation by name",
       [&] {
         return Run(kBeginConversation, {Txt("briefing"), Txt("Hello")});
       },
       "briefing/Hello"},
      {"an unknown title starts at the first branch",
       [&] {
         return Run(kBeginConversation, {Txt("briefing"), Txt("Nope")});
       },
       "briefing/"},
      {"a unit by id",
       [&] {
         return Run(kBeginConversation, {Num(unitId), Txt("Greeting")});
       },
       "courier-talk/Greeting"},
      {"a group by id: its own, else its owner's",
       [&] {
         // The group has no conversation of its own and none turns up through its owner, so the
         // window stays empty.
         return Run(kBeginConversation, {Num(couriers->GetId()), Txt("")});
       },
       "-"},
      {"an unknown name",
       [&] {
         return Run(kBeginConversation, {Txt("nobody"), Txt("x")});
       },
       "-"},
      {"an unknown id",
       [&] {
         return Run(kBeginConversation, {Num(999999), Txt("x")});
       },
       "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a row that shows nothing would find the conversation of the row before, and a
    // row that shows one would meet a busy window.
    window.shown = nullptr;
    EXPECT_EQ(c.call(), kNothing);
    EXPECT_EQ(Shown(), c.shown);
  }
  // Queue entries point at conversations, so none is left behind for the teardown.
  engine->conversationQueue.clear();
}

TEST_F(ScriptLibraryConversation, BeginByNameWithoutACurrentWorldDoesNothing) {
  // The world is put back before the first expectation; Shown looks at nothing but the window, so
  // the restored world cannot change the result.
  DimensionPort* current = engine->currentDimension;
  engine->currentDimension = nullptr;
  Run(kBeginConversation, {Txt("briefing"), Txt("Hello")});
  engine->currentDimension = current;
  EXPECT_EQ(Shown(), "-");
  // By id the world is not needed.
  Run(kBeginConversation, {Num(courier->GetId()), Txt("Greeting")});
  EXPECT_EQ(Shown(), "courier-talk/Greeting");
}

// A number names a unit or group by id, a text by name; a conversation the mission does not
// have leaves it without one of its own.
TEST_F(ScriptLibraryConversation, SetGivesAUnitOrGroupAConversationOfTheMission) {
  EXPECT_EQ(Run(kSetConversation, {Txt("courier"), Txt("briefing")}), kNothing);
  EXPECT_EQ(courier->conversation, briefing);
  Run(kSetConversation, {Num(couriers->GetId()), Txt("courier-talk")});
  EXPECT_EQ(couriers->conversation, courierTalk);
  // The unit holds "briefing" at this point, so null proves that an unknown conversation name
  // clears the old one instead of leaving it in place.
  Run(kSetConversation, {Num(courier->GetId()), Txt("nothing")});
  EXPECT_EQ(courier->conversation, nullptr);
  // An unknown unit name must change nothing; the group set two calls earlier still has its
  // conversation.
  Run(kSetConversation, {Txt("nobody"), Txt("briefing")});
  EXPECT_EQ(couriers->conversation, courierTalk);
}

TEST_F(ScriptLibraryConversation, BranchesOpenAndCloseAndWhatIsMissingIsReported) {
  auto* branch = static_cast<ConversationBranch*>(briefing->FindBranchByTitle("Hello"));
  ASSERT_NE(branch, nullptr);
  // Talk made the branch with open=1, so closing it is a visible change. Closing also marks it
  // used, and opening it again clears that mark.
  EXPECT_EQ(Run(kCloseBranch, {Txt("briefing"), Txt("Hello")}), kNothing);
  EXPECT_FALSE(branch->open);
  EXPECT_TRUE(branch->used);
  EXPECT_EQ(Run(kOpenBranch, {Txt("briefing"), Txt("Hello")}), kNothing);
  EXPECT_TRUE(branch->open);
  EXPECT_FALSE(branch->used);
  // The list of boxes is compared as a whole below, so it has to be empty before the two failing
  // calls.
  EXPECT_TRUE(boxes.empty());

  Run(kOpenBranch, {Txt("nosuch"), Txt("Hello")});
  // Here the conversation is found and the branch is not, so the message names both; the call
  // before fails at the conversation and names that alone.
  Run(kCloseBranch, {Txt("briefing"), Txt("Nope")});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"OV:V error", "Conversation not found: nosuch"},
      {"OV:V error", "Conversation branch not found: briefing, Nope"}};
  EXPECT_EQ(boxes, expected);
  EXPECT_TRUE(branch->open);
}

}  // namespace
