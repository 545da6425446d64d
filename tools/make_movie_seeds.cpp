// Makes the movie fuzz target's seeds: small AVI files of every kind the writer makes (MPEG-4
// pictures with stereo or mono sound, pictures alone, sound alone, raw pictures), each a few
// KB so that the fuzzer takes it whole.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tools/movie_writer.h"
#include "tools/tool_main.h"

namespace {

struct Seed {
  const char* name;
  assets::MovieSpec spec;
  int frames;
};

// A gradient sliding right by two pixels a picture, so that later pictures predict from earlier.
std::vector<std::uint32_t> Picture(int w, int h, int index) {
  std::vector<std::uint32_t> image(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto r = static_cast<std::uint32_t>((x + 2 * index) * 255 / (w + 2 * index));
      const auto g = static_cast<std::uint32_t>(y * 255 / h);
      image[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | 0x40u;
    }
  }
  return image;
}

void Write(const std::string& path, const Seed& seed) {
  assets::MovieWriter writer;
  writer.Open(path, seed.spec);
  const int perFrame = seed.spec.sampleRate / seed.spec.fps;
  std::vector<std::int16_t> tone(static_cast<std::size_t>(perFrame) * seed.spec.channels);
  for (int f = 0; f < seed.frames; ++f) {
    if (seed.spec.pictures) writer.WriteFrame(Picture(seed.spec.width, seed.spec.height, f).data());
    if (!seed.spec.sound) continue;
    for (int i = 0; i < perFrame; ++i) {
      const double t = static_cast<double>(f * perFrame + i) / seed.spec.sampleRate;
      const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * t));
      for (int c = 0; c < seed.spec.channels; ++c) tone[i * seed.spec.channels + c] = v;
    }
    writer.WriteSound(tone.data(), perFrame);
  }
  writer.Close();
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "OUTPUT_DIR", [](char** args) {
    const std::filesystem::path dir = args[1];
    std::filesystem::create_directories(dir);
    // width, height, fps, sample rate, channels, pictures, sound, raw pictures
    const Seed seeds[] = {
        {"pictures-stereo.avi", {64, 48, 10, 22050, 2, true, true, false}, 10},
        {"pictures-mono.avi", {48, 32, 25, 16000, 1, true, true, false}, 12},
        {"pictures-only.avi", {32, 24, 10, 22050, 2, true, false, false}, 6},
        {"sound-only.avi", {64, 48, 10, 22050, 1, false, true, false}, 5},
        {"raw-pictures.avi", {16, 12, 5, 22050, 2, true, false, true}, 3},
    };
    for (const Seed& seed : seeds) Write((dir / seed.name).string(), seed);
  });
}
