// The game frame of state 1 on the whole game: the world made at start-up, objects loaded by
// the console, updated and drawn every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/game_frame.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "engine/input/keyb3.h"
#include "platform/win/messages.h"
#include "tests/support/test_paths.h"
#include "tests/world/world_fixture.h"
#include "world/world_factories.h"

namespace {

// Starts and shuts down the whole game for each test. Much of its state belongs to the process, so
// SetUp resets it first and TearDown puts it back.
class GameFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    plat::CurrentOptions() = plat::Options();
    // Set after the options are replaced with defaults, which would otherwise wipe the flag.
    plat::CurrentOptions().headless = true;
    plat::win::SetHeadless(true);
    plat::SetClock(&clock);
    plat::Srand(1);
    ResetGameState();
    ResetFrameClock();
    ResetCockpitState();
    // The game's files are found relative to the current directory, so this comes before InitGame.
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/world/game"));
    Factories() = EngineFactories();
    // The assignment above clears all factories, so these are registered after it, and before
    // InitGame makes the start-up world with them.
    RegisterWorldFactories(Factories());
    Factories().runGameFrame = RunGameFrame;
    InitGame();
    engine = gEngine;
  }

  void TearDown() override {
    ShutdownGame();
    DeleteWorlds();
    Factories() = EngineFactories();
    Keyb3Reset();
    plat::win::ClearMessages();
    // The clock is a member of this fixture, so the platform must let go of it before the fixture
    // is destroyed.
    plat::SetClock(nullptr);
    plat::fs::SetCurrentDirectory(savedDirectory_);
  }

  plat::ManualClock clock;
  Engine* engine = nullptr;

 private:
  std::string savedDirectory_;
};

TEST_F(GameFrameTest, StateOneUpdatesAndDrawsTheCurrentWorld) {
  Dimension* world = AsDimension(engine->currentDimension);
  ASSERT_NE(world, nullptr);
  EXPECT_STREQ(world->GetName(), "dimension-default");
  EXPECT_EQ(engine->FindNamedEntry("dimension-default"), world);
  auto* rock1 = AsWorld(world->FindObjectByName("rock1"));
  auto* rock2 = AsWorld(world->FindObjectByName("rock2"));
  ASSERT_NE(rock1, nullptr);
  ASSERT_NE(rock2, nullptr);
  EXPECT_EQ(engine->lastLoadedObjectId, rock2->GetId());
  // The rocks stand 80 apart, both at z 300.
  rock1->SetPosition(Position::FromDoubles(-40, 0, 300));
  rock2->SetPosition(Position::FromDoubles(40, 0, 300));
  rock1->SetVelocity(Vector(0, 10, 0));
  engine->SetActiveScene(world->GetWorldScene());
  GameState = kStateGame;
  double lastY = rock1->GetPosition().y.ToDouble();
  for (int frame = 0; frame < 3; ++frame) {
    Factories().runGameFrame(20);
    const double y = rock1->GetPosition().y.ToDouble();
    EXPECT_GT(y, lastY) << frame;
    // Moving the mark on makes each of the three frames prove its own step.
    lastY = y;
  }
  const plat::render::Frame* shown = plat::render::LastFrame(engine->renderer);
  ASSERT_NE(shown, nullptr);
  int bodies = 0;
  for (const auto& pass : shown->passes) {
    // The comparison adds 1 for each matching node over all passes; two rocks give 2.
    for (const auto& node : pass.nodes) bodies += node.name == "body";
  }
  EXPECT_EQ(bodies, 2);
}

TEST_F(GameFrameTest, AMissingStarSystemFileLeavesTheWorldAlone) {
  engine->currentDimension->LoadObjectFile("sol");
  // The two start-up rocks are still there and nothing was added.
  EXPECT_EQ(AsDimension(engine->currentDimension)->GetTableCount(), 2);
}

}  // namespace
