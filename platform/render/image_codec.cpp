// Decoding by format, and the one place where the stb image reader (BMP and TGA only) and writer
// are compiled.
#include "platform/render/image_codec.h"

#include <fstream>
#include <limits>

#include "platform/render/image_decoders.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace plat::render {

namespace {

// The fallback of DecodeImage, which has already turned away files longer than an int can count,
// so the cast of the length holds. The header is read first and checked against the file's length,
// and only then does stb allocate and decode.
std::optional<Image> DecodeBmpOrTga(const std::string& bytes, std::string* error) {
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    if (error) *error = stbi_failure_reason();
    return std::nullopt;
  }
  std::string why;
  if (!detail::ImageFitsFile(w, h, bytes.size(), detail::kMaxBmpTgaPixelsPerByte, why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  // The last argument asks for four channels whatever the file has, so the loop below can step by
  // 4 bytes; channels still receives the file's own count, and a file without alpha gets 255.
  stbi_uc* rgba = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!rgba) {
    if (error) *error = stbi_failure_reason();
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    // stb gives R, G, B, A bytes, while Image wants 0xAARRGGBB: the bytes 11 22 33 FF become
    // 0xFF112233.
    img.pixels[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) |
                    (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
  }
  stbi_image_free(rgba);
  return img;
}

}  // namespace

bool ImageSizeOk(long long w, long long h) {
  // Both sides are bounded before they are multiplied, so header values of any size cannot
  // overflow the product. 16384 x 4096 is exactly the pixel limit and passes; 16384 x 16384 fails
  // though each side is allowed.
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

namespace detail {

bool ImageFitsFile(long long w, long long h, std::size_t fileBytes, long long maxPixelsPerByte,
                   std::string& error) {
  if (!ImageSizeOk(w, h)) {
    error = "image too large";
    return false;
  }
  // At 64 pixels per byte, a 1000 x 1000 image needs a file of at least 15625 bytes.
  if (w * h > maxPixelsPerByte * static_cast<long long>(fileBytes)) {
    error = "file too short for its image size";
    return false;
  }
  return true;
}

}  // namespace detail

std::optional<std::pair<int, int>> PeekImageSize(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  long long w = 0, h = 0, maxPixelsPerByte = 0;
  // The 8-byte signature and the 4-byte chunk length put "IHDR" at offset 12, the width at 16 and
  // the height at 20, so 24 bytes are the least that can be read.
  if (detail::IsPng(bytes)) {
    // The header chunk comes first: its length, "IHDR", then width and height, big-endian.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
    const auto u32 = [&bytes](std::size_t at) {
      long long v = 0;
      // The cast to unsigned char keeps bytes from 0x80 up from extending their sign over the
      // higher bits. The bytes 00 00 01 00 give 256.
      for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
      return v;
    };
    w = u32(16);
    h = u32(20);
    maxPixelsPerByte = detail::kMaxPngPixelsPerByte;
  } else if (detail::IsJpeg(bytes)) {
    return std::nullopt;
  } else {
    int iw = 0, ih = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                               static_cast<int>(bytes.size()), &iw, &ih, &channels)) {
      return std::nullopt;
    }
    w = iw;
    h = ih;
    maxPixelsPerByte = detail::kMaxBmpTgaPixelsPerByte;
  }
  std::string why;
  if (!detail::ImageFitsFile(w, h, bytes.size(), maxPixelsPerByte, why)) return std::nullopt;
  // ImageFitsFile has bounded both sides by kMaxImageSide, so the narrowing to int loses nothing.
  return std::pair(static_cast<int>(w), static_cast<int>(h));
}

std::optional<Image> DecodeImage(const std::string& bytes, std::string* error) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    if (error) *error = "empty or too large file";
    return std::nullopt;
  }
  std::string why;
  std::optional<Image> image;
  if (detail::IsPng(bytes)) {
    image = detail::DecodePng(bytes, why);
  } else if (detail::IsJpeg(bytes)) {
    image = detail::DecodeJpeg(bytes, why);
  } else {
    image = detail::DecodePlainBmp(bytes);
    // This return skips the shared error step below, because DecodeBmpOrTga writes its own reason
    // and why is still empty here.
    if (!image) return DecodeBmpOrTga(bytes, error);
  }
  if (!image && error) *error = why;
  return image;
}

namespace {

// The writer's output callback: it appends, so the file comes out whole however many pieces it
// arrives in.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

}  // namespace

std::string EncodePng(int w, int h, const std::uint32_t* pixels) {
  if (w <= 0 || h <= 0 || !pixels) return {};
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    const std::uint32_t p = pixels[i];
    // Shifts take the channels out in R, G, B, A order on any byte order of the machine:
    // 0x80FF4020 gives FF 40 20 80.
    rgba[i * 4 + 0] = static_cast<unsigned char>(p >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(p);
    rgba[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
  }
  std::string out;
  if (!stbi_write_png_to_func(AppendBytes, &out, w, h, 4, rgba.data(), w * 4)) return {};
  return out;
}

bool WritePng(const std::string& path, int w, int h, const std::uint32_t* pixels) {
  // Encoding comes before the file is opened, so a failed encoding leaves an existing file at that
  // path as it was.
  const std::string png = EncodePng(w, h, pixels);
  if (png.empty()) return false;
  std::ofstream f(path, std::ios::binary);
  f.write(png.data(), static_cast<std::streamsize>(png.size()));
  // A path that did not open leaves the stream in a failed state, the write then does nothing, and
  // the result is false.
  return static_cast<bool>(f);
}

}  // namespace plat::render
