#include "platform/sound/pcm_peaks.h"

#include <algorithm>
#include <cstdlib>

namespace plat::sound::detail {

float PeakOf(std::span<const std::int16_t> pcm) {
  int loudest = 0;
  for (std::int16_t s : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return static_cast<float>(loudest) / 32768.0f;
}

std::vector<float> PeaksToEnd(std::span<const std::int16_t> pcm, int channels) {
  const std::size_t block =
      static_cast<std::size_t>(kPeakBlockFrames) * static_cast<std::size_t>(std::max(channels, 1));
  std::vector<float> peaks((pcm.size() + block - 1) / block);
  float after = 0.0f;
  for (std::size_t i = peaks.size(); i-- > 0;) {
    const std::size_t start = i * block;
    after = std::max(after, PeakOf(pcm.subspan(start, std::min(block, pcm.size() - start))));
    peaks[i] = after;
  }
  return peaks;
}

}  // namespace plat::sound::detail
