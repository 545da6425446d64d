// The battle-level affiliation: its file, relations, chatter timer, star-system records, target
// searches, witnesses, radio relay, alert chain, threat levels and the reset from the files.
#include <string>

#include "ai/affiliation_factories.h"
#include "craft/shot_type.h"
#include "engine/console/console.h"
#include "engine/sound/music_manager.h"
#include "tests/ai/affiliation_fixture.h"

namespace {

// ---- File and relations ----------------------------------------------------------------------

TEST_F(AffiliationTest, FileGivesSpeakersColourAndRates) {
  Affiliation* blue = Side("blue");
  EXPECT_EQ(blue->GetTypeCode(), kTypeAffiliation);
  EXPECT_STREQ(blue->GetFullName(), "Blue Fleet");
  EXPECT_EQ(engine->FindNamedEntry("affiliation-blue"), blue);
  EXPECT_FLOAT_EQ(blue->GetThemeColor().b, 1.0f);
  EXPECT_FLOAT_EQ(blue->GetChatterRate(), 0.2f);
  EXPECT_FALSE(blue->IsHostileByNature());
  EXPECT_EQ(blue->GetPersonCount(), 3);
  ASSERT_NE(blue->GetSystemSpeaker(), nullptr);
  EXPECT_STREQ(blue->GetSystemSpeaker()->GetName(), "Blue Control");
  // Persons read after the default one fall back to it; those before have none.
  auto* ace = static_cast<SpeakerInfo*>(blue->GetPerson("ace", false));
  auto* early = static_cast<SpeakerInfo*>(blue->GetPerson("early", false));
  ASSERT_NE(ace, nullptr);
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(ace->GetFallback(), blue->GetDefaultPerson());
  EXPECT_EQ(early->GetFallback(), nullptr);
  EXPECT_EQ(blue->GetPerson("nobody", false), nullptr);
  EXPECT_EQ(blue->GetPerson("nobody", true), blue->GetSystemSpeaker());

  Affiliation* red = Side("red");
  EXPECT_TRUE(red->IsHostileByNature());
  EXPECT_FLOAT_EQ(red->GetChatterRate(), 0.2f);  // absent: the default
}

TEST_F(AffiliationTest, RelationsOfNoneSelfAllyEnemyAndNature) {
  Affiliation* blue = Side("blue");
  Affiliation* red = Side("red");
  Affiliation* mute = Side("mute");
  blue->SetAlly(mute);
  blue->SetEnemy(red);
  struct Case {
    Affiliation* of;
    Affiliation* other;
    bool ally, enemy;
  } cases[] = {
      {blue, nullptr, false, false}, {red, nullptr, false, true},  // hostile by nature
      {blue, blue, true, false},     {red, red, true, false},     {blue, mute, true, false},
      {blue, red, false, true},      {red, blue, false, false},  // relations are one-sided
  };
  for (const Case& c : cases) {
    const std::string label =
        std::string(c.of->GetName()) + " / " + (c.other ? c.other->GetName() : "none");
    EXPECT_EQ(c.of->IsAlly(c.other), c.ally) << label;
    EXPECT_EQ(c.of->IsEnemy(c.other), c.enemy) << label;
  }
}

TEST_F(AffiliationTest, SetAllyAndSetEnemyMoveTheSideAndRefreshRecords) {
  Affiliation* blue = Side("blue");
  Affiliation* mute = Side("mute");
  Member(blue, "crafts.talker", 0);
  Craft* monk = Member(mute, "crafts.talker", 100);
  AffiliationSystemRecord* record = blue->FindSystemRecord(world);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->hostile.empty());

  blue->SetEnemy(mute);
  blue->SetEnemy(mute);  // twice: listed twice, the craft once
  EXPECT_EQ(Ids(record->hostile), std::vector<std::int32_t>{monk->GetId()});
  blue->SetAlly(mute);
  EXPECT_FALSE(blue->IsEnemy(mute));
  EXPECT_TRUE(blue->IsAlly(mute));
  EXPECT_TRUE(record->hostile.empty());
  // Hostile again: the rebuilt list holds it once more, and noting it adds no second entry.
  blue->SetEnemy(mute);
  record->NoteCrafts(monk, nullptr, nullptr);
  EXPECT_EQ(Ids(record->hostile), std::vector<std::int32_t>{monk->GetId()});
}

