// The direct reader of plain 24-bit BMP files: every row padding, both row orders, and a file
// cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/image_codec.h"

namespace {

std::uint32_t PixelOf(int i) {
  return 0xFF000000u | (std::uint32_t(i * 7 & 0xFF) << 16) | (std::uint32_t(i * 13 & 0xFF) << 8) |
         std::uint32_t(i * 29 & 0xFF);
}

void Put(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// A w x h image of PixelOf(index from the top left) as a 24-bit BMP with the 40-byte header;
// rows stored from the top when topDown (negative height).
std::string Bmp(int w, int h, bool topDown) {
  constexpr std::size_t pixelsAt = 54;
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  std::string b(pixelsAt + stride * h, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
  Put(b, 10, pixelsAt, 4);
  Put(b, 14, 40, 4);
  Put(b, 18, static_cast<std::uint32_t>(w), 4);
  Put(b, 22, static_cast<std::uint32_t>(topDown ? -h : h), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, 24, 2);
  for (int y = 0; y < h; ++y) {
    const std::size_t row = pixelsAt + stride * static_cast<std::size_t>(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) Put(b, row + 3 * x, PixelOf(y * w + x) & 0xFFFFFF, 3);
  }
  return b;
}

struct BmpCase {
  int w, h;
  bool topDown;
};

class PlainBmpTest : public ::testing::TestWithParam<BmpCase> {};

TEST_P(PlainBmpTest, DecodesEveryPixelInPlace) {
  const BmpCase& c = GetParam();
  std::string error;
  const auto img = plat::render::DecodeImage(Bmp(c.w, c.h, c.topDown), &error);
  ASSERT_TRUE(img.has_value()) << error;
  ASSERT_EQ(img->width, c.w);
  ASSERT_EQ(img->height, c.h);
  for (int i = 0; i < c.w * c.h; ++i) EXPECT_EQ(img->pixels[i], PixelOf(i)) << "pixel " << i;
}

// Widths 1 to 4 give every row padding (3, 2, 1 and 0 bytes).
INSTANTIATE_TEST_SUITE_P(Sizes, PlainBmpTest,
                         ::testing::Values(BmpCase{1, 1, false}, BmpCase{2, 3, false},
                                           BmpCase{3, 2, false}, BmpCase{4, 2, false},
                                           BmpCase{5, 4, true}, BmpCase{3, 3, true}));

// A file that ends inside its rows goes to the general reader, which keeps the rows it has (the
// bottom ones); nothing is read past its end.
TEST(PlainBmp, AFileCutShortKeepsTheRowsItHas) {
  constexpr int kSide = 64;
  std::string cut = Bmp(kSide, kSide, false);
  cut.resize(cut.size() / 2);
  std::string error;
  const auto img = plat::render::DecodeImage(cut, &error);
  ASSERT_TRUE(img.has_value()) << error;
  ASSERT_EQ(img->width, kSide);
  ASSERT_EQ(img->height, kSide);
  for (int i = (kSide - 1) * kSide; i < kSide * kSide; ++i) EXPECT_EQ(img->pixels[i], PixelOf(i));
}

}  // namespace
