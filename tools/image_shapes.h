// Pixel helpers shared by the picture generators: writing a grey or coloured pixel with alpha
// into an RGBA image, and the smoothed coverage of a pixel by a disc.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/image_file.h"

namespace assets {

// A grey pixel with alpha (both 0..1) of an RGBA image.
inline void PutGrey(Image8& image, int x, int y, double grey, double alpha) {
  uint8_t* p = image.At(x, y);
  p[0] = p[1] = p[2] = ToByte(grey);
  p[3] = ToByte(std::clamp(alpha, 0.0, 1.0));
}

// A coloured pixel with alpha (0..1) of an RGBA image.
inline void PutColour(Image8& image, int x, int y, double r, double g, double b, double alpha) {
  uint8_t* p = image.At(x, y);
  p[0] = ToByte(r);
  p[1] = ToByte(g);
  p[2] = ToByte(b);
  p[3] = ToByte(std::clamp(alpha, 0.0, 1.0));
}

// Coverage of a pixel by a disc, smoothed over one pixel at the rim.
inline double Disc(double px, double py, double cx, double cy, double radius) {
  return std::clamp(radius - std::hypot(px - cx, py - cy) + 0.5, 0.0, 1.0);
}

// Coverage of a pixel by the ring between two radii.
inline double Ring(double px, double py, double cx, double cy, double inner, double outer) {
  return std::max(0.0, Disc(px, py, cx, cy, outer) - Disc(px, py, cx, cy, inner));
}

}  // namespace assets
