// The in-flight HUD drawn over the world: the bracket colours and which objects get brackets,
// the travel line, the label under the pointer, the target's parts and the hidden HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/hud_drawing.h"
#include "cockpit/hud/status_window.h"
#include "cockpit/target_change.h"
#include "craft/targeting_computer.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "object/type_codes.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "world/dimension.h"

namespace {

class FlightHudDrawingTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    savedScene_ = gStartup.worldScene;
    gStartup.worldScene = world->GetWorldScene();
    player = Player(blue);
    player->SetAffiliation(blue);
    PlayerSystemRecord = blue->FindSystemRecord(world);
    TargetCornerTexture = engine->renderer->CreateMaterial("target-corner");
    world->SetCameraTarget(nullptr, 0, 0);
    world->SetCameraOffset(Position());
    world->SetCameraLookAt(Vector(0, 0, 1), Vector(0, 1, 0));
  }
  void TearDown() override {
    gStartup.worldScene = savedScene_;
    CockpitTest::TearDown();
  }

  // The objects that got a label rectangle this frame, in order.
  std::vector<std::int32_t> LabelledIds() const {
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < engine->labelCount; ++i) {
      ids.push_back(engine->labelRects[static_cast<std::size_t>(i)].object.id);
    }
    return ids;
  }

  // The 3D lines the world's scene draws when it renders now.
  std::vector<plat::render::PassLine> RenderedLines() {
    world->GetWorldScene()->Render();
    world->GetWorldScene()->Present();
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    return frame && !frame->passes.empty() ? frame->passes.back().lines
                                           : std::vector<plat::render::PassLine>{};
  }

  Craft* player = nullptr;

 private:
  RenderScene* savedScene_ = nullptr;
};

bool SameColor(const std::optional<Color>& a, const std::optional<Color>& b) {
  if (!a || !b) return !a && !b;
  return a->r == b->r && a->g == b->g && a->b == b->b;
}

TEST_F(FlightHudDrawingTest, BracketColoursFollowTheObjectAndTheSides) {
  const Color hostileRed(1, 0, 0), green(0, 1, 0), grey(0.5f, 0.5f, 0.5f), blueish(0, 0.5f, 1.0f);
  Craft* hostile = Member(red, "crafts.talker", 0, 0, 300);
  Craft* friendly = Member(blue, "crafts.talker", 50, 0, 300);
  Craft* loner = AddCraft("crafts.talker", 100, 0, 300);
  Craft* asleep = Member(red, "crafts.talker", 150, 0, 300);
  asleep->SetSuspended(true);
  Ball* buoy = AddBall(0, 50, 300);
  buoy->SetNavigable(true);
  Ball* rock = AddBall(0, 100, 300);  // no model: not seen as a target
  Ball* gate = AddBall(0, 0, 2000000);
  gate->SetNavigable(true);
  gate->typeCode = kTypeJumpPoint;
  struct Case {
    const char* what;
    WorldObject* object;
    std::optional<Color> color;
  } cases[] = {
      {"hostile craft", hostile, hostileRed},     {"allied craft", friendly, green},
      {"craft of no side", loner, grey},          {"suspended craft", asleep, std::nullopt},
      {"navigable object", buoy, blueish},        {"object without model", rock, std::nullopt},
      {"the player craft", player, std::nullopt}, {"far jump point", gate, blueish},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameColor(BracketColor(*c.object, *player), c.color)) << c.what;
  }
  // In a hyperspace world a jump point beyond a million units is left out.
  world->hyperspace = true;
  EXPECT_FALSE(BracketColor(*gate, *player).has_value());
  EXPECT_TRUE(SameColor(BracketColor(*buoy, *player), blueish));
  world->hyperspace = false;
  EXPECT_TRUE(SameColor(TargetColor(*hostile), hostileRed));
  EXPECT_TRUE(SameColor(TargetColor(*loner), Color(1, 1, 1)));
  EXPECT_TRUE(SameColor(TargetColor(*buoy), Color(1, 1, 1)));
}

TEST_F(FlightHudDrawingTest, TargetingModesChooseWhichObjectsGetBrackets) {
  Craft* hostile = Member(red, "crafts.talker", 0, 0, 300);
  Craft* friendly = Member(blue, "crafts.talker", 50, 0, 300);
  blue->FindSystemRecord(world)->RefreshHostiles();
  world->UpdateVisuals(0.02f);
  TargetingMode = 1;
  DrawInFlightHud();
  std::vector<std::int32_t> ids = LabelledIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), hostile->GetId()), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), friendly->GetId()), ids.end());
  engine->ResetFrameQueues();
  TargetingMode = 2;
  DrawInFlightHud();
  EXPECT_EQ(LabelledIds(), std::vector<std::int32_t>{hostile->GetId()});
  engine->ResetFrameQueues();
  // Without the player side's record nothing but the target is marked.
  PlayerSystemRecord = nullptr;
  DrawInFlightHud();
  EXPECT_TRUE(LabelledIds().empty());
}

