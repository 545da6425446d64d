// What the cockpit draws with, made once per run when the game first needs it: the HUD fonts,
// the crosshair and target-corner pictures, the game camera's view, the dust that streaks past
// the player and the first player craft.
#pragma once

struct Rotation;

// The dust field: records of the Engine's line list, placed around the viewer.
inline constexpr float kDustRadius = 500.0f;

// Runs once (sets CockpitReady first). A missing "arial" font or crosshair picture is a fatal
// data error: a box, then exit code 2. A missing "smallfont" falls back to "arial" with a
// warning.
void SetupCrosshairAndFonts();

// A random rotation: three angles in -pi..pi, drawn for the third, second and first angle.
Rotation RandomDustRotation();
