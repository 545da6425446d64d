// Image files in and out: decoding of PNG (libpng), JPEG (libjpeg-turbo), BMP and TGA (stb_image)
// into 0xAARRGGBB pixels, and PNG encoding (stb_image_write) for screenshots and test images.
// Image files come from data authors and mods: every size is checked before anything is
// allocated for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat::render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row by row from the top, 0xAARRGGBB
};

// The largest texture side, and the most pixels of one image (w x h x 4 stays far inside
// memory limits).
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 64ll * 1024 * 1024;
bool ImageSizeOk(long long w, long long h);

// Decodes an image file's bytes (the format is told by its first bytes); nullopt (with the reason
// in error) when it is not one.
std::optional<Image> DecodeImage(const std::string& bytes, std::string* error = nullptr);
// The width and height of an image file's header, where its format tells them without decoding
// (PNG, BMP, TGA) and they pass the checks DecodeImage makes of them; else none. A file that
// passes may still fail to decode.
std::optional<std::pair<int, int>> PeekImageSize(const std::string& bytes);
// PNG file bytes of w x h pixels (0xAARRGGBB, top row first); empty on failure.
std::string EncodePng(int w, int h, const std::uint32_t* pixels);
// Writes a PNG to a path of the operating system (not a game path); false on failure.
bool WritePng(const std::string& path, int w, int h, const std::uint32_t* pixels);

}  // namespace plat::render
