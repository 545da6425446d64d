// The cockpit's state: module variables that live for the whole run and that the game frame,
// the player actions and the HUD read and write (there is no cockpit object).
//
// Shared with the engine rather than kept here: the game flow (`GameState`, `GameStateChanged`,
// the menu state's screen `MenuStateScreen`, the map-view object `StateView` and the fade-in
// request `FadeInRequest`, engine/core/game_state.h); the frame figures (`gFrameClock`'s
// `timeScale`, `gameStep`, `framesPerSecond` and `frameCounter`, engine/core/frame_timing.h);
// and what start-up makes (`gStartup`'s game and killed screens, "sys_debug", the default world
// and its scene, engine/core/startup.h).
#pragma once

#include <cstdint>
#include <vector>

#include "core/position.h"
#include "engine/ports/object_handle.h"
#include "platform/math/math.h"

class Craft;
class Dimension;
struct AffiliationSystemRecord;
class UIWidget;
class GaugePanel;
class TargetMarker;
class StatusWindow;
class ObjectivesList;
class SystemMap;
class StarMap;
class SelectionView;
class FontPort;
class RenderMaterial;

// Player and world.
extern Craft* PlayerCraft;
extern ObjectHandle PlayerHandle;
extern Dimension* CurrentDimension;
extern Dimension* HyperspaceLinkDimension;
extern AffiliationSystemRecord* PlayerSystemRecord;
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
extern const float MaxThrottle;
extern bool ColorSettingFlag;
extern const float UiSoundVolume;

// The HUD's windows (built once; null until then) and its resources.
extern GaugePanel* FunctionPanel;
extern GaugePanel* FuelGauge;
extern TargetMarker* HudTargetMarker;
extern StatusWindow* PlayerStatusPanel;
extern StatusWindow* TargetStatusPanel;
extern UIWidget* HyperdriveWindow;
extern std::vector<UIWidget*> HyperdriveButtons;
extern UIWidget* CargoWindow;
extern SelectionView* CargoGrid;
extern Vector2D CargoButtonsOrigin;
extern ObjectivesList* HudObjectivesList;
extern SystemMap* TheSystemMap;
extern StarMap* TheStarMap;
extern UIWidget* DeathMenuWindow;
extern bool HudVisible;
extern bool CockpitReady;
extern FontPort* HudFont;
extern FontPort* SmallFont;
// Pictures are renderer materials.
extern RenderMaterial* CrosshairTexture1;
extern RenderMaterial* CrosshairTexture2;
extern RenderMaterial* TargetCornerTexture;
extern RenderMaterial* CrosshairLineMaterial;

// Requests served at the end of the frame.
extern bool CargoWindowDirty;
extern bool HyperdriveListDirty;

// Frame figures.
extern float EnvCubeTimer;
extern float DeathTime;

// Back to the values at program start (the tests' fresh game).
void ResetCockpitState();
// Start-up: the world the player is in is the default world made by the game initialisation.
void StartCockpit(Dimension* defaultWorld);
