// The player-action dispatcher: the one entry through which the player's bound key actions
// (codes 1 to 34 of the key-binding file) and the program's internal cockpit requests (-1 to
// -12) act on the player craft and the cockpit state. Installed as the Engine's action callback.
#pragma once

#include <cstdint>

// Bound actions are ignored while either Ctrl key is held; requests are not. Codes without a
// row (0, 16-20, 27-29, -7 and everything outside -12..34) do nothing, as does a code whose
// needs (player craft, target, component) are not met.
void PerformPlayerAction(std::int32_t code, std::int32_t argument1, std::int32_t argument2);

// Prints the text as a radio line from the player craft's affiliation's system speaker;
// nothing without a player craft with an affiliation.
void ShowActionMessage(const char* text);

// Sets the current player craft again (request -2), then shows the HUD.
void ReselectPlayer();
