#include "image_match.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kMaxMeanError = 2.0;
constexpr double kMaxOffShare = 0.005;

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

}  // namespace

bool ImageDifference::Within() const {
  return meanError < kMaxMeanError && offShare <= kMaxOffShare;
}

ImageDifference CompareImages(const plat::render::Image& image, const plat::render::Image& ref) {
  const std::size_t n = std::min(image.pixels.size(), ref.pixels.size());
  ImageDifference d;
  d.diff.resize(n);
  double total = 0.0;
  std::size_t off = 0;
  for (std::size_t i = 0; i < n; ++i) {
    int worst = 0;
    std::uint32_t pixel = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
      const int e = std::abs(Channel(image.pixels[i], shift) - Channel(ref.pixels[i], shift));
      total += e;
      worst = std::max(worst, e);
      pixel |= static_cast<std::uint32_t>(std::min(e * 4, 255)) << shift;
    }
    if (worst > kPixelTolerance) ++off;
    d.diff[i] = pixel;
  }
  d.meanError = n ? total / (3.0 * static_cast<double>(n)) : 0.0;
  d.offShare = n ? static_cast<double>(off) / static_cast<double>(n) : 0.0;
  return d;
}
