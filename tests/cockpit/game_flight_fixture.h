// The bundled game started headless with "flight.cfg" (or other start-up lines), without the
// intro unless asked, the main loop run pass by pass on a fixed 10 ms clock, with scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_factories.h"
#include "cockpit/cockpit_state.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "engine/input/keyb3.h"
#include "engine/ports/factories.h"
#include "platform/fs/fs.h"
#include "platform/input/device_state.h"
#include "platform/input/scripted_input.h"
#include "platform/random/random.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "platform/win/options.h"
#include "tests/support/test_paths.h"
#include "world/world_factories.h"

// Scan codes of the keys the flight tests press.
inline constexpr int kKeyA = 30, kKeyM = 50, kKeyU = 22, kKeyZ = 44, kSpace = 57;

class CockpitFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    plat::Options options;
    options.headless = true;
    options.dataDir = testpaths::GameDir();
    options.execLines = ExecLines();
    options.noIntro = !PlaysIntro();
    ASSERT_TRUE(plat::ApplyOptions(options));
    plat::SetClock(&clock);
    plat::Srand(1);
    ResetGameState();
    ResetFrameClock();
    ResetCockpitState();
    Keyb3Reset();
    plat::input::Devices().Reset();
    Factories() = EngineFactories();
    RegisterGameFactories();
    InitGame();
    loop = std::make_unique<MainLoop>();
  }

  void TearDown() override {
    loop.reset();
    ShutdownGame();
    DeleteWorlds();
    Factories() = EngineFactories();
    ResetCockpitState();
    Keyb3Reset();
    plat::input::Devices().Reset();
    plat::win::ClearMessages();
    plat::SetClock(nullptr);
    plat::CurrentOptions() = plat::Options();
    plat::fs::SetCurrentDirectory(savedDirectory_);
  }

  // The console lines run after "autoexec.cfg".
  virtual std::vector<std::string> ExecLines() const { return {"exec(flight.cfg)"}; }
  // Whether the intro that "autoexec.cfg" queues plays (--no-intro otherwise).
  virtual bool PlaysIntro() const { return false; }

  // Passes of the main loop, 10 ms apart.
  void Run(int passes) {
    for (int i = 0; i < passes; ++i) {
      clock.Advance(10);
      ASSERT_TRUE(loop->RunPass());
    }
  }

  // A key pressed for a few passes, then released for a few.
  void Tap(int code) {
    input.KeyDown(code);
    Run(5);
    input.KeyUp(code);
    Run(5);
  }

  plat::ManualClock clock;
  plat::input::ScriptedInput input;
  std::unique_ptr<MainLoop> loop;

 private:
  std::string savedDirectory_;
};
