// The image tests' tolerance: a mean absolute error under 2/255 per channel, and at most 0.5 %
// of pixels off by more than 16/255 in some channel, so that other Mesa versions pass.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/image_codec.h"

inline constexpr int kPixelTolerance = 16;

struct ImageDifference {
  double meanError = 0.0;           // per channel, in 1/255
  double offShare = 0.0;            // of pixels off by more than kPixelTolerance
  std::vector<std::uint32_t> diff;  // the errors x 4, per pixel

  bool Within() const;
};

// Two images of the same size compared pixel by pixel.
ImageDifference CompareImages(const plat::render::Image& image, const plat::render::Image& ref);
