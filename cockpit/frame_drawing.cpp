#include "cockpit/frame_drawing.h"

#include <algorithm>

#include "cockpit/camera_views.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hard_keys.h"
#include "cockpit/hud/cargo_window.h"
#include "cockpit/hud/crosshair_setup.h"
#include "cockpit/hud/death_menu.h"
#include "cockpit/hud/gauge_panel.h"
#include "cockpit/hud/hyperdrive_list.h"
#include "cockpit/hud/objectives_list.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/startup.h"
#include "engine/input/fixed_keys.h"
#include "engine/ports/presentation.h"
#include "engine/sound/music_manager.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

constexpr float kShakeClockWrap = 2.0f;
constexpr float kEnvironmentCubeSeconds = 5.0f;
const Color kDustColor(0.1f, 1.0f, 1.3f);
// The video grain is drawn at full strength from this amount up, and ends below 1.
constexpr float kGrainStrengthPerAmount = 0.04f;
constexpr float kGrainDecay = 0.75f;
constexpr int kOverlayNoCursor = -999;

RenderScene* GameScene() { return gStartup.worldScene; }

RenderScene* SecondScene() { return CurrentDimension ? CurrentDimension->GetScene2D() : nullptr; }

void AdvanceDrawingClocks(float frameSeconds) {
  ShakeClock += frameSeconds;
  EnvCubeTimer += frameSeconds;
  if (ShakeClock > kShakeClockWrap) ShakeClock = 0.0f;
}

// The grain over the world, fading by a quarter a frame (more on slow frames).
void DrawGrain(Engine& engine) {
  if (VideoGrain <= 0.0f) return;
  engine.DrawVideoGrain(std::clamp(VideoGrain * kGrainStrengthPerAmount, 0.0f, 1.0f));
  const float t = std::clamp(engine.frameSeconds, 0.0f, 1.0f);
  VideoGrain = (1.0f - t) * kGrainDecay * VideoGrain;
  if (VideoGrain < 1.0f) VideoGrain = 0.0f;
}

// The world's name and the run-time figures at the right edge, while the HUD shows. A
// developer's tool: only with "sys_debug" set, never over a player's HUD.
void DrawStatistics(Engine& engine) {
  if (gStartup.debugSwitch <= 0) return;
  if (!PlayerCraft || !HudVisible || !SmallFont || !CurrentDimension) return;
  const int x = engine.screenWidth - 100;
  const float middle = static_cast<float>(engine.screenHeight) * 0.5f;
  SmallFont->Print(x, static_cast<int>(middle - 20.0f), 1.0f, Color(1.0f, 1.0f, 1.0f),
                   CurrentDimension->GetFullName(), 0.0f, 0, kOverlayNoCursor);
  SmallFont->Print(x, static_cast<int>(middle), 1.0f, Color(1.0f, 0.0f, 0.0f),
                   StatisticsText(engine).GetText(), 0.0f, 0, kOverlayNoCursor);
}

// The speed dial (0 during a jump) and the fuel bar follow the player craft.
void FeedGauges(Craft& craft) {
  if (FunctionPanel)
    FunctionPanel->SetNumber(craft.inHyperspace ? 0.0f : craft.GetVelocityRef().GetLength());
  if (FuelGauge) FuelGauge->SetValue(craft.hydrogen);
}

// Right Shift puts the player craft back into the world's scene at full throttle.
void ReattachOnRightShift(Engine& engine) {
  if (!engine.WasKeyPressed(FixedKeyCode(FixedKeyId::kFullThrottle)) || !PlayerCraft ||
      !CurrentDimension)
    return;
  CurrentDimension->DetachFromScene(PlayerCraft);
  CurrentDimension->AttachToScene(PlayerCraft);
  PlayerCraft->SetThrottle(1.0f);
}

// The cursor and camera view of a changed view mode (view mode 2 keeps both).
void ApplyViewModeChange(Engine& engine) {
  if (ViewMode == 3 || ViewMode == 4) {
    engine.SelectCursor(1);
    SetCameraView(1);
  } else if (ViewMode == 1) {
    engine.SelectCursor(0);
    SetCameraView(1);
  }
  ViewModeChanged = false;
}

}  // namespace

