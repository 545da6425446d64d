#include "tools/image_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace assets {

void WriteImage(const std::filesystem::path& file, const Image8& image) {
  std::filesystem::create_directories(file.parent_path());
  const std::string name = file.string();
  const std::string ext = file.extension().string();
  int ok = 0;
  if (ext == ".bmp") {
    ok = stbi_write_bmp(name.c_str(), image.width, image.height, image.channels,
                        image.pixels.data());
  } else if (ext == ".jpg") {
    ok = stbi_write_jpg(name.c_str(), image.width, image.height, image.channels,
                        image.pixels.data(), 90);
  } else if (ext == ".png") {
    ok = stbi_write_png(name.c_str(), image.width, image.height, image.channels,
                        image.pixels.data(), image.width * image.channels);
  }
  if (!ok) throw std::runtime_error("cannot write image " + name);
}

void WriteImage(const std::filesystem::path& file, int size, int channels,
                const std::function<void(int x, int y, uint8_t* pixel)>& colour) {
  Image8 image(size, size, channels);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) colour(x, y, image.At(x, y));
  }
  WriteImage(file, image);
}

uint8_t ToByte(double value, double dither) {
  const double v = std::floor(value * 255.0 + 0.5 + dither);
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace assets
