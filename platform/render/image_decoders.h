// Inside the renderer: the decoders of image_codec.cpp, one per library. Each checks the size
// (ImageSizeOk) before it allocates pixels, and never ends the process on bad data.
#pragma once

#include <optional>
#include <string>

#include "platform/render/image_codec.h"

namespace plat::render::detail {

// The most pixels one byte of a file may stand for in each format, with a margin: a header that
// claims more (a few bytes for a huge image) is refused before the pixels are allocated.
inline constexpr long long kMaxPngPixelsPerByte = 16384;  // 1-bit rows, deflate's best ratio
inline constexpr long long kMaxJpegPixelsPerByte = 1024;  // a few bits per 8 x 8 block
inline constexpr long long kMaxBmpTgaPixelsPerByte = 64;  // run-length packets of 128 pixels
// ImageSizeOk, and the image fits a file of that many bytes; else false with the reason.
bool ImageFitsFile(long long w, long long h, std::size_t fileBytes, long long maxPixelsPerByte,
                   std::string& error);

bool IsPng(const std::string& bytes);
bool IsJpeg(const std::string& bytes);
std::optional<Image> DecodePng(const std::string& bytes, std::string& error);
std::optional<Image> DecodeJpeg(const std::string& bytes, std::string& error);
// A well-formed 24-bit uncompressed BMP with the plain header; nothing for any other file (the
// general reader takes it, with its own messages).
std::optional<Image> DecodePlainBmp(const std::string& bytes);

}  // namespace plat::render::detail
