// Draws a video pass: black over the viewport, the video's current picture at its place in the
// layout.
#pragma once

#include "platform/render/frame.h"
#include "platform/render/gl/device.h"

namespace plat::render::gl {

void DrawVideoPass(Device& device, const Pass3D& pass, float layoutWidth, float layoutHeight);

}  // namespace plat::render::gl
