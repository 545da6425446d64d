// Antialiased lines drawn as triangles: a band whose alpha falls to 0 over a fringe on both of
// its sides, so that the rasteriser's interpolation gives the edge pixels their coverage. Used
// where a scene has line antialiasing on; without it lines keep their plain drawing.
#pragma once

#include <vector>

#include "platform/render/gl/flat_stream.h"
#include "platform/render/halcyx3d.h"

namespace plat::render::gl {

// The band from a to b: full alpha from -core to +core about the line, falling to 0 at
// +-(core + fringe). Colours and alphas are a's and b's; so are the texture coordinates, except
// that with mapAcross v runs from 0 at +(core + fringe) to 1 at -(core + fringe).
void AddFringedBand(std::vector<FlatVertex>& out, const FlatVertex& a, const FlatVertex& b,
                    const Vector& core, const Vector& fringe, bool mapAcross = false);

// A one-pixel 2D line (layout pixels) from a to b with smooth edges.
void AddSmoothLine2D(std::vector<FlatVertex>& out, const FlatVertex& a, const FlatVertex& b);

// The blend mode a smooth line is drawn with: opaque ones blend by alpha so the fringe shows.
inline int SmoothLineMode(int mode) { return mode == 0 ? 1 : mode; }

}  // namespace plat::render::gl
