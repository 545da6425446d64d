/*
 * Keeps one game alive across inputs. StartCampaign makes sure a game runs, then starts a campaign
 * through console commands; RunPasses steps the main loop after that. A loop held by Loop()
 * together with gEngine marks a running game; when a fatal exit or a normal end breaks that,
 * StopGame tears the game down and the next StartCampaign builds a new one.
 */
#include "fuzz/support/fuzz_campaign.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_factories.h"
#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "fuzz/support/fuzz_files.h"
#include "platform/input/input_layer.h"
#include "platform/win/exit.h"
#include "platform/win/options.h"

namespace fuzz {
namespace {

constexpr int kStepMs = 20;

std::unique_ptr<MainLoop>& Loop() {
  static std::unique_ptr<MainLoop> loop;
  return loop;
}

// The scratch game folder holds a copy of the built game folder, made once per process, so
// that nothing an input does writes into the build.
void UseShippedGameFolder() {
  static const bool copied = [] {
    namespace fs = std::filesystem;
    fs::copy(OV_BUILT_GAME_DIR, GameFolder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // GameFolder(), called for the copy, has already set a 1 ms step, so the 20 ms step must be
    // set after it.
    plat::Options& options = plat::CurrentOptions();
    options.fixedStepMs = kStepMs;
    options.seedGiven = true;
    options.seed = 1;
    options.noIntro = true;
    plat::ApplyOptions(options);
    return true;
  }();
  (void)copied;
}

// The loop goes before the game it runs; the exit handlers come last, as a trapped exit never
// reached them.
void StopGame() {
  Loop().reset();
  ShutdownGame();
  plat::RunExitHandlers();
}

// The game as main() starts it, when it is not running.
bool EnsureGame() {
  if (Loop() && gEngine) return true;
  StopGame();
  UseShippedGameFolder();
  const bool started = RunUntilFatalExit([] {
    plat::input::Start();
    ResetCockpitState();
    RegisterGameFactories();
    InitGame();
    Loop() = std::make_unique<MainLoop>();
  });
  if (!started) StopGame();
  return started;
}

bool Flying() { return GameState == kStateGame && gEngine && gEngine->playerCraft; }

}  // namespace

bool RunPasses(int passes, const std::function<void()>& afterEach) {
  if (!Loop()) return false;
  bool running = true;
  const bool clean = RunUntilFatalExit([&] {
    for (int pass = 0; running && pass < passes; ++pass) {
      running = Loop()->RunPass();
      if (running && afterEach) afterEach();
    }
  });
  // With 3 passes asked for and the second one ending the game, afterEach has run once and the
  // result is false.
  if (clean && running && gEngine) return true;
  StopGame();
  return false;
}

bool StartCampaign(const char* name) {
  if (!EnsureGame()) return false;
  const std::string load = std::string("loadcampaign(") + name + ")";
  const bool loaded = RunUntilFatalExit([&load] {
    for (const char* line :
         {"endgame", load.c_str(), "setcontext(game)", "setplayer(plyr1)", "unloadmenu"}) {
      gEngine->ExecuteConsoleCommand(line);
    }
  });
  if (!loaded || !gEngine) {
    StopGame();
    return false;
  }
  // False here leaves the game running, unlike the fatal path above, so the next start can reuse
  // it.
  return Flying();
}

}  // namespace fuzz
