// What crafts do through their affiliation: paced radio, the player's cover and attack orders,
// radio to the wing commander, the entry into a world and the records of a changed side.
#include <string>

#include "ai/affiliation_factories.h"
#include "engine/input/message_line.h"
#include "script/script_hooks.h"
#include "tests/ai/affiliation_fixture.h"

namespace {

// The blue side's first craft is the player's.
class AffiliationCraftTest : public AffiliationSidesTest {
 protected:
  void SetUp() override {
    AffiliationSidesTest::SetUp();
    engine->SetFocus(lead);
  }

  // The text of the last radio line, "" when none was queued.
  std::string LastLine() const {
    return engine->messageLines.empty() ? "" : engine->messageLines.back()->text.GetText();
  }

  // An armed craft of the red side that targets the player's craft.
  Craft* Attacker(double z) {
    Craft* craft = Member(red, "crafts.armed", 0, 0, z);
    craft->SetTarget(lead, false);
    return craft;
  }
};

TEST_F(AffiliationCraftTest, SayConsumesTheChatterTimerBeforeTheModelTest) {
  Craft* boxless = Member(blue, nullptr, 10);
  Craft* talker = Member(blue, "crafts.talker", 20);
  boxless->SetSpeaker(blue->GetPerson("ace", true));
  talker->SetSpeaker(blue->GetPerson("ace", true));
  clock.Set(5000);
  boxless->Say("ok", false);  // due, but a craft without models says nothing
  talker->Say("ok", false);   // no longer due
  EXPECT_EQ(LastLine(), "");
  clock.Set(10000);
  talker->Say("ok", false);
  EXPECT_EQ(LastLine(), "Ace copies.");
  // Without an affiliation nothing is said, even when its timer would allow it.
  Craft* loner = Member(nullptr, "crafts.talker", 30);
  loner->SetSpeaker(blue->GetPerson("ace", true));
  clock.Set(60000);
  loner->Say("ok", false);
  EXPECT_EQ(LastLine(), "Ace copies.");
  EXPECT_EQ(engine->messageLines.size(), 1u);
}

TEST_F(AffiliationCraftTest, CoverTakesTheNearestArmedIndependentAttackerOfThePlayer) {
  Craft* wingman = Member(blue, "crafts.talker", 100);
  wingman->InitWingCommander(lead);
  wingman->SetSpeaker(blue->GetPerson("default", true));
  Attacker(3000);
  Craft* nearest = Attacker(1000);
  Attacker(-1000);  // as near as the one before, but later in the table
  Member(red, "crafts.talker", 0, 0, 200)->SetTarget(lead, false);  // unarmed
  Member(red, "crafts.armed", 0, 0, 150);                           // targets no one
  Member(blue, "crafts.armed", 0, 0, 120)->SetTarget(lead, false);  // not an enemy
  wingman->AnswerWingmanRequest("req_cover", true);
  EXPECT_EQ(wingman->GetTarget(), nearest);
  EXPECT_EQ(LastLine(), "Copy.");
}

TEST_F(AffiliationCraftTest, CoverWithoutAttackerAnswersNegativeOnlyWhenAsked) {
  Craft* wingman = Member(blue, "crafts.talker", 100);
  wingman->InitWingCommander(lead);
  wingman->SetSpeaker(blue->GetPerson("default", true));
  Craft* kept = Member(red, "crafts.talker", 0, 0, 500);
  wingman->SetTarget(kept, false);
  wingman->AnswerWingmanRequest("req_cover", false);
  EXPECT_EQ(LastLine(), "");
  wingman->AnswerWingmanRequest("req_cover", true);
  EXPECT_EQ(LastLine(), "Negative.");
  EXPECT_EQ(wingman->GetTarget(), kept);
}

TEST_F(AffiliationCraftTest, CraftsOutsideTheWingAndNotOutrankedRefuse) {
  struct Case {
    const char* person;
    const char* request;
    bool answer;
    const char* said;
  } cases[] = {
      {"default", "req_cover", false, "Not from you."},  // a cover refusal is always spoken
      {"early", "req_cover", true, "Early says no."},    // no "negative-superior": "negative"
      {"default", "req_attack", false, ""},              // an attack refusal only when asked
      {"default", "req_attack", true, "Not from you."},
  };
  Attacker(1000);
  for (const Case& c : cases) {
    for (MessageLine* line : engine->messageLines) delete line;
    engine->messageLines.clear();
    Craft* outsider = Member(blue, "crafts.talker", 150);
    outsider->SetSpeaker(blue->GetPerson(c.person, true));
    outsider->AnswerWingmanRequest(c.request, c.answer);
    EXPECT_EQ(LastLine(), c.said) << c.person << " " << c.request;
    EXPECT_EQ(outsider->GetTarget(), nullptr);
  }
  // Outranked, the craft obeys the attack order with the player's target.
  Craft* junior = Member(blue, "crafts.talker", 150);
  junior->SetSpeaker(blue->GetPerson("default", true));
  lead->SetRank(2.0f);
  Craft* mark = Member(red, "crafts.talker", 0, 0, 700);
  lead->SetTarget(mark, false);
  junior->AnswerWingmanRequest("req_attack", true);
  EXPECT_EQ(junior->GetTarget(), mark);
  EXPECT_EQ(LastLine(), "Copy.");
}

TEST_F(AffiliationCraftTest, WingCommanderMessagesGoByRadioWithAnAffiliation) {
  // Transmitter power 2 (thousands of units): full strength within 1000 units, weaker to 2000.
  struct Case {
    bool affiliated;
    double distance;
    bool delivered;
    std::int32_t param4;
  } cases[] = {{true, 900.0, true, 0},
               {true, 1500.0, true, 133},
               {true, 2500.0, false, 0},
               {false, 2500.0, true, -1}};  // straight to the commander, unchanged
  for (const Case& c : cases) {
    auto* commander = Member<ListeningCraft>(blue, nullptr, 0, 50000);
    Craft* wingman = Member(c.affiliated ? blue : nullptr, "crafts.talker", c.distance, 50000);
    wingman->InitWingCommander(commander);
    wingman->transmitterPower = 2.0f;
    CommandEvent event(100050, nullptr, 1, -999003, "", "", "", "");
    event.SetParam4(-1);
    wingman->HandleEvent(&event);
    ASSERT_EQ(commander->heard.size(), c.delivered ? 1u : 0u) << c.distance;
    if (c.delivered) {
      EXPECT_EQ(commander->heard[0].param4, c.param4) << c.distance;
    }
  }
}

// Bad data: two crafts that command each other pass such a message up a bounded number of
// times instead of for ever.
TEST_F(AffiliationCraftTest, WingCommandersOfEachOtherEndTheRelay) {
  for (Affiliation* side : {blue, static_cast<Affiliation*>(nullptr)}) {
    Craft* one = Member(side, "crafts.talker", 100);
    Craft* two = Member(side, "crafts.talker", 200);
    one->InitWingCommander(two);
    two->InitWingCommander(one);
    CommandEvent event(100050, nullptr, 1, -999003, "", "", "", "");
    one->HandleEvent(&event);
    SUCCEED();
  }
}

TEST_F(AffiliationCraftTest, SceneEntryMakesTheRecordAndSetsThePlayerGroupFlags) {
  Craft* other = Member(blue, "crafts.talker", 900);
  Craft* newcomer = Member(blue, "crafts.talker", 50);
  GiveMind(newcomer, other);
  GiveMind(lead, other);

  Craft* wingmate = Member(blue, "crafts.talker", 100);
  wingmate->InitWingCommander(newcomer);
  LeaderMind* wingmateMind = GiveMind(wingmate, nullptr);
  LeaderMind* follower = GiveMind(Member(blue, "crafts.talker", 200), newcomer);
  LeaderMind* cousin = GiveMind(Member(blue, "crafts.talker", 300), other);
  Craft* strangerCraft = Member(red, "crafts.talker", 400);
  strangerCraft->InitWingCommander(newcomer);
  LeaderMind* stranger = GiveMind(strangerCraft, newcomer);
  LeaderMind* loner = GiveMind(Member(blue, "crafts.talker", 500), lead);

  // The newcomer enters again as the player's craft.
  engine->SetFocus(newcomer);
  newcomer->JoinDimension(world);
  EXPECT_EQ(wingmateMind->playerGroup, 1);  // its wing commander is the player
  EXPECT_EQ(follower->playerGroup, 1);      // its leader is the player
  EXPECT_EQ(cousin->playerGroup, 1);        // the player's mind follows the same leader
  EXPECT_EQ(stranger->playerGroup, 0);      // not allied
  EXPECT_EQ(loner->playerGroup, 0);         // follows another craft

  AffiliationSystemRecord* record = blue->FindSystemRecord(world);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->own.back().id, newcomer->GetId());
}

