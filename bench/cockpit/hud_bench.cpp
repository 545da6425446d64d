// The in-flight HUD's pass over a star system of N crafts of three sides in targeting mode 1,
// the player's craft among them with a hostile target: the microseconds of one frame's HUD
// (travel line, crosshair, target, the brackets of every object, the label pick) on the null
// renderer. The frame is shown and the label list emptied outside the timing.
#include <benchmark/benchmark.h>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "bench/ai/three_sides.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/hud_drawing.h"
#include "engine/core/startup.h"
#include "platform/render/halcyx3d.h"

namespace {

void BM_HudPassTargetingModeOne(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  ResetCockpitState();
  StartCockpit(system.world);
  system.engine->currentDimension = system.world;
  gStartup.worldScene = system.world->GetWorldScene();
  PlayerCraft = system.player;
  PlayerCraft->GetHandleInto(PlayerHandle);
  PlayerSystemRecord = system.sides[0]->FindSystemRecord(system.world);
  PlayerSystemRecord->RefreshHostiles();
  system.crafts[1]->GetHandleInto(system.player->targetHandle);
  system.world->SetCameraTarget(system.player, 1, 1);
  system.Frame();
  system.world->ParticlePass(0.02f);
  RenderScene* scene = system.world->GetWorldScene();
  for (auto _ : state) {
    DrawInFlightHud();
    state.PauseTiming();
    benchmark::DoNotOptimize(system.engine->labelCount);
    scene->Present();
    system.engine->ResetFrameQueues();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetLabel("crafts of three sides; mode 1, a hostile target");
  gStartup.worldScene = nullptr;
  ResetCockpitState();
}
BENCHMARK(BM_HudPassTargetingModeOne)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
