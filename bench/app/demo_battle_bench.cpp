// Mission 4's biggest battle on the bundled game: New game at the main menu, then every craft
// of the mission's scenes (the carrier's escort drones, the station, both freighters, the three
// raider waves and the Warden wing) placed at once beside the campaign's own, all fighting. The
// whole frame of the main loop (world, AI, scripts, HUD, drawing) for 60 s of game time at the
// game's 20 ms step: milliseconds per frame, mean and worst, and the frames per second they
// give; on the null renderer and through the OpenGL back end (run it with
// SDL_VIDEODRIVER=offscreen for an offscreen window, or on an X server for a full-screen one at
// its size). One iteration each: pin the run to one core, e.g.
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null taskset -c 5 build/bench/app/bench_demo_battle
//   DISPLAY=:86 ALSOFT_DRIVERS=null taskset -c 5 build/bench/app/bench_demo_battle  # Xvfb
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/world_object.h"
#include "tests/app/game_driver.h"
#include "world/dimension.h"

namespace {

constexpr const char* kScenes[] = {"defenders", "wave1", "wave2", "wardens", "wave3"};
constexpr std::uint32_t kMeasuredMs = 60 * 1000;
constexpr std::uint32_t kWarmUpMs = 1000;

int CraftsInTheWorld() {
  Dimension* world = gEngine ? AsDimension(gEngine->currentDimension) : nullptr;
  int crafts = 0;
  for (std::int32_t i = 0; world && i < world->GetTableCount(); ++i) {
    const WorldObject* object = world->GetObjectAt(i);
    if (object && object->GetTypeCode() == kTypeCraft) ++crafts;
  }
  return crafts;
}

void BM_DemoBattleFrame(benchmark::State& state, const char* renderer) {
  for (auto _ : state) {
    played::GameDriver game(OV_GAME_DIR, renderer);
    if (!game.RunUntil([&] { return game.AtMainMenu(); }, 60 * 1000)) {
      state.SkipWithError("the game did not reach the main menu");
      return;
    }
    // New game's own command rather than a click on it: in a real window the game's pointer
    // follows the system pointer (on a bare X display it lies over the full-screen window from
    // the start), which scripted pointer moves do not move.
    gEngine->ExecuteConsoleCommand("exec(campaign.cfg)");
    if (!game.RunUntil([&] { return game.Flying(); }, 60 * 1000)) {
      state.SkipWithError("the game did not reach flight from the main menu");
      return;
    }
    for (const char* scene : kScenes) {
      gEngine->ExecuteConsoleCommand(
          (std::string("loadscene(scenes.demo4.") + scene + ")").c_str());
    }
    game.RunFor(kWarmUpMs);
    state.counters["crafts"] = CraftsInTheWorld();
    using Clock = std::chrono::steady_clock;
    double total = 0.0, worst = 0.0;
    int frames = 0;
    const std::uint32_t end = game.NowMs() + kMeasuredMs;
    while (game.NowMs() < end) {
      const auto start = Clock::now();
      if (!game.Pass()) break;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      total += ms;
      worst = std::max(worst, ms);
      ++frames;
    }
    if (frames == 0) {
      state.SkipWithError("no frame ran");
      return;
    }
    state.counters["frames"] = frames;
    state.counters["mean_ms"] = total / frames;
    state.counters["worst_ms"] = worst;
    state.counters["fps"] = 1000.0 * frames / total;
    state.counters["crafts_left"] = CraftsInTheWorld();
  }
}
BENCHMARK_CAPTURE(BM_DemoBattleFrame, null, "null")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_DemoBattleFrame, gl, "gl")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
