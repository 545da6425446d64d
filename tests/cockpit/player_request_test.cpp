// The dispatcher's internal requests (-1 to -12), the HUD's binding to the player craft, and
// the Engine's battle stations and message lines as the cockpit uses them.
#include <gtest/gtest.h>

#include "ai/affiliation.h"
#include "tests/cockpit/cockpit_demo_fixture.h"

namespace {

using PlayerActionRequestTest = CockpitDemoTest;

// An empty craft of a given radius that records the weapons-state messages it is sent.
class SizedCraft : public Craft {
 public:
  // Setting radiusComputed_ marks the radius as known, so the given value stands although the
  // craft has no model to measure.
  explicit SizedCraft(float radius) {
    radius_ = radius;
    radiusComputed_ = true;
  }
  // Only message 100102 is kept; others are dropped, and none reaches the base class. The last two
  // parameters are not recorded.
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t, std::int32_t) override {
    if (id == 100102) sent.push_back({sender, id, hops, a, b});
  }
  struct Sent {
    zObject* sender;
    std::int32_t id, hops, a, b;
  };
  std::vector<Sent> sent;
};

TEST_F(PlayerActionRequestTest, SetGameStateTakesTheFiveStatesOnly) {
  struct Case {
    std::int32_t state, screen;
    std::int32_t wantedState, wantedScreen;
    bool changed;
  };
  // The menu state's screen changes only for a screen index above 0; a state outside 1..5
  // would leave the main loop in none and is ignored.
  const Case cases[] = {{3, 7, 3, 7, true},  {1, -1, 1, 4, true}, {5, 0, 5, 4, true},
                        {0, 7, 2, 4, false}, {6, 7, 2, 4, false}, {-1, 7, 2, 4, false}};
  // Each case starts from state 2 and screen 4, which is why the refused rows expect exactly
  // these. The pair (1, -1) changes the state but keeps screen 4, and (6, 7) changes neither,
  // although 7 alone would be a valid screen.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << ", " << c.screen);
    ResetGameState();
    MenuStateScreen = 4;
    GameStateChanged = false;
    PerformPlayerAction(-1, c.state, c.screen);
    EXPECT_EQ(GameState, c.wantedState);
    EXPECT_EQ(MenuStateScreen, c.wantedScreen);
    EXPECT_EQ(GameStateChanged, c.changed);
  }
}

// Cursor 1 is selected and the cargo flag cleared before the player is added, so that the return
// to cursor 0 and the raised flag are seen to come from the binding.
TEST_F(PlayerActionRequestTest, SetPlayerCraftBindsTheCockpitToIt) {
  engine->AddCursor("", 0, 0);
  engine->AddCursor("", 0, 0);
  engine->SelectCursor(1);
  CargoWindowDirty = false;
  Craft* craft = AddPlayer();
  EXPECT_EQ(PlayerCraft, craft);
  EXPECT_EQ(engine->playerCraft, craft);
  EXPECT_TRUE(craft->IsPlayerControlled());
  EXPECT_EQ(world->GetCameraTarget(), craft);
  EXPECT_EQ(PlayerHandle.id, craft->GetId());
  EXPECT_FALSE(PlayerIsLarge);
  EXPECT_FALSE(ViewOnePreset);
  EXPECT_EQ(PendingCameraView, 1);
  EXPECT_EQ(engine->currentCursor, engine->cursors[0].get());
  EXPECT_TRUE(CargoWindowDirty);
  EXPECT_TRUE(HyperdriveListDirty);
  EXPECT_TRUE(FadeInRequest);
  EXPECT_FLOAT_EQ(VideoGrain, 0.5f);
}

// The ids are those of an object that is no craft, then 0, a negative one and one that names
// nothing. Each adds the grain of 0.5, but the old player craft stays bound and neither the fade
// nor the camera view is requested.
TEST_F(PlayerActionRequestTest, SetPlayerCraftWithoutACraftOnlyAddsGrain) {
  Craft* craft = AddPlayer();
  Ball* ball = AddBall(0, 0, 100);
  for (std::int32_t id : {ball->GetId(), 0, -1, 999999}) {
    // All three values are reset for each id, so an effect of one request cannot pass for that of
    // the next.
    VideoGrain = 0.0f;
    FadeInRequest = false;
    PendingCameraView = -1;
    PerformPlayerAction(-2, id, 0);
    EXPECT_FLOAT_EQ(VideoGrain, 0.5f) << id;
    EXPECT_EQ(PlayerCraft, craft) << id;
    EXPECT_FALSE(FadeInRequest) << id;
    EXPECT_EQ(PendingCameraView, -1) << id;
  }
}

