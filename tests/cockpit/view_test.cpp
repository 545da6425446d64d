// The camera views of the player craft, the view and camera keys, the free camera and the
// turning of the craft, and where the mouse goes each frame with the camera shake.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/camera_views.h"
#include "cockpit/cockpit_keys.h"
#include "cockpit/free_camera.h"
#include "cockpit/hard_keys.h"
#include "engine/core/frame_timing.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/cockpit_scan_codes.h"
#include "tests/world/star_system_fixture.h"

namespace {

using namespace cockpit_key;

// A craft of a given radius with camera mounts 1 to 4 at (n, 0, 0).
class MountedCraft : public Craft {
 public:
  explicit MountedCraft(float radius) {
    radius_ = radius;
    radiusComputed_ = true;
    for (int n = 1; n <= 4; ++n) {
      auto* mount = new Ball(("camera_" + std::to_string(n)).c_str());
      mount->SetPosition(Position::FromDoubles(n, 0, 0));
      mount->SetParent(this);
    }
  }
};

class CockpitViewTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    gFrameClock.gameStep = 0.02f;
    engine->frameSeconds = 0.02f;
  }

  MountedCraft* MountedPlayer(float radius) {
    auto* craft = new MountedCraft(radius);
    craft->JoinDimension(world);
    MakePlayer(craft);
    world->SetCameraTarget(craft, 1, 1);
    return craft;
  }

  std::vector<double> Offset() { return Coordinates(world->GetCameraOffset()); }
};

TEST_F(CockpitViewTest, CameraViewsByViewModeSizeAndPreset) {
  struct Case {
    const char* name;
    std::int32_t view, mode;
    bool large, preset;
    std::vector<double> offset;  // empty: left alone
    bool anglesReset;
  };
  const std::vector<double> kept;
  const Case cases[] = {
      {"view 1, small: chase camera", 1, 1, false, false, {0, 30, -100}, false},
      {"view 1, preset: mount 1", 1, 1, false, true, {1, 0, 0}, false},
      {"view 1, large: look reset", 1, 1, true, false, kept, true},
      {"view 1 in mode 4: look reset whatever the size", 1, 4, false, true, kept, true},
      {"view 3: mount 3", 3, 1, false, false, {3, 0, 0}, false},
      {"view 4: mount 4", 4, 2, true, false, {4, 0, 0}, false},
  };
  MountedPlayer(20.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewMode = c.mode;
    PlayerIsLarge = c.large;
    ViewOnePreset = c.preset;
    world->SetCameraOffset(Position::FromDoubles(7, 7, 7));
    world->SetCameraLookAt(Vector(1, 0, 0), Vector(0, 0, 1));
    LookAngles = Vector(1, 1, 0);
    HudVisible = false;
    CameraReattachPending = false;
    SetCameraView(c.view);
    EXPECT_TRUE(HudVisible);
    EXPECT_TRUE(CameraReattachPending);
    EXPECT_TRUE(Near(world->GetCameraOffset(),
                     c.offset.empty() ? std::vector<double>{7, 7, 7} : c.offset, 1e-3));
    EXPECT_EQ(LookAngles.x == 0.0f, c.anglesReset);
    if (c.view == 1 && !c.preset && !c.large && c.mode != 4) {
      EXPECT_EQ(Parts(world->GetViewDirection()), (std::vector<float>{0, 0, 1}));
      EXPECT_EQ(Parts(world->GetUpVector()), (std::vector<float>{0, 1, 0}));
    }
  }
}

TEST_F(CockpitViewTest, ViewsOutsideOneToFourOnlyShowTheHud) {
  MountedPlayer(20.0f);
  for (std::int32_t view : {0, 5}) {
    world->SetCameraOffset(Position::FromDoubles(7, 7, 7));
    HudVisible = false;
    CameraReattachPending = false;
    SetCameraView(view);
    EXPECT_TRUE(HudVisible);
    EXPECT_FALSE(CameraReattachPending);
    EXPECT_TRUE(Near(world->GetCameraOffset(), {7, 7, 7}, 1e-3));
  }
}