// Targeting mode 1 passes by the objects whose brackets cannot reach the screen: each case's
// object, alone, gets from the HUD's pass the same corners on the screen as its brackets drawn
// on their own, and a label rectangle only with some of them. A lock-on's arrow shows the way to
// a locked object behind the camera.
TEST_F(FlightHudDrawingTest, OnlyObjectsWhoseBracketsReachTheScreenAreMarked) {
  TargetingMode = 1;
  world->UpdateVisuals(0.02f);
  ASSERT_NE(engine->currentCamera, nullptr);
  // The distance across at 300 ahead from the middle to the screen's side and top edges.
  const double side = 300.0 / engine->currentCamera->scale;
  const double top = side / engine->currentCamera->widthOverHeight;
  const float w = engine->screenWidthF, h = engine->screenHeightF;
  // The bracket corners of this frame that lie on the screen (a frame of nothing is not
  // presented: the last one presented is an earlier frame's).
  std::uint64_t presented = 0;
  const auto cornersOnScreen = [&]() {
    world->GetWorldScene()->Present();
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    if (!frame || frame->serial == presented) return 0;
    presented = frame->serial;
    int corners = 0;
    for (const plat::render::Item2D& item : frame->items) {
      if (item.material == TargetCornerTexture && item.x + item.w > 0.0f && item.x < w &&
          item.y + item.h > 0.0f && item.y < h) {
        ++corners;
      }
    }
    return corners;
  };
  struct Case {
    const char* what;
    double x, y, z;
    float radius;
    bool shows;
  } cases[] = {
      {"ahead", 0, 0, 300, 1, true},
      {"by the left edge", -0.9 * side, 0, 300, 1, true},
      {"beyond the left edge", -1.5 * side, 0, 300, 1, false},
      {"far beyond the right edge", 5 * side, 0, 300, 1, false},
      {"beyond the right edge, reaching in", 1.3 * side, 0, 300, static_cast<float>(side), true},
      {"above the top edge", 0, 1.5 * top, 300, 1, false},
      {"below the bottom edge", 0, -1.5 * top, 300, 1, false},
      {"below the bottom edge, reaching in", 0, -1.3 * top, 300, static_cast<float>(top), true},
      {"behind", 0, 0, -300, 1, false},
      {"behind, round the camera", 0, 0, -10, 50, false},
  };
  for (const Case& c : cases) {
    Ball* ball = AddBall(c.x, c.y, c.z, c.radius);
    ball->SetNavigable(true);
    world->UpdateVisuals(0.02f);
    engine->DrawHud(ball, nullptr, TargetCornerTexture, Color(0.0f, 0.5f, 1.0f));
    const int alone = cornersOnScreen();
    engine->ResetFrameQueues();
    DrawInFlightHud();
    EXPECT_EQ(cornersOnScreen(), alone) << c.what;
    EXPECT_EQ(alone > 0, c.shows) << c.what;
    EXPECT_EQ(LabelledIds(),
              c.shows ? std::vector<std::int32_t>{ball->GetId()} : std::vector<std::int32_t>{})
        << c.what;
    engine->ResetFrameQueues();
    ball->SetSuspended(true);
  }
  // Locked on behind the camera: the lock-on's arrow at the edge of the middle ellipse.
  Ball* locked = AddBall(0, 0, -300, 1);
  locked->SetNavigable(true);
  ASSERT_NE(player->GetTargetingComputer(), nullptr);
  player->GetTargetingComputer()->SetTarget(locked, player);
  player->GetTargetingComputer()->Update(1.0f);  // a third of the way
  world->UpdateVisuals(0.02f);
  DrawInFlightHud();
  EXPECT_GT(cornersOnScreen(), 0) << "the arrow of a lock-on behind the camera";
  engine->ResetFrameQueues();
  player->GetTargetingComputer()->SetTarget(nullptr, player);
}

TEST_F(FlightHudDrawingTest, ATargetLostElsewhereEmptiesTheRightPanelOnceAndOnlyOnce) {
  auto panel = std::make_unique<StatusWindow>(engine, nullptr, 5, 5, 260, 140);
  panel->SetContext(engine, world, "", "");
  TargetStatusPanel = panel.get();
  Craft* hostile = Member(red, "crafts.talker", 0, 0, 300);
  SetPlayerTarget(hostile);
  EXPECT_EQ(panel->GetShownObject(), hostile);
  // The craft loses its target without the cockpit: the next frame follows once.
  player->SetTarget(nullptr, false);
  DrawInFlightHud();
  EXPECT_EQ(panel->GetShownObject(), nullptr);
  // Nothing changes after that: the target is not cleared again in every frame (clearing it
  // would restart the lock clock).
  player->lockTimer = 1.0f;
  engine->ResetFrameQueues();
  DrawInFlightHud();
  EXPECT_FLOAT_EQ(player->lockTimer, 1.0f);
  TargetStatusPanel = nullptr;
}