TEST_F(AffiliationCraftTest, AChangedSideGivesInformationCopiesOrThePersonOfTheName) {
  Craft* craft = Member(blue, "crafts.talker", 100);
  craft->Update(0.02f);
  ASSERT_NE(craft->affiliationInfo, nullptr);
  EXPECT_EQ(craft->GetInfo(), craft->affiliationInfo.get());
  EXPECT_NE(craft->GetInfo(), blue->GetInfo());
  EXPECT_FLOAT_EQ(craft->GetInfo()->GetThemeColor().r, 0.0f);  // blue's record is green
  for (auto& crew : craft->crewInfo) {
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->GetSpeakerReference(), blue->GetDefaultPerson());
  }
  ObjectInfo* blueCrew = craft->crewInfo[0].get();

  // A copy taken from the old side follows the new one; the crew records stay.
  craft->SetAffiliation(red);
  craft->Update(0.02f);
  EXPECT_EQ(craft->GetInfo(), craft->affiliationInfo.get());
  EXPECT_FLOAT_EQ(craft->GetInfo()->GetThemeColor().r, 1.0f);  // red's is the white default
  EXPECT_EQ(craft->crewInfo[0].get(), blueCrew);

  // A craft with a record of its own takes the new side's person of its name: red has no
  // person "info", so its system speaker.
  Craft* crewed = Member(blue, "crafts.crew", 200);
  ObjectInfo* own = crewed->GetInfo();
  crewed->Update(0.02f);
  EXPECT_EQ(crewed->GetInfo(), own);  // without a previous side it stays
  crewed->SetAffiliation(red);
  crewed->Update(0.02f);
  EXPECT_EQ(crewed->GetInfo(), red->GetSystemSpeaker());
  EXPECT_STREQ(crewed->GetInfo()->GetName(), "Red Boss");
}

