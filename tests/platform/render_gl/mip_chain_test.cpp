// The levels of the mipmap chain made on the CPU.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/gl/mip_chain.h"

namespace {

struct HalfCase {
  const char* name;
  int w, h;
  std::vector<std::uint32_t> pixels;
  int halfW, halfH;
  std::vector<std::uint32_t> half;
};

class HalfSizeTest : public ::testing::TestWithParam<HalfCase> {};

TEST_P(HalfSizeTest, EachPixelIsTheRoundedMeanOfItsBlock) {
  const HalfCase& c = GetParam();
  const std::vector<std::uint32_t> half =
      plat::render::gl::HalfSizeImage(c.pixels.data(), c.w, c.h);
  ASSERT_EQ(half.size(), static_cast<std::size_t>(c.halfW) * c.halfH);
  EXPECT_EQ(half, c.half);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, HalfSizeTest,
    ::testing::Values(
        // Every channel on its own, alpha too: sums 7, 7, 10 and 13 give 2, 2, 3 and 3.
        HalfCase{"channels",
                 2,
                 2,
                 {0x01020304u, 0x02020304u, 0x02020304u, 0x02010101u},
                 1,
                 1,
                 {0x02020303u}},
        HalfCase{"extremes",
                 2,
                 2,
                 {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu},
                 1,
                 1,
                 {0xBFBFBFBFu}},
        // Two blocks side by side in a 4 x 2 image.
        HalfCase{"rows",
                 4,
                 2,
                 {0xFF000000u, 0xFF000004u, 0xFF000008u, 0xFF000008u, 0xFF000000u, 0xFF000004u,
                  0xFF000008u, 0xFF000008u},
                 2,
                 1,
                 {0xFF000002u, 0xFF000008u}},
        // Odd sides: the last column or row falls out; one pixel stays one pixel.
        HalfCase{"odd_width", 3, 1, {0xFF000010u, 0xFF000020u, 0xFF0000FFu}, 1, 1, {0xFF000018u}},
        HalfCase{"column", 1, 2, {0xFF100000u, 0xFF300000u}, 1, 1, {0xFF200000u}},
        HalfCase{"single", 1, 1, {0x12345678u}, 1, 1, {0x12345678u}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
