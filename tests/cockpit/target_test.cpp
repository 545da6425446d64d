// Choosing the player's target: the T, Y, U and M keys, the label and ray picks of the mouse,
// and the one operation every change of target ends in.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/cockpit_keys.h"
#include "cockpit/hard_keys.h"
#include "cockpit/target_change.h"
#include "cockpit/target_selection.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/cockpit_scan_codes.h"
#include "ui/widgets/list_window.h"

namespace {

using namespace cockpit_key;

// Blue player at the origin; a plain ball nearest, then two red crafts in front of it.
class CockpitTargetTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    player = Player(blue);
    ball = AddBall(0, 0, 50, 1.0f, "ball");
    near = Member(red, "crafts.talker", 0, 0, 200);
    far = Member(red, "crafts.talker", 0, 0, 400);
  }

  // One frame's key phase with the key pressed.
  void Key(int code) {
    Press(code);
    ReadViewAndTargetKeys();
    ReleaseAll({code});
  }

  WorldObject* Target() { return player->GetTarget(); }

  Craft* player = nullptr;
  WorldObject* ball = nullptr;
  Craft* near = nullptr;
  Craft* far = nullptr;
};

TEST_F(CockpitTargetTest, TargetKeysFollowModeBattleStationsAndCurrentTarget) {
  struct Case {
    const char* name;
    int key;
    std::int32_t mode;
    bool battleStations;
    int current;  // 0 none, 1 ball, 2 near, 3 far
    int wanted;
  };
  const Case cases[] = {
      {"T without target: nearest object even in the hostile mode", kT, 2, false, 0, 1},
      {"T without target at battle stations: nearest hostile", kT, 1, true, 0, 2},
      {"T with a target steps in the mode", kT, 2, false, 2, 3},
      {"T steps round to the first", kT, 2, false, 3, 2},
      {"Y steps back", kY, 1, false, 3, 2},
      {"Y in the hostile mode finds none to step back to", kY, 2, false, 3, 0},
      {"U searches again in the hostile mode", kU, 2, false, 3, 2},
      {"U in the all-objects mode", kU, 1, false, 3, 1},
  };
  WorldObject* objects[] = {nullptr, ball, near, far};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetingMode = c.mode;
    player->battleStations = c.battleStations;
    player->SetTarget(objects[c.current], false);
    Key(c.key);
    EXPECT_EQ(Target(), objects[c.wanted]);
  }
}

TEST_F(CockpitTargetTest, WithoutAnAffiliationTheTargetKeysDoNothing) {
  player->SetAffiliation(nullptr);
  Key(kT);
  Key(kU);
  EXPECT_EQ(Target(), nullptr);
}

TEST_F(CockpitTargetTest, ModeKeySaysWhichObjectsAreTargeted) {
  // The lines are the cockpit's own: whoever's record the player craft speaks through, they
  // have no speaker (the radio shows no name and the default portrait).
  ObjectInfo raider;
  raider.SetName("Grin");
  player->SetSpeaker(&raider);
  Key(kM);
  EXPECT_EQ(TargetingMode, 2);
  Key(kM);
  EXPECT_EQ(TargetingMode, 1);
  EXPECT_EQ(RadioLines(),
            (std::vector<std::string>{"Targeting mode changed: targeting only hostile craft",
                                      "Targeting mode changed: targeting all objects"}));
  for (const MessageLine* line : engine->messageLines) EXPECT_EQ(line->speaker, nullptr);
  player->SetSpeaker(nullptr);
}

TEST_F(CockpitTargetTest, OnlyTheFirstViewOrTargetKeyOfAFrameActs) {
  Down(kT);
  Press(kM);
  ReadViewAndTargetKeys();
  EXPECT_EQ(TargetingMode, 2);
  EXPECT_EQ(Target(), nullptr);
}

TEST_F(CockpitTargetTest, LabelClickTogglesItsObject) {
  HoveredLabelId = near->GetId();
  Key(kLeftMouse);
  EXPECT_EQ(Target(), near);
  Key(kLeftMouse);
  EXPECT_EQ(Target(), nullptr);
  Key(kLeftMouse);
  EXPECT_EQ(Target(), near);
  // A label whose object has gone clears the target.
  HoveredLabelId = 99999;
  Key(kLeftMouse);
  EXPECT_EQ(Target(), nullptr);
}

