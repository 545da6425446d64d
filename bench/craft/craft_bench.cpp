// A world of 1,000 to 10,000 crafts, each with a shield, a turret at battle stations and a target
// (the next craft): the milliseconds of the world's Update and LateUpdate per frame, on the null
// renderer.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_world_host.h"
#include "craft/craft.h"
#include "world/dimension.h"

namespace {

class Fleet : public BenchWorldHost {
 public:
  explicit Fleet(int count) : BenchWorldHost(7, 500) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-20000.0f, 20000.0f), speed(-100.0f, 100.0f);
    std::vector<Craft*> crafts;
    for (int i = 0; i < count; ++i) {
      auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
      craft->SetPosition(Position::FromDoubles(place(random), place(random), place(random)));
      craft->SetVelocity(Vector(speed(random), speed(random), speed(random)));
      craft->JoinDimension(world);
      crafts.push_back(craft);
    }
    for (int i = 0; i < count; ++i) {
      crafts[static_cast<std::size_t>(i)]->SetTarget(
          crafts[static_cast<std::size_t>((i + 1) % count)], true);
      crafts[static_cast<std::size_t>(i)]->SetBattleStations(true, 1);
    }
  }

  void Frame() {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }
};

void BM_CraftFrame(benchmark::State& state) {
  Fleet fleet(static_cast<int>(state.range(0)));
  fleet.Frame();
  for (auto _ : state) fleet.Frame();
  state.SetLabel("crafts with shield, turret and target; Update + LateUpdate");
}
BENCHMARK(BM_CraftFrame)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
