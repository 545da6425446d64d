// The one entry through which the player's bound key actions and the program's internal
// cockpit requests act on the cockpit state; installed as the Engine's action callback.
#pragma once

#include <cstdint>

// Request -1 sets the game state to argument 1 and, when argument 2 is above 0, the menu
// state's screen to argument 2, to be applied at the next pass of the main loop.
void PerformPlayerAction(std::int32_t code, std::int32_t argument1, std::int32_t argument2);