TEST_F(FlightHudDrawingTest, TheTravelLineShowsDriftAcrossTheView) {
  struct Case {
    Vector velocity;
    bool drawn;
    Color color;
    float transparency;
  } cases[] = {
      {Vector(0, 0, 50), true, Color(0, 1, 0), 1.0f},        // straight ahead: invisible
      {Vector(50, 0, 0), true, Color(0.5f, 0.5f, 0), 0.0f},  // sideways: fully drawn
      {Vector(0, 0, 0), false, Color(), 0.0f},               // at rest: no direction, no line
  };
  for (const Case& c : cases) {
    player->SetVelocity(c.velocity);
    DrawInFlightHud();
    const std::vector<plat::render::PassLine> lines = RenderedLines();
    engine->ResetFrameQueues();
    ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.velocity.x;
    if (!c.drawn) continue;
    EXPECT_TRUE(std::isfinite(lines[0].extent.x));
    EXPECT_NEAR(lines[0].color.r, c.color.r, 1e-5f);
    EXPECT_NEAR(lines[0].color.g, c.color.g, 1e-5f);
    EXPECT_NEAR(lines[0].transparency, c.transparency, 1e-5f);
    EXPECT_FLOAT_EQ(lines[0].width, 0.5f);
  }
}

TEST_F(FlightHudDrawingTest, TheLeadMarkerNeedsACompleteLockStrictlyWithinTheWeaponsRange) {
  CrosshairLineMaterial = engine->renderer->CreateMaterial("xhair1l");
  Craft* hostile = Member(red, "crafts.talker", 0, 0, 100);
  hostile->GetHandleInto(player->targetHandle);
  TargetingComputer* computer = player->GetTargetingComputer();
  ASSERT_NE(computer, nullptr);
  computer->AddLock(hostile, hostile);
  // The lead markers of one frame.
  auto markers = [&] {
    DrawInFlightHud();
    world->GetWorldScene()->Present();
    engine->ResetFrameQueues();
    int count = 0;
    for (const plat::render::Item2D& item : plat::render::LastFrame(engine->renderer)->items) {
      if (item.material == CrosshairLineMaterial) ++count;
    }
    return count;
  };
  player->weaponRange = 200.0f;
  computer->Update(0.99f * TargetingComputer::kLockTime);
  EXPECT_EQ(markers(), 0) << "a lock at 0.99";
  computer->Update(1.0f);
  EXPECT_FLOAT_EQ(computer->GetLockProgress(hostile, nullptr), TargetingComputer::kJustLocked);
  EXPECT_EQ(markers(), 1) << "a complete lock";
  // The surface distance between the two crafts.
  const float distance = static_cast<float>(hostile->GetDistanceTo(player));
  player->weaponRange = distance;
  EXPECT_EQ(markers(), 0) << "a target exactly at the weapon's range";
  player->weaponRange = distance + 0.5f;
  EXPECT_EQ(markers(), 1);
  computer->SetTarget(nullptr, hostile);
  EXPECT_EQ(markers(), 0) << "no lock";
}

TEST_F(FlightHudDrawingTest, TheSmallestLabelUnderThePointerWinsButNeverTheTarget) {
  auto label = [](float x, float y, float w, float h, std::int32_t id) {
    LabelRect rect;
    rect.x = x;
    rect.y = y;
    rect.width = w;
    rect.height = h;
    rect.object.id = id;
    return rect;
  };
  engine->labelRects = {label(100, 100, 40, 10, 7), label(100, 100, 25, 25, 8),
                        label(90, 90, 100, 100, 9), label(100, 100, 5, 5, 0)};
  engine->labelCount = 4;
  engine->mousePosition = Vector2D(100, 100);  // on the corner: the edges count
  EXPECT_EQ(FindLabelUnderPointer(*engine, -1), 7) << "the earlier of two of size 50";
  EXPECT_EQ(FindLabelUnderPointer(*engine, 7), 8) << "the target's label is never picked";
  engine->mousePosition = Vector2D(180, 180);
  EXPECT_EQ(FindLabelUnderPointer(*engine, -1), 9);
  engine->mousePosition = Vector2D(300, 300);
  EXPECT_EQ(FindLabelUnderPointer(*engine, -1), -1);
  engine->labelCount = 0;
}

