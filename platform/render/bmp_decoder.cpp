// The common BMP straight into pixels: 24 bits per pixel, uncompressed, the plain 40-byte header
// and no palette, as the asset tools and most painting programs write it. The general reader
// (stb) takes every other form; it reads these a byte at a time and is several times slower.
#include <bit>
#include <cstring>

#include "platform/render/image_decoders.h"

namespace plat::render::detail {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kPixelsAt = kFileHeaderBytes + kInfoHeaderBytes;

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

std::optional<Image> DecodePlainBmp(const std::string& bytes) {
  if (bytes.size() < kPixelsAt || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  if (U32(bytes, 10) != kPixelsAt || U32(bytes, 14) != kInfoHeaderBytes) return std::nullopt;
  const auto width = static_cast<std::int32_t>(U32(bytes, 18));
  const auto rawHeight = static_cast<std::int32_t>(U32(bytes, 22));
  if (U16(bytes, 26) != 1 || U16(bytes, 28) != 24 || U32(bytes, 30) != 0) return std::nullopt;
  // Rows run from the bottom up unless the height is negative.
  const bool topDown = rawHeight < 0;
  const long long height = topDown ? -static_cast<long long>(rawHeight) : rawHeight;
  if (!ImageSizeOk(width, height)) return std::nullopt;
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  if (stride * static_cast<std::size_t>(height) > bytes.size() - kPixelsAt) return std::nullopt;

  Image img;
  img.width = width;
  img.height = static_cast<int>(height);
  img.pixels.resize(static_cast<std::size_t>(width) * img.height);
  const auto* file = reinterpret_cast<const unsigned char*>(bytes.data()) + kPixelsAt;
  std::uint32_t* out = img.pixels.data();
  for (int y = 0; y < img.height; ++y) {
    const unsigned char* in =
        file + stride * static_cast<std::size_t>(topDown ? y : img.height - 1 - y);
    std::int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Blue, green and red as the low bytes of one four-byte load; the fourth byte belongs to
      // the next pixel, so the row's last pixel (maybe the file's last bytes) is read apart.
      for (; x + 1 < width; ++x, in += 3) {
        std::uint32_t bgr;
        std::memcpy(&bgr, in, sizeof bgr);
        *out++ = 0xFF000000u | (bgr & 0x00FFFFFFu);
      }
    }
    for (; x < width; ++x, in += 3) {
      *out++ = 0xFF000000u | (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
    }
  }
  return img;
}

}  // namespace plat::render::detail
