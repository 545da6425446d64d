// A world's frame with many moving rocks (one instanced model with collision spheres) and
// 2,000 live particles on the null renderer: Update, UpdateVisuals, CollideObjects, LateUpdate,
// ParticlePass and Render, in a cube of fixed size and at constant density. And the ray and
// path tests through 10,000 objects, and the blasts of explosions among them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "bench/bench_world_host.h"
#include "objects/debris_object.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

// An Engine on the null renderer over the test game folder with a world of count rocks spread
// through a cube 40,000 units wide (or, at constant density, as wide as holds them at the
// density of 1,000 in that cube), moving at up to 200 units a second.
class World : public BenchWorldHost {
 public:
  World(int count, int particles, bool constantDensity = false) : BenchWorldHost(7, 5000) {
    std::mt19937 random(11);
    const float half =
        constantDensity ? 20000.0f * std::cbrt(static_cast<float>(count) / 1000.0f) : 20000.0f;
    std::uniform_real_distribution<float> place(-half, half), speed(-200.0f, 200.0f);
    for (int i = 0; i < count; ++i) {
      auto* rock = new WorldObject("rock", "config=objects.box");
      rock->SetPosition(Position::FromDoubles(place(random), place(random), place(random)));
      rock->SetVelocity(Vector(speed(random), speed(random), speed(random)));
      rock->JoinDimension(world);
    }
    std::uniform_real_distribution<float> near(-20000.0f, 20000.0f);
    for (int i = 0; i < particles; ++i) {
      ParticleSpawn s;
      s.position = Position::FromDoubles(near(random) * 0.05, near(random) * 0.05,
                                         std::fabs(near(random)) * 0.1 + 10);
      s.drift = Vector(speed(random), speed(random), speed(random)) * 0.01f;
      s.lifetime = 1e9f;
      s.size = s.maxSize = 2.0f;
      world->SpawnParticle(s);
    }
  }

  void Frame() {
    const float dt = 0.02f;
    world->Update(dt);
    world->UpdateVisuals(dt);
    world->CollideObjects(dt);
    world->LateUpdate(dt);
    RenderScene* scene = world->GetWorldScene();
    scene->BeginFrame();
    world->ParticlePass(dt);
    scene->Render();
    scene->EndFrame();
  }
};

void BM_WorldFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)), 2000);
  w.Frame();
  for (auto _ : state) w.Frame();
  state.SetLabel(std::to_string(state.range(0)) + " rocks, 2000 particles");
}
BENCHMARK(BM_WorldFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same frame with the rocks at the density of 1,000 in the 40,000-unit cube.
void BM_RocksFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)), 2000, true);
  w.Frame();
  for (auto _ : state) w.Frame();
  state.SetLabel(std::to_string(state.range(0)) + " rocks at constant density, 2000 particles");
}
BENCHMARK(BM_RocksFrame)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same frame with 10,000 rocks, with the milliseconds of each pass as counters.
void BM_WorldFramePasses(benchmark::State& state) {
  World w(10000, 2000);
  w.Frame();
  using Clock = std::chrono::steady_clock;
  const char* names[] = {"Update",     "UpdateVisuals", "Collide",
                         "LateUpdate", "ParticlePass",  "Render"};
  double totals[6] = {};
  const float dt = 0.02f;
  Dimension* world = w.world;
  RenderScene* scene = world->GetWorldScene();
  const std::function<void()> passes[6] = {[&] { world->Update(dt); },
                                           [&] { world->UpdateVisuals(dt); },
                                           [&] { world->CollideObjects(dt); },
                                           [&] { world->LateUpdate(dt); },
                                           [&] {
                                             scene->BeginFrame();
                                             world->ParticlePass(dt);
                                           },
                                           [&] {
                                             scene->Render();
                                             scene->EndFrame();
                                           }};
  for (auto _ : state) {
    for (int i = 0; i < 6; ++i) {
      const auto start = Clock::now();
      passes[i]();
      totals[i] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  for (int i = 0; i < 6; ++i) {
    state.counters[names[i]] = totals[i] / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_WorldFramePasses)->Unit(benchmark::kMillisecond);

void BM_LineOfSight(benchmark::State& state) {
  World w(10000, 0);
  w.Frame();
  std::mt19937 random(3);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  for (auto _ : state) {
    const Vector direction = Vector(d(random), d(random), d(random)).GetNormalized();
    RayHit hit;
    hit.Clear();
    benchmark::DoNotOptimize(w.world->LineOfSight(Vector(), direction, 30000.0f, hit));
  }
}
BENCHMARK(BM_LineOfSight)->Unit(benchmark::kMicrosecond);

void BM_CollectObjectsOnPath(benchmark::State& state) {
  World w(10000, 0);
  w.Frame();
  WorldObject* shooter = w.world->GetObjectAt(0);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  for (auto _ : state) {
    const Vector direction = Vector(d(random), d(random), d(random)).GetNormalized();
    benchmark::DoNotOptimize(
        w.world->CollectObjectsOnPath(shooter->GetPosition(), direction, 500.0f, 50.0f, shooter));
  }
}
BENCHMARK(BM_CollectObjectsOnPath)->Unit(benchmark::kMicrosecond);

// The frame of 10,000 rocks at constant density with 20 blast fragments among them, each of
// which reaches the objects within 3,000 units every frame: found through the spatial index
// (1) or by walking the table (0).
void BM_BlastFrame(benchmark::State& state) {
  World w(10000, 0, true);
  w.world->SetSpatialIndexUse(state.range(0) != 0);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-40000.0f, 40000.0f);
  for (int i = 0; i < 20; ++i) {
    // Damage too small to break a rock or raise sparks: the same rocks stay for every frame.
    auto* fragment =
        new DebrisObject(Position::FromDoubles(place(random), place(random), place(random)),
                         Vector(), 0.001f, 0.0f, 3000.0f, 1.0e9f);
    fragment->JoinDimension(w.world);
  }
  w.Frame();
  for (auto _ : state) w.Frame();
  state.SetLabel(state.range(0) ? "through the index" : "walking the table");
}
BENCHMARK(BM_BlastFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
