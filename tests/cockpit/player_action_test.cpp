// The dispatcher's bound key actions on the bundled fighter: weapons, throttle, turning, view
// cycle, afterburner, weapon groups, shield balance, speed matching, jumps, the Ctrl gate and
// the codes that do nothing.
#include <gtest/gtest.h>

#include "ai/affiliation.h"
#include "craft/shield_generator.h"
#include "tests/cockpit/cockpit_demo_fixture.h"
#include "world/nav_point.h"

namespace {

using PlayerActionTest = CockpitDemoTest;

// A craft that records the numbered messages it is sent.
class TurnRecorder : public Craft {
 public:
  // The message is recorded and not passed on to the base class, so the craft itself never reacts
  // to it. The four parameters are folded into one sum, which is enough to check that a message
  // carries nothing but zeros.
  void SendMessage(zObject*, std::int32_t id, std::int32_t hops, std::int32_t a, std::int32_t b,
                   std::int32_t c, std::int32_t d) override {
    sent.push_back({id, hops, a + b + c + d});
  }
  struct Sent {
    std::int32_t id, hops, parameterSum;
  };
  std::vector<Sent> sent;
};

// The cases share one craft, so each one first sets everything it depends on: the fire requests,
// the chosen group, the free camera and Ctrl. The groups a code fired are read back from the
// weapons' fireRequested flags.
TEST_F(PlayerActionTest, FireCodesPickTheirGroupWithTheGrouplessGunAlways) {
  struct Case {
    const char* name;
    std::int32_t code;
    std::int32_t selectedGroup;
    bool freeCamera, ctrl;
    std::vector<bool> firing;  // gun1, gun2 (group 0), missile1 (group 1), gun3 (no group)
  };
  // Code 1 fires the chosen group, where -1 means none was chosen, and codes 2 to 4 fire group
  // code - 2 whatever is chosen. Code 3, for example, fires group 1, so missile1 goes off together
  // with gun3, which belongs to no group and joins every shot that is not held back.
  const Case cases[] = {
      {"fire before any group was chosen: the groupless gun",
       1,
       -1,
       false,
       false,
       {false, false, false, true}},
      {"fire the chosen group 0", 1, 0, false, false, {true, true, false, true}},
      {"fire group 0", 2, -1, false, false, {true, true, false, true}},
      {"fire group 1", 3, -1, false, false, {false, false, true, true}},
      {"fire group 2: only the groupless gun", 4, -1, false, false, {false, false, false, true}},
      {"the free camera holds fire", 1, 0, true, false, {false, false, false, false}},
      {"the free camera holds group fire", 2, -1, true, false, {false, false, false, false}},
      {"Ctrl holds every bound action", 2, -1, false, true, {false, false, false, false}},
  };
  Craft* player = AddPlayer();
  // The expected lists are compared by position, so the craft must carry exactly these four
  // weapons in the order named at the firing field.
  ASSERT_EQ(player->weapons.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A request stays set until something clears it, so without this a weapon fired by one case
    // would still count as firing in the next.
    for (Weapon* weapon : player->weapons) weapon->fireRequested = false;
    player->selectedWeaponGroup = c.selectedGroup;
    FreeCamera = c.freeCamera;
    HoldCtrl(c.ctrl);
    PerformPlayerAction(c.code, 0, 0);
    std::vector<bool> firing;
    for (Weapon* weapon : player->weapons) firing.push_back(weapon->fireRequested);
    EXPECT_EQ(firing, c.firing);
    HoldCtrl(false);
  }
}

// Each press moves the throttle by half the frame's seconds and clamps the result to 0..1. The
// setting and the craft's own throttle must agree afterwards.
TEST_F(PlayerActionTest, ThrottleStepsByHalfTheFrameAndEndsExactlyAtItsBounds) {
  Craft* player = AddPlayer();
  struct Case {
    std::int32_t code;
    float start, frameSeconds, wanted;
  };
  // A frame of 0.02 s gives a step of 0.01, so 0.5 falls to 0.49. A frame of 0.2 s gives 0.1, so
  // 0.99 would reach 1.09 and ends at 1, and 0.01 would reach -0.09 and ends at 0. Starting on a
  // bound stays there.
  const Case cases[] = {
      {6, 0.0f, 0.02f, 0.01f}, {6, 0.99f, 0.2f, 1.0f}, {6, 1.0f, 0.2f, 1.0f},
      {7, 0.5f, 0.02f, 0.49f}, {7, 0.01f, 0.2f, 0.0f}, {7, 0.0f, 0.2f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " from " << c.start);
    ThrottleSetting = c.start;
    engine->frameSeconds = c.frameSeconds;
    PerformPlayerAction(c.code, 0, 0);
    EXPECT_FLOAT_EQ(ThrottleSetting, c.wanted);
    EXPECT_FLOAT_EQ(player->throttle, c.wanted);
  }
  // Held Ctrl leaves the throttle alone, but a request still acts.
  ThrottleSetting = 0.5f;
  // The time scale starts away from 1 so that its reset by request -5 can be seen. That request is
  // a negative code, and the Ctrl gate holds only the bound key actions.
  gFrameClock.timeScale = 16.0f;
  HoldCtrl(true);
  PerformPlayerAction(6, 0, 0);
  PerformPlayerAction(-5, 0, 0);
  EXPECT_FLOAT_EQ(ThrottleSetting, 0.5f);
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 1.0f);
}

