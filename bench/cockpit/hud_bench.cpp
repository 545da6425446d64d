// The in-flight HUD's pass over a star system of N crafts of three sides in targeting mode 1,
// the player's craft among them with a hostile target: the microseconds of one frame's HUD
// (travel line, crosshair, target, the brackets of every object, the label pick) on the null
// renderer. The HUD draws with the bundled game's fonts and pictures, set up as the game sets
// them up. The frame is shown and the label list emptied outside the timing; the items drawn
// per frame are counted (the corners among them; the rest are the crosshair and the target's
// label), and a frame without a bracket corner or anything else is an error.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "bench/ai/three_sides.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/crosshair_setup.h"
#include "cockpit/hud/hud_drawing.h"
#include "core/data_paths.h"
#include "engine/core/startup.h"
#include "engine/ports/factories.h"
#include "platform/fs/fs.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "ui/link/presentation_factories.h"

namespace {

// The game folder the scripts and pictures come from, as the Engine's start sets it.
void UseGameFolder(Engine& engine, const char* folder) {
  plat::fs::SetCurrentDirectory(folder);
  SetBaseDataDirectory((plat::fs::CurrentDirectory() + "\\").c_str());
  engine.renderer->SetResourceDirectory("gfx", 1);
}

// The HUD's fonts and pictures from the bundled game folder, read as its start-up script reads
// them; the crafts stay those of the test folder.
void LoadBundledHud(Engine& engine) {
  RegisterPresentationFactories(Factories());
  UseGameFolder(engine, OV_GAME_DATA);
  for (const char* file : {"fonts.ini", "interface.ini", "material_settings.ini"}) {
    engine.ExecuteConsoleCommand((std::string("process(") + file + ")").c_str());
  }
  SetupCrosshairAndFonts();
  UseGameFolder(engine, OV_WORLD_DATA);
}

void BM_HudPassTargetingModeOne(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  ResetCockpitState();
  gStartup.worldScene = system.world->GetWorldScene();
  LoadBundledHud(*system.engine);
  // Entering flight makes the world scene the active one: the fonts draw there.
  system.engine->SetActiveScene(system.world->GetWorldScene());
  StartCockpit(system.world);
  system.engine->currentDimension = system.world;
  PlayerCraft = system.player;
  PlayerCraft->GetHandleInto(PlayerHandle);
  PlayerSystemRecord = system.sides[0]->FindSystemRecord(system.world);
  PlayerSystemRecord->RefreshHostiles();
  system.crafts[1]->GetHandleInto(system.player->targetHandle);
  system.world->SetCameraTarget(system.player, 1, 1);
  system.Frame();
  system.world->ParticlePass(0.02f);
  RenderScene* scene = system.world->GetWorldScene();
  IHalcyx3D* renderer = system.engine->renderer;
  std::size_t items = 0, corners = 0, frames = 0;
  for (auto _ : state) {
    DrawInFlightHud();
    state.PauseTiming();
    benchmark::DoNotOptimize(system.engine->labelCount);
    scene->Present();
    if (const plat::render::Frame* frame = plat::render::LastFrame(renderer)) {
      items += frame->items.size();
      corners += static_cast<std::size_t>(
          std::count_if(frame->items.begin(), frame->items.end(), [](const auto& item) {
            return item.material != nullptr && item.material == TargetCornerTexture;
          }));
    }
    ++frames;
    system.engine->ResetFrameQueues();
    state.ResumeTiming();
  }
  if (corners == 0 || items == corners) state.SkipWithError("the HUD drew no bracket or no label");
  state.counters["items"] = benchmark::Counter(
      static_cast<double>(items) / static_cast<double>(std::max<std::size_t>(frames, 1)));
  state.counters["corners"] = benchmark::Counter(
      static_cast<double>(corners) / static_cast<double>(std::max<std::size_t>(frames, 1)));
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
