#include "tests/tools/game_files.h"

#include <fstream>
#include <sstream>

#include "platform/render/image_codec.h"
#include "tests/support/test_paths.h"

namespace gamefiles {

std::filesystem::path GameDir() { return testpaths::GameDir(); }

Image LoadImage(const std::filesystem::path& file) {
  Image image;
  const auto decoded = plat::render::DecodeImage(ReadText(file));
  if (!decoded) return image;
  image.width = decoded->width;
  image.height = decoded->height;
  for (const std::uint32_t pixel : decoded->pixels) {
    image.rgba.push_back(uint8_t(pixel >> 16));
    image.rgba.push_back(uint8_t(pixel >> 8));
    image.rgba.push_back(uint8_t(pixel));
    image.rgba.push_back(uint8_t(pixel >> 24));
  }
  return image;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace gamefiles
