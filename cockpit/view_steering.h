// Where the mouse goes each frame (free look, free orbit, the view-mode-4 look around a large
// craft, or the HUD windows), the free camera's move, the hit shake, and the look direction
// the world camera gets for the frame.
#pragma once

#include "platform/math/math.h"

// The cockpit look direction and up vector that the keys and the steering turn and the world
// camera is given every frame.
extern Vector ViewForward;
extern Vector ViewUp;

// The look vertical component the free look stops at, and the view-mode-4 vertical limit.
inline constexpr float kFreeLookVerticalLimit = 0.9f;
inline constexpr float kLookAngleLimit = 1.4137167f;

// The mouse routing, the free camera's move and the look direction with the camera shake.
void SteerView();

// After the player commands: the mouse back to the centre in view mode 4 while it looks
// around, and F8 (released) marks the cargo window for refresh.
void RunLateViewChecks();

// Back to the values at program start (the tests' fresh game).
void ResetViewSteering();
