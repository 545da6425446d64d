// One frame of game state 1 (flying): a pending world switch, the frame timing with the
// world's update passes, the world drawn through its camera with its particles, the windows of
// the current screen, the screen fade, presenting. Returns the frames per second.
#pragma once

#include <cstdint>

float RunGameFrame(std::uint32_t milliseconds);
