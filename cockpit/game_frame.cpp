#include "cockpit/game_frame.h"

#include "cockpit/cockpit_state.h"
#include "cockpit/frame_drawing.h"
#include "cockpit/hud/hud_builder.h"
#include "cockpit/player_action.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "world/dimension.h"

namespace {

constexpr std::int32_t kSetPlayerCraft = -2;

// The player craft's axes of the last frame it lived: the death camera looks along them.
struct LastPlayerAxes {
  Vector forward;
  Vector up;
};

// Phase 2: the world a jump left pending becomes the current one, and the player craft is set
// again in it (focus, HUD, camera).
void SwitchPendingWorld(Engine& engine) {
  if (!engine.pendingDimension) return;
  engine.SwitchToDimension(engine.pendingDimension);
  CurrentDimension = AsDimension(engine.pendingDimension);
  if (PlayerCraft) {
    engine.SetFocus(nullptr);
    engine.SetFocus(PlayerCraft);
    PerformPlayerAction(kSetPlayerCraft, PlayerCraft->GetId(), 0);
  }
  engine.pendingDimension = nullptr;
}

// Phase 4, first step: a camera sequence of the world hides the HUD and the overlay.
void HideHudDuringCameraSequence() {
  if (HudVisible && CurrentDimension && CurrentDimension->GetAnimatorCount() > 0) {
    HudVisible = false;
  }
}

// Phase 6: the windows of the current screen get the mouse (the free camera and the view-mode-4
// look take it instead once they steer).
void SteerView(Engine& engine) { engine.UpdateWindows(); }

// Phase 7: when the current world gave the renderer's scenes away, the Engine's current world
// takes its place, with its hyperspace link, and the HUD follows the player craft.
void FollowWorldChange(Engine& engine) {
  if (CurrentDimension && CurrentDimension == AsDimension(engine.currentDimension) &&
      CurrentDimension->GetWorldScene()) {
    return;
  }
  CurrentDimension = AsDimension(engine.currentDimension);
  HyperspaceLinkDimension = CurrentDimension ? CurrentDimension->GetHyperspaceLink() : nullptr;
  BuildHud(PlayerCraft);
}

// Phase 11: the player craft's axes while it lives.
void KeepPlayerAxes(LastPlayerAxes& axes) {
  if (!PlayerCraft || !CurrentDimension || !CurrentDimension->GetObjectByHandle(PlayerHandle)) {
    return;
  }
  axes.forward = PlayerCraft->GetForwardAxis();
  axes.up = PlayerCraft->GetUpAxis();
}

}  // namespace

float RunGameFrame(std::uint32_t milliseconds) {
  Engine& engine = *gEngine;
  SwitchPendingWorld(engine);                           // phase 2
  if (PlayerCraft) HideHudDuringCameraSequence();       // phase 4
  SteerView(engine);                                    // phase 6
  FollowWorldChange(engine);                            // phase 7
  static LastPlayerAxes lastAxes;                       // phase 8
  UpdateFrameTiming(static_cast<float>(milliseconds));  // phase 9
  // Phase 10: a jump completed during the update; the next frame switches worlds.
  if (engine.pendingDimension) return gFrameClock.framesPerSecond;
  KeepPlayerAxes(lastAxes);            // phase 11
  DrawFrame();                         // phase 14
  RefreshAtFrameEnd();                 // phase 15
  return gFrameClock.framesPerSecond;  // phase 16
}
