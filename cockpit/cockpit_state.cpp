/*
 * Gives the cockpit's shared variables their storage and keeps the start values of the changeable
 * ones together in one reset function. That function also runs during static initialisation,
 * before the game makes its default world; StartCockpit then fills in the current world. A reset
 * only clears the pointers and deletes nothing they refer to.
 */
#include "cockpit/cockpit_state.h"

Craft* PlayerCraft;
ObjectHandle PlayerHandle;
Dimension* CurrentDimension;
Dimension* HyperspaceLinkDimension;
AffiliationSystemRecord* PlayerSystemRecord;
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
// Constants take no part in the reset. The header's extern declaration gives this const external
// linkage; without it the name would be local to this file.
const float MaxThrottle = 1.0f;
bool ColorSettingFlag;
const float UiSoundVolume = 0.75f;
GaugePanel* FunctionPanel;
GaugePanel* FuelGauge;
TargetMarker* HudTargetMarker;
StatusWindow* PlayerStatusPanel;
StatusWindow* TargetStatusPanel;
UIWidget* HyperdriveWindow;
std::vector<UIWidget*> HyperdriveButtons;
UIWidget* CargoWindow;
SelectionView* CargoGrid;
Vector2D CargoButtonsOrigin;
ObjectivesList* HudObjectivesList;
SystemMap* TheSystemMap;
StarMap* TheStarMap;
UIWidget* DeathMenuWindow;
bool HudVisible;
bool CockpitReady;
FontPort* HudFont;
FontPort* SmallFont;
RenderMaterial* CrosshairTexture1;
RenderMaterial* CrosshairTexture2;
RenderMaterial* TargetCornerTexture;
RenderMaterial* CrosshairLineMaterial;
bool CargoWindowDirty;
bool HyperdriveListDirty;
float EnvCubeTimer;
float DeathTime;

// The initialiser at the end of the file calls this. Variables of one file are initialised from
// top to bottom, so those with constructors, such as HyperdriveButtons, must stay defined above
// that initialiser.
void ResetCockpitState() {
  PlayerCraft = nullptr;
  PlayerHandle = ObjectHandle{0, 0};
  CurrentDimension = HyperspaceLinkDimension = nullptr;
  PlayerSystemRecord = nullptr;
  PlayerIsLarge = false;
  ViewMode = 1;
  // Makes the first frame end apply view mode 1: cursor 0 and camera view 1.
  ViewModeChanged = true;
  // The frame end serves only values above 0, so -1 means no request.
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
  ColorSettingFlag = false;
  FunctionPanel = FuelGauge = nullptr;
  HudTargetMarker = nullptr;
  PlayerStatusPanel = TargetStatusPanel = nullptr;
  HyperdriveWindow = CargoWindow = DeathMenuWindow = nullptr;
  HyperdriveButtons.clear();
  CargoGrid = nullptr;
  CargoButtonsOrigin = Vector2D();
  HudObjectivesList = nullptr;
  TheSystemMap = nullptr;
  TheStarMap = nullptr;
  HudVisible = true;
  CockpitReady = false;
  HudFont = SmallFont = nullptr;
  CrosshairTexture1 = CrosshairTexture2 = TargetCornerTexture = nullptr;
  CrosshairLineMaterial = nullptr;
  // Both requests start set, so the first frame end fills the cargo window and the destinations
  // list.
  CargoWindowDirty = true;
  HyperdriveListDirty = true;
  EnvCubeTimer = DeathTime = 0.0f;
}

// Must follow any reset, which would set the world back to null.
void StartCockpit(Dimension* defaultWorld) { CurrentDimension = defaultWorld; }

namespace {

// The values at program start.
const bool kInitialised = (ResetCockpitState(), true);

}  // namespace