// The recorder takes the place of the bundled fighter because only the messages matter here, not
// how a craft turns.
TEST_F(PlayerActionTest, TurnCodesSendTheirTurnMessagesToThePlayerCraft) {
  auto* craft = new TurnRecorder();
  craft->JoinDimension(world);
  // Request -2 finds the craft by its id and makes it the player's, so the craft joins the world
  // first. The assertion stops the test if that failed, since no turn message would then reach the
  // recorder.
  PerformPlayerAction(-2, craft->GetId(), 0);
  ASSERT_EQ(PlayerCraft, craft);
  // Codes and message ids do not rise together: the pairs run 700005/6, then 700003/4, then
  // 700001/2, so the id cannot be worked out by adding a constant to the code.
  const std::pair<std::int32_t, std::int32_t> turns[] = {{8, 700005},  {9, 700006},  {10, 700003},
                                                         {11, 700004}, {12, 700001}, {13, 700002}};
  for (const auto& [code, message] : turns) {
    craft->sent.clear();
    // The arguments 3 and 4 are there to be ignored: a parameter sum of 0 shows that they do not
    // leak into the message.
    PerformPlayerAction(code, 3, 4);
    ASSERT_EQ(craft->sent.size(), 1u) << code;
    EXPECT_EQ(craft->sent[0].id, message) << code;
    EXPECT_EQ(craft->sent[0].hops, 1) << code;
    EXPECT_EQ(craft->sent[0].parameterSum, 0) << code;
  }
  // The free camera does not hold the turns.
  FreeCamera = true;
  craft->sent.clear();
  PerformPlayerAction(12, 0, 0);
  EXPECT_EQ(craft->sent.size(), 1u);
}

TEST_F(PlayerActionTest, ViewCycleGoesToTheOuterViewAndBack) {
  struct Case {
    std::int32_t from;
    bool large;
    std::int32_t to;
  };
  // Views 1 and 2 lead to the outer view, which is 3 for a normal craft and 4 for a large one, and
  // both outer views lead back to 1. View 2 is never returned to. No player craft is added, as
  // this action works without one.
  const Case cases[] = {{1, false, 3}, {1, true, 4}, {2, false, 3}, {3, false, 1}, {4, true, 1}};
  for (const Case& c : cases) {
    ViewMode = c.from;
    PlayerIsLarge = c.large;
    // Both flags start at the opposite of the wanted value, so the checks prove that the action
    // wrote them: the cycle ends the free camera and reports the change of view.
    FreeCamera = true;
    ViewModeChanged = false;
    PerformPlayerAction(14, 0, 0);
    EXPECT_EQ(ViewMode, c.to) << c.from;
    EXPECT_FALSE(FreeCamera);
    EXPECT_TRUE(ViewModeChanged);
  }
}

