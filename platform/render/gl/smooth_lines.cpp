#include "platform/render/gl/smooth_lines.h"

#include <cmath>

namespace plat::render::gl {

namespace {

// v moved by `by` across the band, its alpha scaled; across (-1..1 from the far side to the
// near one) gives v when it is mapped.
FlatVertex Moved(const FlatVertex& v, const Vector& by, float alphaScale, float across,
                 bool mapAcross) {
  FlatVertex out = v;
  out.x += by.x;
  out.y += by.y;
  out.z += by.z;
  out.a *= alphaScale;
  if (mapAcross) out.v = 0.5f - 0.5f * across;
  return out;
}

void AddStrip(std::vector<FlatVertex>& out, const FlatVertex& a0, const FlatVertex& b0,
              const FlatVertex& b1, const FlatVertex& a1) {
  out.push_back(a0), out.push_back(b0), out.push_back(b1);
  out.push_back(a0), out.push_back(b1), out.push_back(a1);
}

}  // namespace

void AddFringedBand(std::vector<FlatVertex>& out, const FlatVertex& a, const FlatVertex& b,
                    const Vector& core, const Vector& fringe, bool mapAcross) {
  const Vector outer = core + fringe;
  const float outerLength = outer.GetLength();
  const float c = outerLength > 0.0f ? core.GetLength() / outerLength : 0.0f;
  const FlatVertex aUp = Moved(a, core, 1.0f, c, mapAcross);
  const FlatVertex bUp = Moved(b, core, 1.0f, c, mapAcross);
  const FlatVertex aDown = Moved(a, -core, 1.0f, -c, mapAcross);
  const FlatVertex bDown = Moved(b, -core, 1.0f, -c, mapAcross);
  if (c > 0.0f) AddStrip(out, aUp, bUp, bDown, aDown);
  AddStrip(out, Moved(a, outer, 0.0f, 1.0f, mapAcross), Moved(b, outer, 0.0f, 1.0f, mapAcross), bUp,
           aUp);
  AddStrip(out, aDown, bDown, Moved(b, -outer, 0.0f, -1.0f, mapAcross),
           Moved(a, -outer, 0.0f, -1.0f, mapAcross));
}

void AddSmoothLine2D(std::vector<FlatVertex>& out, const FlatVertex& a, const FlatVertex& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0f)) return;
  // Across the line: full coverage on the line itself, none one pixel away.
  const Vector across(-dy / length, dx / length, 0.0f);
  AddFringedBand(out, a, b, Vector(0.0f, 0.0f, 0.0f), across);
}

}  // namespace plat::render::gl
