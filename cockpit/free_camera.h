// The free camera's flight with the mouse buttons and its speed keys, the turning of the
// player craft towards the look direction or the mouse pointer by view mode, and the velocity
// alignment key.
#pragma once

// The fastest and slowest the free camera's speed factor gets with numpad plus and minus.
inline constexpr float kFreeCameraSpeedMin = 1e-3f;
inline constexpr float kFreeCameraSpeedMax = 1e6f;

// View mode 4: the pointer steers the craft while the right mouse button is held and the free
// camera is off; otherwise the mouse looks around.
void RefreshMouseLook();

// With a player craft: free-camera flight, craft turning by view mode, numpad plus and minus
// (held), L.
void FlyAndTurnPlayerCraft();
