// The in-flight HUD for the player craft: built once, re-bound to the player craft later.
#pragma once

#include <cstdint>

class Craft;

// The radio message frame's own width; a narrow screen narrows it (FitMessageFrameToScreen).
inline constexpr std::int32_t kRadioFrameWidth = 700;

// Takes the craft's affiliation record for the current world and its size class and asks for the
// hyperdrive list. The first call builds the HUD's windows on the game screen (radio message
// frame, crosshair and scanner, fuel gauge, function panel with its buttons, the two status
// windows, the closed "Objectives", "Hyperdrive" and "Cargo" pop-ups, the last two on top, and
// the map screens), fills the Cargo window and leaves the current screen as it was; once they
// exist a call re-binds them to the player craft (focus, world camera, handle, camera shake,
// scanner, fuel maximum). Callers pass the player craft. A null craft does nothing.
void BuildHud(Craft* craft);
