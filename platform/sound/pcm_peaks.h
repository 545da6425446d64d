// Inside the sound layer: how loud a piece of 16-bit PCM can still get, for the mix's headroom.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace plat::sound::detail {

// Frames per entry of a peak table.
inline constexpr std::int64_t kPeakBlockFrames = 1024;

// The loudest sample (0..1, over every channel) of interleaved PCM.
float PeakOf(std::span<const std::int16_t> pcm);

// For each block of kPeakBlockFrames frames, the loudest sample from the block's start to the
// end of the sound: what a voice that has reached the block can still play.
std::vector<float> PeaksToEnd(std::span<const std::int16_t> pcm, int channels);

}  // namespace plat::sound::detail
