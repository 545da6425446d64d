// The script functions that move the camera: camera_moveto (a move to a point fixed to an
// object) and camera_track (a look at such a point). Each makes a timed animator of the
// script's world and answers its id; a call that names an animator (a1) chains the new one
// after it. The forms (0, 0) give the camera back to the cockpit (camera_moveto) or drop every
// queued animator (camera_track).
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterCameraScriptFunctions();