TEST_F(CockpitViewTest, TheCameraIsAttachedOnlyWhenItFollowsNothing) {
  Craft* craft = MountedPlayer(20.0f);
  Ball* other = AddBall(0, 0, 100);
  world->SetCameraTarget(other, 0, 0);
  UpdateCameraForView();
  EXPECT_EQ(world->GetCameraTarget(), other);
  world->SetCameraTarget(nullptr, 0, 0);
  ViewMode = 2;
  UpdateCameraForView();
  EXPECT_EQ(world->GetCameraTarget(), craft);
  EXPECT_TRUE(world->GetRotateOffset());
}

TEST_F(CockpitViewTest, FunctionKeyOneTogglesMountOneAndTheChaseCamera) {
  MountedPlayer(20.0f);
  for (const std::vector<double>& wanted :
       {std::vector<double>{1, 0, 0}, std::vector<double>{0, 30, -100}}) {
    Press(kF1);
    ReadViewAndTargetKeys();
    ReleaseAll({kF1});
    EXPECT_TRUE(Near(world->GetCameraOffset(), wanted, 1e-3));
  }
}

TEST_F(CockpitViewTest, CameraSequenceQueuesOneChainOrTwo) {
  MountedPlayer(20.0f);
  CameraReattachPending = false;
  Press(kN);
  ReadViewAndTargetKeys();
  ReleaseAll({kN});
  EXPECT_EQ(world->GetAnimatorCount(), 2);
  EXPECT_FALSE(HudVisible);
  world->ClearAnimators();
  world->SetCameraTarget(nullptr, 0, 0);
  HudVisible = true;
  Press(kN);
  ReadViewAndTargetKeys();
  ReleaseAll({kN});
  EXPECT_EQ(world->GetAnimatorCount(), 1);
  EXPECT_FALSE(HudVisible);
}

TEST_F(CockpitViewTest, FunctionKeysFiveToEightWithoutPlayerCraft) {
  PlayerCraft = nullptr;
  ViewMode = 3;
  Press(kF5);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kF5});
  EXPECT_TRUE(FreeCamera);
  EXPECT_EQ(ViewMode, 1);
  Press(kF8);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kF8});
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 16.0f);
  // F7 wins over F8 pressed with it.
  Down(kF7);
  Press(kF8);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kF7, kF8});
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 1.0f);
}

TEST_F(CockpitViewTest, HudKeysAltWinsOverCtrlOverPlainH) {
  Craft* player = MountedPlayer(20.0f);
  Craft* target = Member(red, "crafts.talker", 0, 0, 200);
  player->SetTarget(target, false);
  Down(kLeftAlt);
  Down(kLeftCtrl);
  Press(kH);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kLeftAlt, kLeftCtrl, kH});
  EXPECT_FALSE(HudVisible);
  EXPECT_FALSE(target->IsAtBattleStations());
  Press(kH);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kH});
  EXPECT_TRUE(target->IsAtBattleStations());
}

TEST_F(CockpitViewTest, AttackRequestReachesEveryWingmanOnlyTheFirstAnswers) {
  Craft* player = MountedPlayer(20.0f);
  player->SetAffiliation(blue);
  Craft* target = Member(red, "crafts.talker", 0, 0, 300);
  player->SetTarget(target, false);
  std::vector<Craft*> wingmen;
  for (int i = 0; i < 3; ++i) {
    wingmen.push_back(Member(blue, "crafts.talker", 40.0 * (i + 1), 0, 0));
    wingmen.back()->wingCommander.id = player->GetId();
  }
  Craft* stranger = Member(blue, "crafts.talker", -40, 0, 0);
  Down(kLeftCtrl);
  Press(kA);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kLeftCtrl, kA});
  for (Craft* wingman : wingmen) EXPECT_EQ(wingman->GetTarget(), target);
  EXPECT_EQ(stranger->GetTarget(), nullptr);
  EXPECT_LE(RadioLines().size(), 1u);
}

