// Where the mouse goes each frame: the free look and orbit of the free camera, the look
// around a large craft, the HUD windows; the free camera's move and the camera shake.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/cockpit_keys.h"
#include "cockpit/view_steering.h"
#include "engine/core/frame_timing.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/cockpit_scan_codes.h"
#include "tests/world/star_system_fixture.h"

namespace {

using namespace cockpit_key;

// A craft of radius 30 and the given maximum hit points.
class HitCraft : public Craft {
 public:
  // The hit points start full. A maximum of 0 is allowed and is used below for a craft whose
  // damage has no share to be measured by.
  explicit HitCraft(float maxHp) {
    maxHitpoints_ = hitpoints_ = maxHp;
    radius_ = 30.0f;
    radiusComputed_ = true;
  }
};

class CockpitSteeringTest : public CockpitTest {
 protected:
  // The base set-up comes first, as it provides the engine and the world used here. Both time
  // steps are fixed at 0.02 s, and the angles worked out in the tests rest on that value.
  void SetUp() override {
    CockpitTest::SetUp();
    gFrameClock.gameStep = 0.02f;
    engine->frameSeconds = 0.02f;
    craft = new HitCraft(1000.0f);
    craft->JoinDimension(world);
    MakePlayer(craft);
    world->SetCameraTarget(craft, 1, 1);
  }

  // One steering pass with the mouse moved by (dx, dy) since the last poll.
  void Steer(int dx, int dy) {
    engine->mouseMoveX = dx;
    engine->mouseMoveY = dy;
    SteerView();
  }

