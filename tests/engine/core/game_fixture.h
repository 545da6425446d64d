// The whole game started by InitGame on a tiny game folder, with the higher subsystems' entry
// points standing in through recording factories, for the start-up and main loop tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "engine_fixture.h"
#include "platform/input/scripted_input.h"
#include "tests/support/test_paths.h"

// A map view that records its calls.
class TestMapView : public MapViewPort {
 public:
  // The view keeps the scene as a plain pointer and does not delete it, so the scene has to
  // outlive the view.
  TestMapView(RenderScene* scene, std::int32_t screen) : scene_(scene), screen_(screen) {}
  RenderScene* GetScene() const override { return scene_; }
  std::int32_t GetScreenIndex() const override { return screen_; }
  void DrawContents(float) override { log.push_back("draw"); }
  void EndFrame() override { log.push_back("end"); }
  std::vector<std::string> log;

 private:
  RenderScene* scene_;
  std::int32_t screen_;
};

// SetUp starts the game in the "game" folder. A derived fixture that needs another folder or
// --exec lines overrides SetUp and calls StartIn itself, and TearDown undoes the global settings
// either way.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { StartIn("game"); }

  // execLines stand for the --exec options.
  void StartIn(const char* folder, const std::vector<std::string>& execLines = {}) {
    // Taken before the directory changes below, since TearDown returns to it.
    savedDirectory = plat::fs::CurrentDirectory();
    plat::CurrentOptions() = plat::Options();
    plat::CurrentOptions().headless = true;
    plat::CurrentOptions().execLines = execLines;
    plat::win::SetHeadless(true);
    plat::SetClock(&clock);
    plat::win::SetMessageBoxHook(
        [this](const char* caption, const char* text) { boxes.emplace_back(caption, text); });
    plat::win::ClearMessages();
    ResetGameState();
    ResetFrameClock();
    plat::Srand(1);  // the per-frame update draws from the one generator
    // A failed ASSERT only returns from StartIn: InitGame is then skipped and engine stays null,
    // while TearDown still runs.
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/engine/" + folder));

    // Starts from the default factories so that nothing an earlier test installed remains. The
    // replacements must be in place before InitGame, which may already call them.
    Factories() = EngineFactories();
    Factories().registerObjectSettings = [this](Engine&) { calls.push_back("object settings"); };
    Factories().createDimension = [this](const char* name, const char* text, std::int32_t a,
                                         std::int32_t b, std::int32_t c) {
      calls.push_back(std::string("dimension ") + name + " '" + text + "' " + std::to_string(a) +
                      " " + std::to_string(b) + " " + std::to_string(c));
      // Uses gEngine because the fixture's engine member is set only after InitGame returns. The
      // fixture owns the dimension and the caller gets a plain pointer, so a second call would
      // destroy the first dimension.
      world = std::make_unique<TestDimension>(name, &calls, gEngine->renderer->CreateScene(),
                                              gEngine->renderer->CreateScene());
      return world.get();
    };
    Factories().performPlayerAction = [this](std::int32_t a, std::int32_t b, std::int32_t c) {
      calls.push_back("action " + std::to_string(a) + " " + std::to_string(b) + " " +
                      std::to_string(c));
    };
    Factories().createMenu = [this](Engine& e, const char* name) -> MenuPort* {
      calls.push_back(std::string("menu ") + name);
      // Earlier menus stay alive until TearDown. Growing the vector moves only the unique_ptrs, so
      // pointers already handed out remain valid.
      menus.push_back(std::make_unique<TestMenu>(&e, ""));
      return menus.back().get();
    };
    InitGame();
    engine = gEngine;
  }

  void TearDown() override {
    // The menus were built with a pointer to the engine, so they go before the engine is shut
    // down; the dimension is released only after the shutdown.
    menus.clear();
    ShutdownGame();
    world.reset();
    // Drops the lambdas that captured this fixture. Left installed, they would point to a
    // destroyed object in the next test, as would the message box hook and the clock below.
    Factories() = EngineFactories();
    Keyb3Reset();
    plat::win::ClearMessages();
    plat::win::SetMessageBoxHook({});
    plat::SetClock(nullptr);
    plat::fs::SetCurrentDirectory(savedDirectory);
    SetBaseDataDirectory("");
    ResetGameState();
    plat::Srand(1);
  }

  RecordingClock clock;
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::string> calls;
  // Declared after calls, whose address it holds, so that it is also destroyed first if TearDown
  // has not released it.
  std::unique_ptr<TestDimension> world;
  std::vector<std::unique_ptr<TestMenu>> menus;
  Engine* engine = nullptr;
  std::string savedDirectory;
};
