#include "cockpit/hard_keys.h"

#include "cockpit/camera_views.h"
#include "cockpit/cockpit_keys.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/free_camera.h"
#include "cockpit/player_action.h"
#include "cockpit/target_selection.h"
#include "cockpit/view_steering.h"
#include "cockpit/wingmen.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/startup.h"
#include "engine/input/fixed_keys.h"
#include "engine/input/keyb3.h"
#include "world/animators.h"
#include "world/dimension.h"

namespace {

using namespace cockpit_key;

constexpr float kFastTimeScale = 16.0f;

// H is read once a frame and its modifiers pick the row; Ctrl and left Alt are tested below.
static_assert(FixedKeyCode(FixedKeyId::kWingmenHelp) ==
              FixedKeyCode(FixedKeyId::kTargetBattleStations));
static_assert(FixedKeyCode(FixedKeyId::kHideHud) ==
              FixedKeyCode(FixedKeyId::kTargetBattleStations));
static_assert(FixedKeyRow(FixedKeyId::kWingmenAttack).modifier == KeyModifier::kCtrl);
static_assert(FixedKeyRow(FixedKeyId::kWingmenHelp).modifier == KeyModifier::kCtrl);
static_assert(FixedKeyRow(FixedKeyId::kHideHud).modifier == KeyModifier::kLeftAlt);
static_assert(FixedKeyRow(FixedKeyId::kSelfDestruct).modifier == KeyModifier::kLeftAlt);

// Ctrl+A, Ctrl+H: the player asks once; every wingman acts, only the first answers aloud.
void AskWingmen(const char* phrase, const char* request) {
  Craft* player = AsCraftObject(PlayerCraft);
  if (!player) return;
  std::int32_t count = 0;
  ForEachWingman(*player, [&](Craft& wingman) {
    if (count == 0) player->SayPhrase(phrase, false);
    ++count;
    wingman.AnswerWingmanRequest(request, count == 1);
  });
}

// H: the target toggles its battle stations (with its child crafts).
void ToggleTargetBattleStations() {
  Craft* player = AsCraftObject(PlayerCraft);
  if (!player || !CurrentDimension) return;
  Craft* target = AsCraftObject(CurrentDimension->GetObjectByHandle(player->targetHandle));
  if (!target) return;
  target->alertOn = false;
  target->SetBattleStations(!target->IsAtBattleStations(), 1);
}

// F6: the camera stays where its object is (one radius back) or follows the player craft.
void ToggleCameraFollow() {
  Dimension* world = CurrentDimension;
  if (!world) return;
  if (WorldObject* followed = AsWorld(world->GetCameraTarget())) {
    const Vector back = Vector(0.0f, 0.0f, -1.0f) * followed->GetRadius();
    world->SetCameraOffset(Position::AddVector(followed->GetPosition(), back));
    world->SetCameraTarget(nullptr, 1, 0);
  } else {
    world->SetCameraTarget(PlayerCraft, 1, 1);
    if (WorldObject* now = AsWorld(world->GetCameraTarget())) {
      world->SetCameraOffset(Position::FromVector(Vector(0.0f, 0.0f, -1.0f) * now->GetRadius()));
    }
    ReselectPlayer();
  }
  CameraReattachPending = true;
}

// F5: the free camera on or off, back in view mode 1; no cursor while it flies.
void ToggleFreeCamera() {
  ViewMode = 1;
  FreeCamera = !FreeCamera;
  if (gEngine) gEngine->SelectCursor(FreeCamera ? -1 : 0);
}

// F7 resets the time scale; otherwise F8 switches it between normal and fast.
void ReadTimeScaleKeys() {
  float& scale = gFrameClock.timeScale;
  if (FixedKeyPressedOnce(FixedKeyId::kNormalTime)) {
    scale = 1.0f;
  } else if (FixedKeyPressedOnce(FixedKeyId::kFastTime)) {
    scale = scale <= 1.0f ? kFastTimeScale : 1.0f;
  }
}

// R: the target (top-level) leaves the renderer's scene and comes back.
void RefreshTargetInScene() {
  Craft* player = AsCraftObject(PlayerCraft);
  Dimension* world = CurrentDimension;
  if (!player || !world || player->targetHandle.id <= 0) return;
  WorldObject* target = AsWorld(world->GetObjectByHandle(player->targetHandle));
  if (!target || target->GetParent()) return;
  world->DetachFromScene(target);
  world->AttachToScene(target);
}

// N: a camera sequence around the player craft; the HUD hides until it ends.
void StartCameraSequence() {
  WorldObject* craft = AsWorld(PlayerCraft);
  Dimension* world = CurrentDimension;
  if (!craft || !world) return;
  const Vector mount = world->GetCameraPositionAt(1);
  if (world->GetCameraTarget()) {
    Position place;
    world->FindFreePosition(place, craft->GetPosition(), 0.1f * craft->GetRadius(), nullptr);
    auto* move = new CameraMoveAnimator(place, nullptr, 0.0f);
    move->next = new CameraTrackAnimator(craft, mount.x, mount.y, mount.z, 4.0f);
    world->QueueAnimator(move);
  }
  auto* move = new CameraMoveAnimator(Position::FromVector(mount), craft, 2.0f);
  auto* track = new CameraTrackAnimator(craft, mount.x, mount.y, mount.z, 2.0f);
  track->callback = [](std::int32_t) { ReselectPlayer(); };
  move->next = track;
  world->QueueAnimator(move);
  HudVisible = false;
}

// The first pressed of F1-F4, M, T, Y, U, R and N acts; the later ones are not read.
void ReadOneViewOrTargetKey() {
  if (FixedKeyPressedOnce(FixedKeyId::kView1)) {
    ViewOnePreset = !ViewOnePreset;
    SetCameraView(1);
  } else if (FixedKeyPressedOnce(FixedKeyId::kView2)) {
    SetCameraView(2);
  } else if (FixedKeyPressedOnce(FixedKeyId::kView3)) {
    SetCameraView(3);
  } else if (FixedKeyPressedOnce(FixedKeyId::kView4)) {
    SetCameraView(4);
  } else if (FixedKeyPressedOnce(FixedKeyId::kTargetingMode)) {
    ToggleTargetingMode();
  } else if (FixedKeyPressedOnce(FixedKeyId::kNextTarget)) {
    SelectNextTarget();
  } else if (FixedKeyPressedOnce(FixedKeyId::kPreviousTarget)) {
    SelectPreviousTarget();
  } else if (FixedKeyPressedOnce(FixedKeyId::kNearestTarget)) {
    SelectNearestTarget();
  } else if (FixedKeyPressedOnce(FixedKeyId::kRedrawTarget)) {
    RefreshTargetInScene();
  } else if (FixedKeyPressedOnce(FixedKeyId::kCameraFlight)) {
    StartCameraSequence();
  }
}

}  // namespace

