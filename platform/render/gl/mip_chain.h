// The smaller levels of a texture's mipmap chain, made on the CPU: a software GL driver makes
// them by drawing each level and compiling a shader for it, many times slower than this.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::render::gl {

// The next level of a w x h image (0xAARRGGBB, rows from the top): max(w / 2, 1) by
// max(h / 2, 1), each pixel the rounded mean of its 2 x 2 block per channel (the last row or
// column of an odd side is folded into its neighbour's block by clamping).
std::vector<std::uint32_t> HalfSizeImage(const std::uint32_t* pixels, int w, int h);

}  // namespace plat::render::gl
