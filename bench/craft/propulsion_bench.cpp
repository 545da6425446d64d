// A world of 1,000 or 3,000 crafts, each with two engines (flame light and effect), a shield, an
// autopilot drive and a hyperdrive, flying at half throttle with the afterburner pulsing: the
// milliseconds of the world's Update, LateUpdate and visual pass (the engine flames) per frame,
// on the null renderer.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_world_host.h"
#include "craft/craft.h"
#include "world/dimension.h"

namespace {

class Squadron : public BenchWorldHost {
 public:
  explicit Squadron(int count) : BenchWorldHost(7, 500) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> place(-20000.0f, 20000.0f);
    for (int i = 0; i < count; ++i) {
      auto* craft = new Craft("jet", "config=crafts.jet", nullptr);
      craft->SetPosition(Position::FromDoubles(place(random), place(random), place(random)));
      craft->SetThrottle(0.5f);
      craft->JoinDimension(world);
      crafts.push_back(craft);
    }
  }

  void Frame() {
    // Every fourth frame the afterburner is held: the flames change colour and flicker.
    const bool burn = (frame++ % 4) == 0;
    for (Craft* craft : crafts) {
      if (burn) craft->afterburnerLevel = 1.0f;
    }
    world->Update(0.02f);
    world->LateUpdate(0.02f);
    world->UpdateVisuals(0.02f);
  }

  std::vector<Craft*> crafts;
  int frame = 0;
};

void BM_EngineFrame(benchmark::State& state) {
  Squadron squadron(static_cast<int>(state.range(0)));
  squadron.Frame();
  for (auto _ : state) squadron.Frame();
  state.SetLabel("crafts with two engines, a shield and drives; Update + LateUpdate + visuals");
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
