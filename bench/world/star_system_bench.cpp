// The star systems of the bundled game folder on the null renderer: loading the home system
// into a fresh world, first in a new Engine (every model and craft prototype loaded) and again
// in the same Engine (prototypes cached), and building the galaxy of the folder.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_world_host.h"
#include "craft/craft_factories.h"
#include "engine/console/console.h"
#include "engine/ports/factories.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

namespace {

// The host of the bundled game folder, crafts buildable, the console not redrawn per line (as
// in the running game).
class Host : public BenchWorldHost {
 public:
  Host() : BenchWorldHost(7, 200) {
    RegisterCraftFactories(Factories());
    engine->console->liveRedraw = false;
    engine->galaxy = CreateGalaxy();
  }
  ~Host() { DeleteWorlds(); }
};

void LoadVessen(Host& host) {
  auto world = std::make_unique<Dimension>("dimension-vessen", "", 200);
  if (!world->LoadObjectFile("starsystems.vessen", nullptr)) host.engine->PrintError("no vessen");
  world->Clear();
}

void BM_LoadVessenFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>();
    state.ResumeTiming();
    LoadVessen(*host);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadVessenFirst)->Unit(benchmark::kMillisecond);

void BM_LoadVessenAgain(benchmark::State& state) {
  Host host;
  LoadVessen(host);
  for (auto _ : state) LoadVessen(host);
}
BENCHMARK(BM_LoadVessenAgain)->Unit(benchmark::kMillisecond);

void BM_BuildGalaxy(benchmark::State& state) {
  Host host;
  for (auto _ : state) {
    delete host.engine->galaxy;
    host.engine->galaxy = CreateGalaxy();
  }
}
BENCHMARK(BM_BuildGalaxy)->Unit(benchmark::kMillisecond);

}  // namespace
