// The display mode, the Engine's console variables, and the material lookup by name.

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "engine/sound/sound_driver.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "script/evaluate.h"

namespace {

[[noreturn]] void FailDisplayMode(const char* text) {
  MessageBoxA(nullptr, text, "OV:V Error", MB_OK);
  plat::Exit(plat::kExitStartupFailure, plat::ExitKind::Fatal);
}

}  // namespace

void Engine::SetVideoMode(bool wantFullScreen, const char* title) {
  gameMouseMoved = true;
  fullScreen = wantFullScreen ? 1 : 0;
  fullScreenActive = fullScreen != 0 ? 1 : 0;
  if (fullScreen == 0) {
    if (!renderer->SetWindowedMode(screenWidth, screenHeight, title)) {
      FailDisplayMode("Error setting windowed display mode");
    }
  } else if (!renderer->SetFullscreenMode(screenWidth, screenHeight, 32, title)) {
    FailDisplayMode("Error setting full screen display mode");
  }
  environmentCube = renderer->CreateCubeRenderTarget(32, 32);
  console = new Console();

  console->RegisterIntVariable("vid_xres", &screenWidth);
  console->RegisterIntVariable("vid_yres", &screenHeight);
  console->RegisterIntVariable("vid_fullscreen", &fullScreen);
  console->RegisterIntVariable("vid_anisolevel", &anisotropyLevel);
  console->RegisterIntVariable("vid_line_aa", &lineAntialiasing);
  console->RegisterIntVariable("vid_dynamic_lighting", &dynamicLighting);
  console->RegisterFloatVariable("vid_glowamount", &glowAmount);
  console->RegisterFloatVariable("kb_repeat", &keyRepeat);
  console->RegisterFloatVariable("sfx_min_distance", &soundMinDistance);
  console->RegisterFloatVariable("sfx_max_distance", &soundMaxDistance);
  console->RegisterFloatVariable("sound_music_volume", &soundSystem->musicVolume);
  console->RegisterIntVariable("sound_use_hw", &hardwareSound);
  SetNumberOrAdd("fullscreen", fullScreen);
  SetNumberOrAdd("resolution", screenWidth);
  console->RegisterIntVariable("g_last_loaded_object", &lastLoadedObjectId);

  activeSoundDriver = nullptr;
  SetScriptCurrentObject(this);
  if (Factories().setGlobalEngine) Factories().setGlobalEngine(this);
  if (Factories().worldSimSetEngine) Factories().worldSimSetEngine(this);
}

void Engine::LoadVideoGrain() {
  grainAdditiveMaterial = FindMaterial("videograin-add");
  grainMultiplyMaterial = FindMaterial("videograin-mul");
}

RenderMaterial* Engine::FindMaterial(const char* name, int /*unused*/) {
  // The renderer keeps its materials indexed by the first word of their names.
  return renderer ? renderer->FindMaterial(name ? name : "") : nullptr;
}
