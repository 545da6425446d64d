// The order of the game frame's phases: a normal frame, a world switch left pending before the
// frame, a jump completed during the world's update, and a frame without a player craft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/game_frame.h"
#include "engine/core/startup.h"
#include "platform/render/inspect.h"
#include "tests/cockpit/cockpit_demo_fixture.h"
#include "tests/engine/engine_input/input_fixture.h"
#include "tests/engine/support/forget_window.h"
#include "world/animator.h"
#include "world/dimension.h"

namespace {

// A top-level window that logs the focus changes it is told about and each time the windows'
// input pass reaches it.
class LoggingWindow : public RecordingWidget {
 public:
  explicit LoggingWindow(std::vector<std::string>& log) : log_(log) {}
  void SendMessage(zObject*, std::int32_t id, std::int32_t, std::int32_t a, std::int32_t,
                   std::int32_t, std::int32_t) override {
    if (id == 100305) log_.push_back("focus " + std::to_string(a));
  }
  void SetHovered(bool) override { ++inputPasses; }
  int inputPasses = 0;

 private:
  std::vector<std::string>& log_;
};

// An object whose update completes a jump: the Engine is left with a pending world.
class JumpingBall : public Ball {
 public:
  explicit JumpingBall(DimensionPort* destination) : destination_(destination) {}
  void Update(float dt) override {
    Ball::Update(dt);
    if (destination_) gEngine->pendingDimension = destination_;
    destination_ = nullptr;
  }

 private:
  DimensionPort* destination_;
};

// An object whose update docks the player's craft in a carrier, as the carrier's tractor does
// once it has drawn the craft in.
class DockingBall : public Ball {
 public:
  DockingBall(Craft* carrier, Craft* craft) : carrier_(carrier), craft_(craft) {}
  void Update(float dt) override {
    Ball::Update(dt);
    if (carrier_) carrier_->DockIntoFirstBay(craft_);
    carrier_ = nullptr;
  }

 private:
  Craft* carrier_;
  Craft* craft_;
};

// A camera sequence that runs until the test ends.
class EndlessSequence : public Animator {
 public:
  bool IsFinished() const override { return false; }
};

class GameFrameTest : public CockpitDemoTest {
 protected:
  void SetUp() override {
    CockpitDemoTest::SetUp();
    savedScene_ = gStartup.worldScene;
    gStartup.worldScene = world->GetWorldScene();
    screen_ = engine->CreateScreen("game");
    engine->SelectScreen(screen_);
    engine->AddWindow(&window);
  }

  void TearDown() override {
    ForgetWindow(*engine, &window);
    window.SetParent(nullptr);
    gStartup.worldScene = savedScene_;
    if (other) {
      engine->SetFocus(nullptr);
      // The player craft left for the other world, which goes first.
      world->SetCameraTarget(nullptr, 0, 0);
      other->Clear();
      delete other;
    }
    CockpitDemoTest::TearDown();
  }

  std::uint64_t Presented() const { return plat::render::GetFrameLog(engine->renderer).presented; }

  std::vector<std::string> log;
  LoggingWindow window{log};
  Dimension* other = nullptr;

