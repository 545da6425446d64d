// The player's death: noticed when the player craft's handle no longer resolves in the
// current world. The death lines, the "killed" screen with its menu (usable after 5 seconds of
// game time) and a camera that slowly turns about the craft's last up axis. While the craft
// lives, its last forward and up axes are kept for that camera.
#pragma once

#include "platform/math/math.h"

extern Vector LastPlayerForward;
extern Vector LastPlayerUp;

// The taunt after a death for a draw of the random generator (0 to 32767).
const char* DeathTaunt(int randomDraw);

// Once per frame after the world's update, when no world switch is pending.
void UpdatePlayerState();

// Back to the values at program start (the tests' fresh game).
void ResetPlayerDeath();
