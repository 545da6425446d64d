// Making objects of the bundled game folder from loaded prototypes on the null renderer: rocks
// built from their configuration (as star-system blocks and debris are) and cloned (as object
// fields make them), and crafts cloned from their prototype (as ship blocks and loadouts make
// them); every object joins the world. The figure is the time for the whole count; the world is
// cleared between iterations, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/world/bundled_game_host.h"
#include "engine/ports/factories.h"
#include "objects/clone_object.h"
#include "objects/world_object.h"

namespace {

WorldObject* MakeRock() { return new WorldObject("rock", "config=objects.rock"); }

// Places the n-th object on a loose lattice and lets it join the world.
void Place(BundledGameHost& host, WorldObject* object, int n) {
  object->SetPosition(
      Position::FromDoubles((n % 100) * 500.0, ((n / 100) % 100) * 500.0, (n / 10000) * 500.0));
  object->JoinDimension(host.world);
}

// Makes count objects with make and places them: the timed part, in a function of its own so
// that profilers can count it alone (callgrind --toggle-collect='MakeCount*').
template <typename Make>
[[gnu::noinline]] void MakeCount(BundledGameHost& host, WorldObject* prototype, int count,
                                 Make& make) {
  for (int n = 0; n < count; ++n) Place(host, make(prototype), n);
}

// Times making count objects with make, after one has been made and joined (the prototype).
template <typename Make>
void MakeObjects(benchmark::State& state, WorldObject* (*prototypeOf)(), Make make) {
  BundledGameHost host;
  WorldObject* prototype = prototypeOf();
  prototype->JoinDimension(host.world);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    MakeCount(host, prototype, count, make);
    state.PauseTiming();
    host.world->Clear();
    prototype = prototypeOf();
    prototype->JoinDimension(host.world);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(count) + " objects");
}

void BM_MakeRocksFromConfig(benchmark::State& state) {
  MakeObjects(state, MakeRock, [](WorldObject*) { return MakeRock(); });
}
BENCHMARK(BM_MakeRocksFromConfig)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CloneRocks(benchmark::State& state) {
  MakeObjects(state, MakeRock,
              [](WorldObject* prototype) { return AsWorld(CloneObject(prototype, nullptr)); });
}
BENCHMARK(BM_CloneRocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

WorldObject* MakeFighter() {
  return AsWorld(
      static_cast<zObject*>(Factories().createCraft("fighter", "config=crafts.fighter")));
}

void BM_CloneCrafts(benchmark::State& state) {
  MakeObjects(state, MakeFighter,
              [](WorldObject* prototype) { return AsWorld(CloneObject(prototype, nullptr)); });
}
BENCHMARK(BM_CloneCrafts)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
