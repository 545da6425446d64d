// A running Engine on the null renderer over the tiny game folder tests/data/world/game, with
// a real dimension made current and active, for the world and world-object tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/position.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "engine/ports/factories.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/fs/fs.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "platform/win/clock.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"
#include "tests/support/test_paths.h"
#include "world/dimension.h"

// A plain world object with a given radius and no models (unless the test adds them).
class Ball : public WorldObject {
 public:
  explicit Ball(const char* name = "", float radius = 1.0f) {
    SetName(name);
    radius_ = radius;
    radiusComputed_ = true;
    noCollision_ = rememberedNoCollision_ = false;
  }
  void SetRadiusField(float r) { radius_ = r; }
  void SetDestroyTime(float t) { destroyTime_ = t; }
  bool HasRareFields() const { return rare_ != nullptr; }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    plat::CurrentOptions() = plat::Options();
    plat::SetClock(&clock);
    if (!ChooseRenderer()) GTEST_SKIP() << skipReason;
    plat::Srand(1);
    plat::win::SetMessageBoxHook(
        [this](const char* caption, const char* text) { boxes.emplace_back(caption, text); });
    ResetGameState();
    ResetFrameClock();
    Factories() = EngineFactories();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(GameFolder()));
    engine = new Engine(1024, 768);
    gEngine = engine;
    engine->SetVideoMode(false, "test");
    RegisterObjectSettings(engine);
    world = new Dimension("dimension-test", "", ParticleCount());
    engine->SetActiveScene(world->GetWorldScene());
    world->Activate();
  }

  void TearDown() override {
    if (world) world->Clear();
    delete world;
    if (engine) engine->ShutdownDevices();
    delete engine;
    gEngine = nullptr;
    Factories() = EngineFactories();
    plat::win::SetMessageBoxHook({});
    plat::SetClock(nullptr);
    plat::Srand(1);
    plat::fs::SetCurrentDirectory(savedDirectory_);
  }

  virtual std::int32_t ParticleCount() const { return 200; }
  // The game folder the Engine starts in.
  virtual std::string GameFolder() { return testpaths::TestData() + "/world/game"; }
  // The renderer's options; false (with skipReason) when the machine cannot give it.
  virtual bool ChooseRenderer() {
    plat::CurrentOptions().headless = true;
    plat::win::SetHeadless(true);
    return true;
  }

  // A ball placed in the world at x, y, z.
  Ball* AddBall(double x, double y, double z, float radius = 1.0f, const char* name = "") {
    auto* ball = new Ball(name, radius);
    ball->SetPosition(Position::FromDoubles(x, y, z));
    ball->JoinDimension(world);
    return ball;
  }

  // An object built from a configuration of the test folder, placed in the world.
  WorldObject* AddObject(const char* config, double x = 0, double y = 0, double z = 0) {
    auto* object = new WorldObject("", (std::string("config=") + config).c_str());
    object->SetPosition(Position::FromDoubles(x, y, z));
    object->JoinDimension(world);
    return object;
  }

  // The lines of the world's scene in a frame rendered now.
  std::vector<plat::render::PassLine> DrawnLines() {
    RenderScene* scene = world->GetWorldScene();
    scene->BeginFrame();
    scene->Render();
    scene->EndFrame();
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    if (!frame || frame->passes.empty()) return {};
    return frame->passes.front().lines;
  }

  plat::ManualClock clock;
  std::vector<std::pair<std::string, std::string>> boxes;
  Engine* engine = nullptr;
  Dimension* world = nullptr;
  std::string skipReason;

 private:
  std::string savedDirectory_;
};
