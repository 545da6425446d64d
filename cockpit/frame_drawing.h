// The drawing phase of the game frame and the refreshes at its end.
#pragma once

#include "core/string.h"

class Engine;
struct Vector;

// The dust drift, the world's particle pass, the drawing-phase clocks, the frame's input (from
// the second frame on), the environment cube of the first frames, the dust streaks and the
// world's scene; then the video grain and, while the HUD shows with "sys_debug" set, the
// statistics overlay.
void DrawFrame();

// The dust records (the Engine's line list) move against the camera's movement; one that ends
// beyond the dust radius comes back on a random side, a tenth nearer.
void DriftDust(const Vector& cameraMovement);

// The statistics of the overlay: frames per second, particles, scene objects and lines, the
// music's action and desperation levels, the game time and the player craft's distance from
// the camera, one a line.
String StatisticsText(Engine& engine);

// The screen fade, the centre texts, the finished frame shown, the per-frame queues emptied,
// the environment cube renewed every five seconds, and the requests of the frame served: the
// cargo window, the destinations list with the objectives list, the camera view and cursor.
void RefreshAtFrameEnd();
