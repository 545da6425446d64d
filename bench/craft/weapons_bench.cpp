// Weapons at work on the null renderer: 100 to 3,000 fighters with a shield, two engines and two
// guns firing at their targets (milliseconds per frame of Update, model sync and LateUpdate), and
// 10,000 shots in flight with their hit tests against 1,000 crafts (shots per millisecond).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_world_host.h"
#include "craft/craft.h"
#include "craft/shot.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "world/dimension.h"

namespace {

Position RandomPlace(std::mt19937& random) {
  std::uniform_real_distribution<float> place(-20000.0f, 20000.0f);
  return Position::FromDoubles(place(random), place(random), place(random));
}

class ArmedFleet : public BenchWorldHost {
 public:
  explicit ArmedFleet(int count) : BenchWorldHost(17, 2000) {
    engine->renderer->CreateMaterial("testline");
    std::mt19937 random(23);
    for (int i = 0; i < count; ++i) {
      auto* craft = new Craft("fighter", "config=crafts.benchfighter", nullptr);
      craft->SetPosition(RandomPlace(random));
      craft->JoinDimension(world);
      craft->battleStations = true;
      crafts.push_back(craft);
    }
    for (int i = 0; i < count; ++i) {
      crafts[static_cast<std::size_t>(i)]->SetTarget(
          crafts[static_cast<std::size_t>((i + 1) % count)], false);
    }
  }

  void Frame() {
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    for (Craft* craft : crafts) craft->FireWeaponGroup(0, Craft::kSelectAll);
    world->LateUpdate(0.02f);
    // The lines drawn this frame go with the frame.
    world->GetWorldScene()->Reset();
  }

  std::vector<Craft*> crafts;
};

void BM_ArmedCraftFrame(benchmark::State& state) {
  ArmedFleet fleet(static_cast<int>(state.range(0)));
  // Shots live 2 s (100 frames): after that as many are fired as expire, the battle's steady
  // state, and the pool no longer grows.
  for (int i = 0; i < 110; ++i) fleet.Frame();
  const std::int32_t builds = fleet.world->GetSpatialIndexBuilds();
  const std::int32_t listBuilds = fleet.world->GetModelListBuilds();
  for (auto _ : state) fleet.Frame();
  // A fleet whose guns fire nothing measures a frame without the battle.
  if (fleet.world->GetActiveShotCount() == 0) state.SkipWithError("no shot in flight");
  state.counters["shots_in_flight"] = static_cast<double>(fleet.world->GetActiveShotCount());
  state.counters["index_builds_per_frame"] =
      static_cast<double>(fleet.world->GetSpatialIndexBuilds() - builds) /
      static_cast<double>(state.iterations());
  // The grid is built every frame (the crafts move); its list of entries with models is not.
  state.counters["model_list_builds_per_frame"] =
      static_cast<double>(fleet.world->GetModelListBuilds() - listBuilds) /
      static_cast<double>(state.iterations());
  state.SetLabel("crafts with shield, two engines, two guns firing; one frame");
}
BENCHMARK(BM_ArmedCraftFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

class ShotField : public BenchWorldHost {
 public:
  ShotField(int craftCount, int shotCount) : BenchWorldHost(29, 200), random_(31) {
    for (int i = 0; i < craftCount; ++i) {
      auto* craft = new Craft("target", "config=crafts.armed", nullptr);
      craft->SetPosition(RandomPlace(random_));
      craft->JoinDimension(world);
    }
    world->UpdateVisuals(0.02f);
    shooter = new Craft();
    shooter->JoinDimension(world);
    weapon = new Weapon("gun|shottype=testbench", shooter, 0, 0, 0, 0, 0, 1, 0);
    weapon->JoinDimension(world);
    type = weapon->GetShotType();
    for (int i = 0; i < shotCount; ++i) shots.push_back(Launch());
  }

  Shot* Launch() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Vector course =
        Vector(unit(random_), unit(random_), unit(random_)).GetNormalized() * 800.0f;
    Shot* shot = type->Spawn(weapon, RandomPlace(random_), Vector(), course, nullptr, 0.1f);
    shot->CheckHits(0.02f);
    return shot;
  }

  // One frame of every shot: flight, then the hit test; a shot that hit is replaced.
  void Frame() {
    ShotCheckBudget = 3.0f;
    for (Shot*& shot : shots) {
      shot->Update(0.02f);
      shot->CheckHits(0.02f);
      if (!shot->inUse) shot = Launch();
    }
  }

  std::mt19937 random_;
  Craft* shooter = nullptr;
  Weapon* weapon = nullptr;
  ShotType* type = nullptr;
  std::vector<Shot*> shots;
};

void BM_ShotsInFlight(benchmark::State& state) {
  ShotField field(1000, static_cast<int>(state.range(0)));
  field.Frame();
  for (auto _ : state) field.Frame();
  const double shots =
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0));
  state.counters["shots_per_ms"] = benchmark::Counter(shots / 1000.0, benchmark::Counter::kIsRate);
  state.SetLabel("shots in flight against 1,000 crafts; Update + hit test per shot");
}
BENCHMARK(BM_ShotsInFlight)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
