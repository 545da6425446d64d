// N AI crafts of three affiliations in one world (blue against red and mute), each with a mind
// (awareness on) running an attack, an area patrol or a follow order: the milliseconds of the
// world's frame (Update and LateUpdate) with every craft active and with every craft suspended,
// on the null renderer; the frame is presented outside the measured time.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "ai/affiliation.h"
#include "ai/ai_action_area_patrol.h"
#include "ai/ai_action_attack.h"
#include "ai/ai_action_follow.h"
#include "ai/ai_mind.h"
#include "bench/bench_world_host.h"
#include "craft/craft.h"
#include "world/dimension.h"

namespace {

class AIWorld : public BenchWorldHost {
 public:
  AIWorld(int count, bool suspended) : BenchWorldHost(7, 500) {
    for (const char* name : {"blue", "red", "mute"}) {
      sides.push_back(std::make_unique<Affiliation>(
          name, (std::string("config=affiliations.") + name).c_str()));
      engine->affiliations.push_back(sides.back().get());
    }
    sides[0]->SetEnemy(sides[1].get());
    sides[0]->SetEnemy(sides[2].get());
    sides[1]->SetEnemy(sides[0].get());
    sides[2]->SetEnemy(sides[0].get());
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-20000.0f, 20000.0f);
    std::vector<Craft*> crafts;
    for (int i = 0; i < count; ++i) {
      auto* craft = new Craft("fighter", "config=crafts.benchfighter", nullptr);
      craft->SetAffiliation(sides[static_cast<std::size_t>(i % 3)].get());
      craft->SetPosition(Position::FromDoubles(place(random), place(random), place(random)));
      // Suspended crafts stay suspended: the viewer is farther than their range.
      if (suspended) craft->SetIgnoreRange(1.0f);
      craft->JoinDimension(world);
      crafts.push_back(craft);
    }
    for (int i = 0; i < count; ++i) {
      Craft* craft = crafts[static_cast<std::size_t>(i)];
      auto* mind = new AIMind(craft);
      craft->aiMind = mind;
      // Attack, patrol and follow (of the side's craft before) in turn.
      switch ((i / 3) % 3) {
        case 0:
          mind->SubmitAction(new AIActionAttack(), false);
          break;
        case 1:
          mind->SubmitAction(new AIActionAreaPatrol(craft->GetPosition(), 3000.0f, 0.0f), false);
          break;
        default: {
          Craft* leader = crafts[static_cast<std::size_t>(i - 3)];
          craft->InitWingCommander(leader);
          mind->SubmitAction(new AIActionFollow(craft->WingFormationPosition(), leader), false);
          break;
        }
      }
    }
    // The orders under way before the measurement.
    for (int frame = 0; frame < 50; ++frame) {
      Frame();
      Present();
    }
  }
  ~AIWorld() {
    world->Clear();
    engine->affiliations.clear();
    sides.clear();
  }
  AIWorld(const AIWorld&) = delete;
  AIWorld& operator=(const AIWorld&) = delete;

  void Frame() {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }
  // The frame the screen shows, which takes the drawn path markers off the scene's queue.
  void Present() {
    RenderScene* scene = world->GetWorldScene();
    scene->BeginFrame();
    scene->Render();
    scene->EndFrame();
  }

  std::vector<std::unique_ptr<Affiliation>> sides;
};

void BM_AIWorldFrame(benchmark::State& state) {
  AIWorld system(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    system.Frame();
    state.PauseTiming();
    system.Present();
    state.ResumeTiming();
  }
  state.SetLabel(state.range(1) ? "all suspended" : "all active");
}
BENCHMARK(BM_AIWorldFrame)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