// ---- Chatter ---------------------------------------------------------------------------------

TEST_F(AffiliationTest, ChatterIsDueOncePerRatePeriodOfWallTime) {
  Affiliation* blue = Side("blue");  // 0.2 per second: every 5 s
  Affiliation* mute = Side("mute");  // 0: never
  struct Step {
    std::uint32_t ms;
    bool blueDue, muteDue;
  } steps[] = {{0, false, false},    {4990, false, false}, {5000, true, false},
               {9990, false, false}, {10000, true, false}, {1000000, true, false}};
  for (const Step& s : steps) {
    clock.Set(s.ms);
    EXPECT_EQ(blue->ChatterDue(), s.blueDue) << s.ms;
    EXPECT_EQ(mute->ChatterDue(), s.muteDue) << s.ms;
  }
}

// ---- Records ---------------------------------------------------------------------------------

TEST_F(AffiliationTest, RecordsFollowCraftsThatComeGoAndChangeSides) {
  Affiliation* blue = Side("blue");
  Affiliation* red = Side("red");
  // The first craft of a side makes its record and is its own from the start.
  Craft* first = Member(blue, "crafts.talker", 0);
  AffiliationSystemRecord* record = blue->FindSystemRecord(world);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(world->FindAffiliationRecord(blue), record);
  EXPECT_EQ(Ids(record->own), std::vector<std::int32_t>{first->GetId()});

  blue->SetEnemy(red);
  Craft* second = Member(blue, "crafts.talker", 10);
  Craft* raider = Member(red, "crafts.talker", 20);
  Craft* stray = Member(nullptr, "crafts.talker", 30);
  EXPECT_EQ(Ids(record->own), (std::vector<std::int32_t>{first->GetId(), second->GetId()}));
  EXPECT_EQ(Ids(record->hostile), std::vector<std::int32_t>{raider->GetId()});
  // Red counts crafts of no side as hostile by nature; blue ones are no enemies of it.
  AffiliationSystemRecord* redRecord = red->FindSystemRecord(world);
  ASSERT_NE(redRecord, nullptr);
  EXPECT_EQ(Ids(redRecord->hostile), std::vector<std::int32_t>{stray->GetId()});

  // A craft noted again is not listed twice in either list.
  record->NoteCrafts(raider, nullptr, nullptr);
  record->NoteCrafts(second, nullptr, nullptr);
  EXPECT_EQ(record->hostile.size(), 1u);
  EXPECT_EQ(record->own.size(), 2u);

  // Changing sides takes effect at the craft's next update.
  second->SetAffiliation(red);
  second->Update(0.02f);
  EXPECT_EQ(Ids(record->own), std::vector<std::int32_t>{first->GetId()});
  EXPECT_EQ(Ids(record->hostile), (std::vector<std::int32_t>{raider->GetId(), second->GetId()}));

  raider->JoinDimension(nullptr);
  EXPECT_EQ(Ids(record->hostile), std::vector<std::int32_t>{second->GetId()});
  // A craft that left and comes back is listed again, after those listed meanwhile.
  Craft* third = Member(red, "crafts.talker", 40);
  raider->JoinDimension(world);
  EXPECT_EQ(Ids(record->hostile),
            (std::vector<std::int32_t>{second->GetId(), third->GetId(), raider->GetId()}));
  first->JoinDimension(nullptr);
  first->JoinDimension(world);
  EXPECT_EQ(Ids(record->own), std::vector<std::int32_t>{first->GetId()});
  raider->JoinDimension(nullptr);
  delete raider;

  // A world that goes takes the records with it.
  auto* other = new Dimension("dimension-other", "", 10);
  auto* visitor = new Craft("", "config=crafts.talker", nullptr);
  visitor->SetAffiliation(blue);
  visitor->JoinDimension(other);
  EXPECT_EQ(blue->GetRecordCount(), 2);
  ASSERT_NE(blue->FindSystemRecord(other), nullptr);
  EXPECT_EQ(Ids(blue->FindSystemRecord(other)->own), std::vector<std::int32_t>{visitor->GetId()});
  delete other;
  EXPECT_EQ(blue->GetRecordCount(), 1);
  EXPECT_EQ(blue->FindSystemRecord(other), nullptr);
}

