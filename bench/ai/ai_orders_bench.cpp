// N AI crafts of three affiliations in one world (blue against red and mute, and they against
// blue), each with a mind (awareness on) running an attack, an area patrol or a follow order:
// the milliseconds of the world's frame (Update and LateUpdate) with every craft active and
// with every craft suspended, on the null renderer; the frame is presented outside the
// measured time. The crafts stand in a cube 40,000 units wide, or (constant density) in one
// holding 200 crafts per such cube, so that each craft sees as many others at any count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "ai/ai_action_area_patrol.h"
#include "ai/ai_action_attack.h"
#include "ai/ai_action_follow.h"
#include "ai/ai_mind.h"
#include "bench/ai/three_sides.h"

namespace {

class AIWorld : public ThreeSides {
 public:
  AIWorld(int count, bool suspended, bool constantDensity)
      : ThreeSides(count, constantDensity ? 20000.0f * std::cbrt(count / 200.0f) : 20000.0f) {
    sides[1]->SetEnemy(sides[0].get());
    sides[2]->SetEnemy(sides[0].get());
    for (std::size_t i = 0; i < crafts.size(); ++i) {
      Craft* craft = crafts[i];
      // Suspended crafts stay suspended: the viewer is farther than their range.
      if (suspended) craft->SetIgnoreRange(1.0f);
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
          Craft* leader = crafts[i - 3];
          craft->InitWingCommander(leader);
          mind->SubmitAction(new AIActionFollow(craft->WingFormationPosition(), leader), false);
          break;
        }
      }
    }
    // The orders under way and the awareness settled before the measurement: the minds scan
    // a few crafts a frame, so at 1,000 crafts they take hundreds of frames to know all they
    // can see. Frames run in chunks until a chunk leaves the crafts' awareness as it found it.
    const int most = 100 + 4 * count;
    for (int frame = 0, before = -1; frame < most;) {
      for (int i = 0; i < kWarmUpChunk; ++i, ++frame) {
        Frame();
        Present();
      }
      const int now = AwarenessTotal();
      if (now == before) break;
      before = now;
    }
  }

  static constexpr int kWarmUpChunk = 100;

  // The entries of every mind's awareness.
  int AwarenessTotal() const {
    int total = 0;
    for (Craft* craft : crafts) total += static_cast<AIMind*>(craft->aiMind)->GetAwarenessCount();
    return total;
  }

  // The frame the screen shows, which takes the drawn path markers off the scene's queue.
  void Present() {
    RenderScene* scene = world->GetWorldScene();
    scene->BeginFrame();
    scene->Render();
    scene->EndFrame();
  }
};

void BM_AIWorldFrame(benchmark::State& state) {
  AIWorld system(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
  for (auto _ : state) {
    system.Frame();
    state.PauseTiming();
    system.Present();
    state.ResumeTiming();
  }
  state.SetLabel(std::string(state.range(1) ? "all suspended" : "all active") +
                 (state.range(2) ? ", constant density" : ""));
}
BENCHMARK(BM_AIWorldFrame)
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
