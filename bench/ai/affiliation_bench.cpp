// A star system of N armed crafts of three affiliations (blue against red and mute), the
// player's craft among the blue ones: the microseconds of a hostile target search and of a
// record's hostile-list rebuild, and the milliseconds of the world's frame (Update, with the
// threat levels, and LateUpdate), on the null renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "bench/bench_world_host.h"
#include "craft/craft.h"
#include "world/dimension.h"

namespace {

class ThreeSides : public BenchWorldHost {
 public:
  explicit ThreeSides(int count) : BenchWorldHost(7, 500) {
    for (const char* name : {"blue", "red", "mute"}) {
      sides.push_back(std::make_unique<Affiliation>(
          name, (std::string("config=affiliations.") + name).c_str()));
      engine->affiliations.push_back(sides.back().get());
    }
    sides[0]->SetEnemy(sides[1].get());
    sides[0]->SetEnemy(sides[2].get());
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-20000.0f, 20000.0f);
    for (int i = 0; i < count; ++i) {
      auto* craft = new Craft("fighter", "config=crafts.benchfighter", nullptr);
      craft->SetAffiliation(sides[static_cast<std::size_t>(i % 3)].get());
      craft->SetPosition(Position::FromDoubles(place(random), place(random), place(random)));
      craft->JoinDimension(world);
      crafts.push_back(craft);
    }
    player = crafts.front();
    engine->SetFocus(player);
  }
  ~ThreeSides() {
    world->Clear();
    engine->affiliations.clear();
    sides.clear();
  }
  ThreeSides(const ThreeSides&) = delete;
  ThreeSides& operator=(const ThreeSides&) = delete;

  void Frame() {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }

  std::vector<std::unique_ptr<Affiliation>> sides;
  std::vector<Craft*> crafts;
  Craft* player = nullptr;
};

void BM_FindHostileTarget(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  ObjectHandle handle;
  for (auto _ : state) {
    system.sides[0]->FindTarget(system.player, handle, Affiliation::kModeHostile, 0, 0);
    benchmark::DoNotOptimize(handle);
  }
  state.SetLabel("crafts of three sides; mode 2 from a blue craft");
}
BENCHMARK(BM_FindHostileTarget)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RefreshHostiles(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  AffiliationSystemRecord* record = system.sides[0]->FindSystemRecord(system.world);
  for (auto _ : state) {
    record->RefreshHostiles();
    benchmark::DoNotOptimize(record->hostile.data());
  }
  state.SetLabel("crafts of three sides; the blue record");
}
BENCHMARK(BM_RefreshHostiles)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPlayer(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  system.Frame();
  for (auto _ : state) system.Frame();
  state.SetLabel("crafts of three sides; Update (threat levels included) + LateUpdate");
}
BENCHMARK(BM_FrameWithPlayer)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
