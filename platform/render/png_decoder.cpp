// PNG files through libpng.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/image_decoders.h"

namespace plat::render::detail {
namespace {

struct Source {
  const std::string& bytes;
  std::size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->at) png_error(png, "file ends inside the image");
  std::memcpy(out, source->bytes.data() + source->at, count);
  source->at += count;
}

void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything the decoding touches lives here, outside the frame that setjmp returns to twice.
struct PngDecode {
  Image image;
  std::string why;
  std::vector<png_bytep> rows;
};

}  // namespace

bool IsPng(const std::string& bytes) {
  return bytes.size() >= 8 &&
         png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

std::optional<Image> DecodePng(const std::string& bytes, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  Source source{bytes};
  auto decode = std::make_unique<PngDecode>();
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_read_fn(png, &source, ReadBytes);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!ImageFitsFile(w, h, bytes.size(), kMaxPngPixelsPerByte, decode->why)) {
    png_error(png, decode->why.c_str());
  }
  const int type = png_get_color_type(png, info);
  // The same pixels as before for every file: 16-bit samples keep their high byte, no gamma.
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);  // B G R A bytes: one little-endian 0xAARRGGBB
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "bad layout");
  decode->image.width = static_cast<int>(w);
  decode->image.height = static_cast<int>(h);
  decode->image.pixels.resize(static_cast<std::size_t>(w) * h);
  decode->rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) {
    decode->rows[y] = reinterpret_cast<png_bytep>(&decode->image.pixels[std::size_t(y) * w]);
  }
  png_read_image(png, decode->rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return std::move(decode->image);
}

}  // namespace plat::render::detail
