// The four cockpit camera views of the player craft: the chase camera or camera mount 1
// (view 1) and the craft's camera mounts 2 to 4, placed on the current world's camera.
#pragma once

#include <cstdint>

// Attaches the world camera to the player craft as the view mode needs, unless the camera
// already follows an object.
void UpdateCameraForView();

// Places the world camera for view 1 to 4 and shows the HUD; any other view only shows it.
void SetCameraView(std::int32_t view);