// Mounted crafts count with their carrier: a side hostile by nature does not list the turrets
// (of no side) on its own ships, neither when they arrive nor when its records are rebuilt.
TEST_F(AffiliationTest, MountedCraftsAreNoEntriesOfTheRecords) {
  Affiliation* red = Side("red");
  Craft* ship = Member(red, "crafts.ship", 0);
  ASSERT_NE(ship->FindChild("turret1"), nullptr);
  AffiliationSystemRecord* record = red->FindSystemRecord(world);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->hostile.empty());
  red->ForEachSystemRecord();
  EXPECT_TRUE(record->hostile.empty());
  EXPECT_EQ(Ids(record->own), std::vector<std::int32_t>{ship->GetId()});
}

// ---- Target search ---------------------------------------------------------------------------

using AffiliationTargetTest = AffiliationSidesTest;

TEST_F(AffiliationTargetTest, HostileModeWeighsWeaponEnergyAgainstDistanceWithinVisualRange) {
  Craft* near = Member(red, "crafts.talker", 1000);
  Craft* armed = Member(red, "crafts.armed", 0, 0, 3000);
  float energy = 0.0f;
  for (Weapon* weapon : armed->weapons)
    energy += weapon->shotType ? weapon->shotType->energyAmount : 0;
  ASSERT_GT(10.0f * energy, 2000.0f) << "the armed craft must outweigh the distance";

  ObjectHandle handle;
  blue->FindTarget(lead, handle, Affiliation::kModeHostile, 0, 0);
  EXPECT_EQ(handle.id, armed->GetId());
  // Excluded with selector 1, the unarmed one wins.
  blue->FindTarget(lead, handle, Affiliation::kModeHostile, 1, armed->GetId());
  EXPECT_EQ(handle.id, near->GetId());

  // The visual range limits the score (after the weapon bonus): just beyond it nothing is
  // chosen, and selector 1 keeps the handle while any other clears it.
  const float armedScore = 3000.0f - 10.0f * energy;
  lead->visualRange = armedScore - 1.0f;
  handle = ObjectHandle{near->GetId(), 0};
  blue->FindTarget(lead, handle, Affiliation::kModeHostile, 1, 12345);
  EXPECT_EQ(handle.id, near->GetId());
  blue->FindTarget(lead, handle, Affiliation::kModeHostile, 0, 0);
  EXPECT_EQ(handle.id, 0);
  lead->visualRange = armedScore + 1.0f;
  blue->FindTarget(lead, handle, Affiliation::kModeHostile, 0, 0);
  EXPECT_EQ(handle.id, armed->GetId());
}

TEST_F(AffiliationTargetTest, AnyModeTakesTheNearestSeenObjectAndFriendlyModeClears) {
  Member(red, "crafts.talker", 0, 0, 2000);
  Craft* nearest = Member(red, "crafts.talker", 0, 0, 800);
  Member(blue, "crafts.talker", 0, 0, 1500);
  ObjectHandle handle;
  blue->FindTarget(lead, handle, Affiliation::kModeAny, 0, 0);
  EXPECT_EQ(handle.id, nearest->GetId());
  blue->FindTarget(lead, handle, Affiliation::kModeFriendly, 0, 0);
  EXPECT_EQ(handle.id, 0);
  // A world without a record of the side leaves the handle alone.
  handle.id = 77;
  Side("mute")->FindTarget(lead, handle, Affiliation::kModeHostile, 0, 0);
  EXPECT_EQ(handle.id, 77);
}

