// Path planning and free placement through 10,000 objects, a frame of particle systems keeping
// the 5,000-record pool full, and an explosion among 1,000 near objects; null renderer.
#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <vector>

#include "ai/ai_path.h"
#include "bench/bench_world_host.h"
#include "objects/debris_object.h"
#include "objects/particle_system.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

// An Engine on the null renderer over the test game folder with an empty world.
class EffectsWorld : public BenchWorldHost {
 public:
  EffectsWorld() : BenchWorldHost(3, 5000) {
    engine->renderer->CreateMaterial("glow");
    engine->renderer->CreateMaterial("spark");
  }

  WorldObject* Add(const char* config, double x, double y, double z) {
    auto* object = new WorldObject("", config);
    object->SetPosition(Position::FromDoubles(x, y, z));
    object->JoinDimension(world);
    return object;
  }

  // count boxes spread through a cube 40,000 units wide.
  std::vector<WorldObject*> Scatter(int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(-20000.0, 20000.0);
    std::vector<WorldObject*> objects;
    for (int i = 0; i < count; ++i) {
      objects.push_back(Add("config=objects.box", place(random), place(random), place(random)));
    }
    world->UpdateVisuals(0.02f);
    return objects;
  }
};

// Arg 0: a clear line (beside the cube); 1: straight through an object.
void BM_FindPath(benchmark::State& state) {
  EffectsWorld w;
  const std::vector<WorldObject*> objects = w.Scatter(10000);
  WorldObject* mover = w.Add("", 50000, 0, 0);
  Position destination = Position::FromDoubles(50000, 0, 20000);
  if (state.range(0) == 1) {
    const Position centre = objects[17]->GetPosition();
    mover->SetPosition(Position::AddVector(centre, Vector(0, 0, -500)));
    destination = Position::AddVector(centre, Vector(0, 0, 500));
  }
  for (auto _ : state) {
    AIPath path;
    w.world->FindPath(&path, mover, destination, nullptr);
    benchmark::DoNotOptimize(path.GetCount());
  }
  state.SetLabel(state.range(0) == 1 ? "blocked" : "clear");
}
BENCHMARK(BM_FindPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: a free place; 1: the centre of an object.
void BM_FindFreePosition(benchmark::State& state) {
  EffectsWorld w;
  const std::vector<WorldObject*> objects = w.Scatter(10000);
  const Position wanted =
      state.range(0) == 1 ? objects[17]->GetPosition() : Position::FromDoubles(50000, 0, 0);
  for (auto _ : state) {
    Position result;
    benchmark::DoNotOptimize(w.world->FindFreePosition(result, wanted, 20.0f, nullptr));
  }
  state.SetLabel(state.range(0) == 1 ? "blocked" : "clear");
}
BENCHMARK(BM_FindFreePosition)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 20 systems emitting 2,000 particles a second each, living 4 seconds: the pool stays full.
void BM_ParticleSystemsFrame(benchmark::State& state) {
  EffectsWorld w;
  for (int i = 0; i < 20; ++i) {
    auto* system = new ParticleSystem(
        "ps", "config=effects.ps_test|lifetime=1000000|creationrate=2000|particlelifetime=4");
    system->SetPosition(Position::FromDoubles(i * 50.0, 0, 500));
    system->JoinDimension(w.world);
  }
  const float dt = 0.02f;
  RenderScene* scene = w.world->GetWorldScene();
  const auto frame = [&] {
    w.world->Update(dt);
    w.world->UpdateVisuals(dt);
    w.world->LateUpdate(dt);
    scene->BeginFrame();
    w.world->ParticlePass(dt);
    scene->Render();
    scene->EndFrame();
  };
  for (int i = 0; i < 200; ++i) frame();
  for (auto _ : state) frame();
  std::int32_t live = 0;
  for (std::int32_t i = 0; i < w.world->GetParticleCount(); ++i) {
    live += w.world->GetParticleRecord(i).live ? 1 : 0;
  }
  state.counters["live"] = live;
}
BENCHMARK(BM_ParticleSystemsFrame)->Unit(benchmark::kMillisecond);

// The killing hit (flash, burst, blast fragment) and the fragment's first blast among 1,000
// objects within its range.
void BM_Explosion(benchmark::State& state) {
  EffectsWorld w;
  std::mt19937 random(13);
  std::uniform_real_distribution<double> place(-300.0, 300.0);
  std::set<WorldObject*> near;
  for (int i = 0; i < 1000; ++i) {
    WorldObject* o =
        w.Add("config=objects.box", place(random), place(random), place(random) + 2000);
    o->SetDestructible(false);
    near.insert(o);
  }
  w.world->UpdateVisuals(0.02f);
  for (auto _ : state) {
    state.PauseTiming();
    WorldObject* bomb = w.Add("config=objects.bomb", 0, 0, 2000);
    bomb->SetExplosiveStrength(4000.0f);
    state.ResumeTiming();
    bomb->ApplyDamage(w.world->ToCameraSpace(bomb->GetPosition()), 1000.0f, Vector(0, 0, 1),
                      nullptr, WorldObject::kDamageShot);
    for (std::int32_t i = w.world->GetTableCount() - 1; i >= 0; --i) {
      if (auto* fragment = dynamic_cast<DebrisObject*>(w.world->GetObjectAt(i))) {
        fragment->Update(0.02f);
        fragment->RemoveFromWorld(true);
        break;
      }
    }
    state.PauseTiming();
    // Everything the explosion left (bomb, flash, debris pieces) goes.
    for (std::int32_t i = 0; i < w.world->GetTableCount(); ++i) {
      WorldObject* o = w.world->GetObjectAt(i);
      if (o && !near.contains(o)) o->RemoveFromWorld(false);
    }
    w.world->LateUpdate(0.02f);
    for (std::int32_t i = 0; i < w.world->GetParticleCount(); ++i) {
      w.world->GetParticleRecord(i).live = 0;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Explosion)->Unit(benchmark::kMicrosecond);

}  // namespace
