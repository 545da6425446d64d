#include "platform/render/gl/mip_chain.h"

#include <algorithm>

namespace plat::render::gl {

std::vector<std::uint32_t> HalfSizeImage(const std::uint32_t* pixels, int w, int h) {
  const int hw = std::max(w / 2, 1), hh = std::max(h / 2, 1);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(hw) * hh);
  for (int y = 0; y < hh; ++y) {
    const std::uint32_t* row0 = pixels + static_cast<std::size_t>(std::min(2 * y, h - 1)) * w;
    const std::uint32_t* row1 = pixels + static_cast<std::size_t>(std::min(2 * y + 1, h - 1)) * w;
    std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * hw;
    for (int x = 0; x < hw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const std::uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
      std::uint32_t p = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) +
                                  ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        p |= ((sum + 2) / 4) << shift;
      }
      dst[x] = p;
    }
  }
  return out;
}

}  // namespace plat::render::gl