TEST_F(AffiliationTargetTest, SteppingWrapsAroundAndClearsAHandleThatIsNoCandidate) {
  Craft* a = Member(red, "crafts.talker", 0, 0, 500);
  Craft* b = Member(red, "crafts.talker", 0, 0, 600);
  Craft* c = Member(red, "crafts.talker", 0, 0, 700);
  ObjectHandle handle{0, -1};
  std::vector<std::int32_t> forward;
  for (int i = 0; i < 4; ++i) {
    blue->NextTarget(lead, handle, Affiliation::kModeHostile, false);
    forward.push_back(handle.id);
  }
  EXPECT_EQ(forward, (std::vector<std::int32_t>{a->GetId(), b->GetId(), c->GetId(), a->GetId()}));

  // Backwards only over the whole table (the lead itself is skipped).
  handle = ObjectHandle{0, -1};
  blue->PreviousTarget(lead, handle, Affiliation::kModeAny, false);
  EXPECT_EQ(handle.id, c->GetId());
  blue->PreviousTarget(lead, handle, Affiliation::kModeAny, false);
  EXPECT_EQ(handle.id, b->GetId());
  blue->PreviousTarget(lead, handle, Affiliation::kModeHostile, false);
  EXPECT_EQ(handle.id, 0);

  // An own craft is no hostile candidate: the handle is cleared.
  handle = ObjectHandle{lead->GetId(), 0};
  blue->NextTarget(lead, handle, Affiliation::kModeHostile, false);
  EXPECT_EQ(handle.id, 0);
  // Own crafts are stepped in friendly mode (the lead is its own root: left out).
  Craft* friendOne = Member(blue, "crafts.talker", 0, 0, 900);
  blue->NextTarget(lead, handle, Affiliation::kModeFriendly, false);
  EXPECT_EQ(handle.id, friendOne->GetId());
}

TEST_F(AffiliationTargetTest, WitnessesStandWithin500000AndSeeAHostileWhenAsked) {
  Craft* inside = Member(blue, "crafts.talker", 450000);
  Craft* outside = Member(blue, "crafts.talker", 550000);
  // Any kind: the first own craft near enough, the craft itself included.
  EXPECT_EQ(blue->IsCraftDetected(inside, -1, nullptr), lead->GetId());
  EXPECT_EQ(blue->IsCraftDetected(outside, -1, nullptr), inside->GetId());
  // Kind 2: a member near enough that sees a hostile craft (only the lead sees it).
  EXPECT_EQ(blue->IsCraftDetected(inside, -2, nullptr), 0);
  Craft* raider = Member(red, "crafts.talker", 0, 0, 300);
  EXPECT_EQ(blue->IsCraftDetected(inside, -2, nullptr), lead->GetId());
  EXPECT_EQ(blue->IsCraftDetected(outside, -2, nullptr), 0);
  // A target or a selected object must be in the world.
  EXPECT_EQ(blue->IsCraftDetected(inside, 0, raider), lead->GetId());
  EXPECT_EQ(blue->IsCraftDetected(inside, raider->GetId(), nullptr), lead->GetId());
  EXPECT_EQ(blue->IsCraftDetected(inside, 999999, nullptr), 0);
  EXPECT_EQ(blue->IsCraftDetected(nullptr, -1, nullptr), 0);
}

TEST_F(AffiliationTargetTest, RelayDeliversByDistanceWithinTheRange) {
  // Range 1000 (thousands of units): full strength within half of it, weaker up to it.
  struct Case {
    double x;
    bool delivered;
    std::int32_t param4;
  } cases[] = {
      {400000.0, true, 0}, {800000.0, true, 125}, {1000000.0, false, 0}, {1200000.0, false, 0}};
  for (const Case& c : cases) {
    auto* listener = Member<ListeningCraft>(blue, nullptr, c.x);
    CommandEvent event(800010, nullptr, 1, nullptr, "", "", "", "");
    event.SetParam4(-1);
    blue->QuerySystemRecord(world, lead->GetPosition(), &event, listener->GetId(), 1000.0);
    ASSERT_EQ(listener->heard.size(), c.delivered ? 1u : 0u) << c.x;
    if (c.delivered) {
      EXPECT_EQ(listener->heard[0].param4, c.param4) << c.x;
    }
    listener->JoinDimension(nullptr);
    delete listener;
  }
  // Without a target id every own craft hears it, whatever the distance.
  auto* one = Member<ListeningCraft>(blue, nullptr, 5000000.0);
  auto* two = Member<ListeningCraft>(blue, nullptr, 10.0);
  CommandEvent event(800011, nullptr, 1, nullptr, "", "", "", "");
  blue->QuerySystemRecord(world, lead->GetPosition(), &event, 0, 1.0);
  EXPECT_EQ(one->heard.size(), 1u);
  EXPECT_EQ(two->heard.size(), 1u);
}

// ---- Alert -----------------------------------------------------------------------------------

