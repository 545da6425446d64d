#include "tools/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace assets {
namespace {

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

constexpr uint32_t kSmplSize = 36 + 24;  // the chunk's header and one loop

}  // namespace

void WriteWav(const std::filesystem::path& file, int sampleRate, int channels,
              const std::vector<float>& samples, std::optional<std::size_t> loopStart) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const uint32_t smplBytes = loopStart ? 8 + kSmplSize : 0;
  std::string out;
  out.reserve(44 + dataBytes + smplBytes);
  out += "RIFF";
  Put(out, 36 + dataBytes + smplBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);  // format chunk size
  Put(out, 1, 2);   // PCM
  Put(out, channels, 2);
  Put(out, sampleRate, 4);
  Put(out, sampleRate * channels * 2, 4);  // bytes per second
  Put(out, channels * 2, 2);               // bytes per frame
  Put(out, 16, 2);                         // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (float s : samples) {
    const float clipped = std::clamp(s, -1.0f, 1.0f);
    const auto v = static_cast<int16_t>(std::lround(clipped * 32767.0f));
    Put(out, static_cast<uint16_t>(v), 2);
  }
  if (loopStart) {
    const auto frames = static_cast<uint32_t>(samples.size() / static_cast<size_t>(channels));
    out += "smpl";
    Put(out, kSmplSize, 4);
    Put(out, 0, 4);                                               // manufacturer
    Put(out, 0, 4);                                               // product
    Put(out, static_cast<uint32_t>(1000000000 / sampleRate), 4);  // sample period, ns
    Put(out, 60, 4);                                              // unity note: middle C
    Put(out, 0, 4);                                               // pitch fraction
    Put(out, 0, 4);                                               // SMPTE format
    Put(out, 0, 4);                                               // SMPTE offset
    Put(out, 1, 4);                                               // loops
    Put(out, 0, 4);                                               // sampler data bytes
    Put(out, 0, 4);                                               // cue point id
    Put(out, 0, 4);                                               // forward loop
    Put(out, static_cast<uint32_t>(*loopStart), 4);
    Put(out, frames - 1, 4);  // the loop's last frame (included)
    Put(out, 0, 4);           // fraction
    Put(out, 0, 4);           // play count: for ever
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!stream) throw std::runtime_error("cannot write sound " + file.string());
}

}  // namespace assets
