#include "cockpit/game_frame.h"

#include "cockpit/battle_keys.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/frame_drawing.h"
#include "cockpit/free_camera.h"
#include "cockpit/hard_keys.h"
#include "cockpit/hud/hud_builder.h"
#include "cockpit/player_action.h"
#include "cockpit/player_death.h"
#include "cockpit/view_steering.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "world/dimension.h"

namespace {

constexpr std::int32_t kSetPlayerCraft = -2;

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

}  // namespace

float RunGameFrame(std::uint32_t milliseconds) {
  Engine& engine = *gEngine;
  SwitchPendingWorld(engine);                           // phase 2
  ReadKeysBeforePlayerTest();                           // phase 3
  ReadViewAndTargetKeys();                              // phase 4 (needs the player craft)
  FlyAndTurnPlayerCraft();                              // phase 5 (needs the player craft)
  SteerView();                                          // phase 6
  FollowWorldChange(engine);                            // phase 7
  UpdateFrameTiming(static_cast<float>(milliseconds));  // phase 9
  // Phase 10: a jump completed during the update; the next frame switches worlds.
  if (engine.pendingDimension) return gFrameClock.framesPerSecond;
  UpdatePlayerState();  // phase 11
  ReadBattleKeys();     // phase 12 (needs the player craft)
  RunLateViewChecks();  // phase 13
  DrawFrame();          // phase 14: the world
  RefreshAtFrameEnd();  // phase 15
  return gFrameClock.framesPerSecond;
}