bool CtrlHeld() { return Keyb3IsDown(kLeftCtrl) || Keyb3IsDown(kRightCtrl); }

bool AltHeld() { return Keyb3IsDown(kLeftAlt) != 0; }

void ReadKeysBeforePlayerTest() {
  if (PlayerCraft) {
    const bool ctrl = CtrlHeld();
    const bool alt = AltHeld();
    if (ctrl && FixedKeyPressedOnce(FixedKeyId::kWingmenAttack))
      AskWingmen("request-attack", "req_attack");
    // H is read once: its modifiers choose among its three rows.
    if (FixedKeyPressedOnce(FixedKeyId::kTargetBattleStations)) {
      if (alt) {
        HudVisible = !HudVisible;
      } else if (ctrl) {
        AskWingmen("request-help", "req_cover");
      } else {
        ToggleTargetBattleStations();
      }
    }
    if (alt && FixedKeyPressedOnce(FixedKeyId::kSelfDestruct)) {
      if (WorldObject* craft = AsWorld(PlayerCraft)) craft->RemoveFromWorld(true);
    }
  }
  if (FixedKeyPressedOnce(FixedKeyId::kCameraFollow)) ToggleCameraFollow();
  if (FixedKeyPressedOnce(FixedKeyId::kMoveToCamera) && gStartup.debugSwitch != 0 && PlayerCraft &&
      CurrentDimension) {
    if (WorldObject* craft = AsWorld(PlayerCraft)) {
      craft->SetPosition(CurrentDimension->GetCameraOffset());
    }
  }
  if (FixedKeyPressedOnce(FixedKeyId::kFreeCamera)) ToggleFreeCamera();
  ReadTimeScaleKeys();
}

bool CameraSequenceRuns() { return CurrentDimension && CurrentDimension->GetAnimatorCount() > 0; }

void ReattachCameraIfPending() {
  if (!CameraReattachPending) return;
  CameraReattachPending = false;
  Dimension* world = CurrentDimension;
  if (!world) return;
  // Emptying the queue ends a running camera sequence (a view chosen, the player's craft set
  // again after docking): the HUD it hid shows again, as at the sequence's own end.
  if (world->GetAnimatorCount() > 0) {
    world->ClearAnimators();
    HudVisible = true;
  }
  zObject* followed = world->GetCameraTarget();
  if (!followed) return;
  ViewForward = world->GetViewDirection();
  if (ViewMode >= 1 && ViewMode <= 4) world->SetCameraTarget(followed, 1, ViewMode == 2 ? 0 : 1);
}

void ReadViewAndTargetKeys() {
  if (!PlayerCraft) return;
  ReadOneViewOrTargetKey();
  Dimension* world = CurrentDimension;
  // The HUD stays hidden while a camera sequence runs.
  if (HudVisible && CameraSequenceRuns()) HudVisible = false;
  // The window under the pointer as the last poll left it: the windows take this frame's
  // pointer only later in the frame, and a click made with a move belongs to where it lands.
  if (!FreeCamera && FixedKeyPressedOnce(FixedKeyId::kPickTarget) && gEngine &&
      !gEngine->FindWidgetAt(nullptr)) {
    PickTargetWithMouse();
  }
  ReattachCameraIfPending();
  if (ViewMode == 4) RefreshMouseLook();
  if (FixedKeyPressedOnce(FixedKeyId::kFog)) {
    ColorSettingFlag = !ColorSettingFlag;
    if (world) world->SetFogActive(ColorSettingFlag);
  }
}
