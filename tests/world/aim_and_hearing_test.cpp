// What the engine reads of the world's camera: the aim position under the mouse pointer and
// the camera-relative places and velocity the sound drivers hear.
#include <gtest/gtest.h>

#include "engine/sound/sound_host.h"
#include "object/type_codes.h"
#include "tests/world/world_fixture.h"

namespace {

class AimTest : public WorldTest {};

TEST_F(AimTest, TheAimTurnsWithThePointerFromTheCameraOut) {
  Ball* craft = AddBall(0, 0, 0);
  craft->typeCode = kTypeCraft;
  EXPECT_EQ(engine->GetMouseAimPosition(), Position());  // not the player's yet
  world->SetCameraOffset(Position::FromDoubles(0, 0, -100));
  world->Update(0.02f);  // the scene camera looks along the world's view direction
  // After the update: the ball only stands in for a craft where the aim asks for one.
  engine->playerCraft = craft;
  struct Case {
    const char* where;
    float x, y;
    int sideX, sideY;  // expected signs of the aim's x and y
  };
  const float w = static_cast<float>(engine->screenWidth);
  const float h = static_cast<float>(engine->screenHeight);
  for (const Case& c : {Case{"centre", w / 2, h / 2, 0, 0}, Case{"right", w * 0.9f, h / 2, 1, 0},
                        Case{"below", w / 2, h * 0.9f, 0, -1}}) {
    SCOPED_TRACE(c.where);
    engine->cursorPosition = Vector2D(c.x, c.y);
    const Position aim = engine->GetMouseAimPosition();
    const double x = aim.x.ToDouble(), y = aim.y.ToDouble(), z = aim.z.ToDouble() + 100.0;
    EXPECT_GT(z, 500000.0);
    if (c.sideX == 0) {
      EXPECT_NEAR(x, 0.0, 1.0);
    } else {
      EXPECT_GT(x, 100000.0);
    }
    if (c.sideY == 0) {
      EXPECT_NEAR(y, 0.0, 1.0);
    } else {
      EXPECT_LT(y, -50000.0);
    }
  }
  engine->playerCraft = nullptr;
}

TEST_F(AimTest, SoundsAreHeardRelativeToTheCameraAndItsFollowedObject) {
  std::unique_ptr<SoundHost> host = MakeEngineSoundHost(engine);
  Ball* followed = AddBall(25000, 0, 0);
  followed->SetVelocity(Vector(3, 0, 0));
  world->SetCameraTarget(followed, 0, 0);
  world->SetCameraOffset(Position::FromDoubles(0, 10, 0));
  const Vector heard = host->ToCameraSpace(*world, Position::FromDoubles(24000, 10, 5));
  EXPECT_FLOAT_EQ(heard.x, -1000.0f);
  EXPECT_FLOAT_EQ(heard.y, 0.0f);
  EXPECT_FLOAT_EQ(heard.z, 5.0f);
  EXPECT_FLOAT_EQ(host->GetListenerVelocity(*world).x, 3.0f);
  EXPECT_FLOAT_EQ(host->GetDistanceScale(*world), 1.0f);
  world->SetCameraTarget(nullptr, 0, 0);
  EXPECT_FLOAT_EQ(host->GetListenerVelocity(*world).x, 0.0f);
}

}  // namespace