  HitCraft* craft = nullptr;
};

TEST_F(CockpitSteeringTest, FreeLookStopsAtTheVerticalLimit) {
  FreeCamera = true;
  ViewMode = 1;
  // Large moves either way never tip the look past 0.9 up or down.
  for (int dy : {-100000, 100000, -3000, 3000}) {
    SCOPED_TRACE(dy);
    ViewForward = Vector(0, 0, 1);
    for (int frame = 0; frame < 5; ++frame) {
      // Even 3000 counts ask for 0.02 x 0.1 x 3000 = 6 radians, nearly a full turn, so a pass
      // without the limit could end anywhere. The length is checked too, because cutting y alone
      // would leave the vector no longer of length 1.
      Steer(0, dy);
      EXPECT_LE(std::fabs(ViewForward.y), kFreeLookVerticalLimit + 1e-5f);
      EXPECT_NEAR(ViewForward.GetLength(), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(std::fabs(ViewForward.y), kFreeLookVerticalLimit, 1e-4f);
  }
  // A small move turns by pitch = step x 0.1 x dy, and at the limit only away from it.
  ViewForward = Vector(0, 0, 1);
  Steer(0, 100);
  const float pitched = ViewForward.y;
  // The pitch is 0.2 radians, so y becomes about 0.199. Only its size is checked; its sign is used
  // below to find the side that a positive move leads to.
  EXPECT_NEAR(std::fabs(pitched), std::sin(0.02f * 0.1f * 100.0f), 1e-4f);
  // The look is put beyond the limit on the side the move of +100 leads to. The same move must
  // then change nothing, while -100 must bring the look back.
  ViewForward = Vector(0, pitched > 0 ? 0.95f : -0.95f, 0.3122f).GetNormalized();
  const Vector atLimit = ViewForward;
  Steer(0, 100);
  EXPECT_EQ(Parts(ViewForward), Parts(atLimit));
  Steer(0, -100);
  EXPECT_LT(std::fabs(ViewForward.y), std::fabs(atLimit.y));
}

TEST_F(CockpitSteeringTest, FreeLookStraightUpSkipsThePitchTurn) {
  FreeCamera = true;
  ViewMode = 1;
  ViewForward = Vector(0, 1, 0);
  // A look along the vertical has no sideways direction of its own to pitch around, and a turn
  // about the vertical cannot move it, so the vector must come out exactly unchanged.
  Steer(10, -50);
  EXPECT_EQ(Parts(ViewForward), (std::vector<float>{0, 1, 0}));
}

TEST_F(CockpitSteeringTest, FreeOrbitRollsWithTheRightButton) {
  FreeCamera = true;
  ViewMode = 2;
  ViewForward = Vector(0, 0, 1);
  ViewUp = Vector(0, 1, 0);
  Press(kRightMouse);
  Steer(100, 100);
  EXPECT_EQ(Parts(ViewForward), (std::vector<float>{0, 0, 1}));
  // The roll is twice the usual angle: 2 x 0.02 x 0.1 x 100 = 0.4 radians, so the up vector leans
  // by about 0.389 while the look stays still.
  EXPECT_NEAR(std::fabs(ViewUp.x), std::sin(2.0f * 0.02f * 0.1f * 100.0f), 1e-4f);
  ReleaseAll({kRightMouse});
  Steer(100, 0);
  EXPECT_GT(std::fabs(ViewForward.x), 0.1f);
}

TEST_F(CockpitSteeringTest, LookAroundALargeCraftKeepsItsVerticalLimitAndCentresThePointer) {
  ViewMode = 4;
  engine->mousePosition = Vector2D(10, 10);
  Steer(100, 100000);
  EXPECT_FLOAT_EQ(LookAngles.y, kLookAngleLimit);
  // The look angles use a factor of 0.2, so 100 counts give 0.4 radians. The vertical move of
  // 100000 would give 400 and is cut to the limit.
  EXPECT_NEAR(LookAngles.x, 0.02f * 0.2f * 100.0f, 1e-6f);
  Steer(0, -1000000);
  EXPECT_FLOAT_EQ(LookAngles.y, -kLookAngleLimit);
  // The horizontal angle has no limit.
  Steer(1000000, 0);
  EXPECT_GT(LookAngles.x, 100.0f);
  EXPECT_EQ(engine->mousePosition.x, 512.0f);
  EXPECT_EQ(engine->mousePosition.y, 384.0f);
  // The camera sits at the craft's radius along the look.
  EXPECT_NEAR(WorldUnitsBetween(world->GetCameraOffset(), Position()).GetLength(),
              craft->GetRadius(), 1e-3);
}

TEST_F(CockpitSteeringTest, PointerModeLeavesTheLookAlone) {
  ViewMode = 3;
  ViewForward = Vector(0, 0, 1);
  Steer(300, 300);
  EXPECT_EQ(Parts(ViewForward), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(Parts(LookAngles), (std::vector<float>{0, 0, 0}));
}

TEST_F(CockpitSteeringTest, FreeCameraMoveIsSpentEveryFrame) {
  FreeCamera = true;
  world->SetCameraTarget(nullptr, 0, 0);
  world->SetCameraOffset(Position::FromDoubles(10, 0, 0));
  // With no camera target the offset is all that places the camera. The move is added once and set
  // back to zero; left standing, it would be added again in each later frame.
  FreeCameraMove = Position::FromDoubles(0, 0, 25000);
  Steer(0, 0);
  EXPECT_TRUE(Near(world->GetCameraOffset(), {10, 0, 25000}, 1e-3));
  EXPECT_EQ(FreeCameraMove, Position());
}

TEST_F(CockpitSteeringTest, HitsShakeTheCamera) {
  struct Case {
    const char* name;
    float maxHp, damage, request, before;
    float wanted;  // the shake before the frame's decay
  };
  // Damage counts as a share of the maximum hit points: 0.99 of 1000 lies just below a thousandth
  // and is dropped, while 100 of 1000 gives a shake of 7. The cap of 30 holds for hits only, so
  // the world's request of 50 passes whole.
  const Case cases[] = {
      {"below a thousandth: forgotten", 1000, 0.99f, 0, 0, 0},
      {"a hit without a shield generator counts as on a weak shield", 1000, 100, 0, 0, 7},
      {"a hit is capped", 1000, 900, 0, 0, 30},
      {"a larger world request is uncapped", 1000, 0, 50, 0, 50},
      {"a smaller world request is ignored", 1000, 0, 2, 5, 5},
      {"no hit points: no shake", 0, 100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* hit = new HitCraft(c.maxHp);
    hit->shieldGenerator = nullptr;
    hit->JoinDimension(world);
    // The shake follows the craft the camera is on, so each case aims the camera at its own new
    // craft while the player craft stays the same.
    world->SetCameraTarget(hit, 1, 1);
    hit->recentDamage = c.damage;
    world->shakeSum = c.request;
    CameraShake = c.before;
    LastCameraShake = 0;
    VideoGrain = 0;
    Steer(0, 0);
    // With LastCameraShake at 0 the factor is 0.99 x 0.6 = 0.594, so a shake of 7 ends the frame
    // at 4.158 and adds four times that, 16.632, to the grain. Results below 0.01 become exactly
    // 0.
    const float decay = (1.0f - 0.5f * 0.02f) * 0.6f;
    float wanted = c.wanted > 0.0f ? c.wanted * decay : 0.0f;
    if (wanted < 0.01f) wanted = 0.0f;
    EXPECT_NEAR(CameraShake, wanted, 1e-4f);
    // Damage and request are used up in the same pass, even when they cause no shake, so one hit
    // cannot shake the camera twice.
    EXPECT_EQ(hit->recentDamage, 0.0f);
    EXPECT_EQ(world->shakeSum, 0.0f);
    EXPECT_NEAR(VideoGrain, wanted > 0 ? 4.0f * wanted : 0.0f, 1e-4f);
  }
}

TEST_F(CockpitSteeringTest, ShakeWobblesTheLookByAtMostAHundredthAndDecays) {
  ViewForward = Vector(0, 0, 1);
  CameraShake = 20.0f;
  for (int frame = 0; frame < 40; ++frame) {
    // The test moves the shake clock itself so that the wobble is seen at different points of its
    // swing. The bound of 0.0175 radians is about one degree.
    ShakeClock += 0.05f;
    Steer(0, 0);
    EXPECT_LE(world->GetViewDirection().GetAngleTo(ViewForward), 0.0175f);
  }
  EXPECT_EQ(CameraShake, 0.0f);
  // The wobble goes into the world's view direction only. ViewForward must stay exact, or the look
  // would drift a little with every hit.
  EXPECT_EQ(Parts(ViewForward), (std::vector<float>{0, 0, 1}));
}

TEST_F(CockpitSteeringTest, LateChecksCentreTheMouseAndMarkTheCargoWindow) {
  ViewMode = 4;
  engine->mousePosition = Vector2D(10, 10);
  CargoWindowDirty = false;
  // The key is down and up again before the checks run, so the cargo window must be marked
  // although F8 is no longer held.
  Press(kF8);
  ReleaseAll({kF8});
  RunLateViewChecks();
  EXPECT_EQ(engine->mousePosition.x, 512.0f);
  EXPECT_TRUE(CargoWindowDirty);
}

}  // namespace