 private:
  RenderScene* savedScene_ = nullptr;
  std::int32_t screen_ = -1;
};

TEST_F(GameFrameTest, ANormalFrameUpdatesDrawsAndServesTheFramesRequests) {
  Craft* player = AddPlayer();
  player->SetVelocity(Vector(0, 0, 50));
  const double z = player->GetPosition().z.ToDouble();
  const std::uint64_t presented = Presented();
  ViewModeChanged = true;
  PendingCameraView = 2;
  const float result = RunGameFrame(20);
  EXPECT_FLOAT_EQ(result, gFrameClock.framesPerSecond);
  EXPECT_GT(result, 0.0f);
  EXPECT_GT(player->GetPosition().z.ToDouble(), z);
  EXPECT_EQ(Presented(), presented + 1);
  EXPECT_EQ(window.inputPasses, 1);
  EXPECT_FALSE(ViewModeChanged);
  EXPECT_EQ(PendingCameraView, -1);
  // The first frame renders the environment cube and leaves the input alone.
  EXPECT_FLOAT_EQ(EnvCubeTimer, 0.0f);
  EXPECT_FALSE(engine->inputStarted);
  RunGameFrame(20);
  EXPECT_TRUE(engine->inputStarted);
  EXPECT_FLOAT_EQ(EnvCubeTimer, engine->frameSeconds);
  EXPECT_EQ(Presented(), presented + 2);
}

TEST_F(GameFrameTest, APendingWorldIsEnteredFirstWithThePlayerSetAgain) {
  Craft* player = AddPlayer();
  other = new Dimension("dimension-two", "", 10);
  engine->pendingDimension = other;
  log.clear();
  VideoGrain = 0.0f;
  RunGameFrame(20);
  EXPECT_EQ(engine->pendingDimension, nullptr);
  EXPECT_EQ(CurrentDimension, other);
  EXPECT_EQ(player->GetWorld(), other);
  EXPECT_EQ(PlayerCraft, player);
  const std::string id = std::to_string(player->GetId());
  // The focus goes to none and back to the player; request -2 then finds it focused.
  EXPECT_EQ(log, (std::vector<std::string>{"focus 0", "focus " + id}));
  // The request's grain (0.5) is drawn in the same frame and ends there, being below 1.
  EXPECT_FLOAT_EQ(VideoGrain, 0.0f);
  EXPECT_EQ(PlayerHandle.id, player->GetId());
}

TEST_F(GameFrameTest, AJumpDuringTheUpdateEndsTheFrameAndTheNextOneSwitches) {
  Craft* player = AddPlayer();
  other = new Dimension("dimension-two", "", 10);
  auto* jumper = new JumpingBall(other);
  jumper->JoinDimension(world);
  const std::uint64_t presented = Presented();
  ViewModeChanged = true;
  const float result = RunGameFrame(20);
  EXPECT_FLOAT_EQ(result, gFrameClock.framesPerSecond);
  EXPECT_EQ(engine->pendingDimension, other);
  EXPECT_EQ(Presented(), presented) << "nothing drawn";
  EXPECT_TRUE(ViewModeChanged) << "the refreshes wait";
  EXPECT_EQ(CurrentDimension, world);
  RunGameFrame(20);
  EXPECT_EQ(engine->pendingDimension, nullptr);
  EXPECT_EQ(CurrentDimension, other);
  EXPECT_EQ(player->GetWorld(), other);
  EXPECT_EQ(Presented(), presented + 1);
  EXPECT_FALSE(ViewModeChanged);
}

TEST_F(GameFrameTest, WithoutAPlayerCraftTheWorldRunsAndTheWindowsGetTheMouse) {
  Ball* ball = AddBall(0, 0, 100);
  ball->SetVelocity(Vector(10, 0, 0));
  const std::uint64_t presented = Presented();
  // The second frame starts the input library; F8 then goes down, the third frame's input
  // pass polls it and the fourth frame reads it.
  RunGameFrame(20);
  RunGameFrame(20);
  input.KeyDown(66);
  RunGameFrame(20);
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 1.0f);
  RunGameFrame(20);
  EXPECT_GT(ball->GetPosition().x.ToDouble(), 0.0);
  EXPECT_EQ(window.inputPasses, 4);
  EXPECT_EQ(Presented(), presented + 4);
  EXPECT_FLOAT_EQ(gFrameClock.timeScale, 16.0f);
}

TEST_F(GameFrameTest, ACameraSequenceHidesThePlayersHud) {
  AddPlayer();
  // The first frames serve the start's view requests; each re-attaches the camera, which ends
  // any sequence.
  for (int frame = 0; frame < 3; ++frame) RunGameFrame(20);
  world->QueueAnimator(new EndlessSequence());
  RunGameFrame(20);
  EXPECT_FALSE(HudVisible);
  RunGameFrame(20);
  EXPECT_FALSE(HudVisible);
}

// The player's craft docks in a carrier while a camera sequence (N's) still runs: the carrier
// becomes the player's craft, its view 1 drops the sequence and the HUD shows again without a
// view key.
TEST_F(GameFrameTest, DockingEndsARunningCameraSequenceAndShowsTheHud) {
  Craft* fighter = AddPlayer();
  Craft* carrier = Place("patrol1", "crafts.carrier", 500);
  ASSERT_FALSE(carrier->cargoBays.empty());
  carrier->playerDockable = true;
  // The first frames serve the start's view requests (each re-attaches the camera).
  for (int frame = 0; frame < 3; ++frame) RunGameFrame(20);
  world->QueueAnimator(new EndlessSequence());
  RunGameFrame(20);
  ASSERT_FALSE(HudVisible);
  ASSERT_EQ(world->GetAnimatorCount(), 1);
  (new DockingBall(carrier, fighter))->JoinDimension(world);
  RunGameFrame(20);
  ASSERT_EQ(PlayerCraft, carrier);
  for (int frame = 0; frame < 3; ++frame) {
    RunGameFrame(20);
    EXPECT_TRUE(HudVisible) << frame;
    EXPECT_EQ(world->GetAnimatorCount(), 0) << frame;
  }
  EXPECT_EQ(world->GetCameraTarget(), carrier);
}

// A centre text printed as a camera sequence starts (the campaign's arrival line under a
// mission's opening shot) waits unseen until the sequence has ended.
TEST_F(GameFrameTest, CentreTextsWaitWhileACameraSequenceRuns) {
  AddPlayer();
  for (int frame = 0; frame < 3; ++frame) RunGameFrame(20);
  engine->PrintMenuText("Vessen convoy: escort the Tenacity to high orbit", Color(0, 1, 0));
  const float shown = engine->screenMessages.front().displayTime;
  world->QueueAnimator(new EndlessSequence());
  for (int frame = 0; frame < 5; ++frame) RunGameFrame(20);
  ASSERT_EQ(engine->screenMessages.size(), 1u);
  EXPECT_FLOAT_EQ(engine->screenMessages.front().displayTime, shown);
  world->ClearAnimators();
  RunGameFrame(20);
  EXPECT_LT(engine->screenMessages.front().displayTime, shown);
}

}  // namespace
