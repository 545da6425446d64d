// The internal requests of the player-action dispatcher: the game state, the player craft and
// its target, refresh requests, the time scale, the fade-in and the cockpit's readiness.
#include "cockpit/camera_views.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/cargo_window.h"
#include "cockpit/hud/crosshair_setup.h"
#include "cockpit/hud/hud_builder.h"
#include "cockpit/hud/objectives_list.h"
#include "cockpit/player_action_rows.h"
#include "cockpit/target_change.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "ui/widgets/ui_widget.h"
#include "world/dimension.h"

namespace player_action {

void SetGameState(std::int32_t, std::int32_t state, std::int32_t screen) {
  // Only the main loop's five states; anything else would leave it in none.
  if (state < kStateGame || state > kStateMovie) return;
  GameState = state;
  if (screen > 0) MenuStateScreen = screen;
  GameStateChanged = true;
}

void SetPlayerCraft(std::int32_t, std::int32_t objectId, std::int32_t) {
  // A burst of video noise, also when the request then fails.
  VideoGrain = 0.5f;
  Craft* craft =
      CurrentDimension ? AsCraftObject(CurrentDimension->FindObjectById(objectId, false)) : nullptr;
  if (!craft) return;
  Engine& engine = *gEngine;
  PlayerCraft = craft;
  CurrentDimension->SetCameraTarget(craft, 1, 1);
  BuildHud(craft);
  // The view of a large craft (4) turns a small one's view with the mouse and keeps the pointer
  // from the HUD's windows: a small craft steers by the pointer in its own view mode (3).
  if (ViewMode == 4 && !PlayerIsLarge) {
    ViewMode = 3;
    ViewModeChanged = true;
  }
  engine.SetFocus(craft);
  craft->GetHandleInto(PlayerHandle);
  // A large craft starts at its camera mount 1, a small one behind the chase camera.
  ViewOnePreset = PlayerIsLarge;
  SetCameraView(1);
  PendingCameraView = 1;
  engine.SelectCursor(0);
  CargoWindowDirty = true;
  if (CargoWindow) CargoWindow->SetDisabled(true);
  FadeInRequest = true;
}

void MarkDestinationsChanged(std::int32_t, std::int32_t, std::int32_t) {
  CargoWindowDirty = true;
  HyperdriveListDirty = true;
}

void CargoSelectionChanged(std::int32_t, std::int32_t, std::int32_t) { UpdateCargoButtons(); }

void ResetCameraView(std::int32_t, std::int32_t, std::int32_t) {
  SetCameraView(1);
  if (!FreeCamera) {
    if (ViewMode == 1) gEngine->SelectCursor(0);
    if (ViewMode == 3) gEngine->SelectCursor(1);
  }
  CameraReattachPending = true;
}

void NormalTime(std::int32_t, std::int32_t, std::int32_t) { gFrameClock.timeScale = 1.0f; }

void RefreshObjectives(std::int32_t, std::int32_t, std::int32_t) {
  if (HudObjectivesList) HudObjectivesList->Refresh();
}

// The object id is looked up in the current world (pending additions not searched); an id
// below 1 or one that names nothing does nothing, so the target cannot be cleared this way.
void SetTarget(std::int32_t, std::int32_t objectId, std::int32_t) {
  if (!PlayerCraft || !CurrentDimension || objectId < 1) return;
  if (zObject* object = CurrentDimension->FindObjectById(objectId, false)) SetPlayerTarget(object);
}

void DropPlayer(std::int32_t, std::int32_t, std::int32_t) {
  PlayerCraft = nullptr;
  gEngine->DestroyObjectives();
}

void FadeIn(std::int32_t, std::int32_t, std::int32_t) { FadeInRequest = true; }

void SetUpCockpit(std::int32_t, std::int32_t, std::int32_t) { SetupCrosshairAndFonts(); }

}  // namespace player_action