// The level rises by twice the frame's seconds and stops at 1. The shake is asked for through the
// world's shakeSum, which keeps the larger of the old and the new request.
TEST_F(PlayerActionTest, AfterburnerRisesWithTheFrameAndShakesTheView) {
  Craft* player = AddPlayer();
  player->Update(0.0f);
  ASSERT_TRUE(player->afterburnerAvailable);
  engine->frameSeconds = 0.1f;
  world->shakeSum = 0.0f;
  PerformPlayerAction(15, 0, 0);
  EXPECT_FLOAT_EQ(player->afterburnerLevel, 0.2f);
  EXPECT_FLOAT_EQ(world->shakeSum, 0.1f);
  // A larger shake request of the world stays.
  world->shakeSum = 5.0f;
  // The frame is still 0.1 s, so the level would go from 0.95 to 1.15 and is cut to 1.
  player->afterburnerLevel = 0.95f;
  PerformPlayerAction(15, 0, 0);
  EXPECT_FLOAT_EQ(player->afterburnerLevel, 1.0f);
  EXPECT_FLOAT_EQ(world->shakeSum, 5.0f);
  // Without fuel, or during a jump: nothing.
  player->afterburnerLevel = 0.0f;
  player->hydrogen = 0.0f;
  PerformPlayerAction(15, 0, 0);
  // The fuel is restored before the jump flag is set, so the second press can be refused only
  // because of the jump. The one check at the end covers both presses, as either would have raised
  // the level from 0.
  player->hydrogen = 10.0f;
  player->inHyperspace = true;
  PerformPlayerAction(15, 0, 0);
  EXPECT_FLOAT_EQ(player->afterburnerLevel, 0.0f);
}

// The group is the code minus 21, so 22 selects group 1 and 21 group 0. Going down from 1 to 0
// shows that the second press replaces the first choice.
TEST_F(PlayerActionTest, WeaponGroupCodesSelectGroupsZeroToFive) {
  Craft* player = AddPlayer();
  PerformPlayerAction(22, 0, 0);
  EXPECT_EQ(player->selectedWeaponGroup, 1);
  PerformPlayerAction(21, 0, 0);
  EXPECT_EQ(player->selectedWeaponGroup, 0);
}

TEST_F(PlayerActionTest, ShieldBalanceCyclesWithItsMessages) {
  Craft* player = AddPlayer();
  Affiliation coalition("coalition", "");
  player->SetAffiliation(&coalition);
  ShieldGenerator* shield = player->GetShieldGenerator();
  ASSERT_NE(shield, nullptr);
  struct Case {
    float from, to;
    const char* text;
  };
  // The first three rows are the full cycle: even, bow, rear and even again. The last two start
  // between the steps: 0.3 is treated like the bow setting and goes to 0.75, and 0.9 like the rear
  // one and goes to 0.5, so the choice rests on ranges and not on exact values.
  const Case cases[] = {{0.5f, 0.25f, "Shields balanced towards bow"},
                        {0.25f, 0.75f, "Shields balanced towards rear"},
                        {0.75f, 0.5f, "Shield energy distributed equally"},
                        {0.3f, 0.75f, "Shields balanced towards rear"},
                        {0.9f, 0.5f, "Shield energy distributed equally"}};
  for (const Case& c : cases) {
    shield->SetBalance(c.from);
    PerformPlayerAction(30, 0, 0);
    EXPECT_FLOAT_EQ(shield->GetBalance(), c.to) << c.from;
    ASSERT_FALSE(RadioTexts().empty());
    EXPECT_EQ(RadioTexts().back(), c.text) << c.from;
  }
  // The affiliation is a local object and the craft outlives it, so the craft has to let go of it
  // before the test returns.
  player->SetAffiliation(nullptr);
}

// The throttle becomes the target's speed divided by the player's maxSublightVelocity, capped at
// 1. A target too fast to match also plays a sound.
TEST_F(PlayerActionTest, MatchSpeedFollowsTheTargetUpToFullThrottle) {
  Craft* player = AddPlayer();
  Craft* target = Place("raider1", "crafts.raider", 500);
  PerformPlayerAction(32, 0, 0);
  EXPECT_FLOAT_EQ(ThrottleSetting, 0.0f) << "no target: nothing";
  player->SetTarget(target, false);
  // The throttle starts at 0.7 so that the drop to 0 for a target at rest differs from the case
  // without a target, which changes nothing.
  ThrottleSetting = 0.7f;
  PerformPlayerAction(32, 0, 0);
  EXPECT_FLOAT_EQ(ThrottleSetting, 0.0f) << "a target at rest";
  target->SetVelocity(Vector(0, 0, player->maxSublightVelocity * 0.25f));
  PerformPlayerAction(32, 0, 0);
  EXPECT_FLOAT_EQ(ThrottleSetting, 0.25f);
  EXPECT_TRUE(sounds.played.empty());
  // Twice the player's top speed would need a throttle of 2, so the setting stops at 1. The single
  // sound counted below belongs to this press, as the list was still empty after the match at a
  // quarter.
  target->SetVelocity(Vector(0, 0, player->maxSublightVelocity * 2.0f));
  PerformPlayerAction(32, 0, 0);
  EXPECT_FLOAT_EQ(ThrottleSetting, 1.0f);
  EXPECT_FLOAT_EQ(player->throttle, 1.0f);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].sample, 9803);
  EXPECT_EQ(sounds.played[0].owner, 843986049);
  EXPECT_FLOAT_EQ(sounds.played[0].volume, 1.0f);
}