TEST_F(PlayerActionRequestTest, ACraftAboveRadiusHundredIsLargeAndStartsAtItsMount) {
  struct Case {
    float radius;
    bool large;
  };
  // The limit is strict: exactly 100 is not large, 100.5 is. The small craft comes last to show
  // that both flags are cleared again when the player changes from a large craft to a small one.
  for (const Case& c : {Case{100.0f, false}, Case{100.5f, true}, Case{20.0f, false}}) {
    auto* craft = new SizedCraft(c.radius);
    craft->JoinDimension(world);
    PerformPlayerAction(-2, craft->GetId(), 0);
    EXPECT_EQ(PlayerIsLarge, c.large) << c.radius;
    EXPECT_EQ(ViewOnePreset, c.large) << c.radius;
  }
}

TEST_F(PlayerActionRequestTest, TheHudTakesThePlayersAffiliationRecordForTheWorld) {
  Affiliation coalition("coalition", "");
  auto* craft = new SizedCraft(10.0f);
  craft->JoinDimension(world);
  craft->SetAffiliation(&coalition);
  world->LateUpdate(0.0f);
  PerformPlayerAction(-2, craft->GetId(), 0);
  EXPECT_EQ(PlayerSystemRecord, coalition.FindSystemRecord(world));
  // Clearing the affiliation serves two ends: the repeated request must now leave the HUD without
  // a record, and the craft must not keep a pointer to the local affiliation.
  craft->SetAffiliation(nullptr);
  PerformPlayerAction(-2, craft->GetId(), 0);
  EXPECT_EQ(PlayerSystemRecord, nullptr);
}

TEST_F(PlayerActionRequestTest, RefreshTimeAndFadeRequestsSetTheirFlags) {
  CargoWindowDirty = HyperdriveListDirty = false;
  PerformPlayerAction(-3, 0, 0);
  EXPECT_TRUE(CargoWindowDirty);
  EXPECT_TRUE(HyperdriveListDirty);
  gFrameClock.timeScale = 16.0f;
  PerformPlayerAction(-5, 0, 0);
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 1.0f);
  FadeInRequest = false;
  PerformPlayerAction(-11, 0, 0);
  EXPECT_TRUE(FadeInRequest);
  // A cockpit already set up is not set up again (the set-up's own tests run it).
  CockpitReady = true;
  // The flag alone would not show whether the set-up ran, as it is true either way. The missing
  // font and the empty list of boxes do.
  PerformPlayerAction(-12, 0, 0);
  EXPECT_TRUE(CockpitReady);
  EXPECT_EQ(HudFont, nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PlayerActionRequestTest, ResetCameraViewSelectsTheCursorOfTheViewMode) {
  engine->AddCursor("", 0, 0);
  engine->AddCursor("", 0, 0);
  struct Case {
    std::int32_t viewMode;
    bool freeCamera;
    std::int32_t cursor;  // -1: left as it was (none)
  };
  // View 1 takes cursor 0 and view 3 takes cursor 1. View 2 picks none, and with the free camera
  // on even views 1 and 3 leave the cursor as it was.
  for (const Case& c : {Case{1, false, 0}, Case{3, false, 1}, Case{2, false, -1}, Case{1, true, -1},
                        Case{3, true, -1}}) {
    // The cursor is emptied for each case so that "left as it was" can be told from a selection.
    // The reattach flag is checked in all cases, because it is raised whether or not a cursor is
    // chosen.
    engine->currentCursor = nullptr;
    ViewMode = c.viewMode;
    FreeCamera = c.freeCamera;
    CameraReattachPending = false;
    PerformPlayerAction(-4, 0, 0);
    EXPECT_EQ(engine->currentCursor, c.cursor < 0 ? nullptr : engine->cursors[c.cursor].get())
        << c.viewMode << " " << c.freeCamera;
    EXPECT_TRUE(CameraReattachPending);
  }
}

