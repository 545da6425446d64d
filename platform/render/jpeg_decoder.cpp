// JPEG files through libjpeg-turbo.
#include <cstdio>  // jpeglib.h needs FILE
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <memory>

#include "platform/render/image_decoders.h"

namespace plat::render::detail {
namespace {

// More scans than any real file has; a crafted progressive file could take minutes otherwise.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr c) {
  auto* e = reinterpret_cast<ErrorManager*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

void OnProgress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > kMaxScans) {
    std::snprintf(reinterpret_cast<ErrorManager*>(c->err)->message, JMSG_LENGTH_MAX,
                  "too many scans");
    std::longjmp(reinterpret_cast<ErrorManager*>(c->err)->jump, 1);
  }
}

// Everything the decoding touches lives here, outside the frame that setjmp returns to twice.
struct JpegDecode {
  jpeg_decompress_struct info{};
  ErrorManager error{};
  jpeg_progress_mgr progress{};
  Image image;
};

}  // namespace

bool IsJpeg(const std::string& bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::optional<Image> DecodeJpeg(const std::string& bytes, std::string& error) {
  auto d = std::make_unique<JpegDecode>();
  d->info.err = jpeg_std_error(&d->error.base);
  d->error.base.error_exit = OnError;
  d->error.base.emit_message = OnMessage;
  if (setjmp(d->error.jump)) {
    error = d->error.message;
    jpeg_destroy_decompress(&d->info);
    return std::nullopt;
  }
  jpeg_create_decompress(&d->info);
  d->progress.progress_monitor = OnProgress;
  d->info.progress = &d->progress;
  jpeg_mem_src(&d->info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d->info, TRUE);
  if (!ImageFitsFile(d->info.image_width, d->info.image_height, bytes.size(), kMaxJpegPixelsPerByte,
                     error)) {
    jpeg_destroy_decompress(&d->info);
    return std::nullopt;
  }
  // Grey and colour files alike give B G R A bytes: one little-endian 0xAARRGGBB.
  d->info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&d->info);
  const auto w = d->info.output_width, h = d->info.output_height;
  d->image.width = static_cast<int>(w);
  d->image.height = static_cast<int>(h);
  d->image.pixels.resize(static_cast<std::size_t>(w) * h);
  while (d->info.output_scanline < h) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(&d->image.pixels[std::size_t(d->info.output_scanline) * w]);
    jpeg_read_scanlines(&d->info, &row, 1);
  }
  jpeg_destroy_decompress(&d->info);
  return std::move(d->image);
}

}  // namespace plat::render::detail
