// Writing generated images: BMP (24-bit, or 32-bit with alpha), JPEG or PNG by the file's
// extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace assets {

// 8-bit pixels, rows top to bottom, channels R G B (A).
struct Image8 {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> pixels;

  Image8(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c, 0) {}
  uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
};

// Creates the parent folders; throws std::runtime_error when the file cannot be written.
void WriteImage(const std::filesystem::path& file, const Image8& image);

// A square picture of that size whose pixels the function fills, written as above.
void WriteImage(const std::filesystem::path& file, int size, int channels,
                const std::function<void(int x, int y, uint8_t* pixel)>& colour);

// Float colour (0..1 and above) to a byte, with an optional dither offset in [-0.5, 0.5).
uint8_t ToByte(double value, double dither = 0.0);

}  // namespace assets