// Code 34 moves the player into the link dimension only if the target is a jump point and
// HyperspaceLinkDimension is set. The two refusals come first, one for each missing condition, and
// share one check.
TEST_F(PlayerActionTest, JumpCodesUseATargetedJumpPoint) {
  Craft* player = AddPlayer();
  auto* link = new Dimension("hyperspace-test", "", 10);
  // The arrival point inside the link carries the name of the world the player comes from.
  auto* arrival = new JumpPoint(world->GetName(), "");
  arrival->Init();
  arrival->JoinDimension(link);
  auto* gate = new JumpPoint("gate", "");
  gate->Init();
  gate->SetPosition(Position::FromDoubles(0, 0, 300));
  gate->JoinDimension(world);
  // Not a jump point, or no link: nothing.
  player->SetTarget(Place("raider1", "crafts.raider", 500), false);
  PerformPlayerAction(34, 0, 0);
  player->SetTarget(gate, false);
  PerformPlayerAction(34, 0, 0);
  EXPECT_EQ(player->GetWorld(), world);
  HyperspaceLinkDimension = link;
  PerformPlayerAction(34, 0, 0);
  EXPECT_EQ(player->GetWorld(), link);
  // The player goes back to its world before the link is cleared and deleted, so that no craft is
  // left inside a dimension that is gone.
  player->JoinDimension(world);
  link->Clear();
  delete link;
}

// J at a gate to a star system that does not exist: the refusal sound, and the player stays.
TEST_F(PlayerActionTest, AJumpToAStarSystemThatDoesNotExistIsRefused) {
  Craft* player = AddPlayer();
  auto* gate = new JumpPoint("gate", "starsystem=nowhere");
  gate->SetPosition(Position::FromDoubles(0, 0, 300));
  gate->JoinDimension(world);
  player->SetTarget(gate, false);
  PerformPlayerAction(33, 0, 0);
  EXPECT_EQ(player->GetWorld(), world);
  // No dimension may be left waiting either, or the refused jump could still take place later.
  EXPECT_EQ(engine->pendingDimension, nullptr);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].sample, 9803);
}

TEST_F(PlayerActionTest, CodesWithoutARowChangeNothing) {
  Craft* player = AddPlayer();
  ThrottleSetting = 0.5f;
  const std::int32_t viewMode = ViewMode;
  // The list mixes gaps between the bound codes, 0, the first code below the requests (-13), an
  // unused request (-7) and values far outside both ranges. The arguments are 1 so that a code
  // acting by mistake has something to act on.
  for (std::int32_t code : {0, 16, 17, 18, 19, 20, 27, 28, 29, 35, -7, -13, 1000, -1000}) {
    PerformPlayerAction(code, 1, 1);
  }
  EXPECT_FLOAT_EQ(ThrottleSetting, 0.5f);
  for (Weapon* weapon : player->weapons) EXPECT_FALSE(weapon->fireRequested);
  EXPECT_EQ(ViewMode, viewMode);
  EXPECT_EQ(PlayerCraft, player);
  EXPECT_EQ(GameState, kStateConsole);
}

// Every bound action that needs the player craft does nothing without one.
TEST_F(PlayerActionTest, BoundActionsWithoutAPlayerCraftDoNothing) {
  // This craft has weapons and a target but is never made the player's, so an action that picked
  // up some other craft would show in the checks below.
  Craft* craft = Place("fighter1", "crafts.fighter", 0);
  craft->SetTarget(Place("raider1", "crafts.raider", 300), false);
  for (std::int32_t code = 1; code <= 34; ++code) {
    // Code 14, the view cycle, is left out because it works without a player craft.
    if (code != 14) PerformPlayerAction(code, 0, 0);
  }
  EXPECT_FLOAT_EQ(ThrottleSetting, 0.0f);
  for (Weapon* weapon : craft->weapons) EXPECT_FALSE(weapon->fireRequested);
  EXPECT_EQ(craft->GetWorld(), world);
  EXPECT_TRUE(sounds.played.empty());
}

}  // namespace
