// The drawing phase of the game frame and the refreshes at its end.
#pragma once

// The world's particle pass, the drawing-phase clocks, the frame's input (from the second frame
// on), the environment cube of the first frames and the world's scene; then the windows of the
// current screen and the mouse cursor over it.
void DrawFrame();

// The screen fade, the centre texts, the finished frame shown, the per-frame queues emptied,
// the environment cube renewed every five seconds, and the camera view and cursor requests of
// the frame served.
void RefreshAtFrameEnd();
