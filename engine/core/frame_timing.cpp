#include "engine/core/frame_timing.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "engine/ports/factions.h"
#include "engine/ports/world.h"
#include "platform/render/halcyx3d.h"
#include "script/deferred_release.h"

FrameClock gFrameClock;
ScreenFade gScreenFade;
LineEntry* gLineList = nullptr;
std::int32_t gLineCount = kLineListSize;

namespace {

// The frame time limited to 0.2 s, to 0.03 s of change and to about 10 % of the last one.
float SmoothFrameSeconds(float milliseconds, float previous, float largestChange) {
  float dt = milliseconds / 1000.0f;
  if (dt > 0.2f) dt = 0.2f;
  if (std::fabs(dt - previous) > largestChange) {
    dt = dt < previous ? previous - largestChange : previous + largestChange;
  }
  if (previous > 0.001f) {
    // A frame of no time counts as a fall without limit.
    const float r = dt > 0.0f ? 1.0f - previous / dt : -INFINITY;
    if (r > 0.1f) dt = previous * 1.1f;
    if (r < -0.1f) dt = previous * 0.9f;
  }
  return dt;
}

}  // namespace

void UpdateFrameTiming(float milliseconds) {
  Engine& engine = *gEngine;
  // What scripts destroyed last frame (a world cleared by a console line they ran) goes now,
  // before any of them runs again.
  ReleaseObjectsAfterScriptRuns();
  FrameClock& clock = gFrameClock;
  const float dt =
      SmoothFrameSeconds(milliseconds, clock.previousFrameSeconds, clock.largestChange);
  clock.previousFrameSeconds = dt;
  engine.frameSeconds = dt;

  float step = 0.02f;
  while (step + step < dt) step += step;
  clock.gameStep = step;
  const float gameDt = step * clock.timeScale;
  engine.gameStep = gameDt;
  engine.gameTime += gameDt;

  if (engine.worldSimulation) engine.worldSimulation->Update(gameDt);
  engine.UpdateTimersAndScripts(gameDt);
  ++clock.frameCounter;

  ++clock.fpsSlot;
  clock.fpsRing[clock.fpsSlot % 10] = gameDt;
  float sum = 0.0f;
  for (float entry : clock.fpsRing) sum += entry;
  clock.framesPerSecond = sum > 0.0f ? 10.0f / sum : 0.0f;

  DimensionPort* world = engine.currentDimension;
  if (!world) return;
  world->Update(gameDt);
  if (!engine.pendingDimension) {
    world->UpdateVisuals(gameDt);
    world->CollideObjects(gameDt);
    world->LateUpdate(gameDt);
  }
}

void UpdateScreenFade(float seconds) {
  ScreenFade& fade = gScreenFade;
  if (FadeInRequest) {
    fade.remaining -= seconds;
    if (fade.remaining > 0.0f) {
      fade.level = fade.remaining / kFadeSeconds;
    } else {
      FadeInRequest = false;
      fade.remaining = kFadeSeconds;
      fade.level = 0.0f;
    }
  }
  if (fade.level > 0.0f) {
    Engine& engine = *gEngine;
    engine.DrawQuad2D(-5, -5, engine.screenWidth + 5, engine.screenHeight + 10,
                      Color(0.0f, 0.0f, 0.0f), 1.0f - fade.level);
  }
}

void DrawLineList() {
  DimensionPort* world = gEngine->currentDimension;
  if (!gLineList || !world || !world->GetWorldScene()) return;
  RenderScene* scene = world->GetWorldScene();
  const Vector direction = scene->GetCamera()->GetViewDirection();
  for (std::int32_t i = 0; i < gLineCount; ++i) {
    const LineEntry& line = gLineList[i];
    if (!line.used || line.centre.GetDotWith(direction) <= 0.0f) continue;
    scene->DrawLine3D(line.material, line.centre - line.extent * 0.5f, line.extent,
                      line.centre.GetLength() / 50.0f, line.color, 0.0f, 0, 1);
  }
}

String FormatCoordinateText(const Vector& v) {
  char text[160];
  std::snprintf(text, sizeof text, "(%2.2f,%2.2f,%2.2f)", v.x / 2000.0f, v.y / 2000.0f,
                v.z / 2000.0f);
  return String(text);
}

void ResetFrameClock() {
  gFrameClock = FrameClock();
  gScreenFade = ScreenFade();
}