TEST_F(CockpitTargetTest, NoPickWithTheFreeCameraOrOverAWindow) {
  HoveredLabelId = near->GetId();
  FreeCamera = true;
  Key(kLeftMouse);
  EXPECT_EQ(Target(), nullptr);
  FreeCamera = false;
  // A window under the pointer as it is now, whatever the windows last found there.
  TargetListener window;
  window.typeCode = ListWindow::kTypeCode;
  window.visible = true;
  window.x = window.y = window.screenX = window.screenY = -1;
  window.width = window.height = 100000;
  engine->windows.push_back(&window);
  Key(kLeftMouse);
  std::erase(engine->windows, &window);
  EXPECT_EQ(Target(), nullptr);
}

// The ray pick through the world camera at the origin looking along +z.
class CockpitRayPickTest : public CockpitTargetTest {
 protected:
  void SetUp() override {
    CockpitTargetTest::SetUp();
    // The player craft and the ball out of the way: behind the camera.
    player->SetPosition(Position::FromDoubles(0, 0, -500));
    ball->SetPosition(Position::FromDoubles(0, 500, -500));
    near->SetPosition(Position::FromDoubles(200, 0, 1000));
    far->SetPosition(Position::FromDoubles(0, 0, 1000));
    world->SetCameraTarget(nullptr, 0, 0);
    world->SetCameraOffset(Position());
    world->SetCameraLookAt(Vector(0, 0, 1), Vector(0, 1, 0));
    world->UpdateVisuals(0.02f);
  }

  // The pointer where the camera sees the point (x, y, z): screen x = w/2 (1 + x/z/k), and
  // y the same with the screen width as the scale.
  void PointAt(double x, double y, double z) {
    CameraProjection projection;
    engine->renderer->GetActiveCamera()->GetProjection(projection);
    const double k = 1.0 / projection.scale;
    const double w = engine->screenWidthF;
    const double h = engine->screenHeightF;
    engine->mousePosition.x = static_cast<float>((x / z / k * w + w) / 2.0);
    engine->mousePosition.y = static_cast<float>((-y / z / k * w + h) / 2.0);
  }

  void Click() {
    HoveredLabelId = -1;
    PickTargetWithMouse();
  }
};

TEST_F(CockpitRayPickTest, PicksTheCraftUnderThePointer) {
  PointAt(200, 0, 1000);
  Click();
  EXPECT_EQ(Target(), near);
  PointAt(0, 0, 1000);
  Click();
  EXPECT_EQ(Target(), far);
}

TEST_F(CockpitRayPickTest, AClickInEmptySpaceClears) {
  player->SetTarget(far, false);
  PointAt(-300, 200, 1000);
  Click();
  EXPECT_EQ(Target(), nullptr);
}

TEST_F(CockpitRayPickTest, ANearMissOfTheFacesFallsBackToTheBoundingTest) {
  // 15 units above the centre: inside the box's bounding sphere (17.3), above its faces (10).
  PointAt(200, 15, 1000);
  Click();
  EXPECT_EQ(Target(), near);
}

TEST_F(CockpitRayPickTest, TheTargetAndThePlayerAreExemptOnlyDuringThePick) {
  // The current target in front of the other craft on the same ray: the one behind is picked.
  near->SetPosition(Position::FromDoubles(0, 0, 600));
  world->UpdateVisuals(0.02f);
  player->SetTarget(near, false);
  PointAt(0, 0, 1000);
  Click();
  EXPECT_EQ(Target(), far);
  EXPECT_FALSE(near->HasNoCollision());
  EXPECT_FALSE(player->HasNoCollision());
}

TEST_F(CockpitTargetTest, SetPlayerTargetSoundsAndTellsTheWindows) {
  TargetListener* windows = Listen();
  SetPlayerTarget(near);
  SetPlayerTarget(near);
  EXPECT_EQ(Target(), near);
  EXPECT_EQ(ui.Samples(), (std::vector<std::int32_t>{9801, 9801}));
  EXPECT_FLOAT_EQ(ui.played[0].volume, 0.75f);
  // None clears without a message or a sound.
  SetPlayerTarget(nullptr);
  EXPECT_EQ(Target(), nullptr);
  EXPECT_EQ(windows->targetIds, (std::vector<std::int32_t>{near->GetId(), near->GetId()}));
  // An inactive object is not targeted; the windows hear id 0.
  far->active = 0;
  SetPlayerTarget(far);
  far->active = 1;
  EXPECT_EQ(Target(), nullptr);
  EXPECT_EQ(windows->targetIds.back(), 0);
  EXPECT_EQ(ui.played.size(), 2u);
}

TEST_F(CockpitTargetTest, SetPlayerTargetWithoutPlayerCraftDoesNothing) {
  TargetListener* windows = Listen();
  PlayerCraft = nullptr;
  SetPlayerTarget(near);
  EXPECT_EQ(Target(), nullptr);
  EXPECT_TRUE(windows->targetIds.empty());
  EXPECT_TRUE(ui.played.empty());
}

}  // namespace