TEST_F(CockpitViewTest, CameraFollowKeyDetachesAndFollowsThePlayerAgain) {
  Craft* craft = MountedPlayer(20.0f);
  craft->SetPosition(Position::FromDoubles(100, 0, 0));
  CameraReattachPending = false;
  Press(kF6);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kF6});
  EXPECT_EQ(world->GetCameraTarget(), nullptr);
  EXPECT_TRUE(Near(world->GetCameraOffset(), {100, 0, -craft->GetRadius()}, 1e-3));
  EXPECT_TRUE(CameraReattachPending);
  Press(kF6);
  ReadKeysBeforePlayerTest();
  ReleaseAll({kF6});
  EXPECT_EQ(world->GetCameraTarget(), craft);
}

TEST_F(CockpitViewTest, ColourKeyTogglesTheWorldsFog) {
  MountedPlayer(20.0f);
  Press(kF);
  ReadViewAndTargetKeys();
  ReleaseAll({kF});
  EXPECT_TRUE(ColorSettingFlag);
  EXPECT_TRUE(world->IsFogActive());
}

TEST_F(CockpitViewTest, FreeCameraSpeedGrowsGeometricallyWithinItsBounds) {
  MountedPlayer(20.0f);
  Down(kNumpadPlus);
  for (int frame = 0; frame < 10; ++frame) {
    Poll();
    FlyAndTurnPlayerCraft();
  }
  EXPECT_NEAR(FreeCameraSpeed, std::pow(1.4, 10), 1e-3);
  for (int frame = 0; frame < 100; ++frame) {
    Poll();
    FlyAndTurnPlayerCraft();
  }
  EXPECT_FLOAT_EQ(FreeCameraSpeed, kFreeCameraSpeedMax);
  Up(kNumpadPlus);
  Down(kNumpadMinus);
  for (int frame = 0; frame < 200; ++frame) {
    Poll();
    FlyAndTurnPlayerCraft();
  }
  EXPECT_FLOAT_EQ(FreeCameraSpeed, kFreeCameraSpeedMin);
}

TEST_F(CockpitViewTest, FreeCameraFliesWithTheMouseButtonsInViewModeOne) {
  MountedPlayer(20.0f);
  FreeCamera = true;
  ViewForward = Vector(0, 0, 1);
  Press(kLeftMouse);
  FlyAndTurnPlayerCraft();
  EXPECT_TRUE(Near(FreeCameraMove, {0, 0, 0.02 * 150}, 1e-3));
  // Both buttons: no move.
  FreeCameraMove = Position();
  Press(kRightMouse);
  FlyAndTurnPlayerCraft();
  EXPECT_TRUE(Near(FreeCameraMove, {0, 0, 0}, 1e-3));
}

TEST_F(CockpitViewTest, PointerAtTheCentreLeavesTheCraftsHeading) {
  Craft* craft = MountedPlayer(20.0f);
  ViewMode = 3;
  engine->mousePosition = Vector2D(512, 384);
  const Rotation before = craft->GetDirection();
  FlyAndTurnPlayerCraft();
  craft->Update(0.02f);
  const Rotation after = craft->GetDirection();
  EXPECT_FLOAT_EQ(after.w, before.w);
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
}

TEST_F(CockpitViewTest, VelocityAlignmentKeySaysWhichWay) {
  Craft* craft = MountedPlayer(20.0f);
  for (int i = 0; i < 2; ++i) {
    Press(kL);
    FlyAndTurnPlayerCraft();
    ReleaseAll({kL});
  }
  EXPECT_TRUE(craft->flightControl);
  EXPECT_EQ(RadioLines(), (std::vector<std::string>{"Velocity alignment thrusters disabled",
                                                    "Velocity alignment thrusters enabled"}));
}

}  // namespace