TEST_F(AffiliationTargetTest, AlertChainRaisesAndEndsTheSidesEvents) {
  Craft* wingman = Member(blue, "crafts.talker", 200);
  // No hostile craft to be seen: no witness, no alert.
  lead->RaiseAlert(lead);
  EXPECT_FALSE(lead->alertOn);

  Member(red, "crafts.talker", 0, 0, 400);
  lead->RaiseAlert(lead);
  EXPECT_TRUE(lead->alertOn);
  EXPECT_TRUE(wingman->alertOn);
  EXPECT_TRUE(wingman->battleStations);
  EXPECT_DOUBLE_EQ(wingman->GetNumber("alert"), 1.0);
  EXPECT_TRUE(blue->IsOnAlert());
  EXPECT_EQ(sent, std::vector<std::string>{"affiliation_alert:blue"});

  // The first craft off alert keeps the side on alert; the last ends it. No witness needed.
  lead->AlertOff(lead);
  EXPECT_TRUE(blue->IsOnAlert());
  for (ObjectHandle& h : world->FindAffiliationRecord(blue)->hostile) {
    world->ResolveHandle(h)->SetPosition(Position::FromDoubles(0, 0, 9.0e9));
  }
  wingman->AlertOff(wingman);
  EXPECT_FALSE(wingman->alertOn);
  EXPECT_FALSE(wingman->battleStations);
  EXPECT_FALSE(blue->IsOnAlert());
  EXPECT_EQ(sent, (std::vector<std::string>{"affiliation_alert:blue", "affiliation_dealert:blue"}));
}

// ---- Threat levels ---------------------------------------------------------------------------

class AffiliationThreatTest : public AffiliationSidesTest {
 protected:
  void SetUp() override {
    AffiliationSidesTest::SetUp();
    engine->SetFocus(lead);
    Fresh();
  }
  void Fresh() {
    delete engine->musicManager;
    engine->musicManager = new MusicManager(nullptr);
  }
  // Runs the threat check until its random tenth of the frames has come.
  void Measure() {
    for (int i = 0; i < 200; ++i) {
      const bool before = engine->battleStations;
      const float action = engine->musicManager->GetActionLevel();
      const float desperation = engine->musicManager->GetDesperationLevel();
      world->UpdateThreatLevels();
      if (before != engine->battleStations || action != engine->musicManager->GetActionLevel() ||
          desperation != engine->musicManager->GetDesperationLevel()) {
        return;
      }
    }
  }
};

TEST_F(AffiliationThreatTest, LevelsComeFromTheMassesOfSeenHostileAndOwnCrafts) {
  struct Case {
    float hostileMass;
    float ownMass;  // the player's own craft
    float action, desperation;
  } cases[] = {
      {50.0f, 50.0f, 5.0f, 0.0f},      // weight 1.5: raised to 5; 1.5 / 1.5 - 1
      {1000.0f, 100.0f, 10.0f, 9.0f},  // weight 30: clamped to 10; 30 / 3 - 1
      {2000.0f, 10.0f, 10.0f, 10.0f},  // 60 / 0.3 - 1 clamped to 10
      {200.0f, 0.0f, 6.0f, 10.0f},     // no own weight: desperation 10
  };
  for (const Case& c : cases) {
    Fresh();
    Craft* raider = Member(red, "crafts.talker", 0, 0, 300);
    raider->SetMass(c.hostileMass);
    lead->SetMass(c.ownMass);
    Measure();
    EXPECT_FLOAT_EQ(engine->musicManager->GetActionLevel(), c.action) << c.hostileMass;
    EXPECT_FLOAT_EQ(engine->musicManager->GetDesperationLevel(), c.desperation) << c.hostileMass;
    raider->JoinDimension(nullptr);
    delete raider;
  }
}

TEST_F(AffiliationThreatTest, SeenThreatsSwitchThePlayersBattleStations) {
  Craft* raider = Member(red, "crafts.talker", 0, 0, 300);
  Measure();
  EXPECT_TRUE(engine->battleStations);
  EXPECT_TRUE(lead->battleStations);
  ASSERT_FALSE(engine->screenMessages.empty());
  EXPECT_STREQ(engine->screenMessages.back().text.GetText(), "Battlestations");

  // Out of sight the hostile weighs on the desperation only: battle stations end.
  raider->SetPosition(Position::FromDoubles(0, 0, 9.0e9));
  Measure();
  EXPECT_FALSE(engine->battleStations);
  EXPECT_FALSE(lead->battleStations);
}

// ---- Reset -----------------------------------------------------------------------------------

