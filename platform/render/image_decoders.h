// Inside the renderer: the decoders of image_codec.cpp, one per library. Each checks the size
// (ImageSizeOk) before it allocates pixels, and never ends the process on bad data.
#pragma once

#include <optional>
#include <string>

#include "platform/render/image_codec.h"

namespace plat::render::detail {

bool IsPng(const std::string& bytes);
bool IsJpeg(const std::string& bytes);
std::optional<Image> DecodePng(const std::string& bytes, std::string& error);
std::optional<Image> DecodeJpeg(const std::string& bytes, std::string& error);

}  // namespace plat::render::detail
