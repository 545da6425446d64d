// Draws one 3D pass of a frame into the current framebuffer and viewport: the background model
// (centred on the camera, no depth, no fog), the opaque meshes, the blended meshes far to near
// (testing but not writing depth), then the glows and beam lights, and the queued lines, sprites
// and particles.
#pragma once

#include "platform/render/frame.h"
#include "platform/render/gl/device.h"
#include "platform/render/gl/gl_math.h"

namespace plat::render::gl {

// Clears the depth buffer of the viewport and draws the pass.
void DrawPass(Device& device, const Pass3D& pass);

// Whether some surface of the pass adds to the glow image.
bool PassGlows(const Pass3D& pass);
// Draws the pass's glow image (layers.h) into the current framebuffer and viewport: glowing
// surfaces in their glow colour, opaque ones black where they hide them.
void DrawPassGlow(Device& device, const Pass3D& pass);

// The flat items of a pass (billboards.cpp), drawn with the flat program, depth tested.
void DrawPassBillboards(Device& device, const Pass3D& pass, const Mat4& viewProj);

}  // namespace plat::render::gl