TEST_F(PlayerActionRequestTest, SetTargetTakesAnObjectIdOfTheCurrentWorld) {
  Craft* player = AddPlayer();
  Craft* raider = Place("raider1", "crafts.raider", 500);
  world->LateUpdate(0.0f);
  PerformPlayerAction(-9, raider->GetId(), 0);
  EXPECT_EQ(player->GetTarget(), raider);
  // An id below 1 or one that names nothing leaves the target.
  for (std::int32_t id : {0, -5, 999999}) {
    PerformPlayerAction(-9, id, 0);
    EXPECT_EQ(player->GetTarget(), raider) << id;
  }
}

TEST_F(PlayerActionRequestTest, DropPlayerLeavesTheCockpitWithoutACraft) {
  AddPlayer();
  PerformPlayerAction(-10, 0, 0);
  EXPECT_EQ(PlayerCraft, nullptr);
  EXPECT_TRUE(engine->objectives.empty());
}

using CockpitBattleStationsTest = CockpitDemoTest;

// Entering does its work once: the text, the craft's alarm sound, the message and the reset of the
// time scale. Calling it again changes nothing until the stations have been left.
TEST_F(CockpitBattleStationsTest, EnteringShowsTheTextOncePerEntryAndArmsTheCraft) {
  auto* craft = new SizedCraft(10.0f);
  // A sound number of its own shows that the alarm played is the one set on this craft.
  craft->alarmSound = 77;
  craft->JoinDimension(world);
  PerformPlayerAction(-2, craft->GetId(), 0);
  gFrameClock.timeScale = 16.0f;
  engine->SetBattleStations();
  EXPECT_TRUE(engine->battleStations);
  EXPECT_TRUE(craft->IsAtBattleStations());
  ASSERT_EQ(engine->screenMessages.size(), 1u);
  EXPECT_STREQ(engine->screenMessages[0].text.GetText(), "Battlestations");
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].sample, 77);
  // The craft sends the message itself, and parameter a carries the new state: 1 on entering, 0 on
  // leaving.
  ASSERT_EQ(craft->sent.size(), 1u);
  EXPECT_EQ(craft->sent[0].sender, craft);
  EXPECT_EQ(craft->sent[0].id, 100102);
  EXPECT_EQ(craft->sent[0].hops, 3);
  EXPECT_EQ(craft->sent[0].a, 1);
  EXPECT_EQ(craft->sent[0].b, -3);
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 1.0f);
  // Again while at battle stations: nothing at all.
  gFrameClock.timeScale = 16.0f;
  engine->SetBattleStations();
  EXPECT_EQ(engine->screenMessages.size(), 1u);
  EXPECT_EQ(sounds.played.size(), 1u);
  // The time scale staying at 16 shows that the repeated call stops before the reset, which the
  // first call did carry out.
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 16.0f);
  // Leaving is silent; entering again shows the text again.
  engine->LeaveBattleStations();
  EXPECT_FALSE(craft->IsAtBattleStations());
  ASSERT_EQ(craft->sent.size(), 2u);
  EXPECT_EQ(craft->sent[1].a, 0);
  EXPECT_EQ(engine->screenMessages.size(), 1u);
  // Leaving twice sends no second message, so the count stays at one for each real change.
  engine->LeaveBattleStations();
  EXPECT_EQ(craft->sent.size(), 2u);
  engine->SetBattleStations();
  EXPECT_EQ(engine->screenMessages.size(), 2u);
}

TEST_F(CockpitBattleStationsTest, WithoutACraftOnlyTheFlagAndTheTimeScaleChange) {
  // No HUD yet: no radio frame.
  EXPECT_EQ(engine->GetMessageFrame(), nullptr);
  gFrameClock.timeScale = 16.0f;
  // The text needs a player craft, but the engine's flag and the return to normal time do not
  // depend on one.
  engine->SetBattleStations();
  EXPECT_TRUE(engine->battleStations);
  EXPECT_TRUE(engine->screenMessages.empty());
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 1.0f);
}

}  // namespace
