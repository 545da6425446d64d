// The map buttons' handlers: which map opens, the views they ask for, the autopilot and the
// way back to the game, also after the player craft is gone.
#include "cockpit/maps/map_handlers.h"
#include "craft/autopilot_drive.h"
#include "engine/core/game_state.h"
#include "object/type_codes.h"
#include "tests/cockpit/maps/map_fixture.h"

namespace {

// A jump point of the player's world: the autopilot leaves the star system through it.
class Gate : public Ball {
 public:
  // The type code marks the ball as a jump point and the navigable flag makes it a place to fly
  // to; the star map test below needs such a body in the player's world before the autopilot will
  // engage.
  Gate() : Ball("gate", 100.0f) {
    typeCode = kTypeJumpPoint;
    SetNavigable(true);
  }
};

class MapHandlersTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    TheSystemMap = MakeSystemMap();
    // Each Make call also activates its map's scene, so a test starts with the star map's scene
    // active.
    TheStarMap = MakeStarMap();
    CurrentDimension = world;
    GameState = kStateGame;
  }
  void TearDown() override {
    // These are globals, so a pointer left set would carry this test's map into the next one.
    TheSystemMap = nullptr;
    TheStarMap = nullptr;
    MapTest::TearDown();
  }
};

TEST_F(MapHandlersTest, TacticalOpensTheSystemMapAroundThePlayerAndExitReturns) {
  Craft* player = AddPlayer(1000);
  OpenSystemMap(nullptr);
  EXPECT_EQ(GameState, kStateMapView);
  EXPECT_TRUE(GameStateChanged);
  EXPECT_EQ(StateView, TheSystemMap);
  EXPECT_EQ(TheSystemMap->GetDimension(), world);
  EXPECT_FLOAT_EQ(TheSystemMap->GetDuration(), 1.0f);
  EXPECT_FLOAT_EQ(TheSystemMap->GetTargetZoom(), TheSystemMap->FitZoom(-3, Position()));
  (void)player;
  // Lowered by hand so that the check below proves closing the map raises the flag again, not that
  // opening left it up.
  GameStateChanged = false;
  CloseMapScreen(nullptr);
  EXPECT_EQ(GameState, kStateGame);
  EXPECT_TRUE(GameStateChanged);
}

TEST_F(MapHandlersTest, TacticalInHyperspaceOpensTheStarMap) {
  Dimension* hyperspace = world->GetHyperspaceLink();
  // Both the global and the engine's own current dimension are switched, so that they agree on
  // where the player is.
  CurrentDimension = hyperspace;
  engine->currentDimension = hyperspace;
  OpenSystemMap(nullptr);
  EXPECT_EQ(StateView, TheStarMap);
  EXPECT_EQ(TheStarMap->GetDimension(), hyperspace);
}

TEST_F(MapHandlersTest, ViewPlayerAlternatesCloseAndTacticalViews) {
  Craft* player = AddPlayer(1000);
  OpenSystemMap(nullptr);
  struct Step {
    std::int32_t modeBefore, targetMode;
  };
  // Three passes cover both directions of the toggle whatever the starting mode: from 1 the modes
  // run 2, 3, 2, and from 2 they run 3, 2, 3. Each pass draws frames of 0.1 seconds until the
  // duration has run out, before reading the old mode and again before checking the new one.
  for (int i = 0; i < 3; ++i) {
    while (TheSystemMap->GetDuration() > 0.0f) Frame(*TheSystemMap, 0.1f);
    const std::int32_t before = TheSystemMap->GetViewMode();
    SystemMapViewPlayer(nullptr);
    while (TheSystemMap->GetDuration() > 0.0f) Frame(*TheSystemMap, 0.1f);
    EXPECT_EQ(TheSystemMap->GetViewMode(), before == 2 ? 3 : 2);
    EXPECT_EQ(TheSystemMap->GetFollowed().id, player->GetId());
  }
  SystemMapViewSystem(nullptr);
  while (TheSystemMap->GetDuration() > 0.0f) Frame(*TheSystemMap, 0.1f);
  EXPECT_EQ(TheSystemMap->GetViewMode(), 1);
  // An id of -1 means the map follows nothing, so the system view has let go of the player.
  EXPECT_EQ(TheSystemMap->GetFollowed().id, -1);
}

