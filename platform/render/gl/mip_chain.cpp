#include "platform/render/gl/mip_chain.h"

#include <algorithm>

namespace plat::render::gl {

namespace {

// The rounded mean of four pixels, channel by channel: two channels at a time, each summed in
// 16 bits (4 x 255 fits).
std::uint32_t Mean4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  constexpr std::uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00020002u;
  const std::uint32_t even = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf;
  const std::uint32_t odd =
      ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + kHalf;
  return ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
}

}  // namespace

std::vector<std::uint32_t> HalfSizeImage(const std::uint32_t* pixels, int w, int h) {
  const int hw = std::max(w / 2, 1), hh = std::max(h / 2, 1);
  // Every pixel is written once, without filling the store first.
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(hw) * hh);
  for (int y = 0; y < hh; ++y) {
    const std::uint32_t* row0 = pixels + static_cast<std::size_t>(std::min(2 * y, h - 1)) * w;
    const std::uint32_t* row1 = pixels + static_cast<std::size_t>(std::min(2 * y + 1, h - 1)) * w;
    for (int x = 0; x < hw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      out.push_back(Mean4(row0[x0], row0[x1], row1[x0], row1[x1]));
    }
  }
  return out;
}

}  // namespace plat::render::gl
