// The keys the game frame reads directly from the input library, before the world's update:
// wingman requests, the HUD toggle, the target's battle stations, self-destruct, the camera
// and time-scale keys (read with or without a player craft), then the view keys, the
// targeting keys, the camera sequence, the mouse pick, the camera re-attach and the colour key.
// Each pressed-once key is read once per frame: the library answers only the first query.
#pragma once

// Ctrl+A, Alt+H, Ctrl+H, H, Alt+K (with a player craft), F6, F9, F5, F7 and F8.
void ReadKeysBeforePlayerTest();

// With a player craft: the first pressed of F1-F4, M, T, Y, U, R, N; the HUD hidden while a
// camera sequence runs; the mouse pick; the pending camera re-attach; the view-mode-4 look
// flag; F.
void ReadViewAndTargetKeys();

// A camera sequence runs in the current world (a chain in its animator queue): the HUD hides
// and the centre texts wait while it does.
bool CameraSequenceRuns();

// The camera's re-attach to its followed object by view mode, when one is pending; it ends a
// running camera sequence, which shows the HUD again.
void ReattachCameraIfPending();