void DriftDust(const Vector& cameraMovement) {
  if (!gLineList) return;
  const Vector d = cameraMovement * -1.0f;
  for (std::int32_t i = 0; i < gLineCount; ++i) {
    LineEntry& dust = gLineList[i];
    if (!dust.used) continue;
    dust.centre += d / dust.factor;
    dust.extent = d;
    dust.color = kDustColor;
    if (dust.centre.GetLength() > kDustRadius) {
      dust.centre = dust.centre * -1.0f * 0.9f;
      dust.centre.Rotate(RandomDustRotation());
    }
  }
}

String StatisticsText(Engine& engine) {
  Dimension* world = CurrentDimension;
  const MusicManager* music = engine.musicManager;
  const RenderScene* scene = GameScene();
  const float craftDistance =
      PlayerCraft && world ? world->ToCameraSpace(PlayerCraft->GetPosition()).GetLength() : 0.0f;
  String text = String("FPS: ").ConcatFloat(gFrameClock.framesPerSecond);
  text = (text + " \nparticles: ").ConcatInt(world ? world->GetLiveParticleCount() : 0);
  text = (text + "\nvparticles:").ConcatInt(world ? world->GetVisibleParticleCount() : 0);
  text =
      (text + "\nObjs:").ConcatInt(engine.activeScene ? engine.activeScene->GetObjectCount() : 0);
  text = (text + "\nLines: ").ConcatInt(scene ? scene->GetLineCount() : 0);
  text = (text + "\nSnda: ").ConcatFloat(music ? music->GetActionLevel() : 0.0f);
  text = (text + "\nSndd: ").ConcatFloat(music ? music->GetDesperationLevel() : 0.0f);
  text = (text + "\nGET: ").ConcatFloat(engine.gameTime);
  return (text + "\nRTC: ").ConcatFloat(craftDistance);
}

void DrawFrame() {
  Engine& engine = *gEngine;
  const float frameSeconds = engine.frameSeconds;
  // The movement the world measured in the previous frame's particle pass.
  if (CurrentDimension) DriftDust(CurrentDimension->GetCameraDisplacement());
  if (CurrentDimension) CurrentDimension->ParticlePass(frameSeconds);
  AdvanceDrawingClocks(frameSeconds);
  // The first frame leaves the input alone; the key tests of the next frame read this update.
  if (gFrameClock.frameCounter > 1) engine.UpdateInput(frameSeconds);
  if (gFrameClock.frameCounter < 2) {
    engine.UpdateEnvironmentCube(SecondScene());
    EnvCubeTimer = 0.0f;
  }
  DrawLineList();
  if (RenderScene* scene = GameScene()) scene->Render();
  DrawGrain(engine);
  DrawStatistics(engine);
}

void RefreshAtFrameEnd() {
  Engine& engine = *gEngine;
  if (PlayerCraft) FeedGauges(*PlayerCraft);
  ReattachOnRightShift(engine);
  // The time-scaled step: fades run faster under the fast time scale.
  UpdateScreenFade(engine.gameStep);
  // Centre texts wait while a camera sequence (a cut scene) holds the HUD hidden, and while the
  // death menu is shown, so that they never cross its panel.
  if (gFrameClock.frameCounter > 1) {
    engine.UpdateScreenMessages(CameraSequenceRuns() || DeathMenuShown());
  }
  if (RenderScene* scene = GameScene()) scene->Present();
  engine.ResetFrameQueues();
  if (EnvCubeTimer > kEnvironmentCubeSeconds) {
    engine.RenderEnvironmentCube(SecondScene());
    EnvCubeTimer = 0.0f;
  }
  if (CargoWindowDirty) RefreshCargoWindow();
  // The objectives list has no request of its own: it follows the destinations.
  if (HyperdriveListDirty) {
    RebuildHyperdriveList();
    if (HudObjectivesList) HudObjectivesList->Refresh();
  }
  if (PendingCameraView > 0) {
    SetCameraView(PendingCameraView);
    PendingCameraView = -1;
  }
  if (ViewModeChanged) ApplyViewModeChange(engine);
}
