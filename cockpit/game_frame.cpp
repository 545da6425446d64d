#include "cockpit/game_frame.h"

#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

// The world switch a jump left pending: the new world takes the renderer's scenes.
void SwitchPendingWorld(Engine& engine) {
  if (!engine.pendingDimension) return;
  engine.SwitchToDimension(engine.pendingDimension);
  CurrentDimension = AsDimension(engine.pendingDimension);
  engine.pendingDimension = nullptr;
}

// The world that holds the renderer's scenes, when the current one gave them away.
void FollowWorldChange(Engine& engine) {
  if (CurrentDimension && CurrentDimension == engine.currentDimension) return;
  CurrentDimension = AsDimension(engine.currentDimension);
}

void DrawWorld(Engine& engine, float frameSeconds) {
  Dimension* world = CurrentDimension;
  RenderScene* scene = world ? world->GetWorldScene() : engine.activeScene;
  if (!scene) return;
  scene->BeginFrame();
  engine.ResetFrameQueues();
  if (world) world->ParticlePass(frameSeconds);
  scene->Render();
  DrawLineList();
  // Draws what the frame queued (flares) and reads the input.
  engine.UpdateInput(frameSeconds);
  engine.DrawWindows(nullptr);
  engine.DrawMouseCursor();
  UpdateScreenFade(frameSeconds);
  scene->EndFrame();
}

}  // namespace

float RunGameFrame(std::uint32_t milliseconds) {
  Engine& engine = *gEngine;
  SwitchPendingWorld(engine);
  engine.UpdateWindows();
  FollowWorldChange(engine);
  UpdateFrameTiming(static_cast<float>(milliseconds));
  // A jump during the update: the switch and the rest wait for the next frame.
  if (engine.pendingDimension) return gFrameClock.framesPerSecond;
  DrawWorld(engine, engine.frameSeconds);
  return gFrameClock.framesPerSecond;
}
