// Draws a frame's 2D items in call order over the current viewport, which shows the layout
// (width x height layout pixels, (0,0) top-left).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/render/frame.h"
#include "platform/render/gl/device.h"

namespace plat::render::gl {

// Draws the frame's items[first..] (all by default).
void DrawOverlay(Device& device, const Frame& frame, float layoutWidth, float layoutHeight,
                 std::size_t first = 0);

// The index of the last item that hides everything drawn under it (3D passes, bloom and the
// items before it), or none: an untextured rectangle over the whole layout, opaque or so nearly
// that what lies under it moves no channel of the 8-bit image (a screen fade at its start).
// Drawing from it gives the same pixels as drawing everything.
std::optional<std::size_t> LastCover(const std::vector<Item2D>& items, float layoutWidth,
                                     float layoutHeight);

// The colour a cover (LastCover) gives every pixel under it: the 8-bit value drawing it writes,
// as 0..1 channels that clear to that value.
Color CoverColor(const Item2D& cover);

}  // namespace plat::render::gl
