// The cockpit's state: module variables that live for the whole run and that the game frame,
// the player actions and the HUD read and write (there is no cockpit object). The game flow
// (game state, its changed flag), the time scale, the game step and the frames per second are
// the main loop's and the frame timing's (engine/core).
#pragma once

#include <cstdint>

#include "core/position.h"
#include "engine/ports/object_handle.h"
#include "platform/math/math.h"

class zObject;
class Dimension;

// Player and world.
extern zObject* PlayerCraft;
extern ObjectHandle PlayerHandle;
extern Dimension* CurrentDimension;
extern Dimension* HyperspaceLinkDimension;
extern bool PlayerIsLarge;

// Views and camera.
extern std::int32_t ViewMode;
extern bool ViewModeChanged;
extern std::int32_t PendingCameraView;
extern bool ViewOnePreset;
extern bool CameraReattachPending;
extern bool FreeCamera;
extern float FreeCameraSpeed;
extern Position FreeCameraMove;
extern bool MouseLookActive;
extern Vector LookAngles;
extern float LookRadius;
extern float CameraShake;
extern float LastCameraShake;
extern float ShakeClock;
extern float VideoGrain;
extern float CameraFovDivisor;

// Targeting and controls.
extern std::int32_t TargetingMode;
extern std::int32_t HoveredLabelId;
extern float ThrottleSetting;
extern float MaxThrottle;
extern bool ColorSettingFlag;
extern float UiSoundVolume;

// HUD and requests served at the end of the frame.
extern bool HudVisible;
extern bool CockpitReady;
extern bool CargoWindowDirty;
extern bool HyperdriveListDirty;
extern bool ScreenFadeIn;

// Frame figures.
extern float EnvCubeTimer;
extern float DeathTime;

// Back to the values at program start (the tests' fresh game).
void ResetCockpitState();
