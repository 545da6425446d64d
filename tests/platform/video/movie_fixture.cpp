#include "movie_fixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "tools/movie_writer.h"

namespace video_test {

TempFolder::TempFolder() {
  static int counter = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("ov_video_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
  std::filesystem::create_directories(dir_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string WriteColourMovie(const std::string& path, bool pictures, bool sound) {
  assets::MovieSpec spec;
  spec.width = 64;
  spec.height = 48;
  spec.fps = 10;
  spec.sampleRate = kRate;
  spec.pictures = pictures;
  spec.sound = sound;
  assets::MovieWriter writer;
  writer.Open(path, spec);
  const int perFrame = kRate / spec.fps;
  std::vector<std::int16_t> tone(static_cast<std::size_t>(perFrame) * 2);
  for (int f = 0; f < kFrames; ++f) {
    if (pictures) {
      const std::vector<std::uint32_t> image(64 * 48, kColors[f]);
      writer.WriteFrame(image.data());
    }
    for (int i = 0; i < perFrame; ++i) {
      const double t = static_cast<double>(f * perFrame + i) / kRate;
      const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * 1000 * t));
      tone[2 * i] = tone[2 * i + 1] = v;
    }
    writer.WriteSound(tone.data(), perFrame);
  }
  writer.Close();
  return path;
}

std::string WriteStillMovie(const std::string& path, int w, int h,
                            const std::vector<std::uint32_t>& picture) {
  assets::MovieSpec spec;
  spec.width = w;
  spec.height = h;
  spec.fps = 10;
  spec.sound = false;
  assets::MovieWriter writer;
  writer.Open(path, spec);
  for (int f = 0; f < kFrames; ++f) writer.WriteFrame(picture.data());
  writer.Close();
  return path;
}

std::string WriteRawMovie(const std::string& path, int w, int h) {
  assets::MovieSpec spec;
  spec.width = w;
  spec.height = h;
  spec.fps = 10;
  spec.sound = false;
  spec.rawPictures = true;
  assets::MovieWriter writer;
  writer.Open(path, spec);
  const std::vector<std::uint32_t> image(static_cast<std::size_t>(w) * h, 0xFF404040u);
  writer.WriteFrame(image.data());
  writer.Close();
  return path;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF),
              cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

}  // namespace video_test