TEST_F(AffiliationCraftTest, ScriptHooksReachCraftsAndTheWorldsOfObjects) {
  RegisterAffiliationFactories(Factories());
  EXPECT_TRUE(Factories().resetAffiliations);
  const ScriptHooks& hooks = GetScriptHooks();
  Craft* wingman = Member(blue, "crafts.talker", 100);
  Craft* mark = Member(red, "crafts.talker", 0, 0, 400);
  wingman->InitWingCommander(lead);
  wingman->SetTarget(mark, false);
  EXPECT_EQ(hooks.craftWingCommanderId(wingman), lead->GetId());
  EXPECT_EQ(hooks.craftWingCommanderId(lead), 0);
  EXPECT_EQ(hooks.craftTargetId(wingman), mark->GetId());
  EXPECT_EQ(hooks.craftTargetId(lead), 0);
  zObject loose("loose", "");
  EXPECT_EQ(hooks.ownerWorld(wingman), world);
  EXPECT_EQ(hooks.ownerWorld(world), world);
  EXPECT_EQ(hooks.ownerWorld(&loose), nullptr);
  // An active world object lends its world as the store; other owners keep theirs.
  wingman->active = 1;
  EXPECT_EQ(hooks.ownerGlobalStore(wingman, nullptr), world);
  wingman->active = 0;
  EXPECT_EQ(hooks.ownerGlobalStore(wingman, &loose), &loose);
  EXPECT_EQ(hooks.ownerGlobalStore(&loose, world), world);
  // An owner that is no world object looks in the current world; a world object outside a
  // world finds nothing.
  EXPECT_EQ(hooks.findObjectById(wingman, mark->GetId()), mark);
  EXPECT_EQ(hooks.findObjectById(&loose, mark->GetId()), mark);
  Craft outside("outside", "", nullptr);
  EXPECT_EQ(hooks.findObjectById(&outside, mark->GetId()), nullptr);
  EXPECT_EQ(hooks.findObjectById(wingman, 0), nullptr);
  EXPECT_EQ(hooks.findObjectById(wingman, 999999), nullptr);
}

// A weapon in auto mode looks for a new hostile target every 10 s: another one than the
// current target; without an affiliation it keeps waiting.
TEST_F(AffiliationCraftTest, AutoWeaponsRetargetThroughTheAffiliation) {
  Craft* gunner = Member(blue, "crafts.armed", 0, 0, 100);
  Craft* first = Member(red, "crafts.talker", 0, 0, 600);
  Craft* second = Member(red, "crafts.talker", 0, 0, 900);
  ASSERT_FALSE(gunner->weapons.empty());
  Weapon* weapon = gunner->weapons.front();
  weapon->autoMode = 1;
  weapon->retargetTimer = 9.99f;
  weapon->Update(0.02f);  // the timer reaches 10 s
  EXPECT_EQ(gunner->GetTarget(), nullptr);
  weapon->Update(0.02f);
  EXPECT_EQ(gunner->GetTarget(), first);
  EXPECT_FLOAT_EQ(weapon->retargetTimer, 0.0f);
  weapon->retargetTimer = 10.0f;
  weapon->Update(0.02f);
  EXPECT_EQ(gunner->GetTarget(), second);

  gunner->SetAffiliation(nullptr);
  gunner->SetTarget(nullptr, false);
  weapon->retargetTimer = 10.0f;
  weapon->Update(0.02f);
  EXPECT_EQ(gunner->GetTarget(), nullptr);
  EXPECT_GE(weapon->retargetTimer, 10.0f);
}

}  // namespace
