/*
 * Moves the main loop between the game and the two map screens through shared globals: StateView
 * names the map, GameState says whether a map is up, and GameStateChanged announces the switch.
 * The view handlers first open their map if it is not showing and then change its view. The
 * autopilot handlers return to the game only after they have found something to fly to.
 */
#include "cockpit/maps/map_handlers.h"

#include "cockpit/autopilot_engage.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/maps/star_map.h"
#include "cockpit/maps/system_map.h"
#include "craft/craft.h"
#include "engine/core/game_state.h"
#include "world/dimension.h"
#include "world/star_system.h"

namespace {

constexpr std::int32_t kMapDenialSound = 9803;
constexpr float kMapViewSeconds = 1.0f;

bool PlayerInHyperspace() { return CurrentDimension && CurrentDimension->hyperspace; }

void ShowMapScreen(MapViewPort* map) {
  StateView = map;
  GameState = kStateMapView;
  GameStateChanged = true;
}

// Both tests are needed: the two maps share one game state, and closing a map leaves StateView
// pointing at it.
bool IsMapOpen(const MapViewPort* map) { return GameState == kStateMapView && StateView == map; }

// Close (mode 2) and tactical (mode 3) views around the player, in turn.
void ViewAroundPlayer(ZoomableMap& map) {
  if (!PlayerCraft) return;
  // Any mode other than 2 leads to the close view, so from the whole-system view (mode 1) the
  // first click gives close and the next one tactical.
  if (map.GetViewMode() == 2) {
    map.SetView(3, -3.0f, PlayerCraft->GetPosition(), kMapViewSeconds, PlayerCraft);
  } else {
    map.SetView(2, -2.0f, PlayerCraft->GetPosition(), kMapViewSeconds, PlayerCraft);
  }
}

void EngageTowardsTarget(const zObject& soundOwner) {
  if (!PlayerCraft) {
    PlayOwnedSound(kMapDenialSound, soundOwner);
    return;
  }
  zObject* target = PlayerCraft->GetTarget();
  // Without a target the map stays open and no sound is played.
  if (!target) return;
  EngageAutopilot(target);
  CloseMapScreen(nullptr);
}

}  // namespace

void OpenSystemMap(Button* /*button*/) {
  if (PlayerInHyperspace()) {
    OpenStarMap();
    return;
  }
  if (!TheSystemMap) return;
  ShowMapScreen(TheSystemMap);
  TheSystemMap->SetCenterObject(CurrentDimension);
  // The map opens without a player craft too; it then keeps the view it had.
  if (PlayerCraft) {
    TheSystemMap->SetView(3, -3.0f, PlayerCraft->GetPosition(), kMapViewSeconds, PlayerCraft);
  }
}

void SystemMapViewPlayer(Button* button) {
  if (!TheSystemMap) return;
  if (!IsMapOpen(TheSystemMap)) OpenSystemMap(button);
  ViewAroundPlayer(*TheSystemMap);
}

void SystemMapViewSystem(Button* button) {
  if (!TheSystemMap || !CurrentDimension) return;
  if (!IsMapOpen(TheSystemMap)) OpenSystemMap(button);
  TheSystemMap->SetView(1, -1.0f, CurrentDimension->GetSunPosition(), kMapViewSeconds, nullptr);
}

void SystemMapEngageAutopilot(Button* /*button*/) {
  if (TheSystemMap) EngageTowardsTarget(*TheSystemMap);
}

void OpenStarMap() {
  if (!TheStarMap) return;
  ShowMapScreen(TheStarMap);
  // With no current world the star map still opens, with a null centre object.
  TheStarMap->SetCenterObject(CurrentDimension ? CurrentDimension->GetHyperspaceLink() : nullptr);
}

void StarMapViewPlayer(Button* /*button*/) {
  if (!TheStarMap) return;
  if (!IsMapOpen(TheStarMap)) OpenStarMap();
  // The map has been opened by now, so outside hyperspace the click still shows it and the refusal
  // sound follows.
  if (!PlayerInHyperspace()) {
    PlayOwnedSound(kMapDenialSound, *TheStarMap);
    return;
  }
  ViewAroundPlayer(*TheStarMap);
}

void StarMapViewCluster(Button* /*button*/) {
  if (!TheStarMap || !CurrentDimension) return;
  if (!IsMapOpen(TheStarMap)) OpenStarMap();
  if (Dimension* link = CurrentDimension->GetHyperspaceLink()) {
    TheStarMap->SetView(1, -1.0f, link->GetSunPosition(), kMapViewSeconds, nullptr);
  }
}

void StarMapEngageAutopilot(Button* /*button*/) {
  if (!TheStarMap) return;
  // In hyperspace the player's target is used instead of a portal. A missing craft goes the same
  // way, because the helper plays the refusal sound for it.
  if (PlayerInHyperspace() || !PlayerCraft) {
    EngageTowardsTarget(*TheStarMap);
    return;
  }
  StarSystem* selected = TheStarMap->GetSelected();
  Dimension* link = CurrentDimension ? CurrentDimension->GetHyperspaceLink() : nullptr;
  // The portal of the selected system carries its name.
  zObject* portal = selected && link ? link->FindObjectByName(selected->GetName()) : nullptr;
  if (!portal) return;
  EngageAutopilot(portal);
  CloseMapScreen(nullptr);
}

void CloseMapScreen(Button* /*button*/) {
  GameState = kStateGame;
  GameStateChanged = true;
}