TEST_F(MapHandlersTest, WithoutAPlayerCraftViewPlayerDoesNothingAndAutopilotIsRefused) {
  OpenSystemMap(nullptr);
  // No frame is drawn before the comparison, so an unchanged duration shows that no new view
  // change was started on the system map.
  const float duration = TheSystemMap->GetDuration();
  SystemMapViewPlayer(nullptr);
  StarMapViewPlayer(nullptr);
  EXPECT_FLOAT_EQ(TheSystemMap->GetDuration(), duration);
  // Drops whatever the view handlers played, leaving one refusal from each autopilot handler in
  // the list below.
  sounds.played.clear();
  StateView = TheSystemMap;
  SystemMapEngageAutopilot(nullptr);
  StarMapEngageAutopilot(nullptr);
  EXPECT_EQ(sounds.Samples(), (std::vector<std::int32_t>{9803, 9803}));
  EXPECT_EQ(GameState, kStateMapView);
}

TEST_F(MapHandlersTest, EngagingWithoutATargetLeavesTheMapOpen) {
  AddPlayer(1000);
  OpenSystemMap(nullptr);
  SystemMapEngageAutopilot(nullptr);
  EXPECT_EQ(GameState, kStateMapView);
  // Unlike the case with no craft, a missing target is not answered with the refusal sound.
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(MapHandlersTest, TheSystemMapEngagesTowardsTheTargetAndCloses) {
  Craft* player = AddPlayer(0);
  Ball* beacon = Body("beacon", 500000, 0, 100.0f, false);
  PerformPlayerAction(-9, beacon->GetId(), 0);
  // Engaging without a target leaves the map open, so the rest of the test means nothing unless
  // the beacon was really taken as target.
  ASSERT_EQ(player->GetTarget(), beacon);
  OpenSystemMap(nullptr);
  SystemMapEngageAutopilot(nullptr);
  EXPECT_NE(player->autopilotDrive->GetState(), AutopilotDrive::kIdle);
  EXPECT_EQ(GameState, kStateGame);
}

TEST_F(MapHandlersTest, TheStarMapEngagesTowardsTheSelectedSystemsPortal) {
  Craft* player = AddPlayer(0);
  auto* gate = new Gate();
  gate->SetPosition(Position::FromDoubles(0, 0, 900000));
  gate->JoinDimension(world);
  OpenStarMap();
  EXPECT_EQ(StateView, TheStarMap);
  // Without a selection nothing happens.
  StarMapEngageAutopilot(nullptr);
  // Checked before a system is selected, so the change further down can only come from the
  // selection.
  EXPECT_EQ(GameState, kStateMapView);
  EXPECT_EQ(player->autopilotDrive->GetState(), AutopilotDrive::kIdle);
  TheStarMap->SelectStarSystem(FindStarSystem("vessen"));
  StarMapEngageAutopilot(nullptr);
  EXPECT_EQ(GameState, kStateGame);
  EXPECT_NE(player->autopilotDrive->GetState(), AutopilotDrive::kIdle);
}

TEST_F(MapHandlersTest, StarMapViewPlayerOutsideHyperspaceOnlyPlaysTheRefusal) {
  AddPlayer(0);
  StarMapViewPlayer(nullptr);
  EXPECT_EQ(StateView, TheStarMap);
  EXPECT_FLOAT_EQ(TheStarMap->GetDuration(), 0.0f);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].sample, 9803);
  EXPECT_EQ(sounds.played[0].owner, TheStarMap->GetId());
  StarMapViewCluster(nullptr);
  // The cluster view does start a timed move, which gives the zero duration after the refusal its
  // meaning.
  EXPECT_FLOAT_EQ(TheStarMap->GetDuration(), 1.0f);
}

}  // namespace
