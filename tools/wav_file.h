// Writing 16-bit PCM RIFF WAV files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace assets {

// Samples are interleaved frames of `channels` values in -1..1 (clipped). Creates the parent
// folders; throws std::runtime_error when the file cannot be written. With `loopStart` (a frame
// index) the file carries a "smpl" chunk looping from that frame to the end: the game loops such
// a sound for as long as its owner keeps it going and plays one without a loop once.
void WriteWav(const std::filesystem::path& file, int sampleRate, int channels,
              const std::vector<float>& samples, std::optional<std::size_t> loopStart = {});

}  // namespace assets