TEST_F(AffiliationTest, TwoResetsInARowKeepOneAffiliationPerFileInPlace) {
  engine->AddTimer("late", 5.0f);
  ResetAffiliations(*engine);
  ASSERT_EQ(engine->affiliations.size(), 3u);
  EXPECT_TRUE(engine->timers.empty());
  std::vector<zObject*> first;
  for (AffiliationPort* port : engine->affiliations) first.push_back(port->AsObject());
  auto* blue = static_cast<Affiliation*>(engine->FindNamedEntry("affiliation-blue"));
  auto* red = static_cast<Affiliation*>(engine->FindNamedEntry("affiliation-red"));
  ASSERT_NE(blue, nullptr);
  blue->SetEnemy(red);
  Craft* member = Member(blue, "crafts.talker", 0);
  Member(red, "crafts.talker", 100);
  ASSERT_EQ(blue->FindSystemRecord(world)->hostile.size(), 1u);

  ResetAffiliations(*engine);
  ASSERT_EQ(engine->affiliations.size(), 3u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(engine->affiliations[i]->AsObject(), first[i]);
  }
  EXPECT_EQ(engine->FindNamedEntry("affiliation-blue"), blue);
  EXPECT_EQ(engine->FindAffiliation("blue"), static_cast<AffiliationPort*>(blue));
  // Relations start afresh; the record and its own crafts stay, its hostile list is rebuilt.
  EXPECT_FALSE(blue->IsEnemy(red));
  ASSERT_NE(blue->FindSystemRecord(world), nullptr);
  EXPECT_EQ(Ids(blue->FindSystemRecord(world)->own), std::vector<std::int32_t>{member->GetId()});
  EXPECT_TRUE(blue->FindSystemRecord(world)->hostile.empty());

  std::vector<std::string> resets;
  for (std::int32_t i = 0; i < engine->console->GetLineCount(); ++i) {
    const std::string line = engine->console->GetLine(i).text.GetText();
    if (line.rfind("Reset: ", 0) == 0) resets.push_back(line);
  }
  EXPECT_EQ(resets, (std::vector<std::string>{"Reset: Blue Fleet", "Reset: Mute Monks",
                                              "Reset: Red Band", "Reset: Blue Fleet",
                                              "Reset: Mute Monks", "Reset: Red Band"}));
}

TEST_F(AffiliationTest, ResetsTakeTheSpeakerRecordsReadBefore) {
  // Every new game resets the sides: their speakers stay the records crafts point at, and no
  // new set piles up.
  ResetAffiliations(*engine);
  auto* blue = static_cast<Affiliation*>(engine->FindNamedEntry("affiliation-blue"));
  ASSERT_NE(blue, nullptr);
  ObjectInfo* control = blue->GetSystemSpeaker();
  ObjectInfo* ace = blue->GetPerson("ace", false);
  SpeakerInfo* fallback = blue->GetDefaultPerson();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(ace, nullptr);
  for (int reset = 0; reset < 2; ++reset) {
    ResetAffiliations(*engine);
    EXPECT_EQ(blue->GetSystemSpeaker(), control);
    EXPECT_EQ(blue->GetPerson("ace", false), ace);
    EXPECT_EQ(blue->GetDefaultPerson(), fallback);
    EXPECT_EQ(blue->GetPersonCount(), 3);
  }
}

TEST_F(AffiliationTest, ReleasedAffiliationsLeaveTheEngineAndTheNextResetMakesThemAfresh) {
  // A program that makes one Engine after another lets each one's sides go with it.
  ResetAffiliations(*engine);
  ASSERT_EQ(engine->affiliations.size(), 3u);
  ReleaseAffiliations();
  EXPECT_TRUE(engine->affiliations.empty());
  EXPECT_EQ(engine->FindNamedEntry("affiliation-blue"), nullptr);
  EXPECT_EQ(engine->FindAffiliation("blue"), nullptr);

  ResetAffiliations(*engine);
  ASSERT_EQ(engine->affiliations.size(), 3u);
  auto* blue = static_cast<Affiliation*>(engine->FindNamedEntry("affiliation-blue"));
  ASSERT_NE(blue, nullptr);
  EXPECT_STREQ(blue->GetFullName(), "Blue Fleet");
  ReleaseAffiliations();
}

}  // namespace
