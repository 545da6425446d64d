// The star systems of the bundled game folder on the null renderer: loading each system into a
// fresh world, first in a new Engine (every model and craft prototype loaded) and again in the
// same Engine (prototypes cached), and building the galaxy of the folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/world/bundled_game_host.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

namespace {

// The host of the bundled game folder with its galaxy.
class Host : public BundledGameHost {
 public:
  Host() { engine->galaxy = CreateGalaxy(); }
  ~Host() { DeleteWorlds(); }
};

// The bundled systems, by the benchmarks' argument.
constexpr const char* kSystems[] = {"vessen", "provingground", "aurin", "belvas", "hyperspace"};

void LoadSystem(Host& host, benchmark::State& state) {
  const std::string name = kSystems[state.range(0)];
  auto world = std::make_unique<Dimension>(("dimension-" + name).c_str(), "", 200);
  if (!world->LoadObjectFile(("starsystems." + name).c_str(), nullptr)) {
    host.engine->PrintError(("no " + name).c_str());
    state.SkipWithError("the star system did not load");
  }
  world->Clear();
  state.SetLabel(name);
}

void BM_LoadSystemFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>();
    state.ResumeTiming();
    LoadSystem(*host, state);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadSystemFirst)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_LoadSystemAgain(benchmark::State& state) {
  Host host;
  LoadSystem(host, state);
  for (auto _ : state) LoadSystem(host, state);
}
BENCHMARK(BM_LoadSystemAgain)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_BuildGalaxy(benchmark::State& state) {
  Host host;
  for (auto _ : state) {
    delete host.engine->galaxy;
    host.engine->galaxy = CreateGalaxy();
  }
}
BENCHMARK(BM_BuildGalaxy)->Unit(benchmark::kMillisecond);

}  // namespace
