// The click handlers of the map screens' buttons and of the function panel's tactical button:
// they open the system map or the star map as the main loop's map view, change its view and
// return to the game. Every view change lasts a second. The maps outlive the player craft:
// without one, "View player" does nothing and "Engage autopilot" only plays the refusal sound.
#pragma once

class Button;

// The system map in tactical view around the player (in a hyperspace world the star map).
void OpenSystemMap(Button* button);
// The system map around the player, close (mode 2) and tactical (mode 3) in turn.
void SystemMapViewPlayer(Button* button);
// The whole star system.
void SystemMapViewSystem(Button* button);
// The autopilot towards the player's target, then back to the game.
void SystemMapEngageAutopilot(Button* button);
// The star map of the current world's section.
void OpenStarMap();
// The star map around the player, only in a hyperspace world.
void StarMapViewPlayer(Button* button);
// The whole section.
void StarMapViewCluster(Button* button);
// The autopilot towards the selected star system's portal (in hyperspace: the target).
void StarMapEngageAutopilot(Button* button);
// Back to the game.
void CloseMapScreen(Button* button);
