#include "cockpit/cockpit_state.h"

zObject* PlayerCraft;
ObjectHandle PlayerHandle;
Dimension* CurrentDimension;
Dimension* HyperspaceLinkDimension;
bool PlayerIsLarge;
std::int32_t ViewMode;
bool ViewModeChanged;
std::int32_t PendingCameraView;
bool ViewOnePreset;
bool CameraReattachPending;
bool FreeCamera;
float FreeCameraSpeed;
Position FreeCameraMove;
bool MouseLookActive;
Vector LookAngles;
float LookRadius;
float CameraShake;
float LastCameraShake;
float ShakeClock;
float VideoGrain;
float CameraFovDivisor;
std::int32_t TargetingMode;
std::int32_t HoveredLabelId;
float ThrottleSetting;
float MaxThrottle;
bool ColorSettingFlag;
float UiSoundVolume;
bool HudVisible;
bool CockpitReady;
bool CargoWindowDirty;
bool HyperdriveListDirty;
bool ScreenFadeIn;
float EnvCubeTimer;
float DeathTime;

void ResetCockpitState() {
  PlayerCraft = nullptr;
  PlayerHandle = ObjectHandle{0, 0};
  CurrentDimension = nullptr;
  HyperspaceLinkDimension = nullptr;
  PlayerIsLarge = false;
  ViewMode = 1;
  ViewModeChanged = true;
  PendingCameraView = -1;
  ViewOnePreset = false;
  CameraReattachPending = true;
  FreeCamera = false;
  FreeCameraSpeed = 1.0f;
  FreeCameraMove = Position();
  MouseLookActive = false;
  LookAngles = Vector();
  LookRadius = 0.0f;
  CameraShake = LastCameraShake = ShakeClock = VideoGrain = 0.0f;
  CameraFovDivisor = 2.8f;
  TargetingMode = 1;
  HoveredLabelId = -1;
  ThrottleSetting = 0.0f;
  MaxThrottle = 1.0f;
  ColorSettingFlag = false;
  UiSoundVolume = 0.75f;
  HudVisible = true;
  CockpitReady = false;
  CargoWindowDirty = true;
  HyperdriveListDirty = true;
  ScreenFadeIn = false;
  EnvCubeTimer = DeathTime = 0.0f;
}

namespace {

// The values at program start.
const bool kInitialised = (ResetCockpitState(), true);

}  // namespace
