#include "cockpit/frame_drawing.h"

#include "cockpit/camera_views.h"
#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/startup.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

constexpr float kShakeClockWrap = 2.0f;
constexpr float kEnvironmentCubeSeconds = 5.0f;

RenderScene* GameScene() { return gStartup.worldScene; }

RenderScene* SecondScene() { return CurrentDimension ? CurrentDimension->GetScene2D() : nullptr; }

void AdvanceDrawingClocks(float frameSeconds) {
  ShakeClock += frameSeconds;
  EnvCubeTimer += frameSeconds;
  if (ShakeClock > kShakeClockWrap) ShakeClock = 0.0f;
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

void DrawFrame() {
  Engine& engine = *gEngine;
  const float frameSeconds = engine.frameSeconds;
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
  engine.DrawWindows(nullptr);
  engine.DrawMouseCursor();
}

void RefreshAtFrameEnd() {
  Engine& engine = *gEngine;
  // The time-scaled step: fades run faster under the fast time scale.
  UpdateScreenFade(engine.gameStep);
  if (gFrameClock.frameCounter > 1) engine.UpdateScreenMessages();
  if (RenderScene* scene = GameScene()) scene->Present();
  engine.ResetFrameQueues();
  if (EnvCubeTimer > kEnvironmentCubeSeconds) {
    engine.RenderEnvironmentCube(SecondScene());
    EnvCubeTimer = 0.0f;
  }
  if (PendingCameraView > 0) {
    SetCameraView(PendingCameraView);
    PendingCameraView = -1;
  }
  if (ViewModeChanged) ApplyViewModeChange(engine);
}
