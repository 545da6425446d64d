// A world of 1,000 crafts, each with a shield, a turret at battle stations and a target (the
// next craft): the milliseconds of the world's Update and LateUpdate per frame, on the null
// renderer.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "platform/fs/fs.h"
#include "platform/random/random.h"
#include "platform/render/inspect.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"
#include "world/dimension.h"

namespace {

class Fleet {
 public:
  explicit Fleet(int count) {
    plat::CurrentOptions() = plat::Options();
    plat::CurrentOptions().headless = true;
    plat::win::SetHeadless(true);
    plat::Srand(7);
    plat::fs::SetCurrentDirectory(OV_WORLD_DATA);
    engine_ = new Engine(1024, 768);
    gEngine = engine_;
    engine_->SetVideoMode(false, "bench");
    plat::render::MutableFrameLog(engine_->renderer).capacity = 2;
    RegisterObjectSettings(engine_);
    world = new Dimension("dimension-bench", "", 500);
    engine_->SetActiveScene(world->GetWorldScene());
    world->Activate();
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
  ~Fleet() {
    world->Clear();
    delete world;
    engine_->ShutdownDevices();
    delete engine_;
    gEngine = nullptr;
  }

  void Frame() {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }

  Dimension* world = nullptr;

 private:
  Engine* engine_ = nullptr;
};

void BM_CraftFrame(benchmark::State& state) {
  Fleet fleet(static_cast<int>(state.range(0)));
  fleet.Frame();
  for (auto _ : state) fleet.Frame();
  state.SetLabel("crafts with shield, turret and target; Update + LateUpdate");
}
BENCHMARK(BM_CraftFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