TEST_F(FlightHudDrawingTest, TheTargetsPartsGetBracketsOnlyWithinThreeOfItsRadii) {
  PlayerSystemRecord = nullptr;  // only the target and its parts are marked
  Craft* station = AddCraft("crafts.hudstation", 0, 0, 400);
  Craft* docked = AddCraft("crafts.talker", 20, 0, 400);
  docked->SetParent(station);
  Ball* beacon = AddBall(-20, 0, 400);
  beacon->SetNavigable(true);
  beacon->SetParent(station);
  Ball* hull = AddBall(0, 20, 400);  // neither navigable nor a craft: never a part
  hull->SetParent(station);
  station->GetHandleInto(player->targetHandle);
  world->UpdateVisuals(0.02f);
  const float radius = station->GetRadius();
  ASSERT_GT(radius, 0.0f);
  // The player's place on the z axis for a given surface distance to the station.
  const auto placeAt = [&](float distance) {
    player->SetPosition(Position());
    const double now = station->GetDistanceTo(player);
    player->SetPosition(Position::FromDoubles(0, 0, now - distance));
    world->UpdateVisuals(0.02f);
  };
  struct Case {
    float radii;
    bool parts;
  } cases[] = {{0.5f, true}, {2.9f, true}, {3.1f, false}, {10.0f, false}};
  for (const Case& c : cases) {
    placeAt(c.radii * radius);
    DrawInFlightHud();
    std::vector<std::int32_t> expected{station->GetId()};
    if (c.parts) expected.insert(expected.end(), {docked->GetId(), beacon->GetId()});
    EXPECT_EQ(LabelledIds(), expected) << c.radii << " radii away";
    engine->ResetFrameQueues();
  }
}

// A window that counts how often it is drawn.
class CountingWindow : public UIWidget {
 public:
  void Draw(Engine*) override { ++draws; }
  int draws = 0;
};

TEST_F(FlightHudDrawingTest, AHiddenHudDrawsBarsAndOnTheGameScreenOnlyTheRadioFrame) {
  const std::int32_t gameScreen = engine->CreateScreen("game");
  const std::int32_t killedScreen = engine->CreateScreen("killed");
  const std::int32_t savedGameScreen = gStartup.gameScreen;
  gStartup.gameScreen = gameScreen;
  MouseCursor cursor;
  cursor.image = engine->renderer->CreateMaterial("hidden-hud-cursor");
  engine->currentCursor = &cursor;
  engine->mousePosition = Vector2D(400, 300);
  CountingWindow radio, other;
  HudVisible = false;
  HoveredLabelId = 42;
  // The frame drawn with the HUD hidden on the screen; how many of its items show the cursor.
  const auto hiddenFrame = [&](std::int32_t screen, int& cursors) {
    engine->SelectScreen(screen);
    engine->windows = {&radio, &other};
    engine->SetMessageFrame(&radio);
    DrawInFlightHud();
    world->GetWorldScene()->Present();
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    cursors = 0;
    if (!frame) return frame;
    for (const plat::render::Item2D& item : frame->items) {
      if (item.image == cursor.image) ++cursors;
    }
    return frame;
  };
  int cursors = 0;
  const plat::render::Frame* frame = hiddenFrame(gameScreen, cursors);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(radio.draws, 1);
  EXPECT_EQ(other.draws, 0);
  EXPECT_EQ(cursors, 0) << "no cursor over the game screen while the HUD is hidden";
  EXPECT_EQ(HoveredLabelId, 42) << "left as it was while hidden";
  // Two black bars of trunc(0.15 x 768) = 115 rows (and their overlap beyond the screen).
  std::vector<const plat::render::Item2D*> bars;
  for (const plat::render::Item2D& item : frame->items) {
    if (item.kind == plat::render::Item2D::Kind::Sprite && item.color.r == 0.0f &&
        item.color.g == 0.0f && item.color.b == 0.0f && item.w > 1000.0f) {
      bars.push_back(&item);
    }
  }
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_NEAR(bars[0]->y + bars[0]->h, 115.0f + 5.0f, 1.0f);
  EXPECT_NEAR(bars[1]->y, 768.0f - 115.0f, 1.0f);
  // On another screen (the death menu's) every window and the cursor are drawn.
  ASSERT_NE(hiddenFrame(killedScreen, cursors), nullptr);
  EXPECT_EQ(radio.draws, 2);
  EXPECT_EQ(other.draws, 1);
  EXPECT_EQ(cursors, 1);
  engine->currentCursor = nullptr;
  engine->SetMessageFrame(nullptr);
  engine->windows.clear();
  for (std::int32_t screen : {gameScreen, killedScreen}) {
    engine->screens[static_cast<std::size_t>(screen)]->windows.clear();
  }
  gStartup.gameScreen = savedGameScreen;
}

}  // namespace
