// Texture decoding (BMP, JPEG, PNG, TGA), lookup rules, animated textures and pixel access.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/image_codec.h"
#include "render_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using TextureTest = RenderTest;

// 2 x 2: red, green / blue, half-transparent white; as RGBA bytes and as 0xAARRGGBB.
const unsigned char kRgba[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                 0,   0, 255, 255, 255, 255, 255, 128};
const unsigned char kRgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
const std::uint32_t kPixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};

void WriteImage(const std::string& path, char format) {
  switch (format) {
    case 'p':
      ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, kRgba, 8));
      break;
    case 'b':
      ASSERT_TRUE(stbi_write_bmp(path.c_str(), 2, 2, 3, kRgb));
      break;
    case 't':
      ASSERT_TRUE(stbi_write_tga(path.c_str(), 2, 2, 4, kRgba));
      break;
    case 'j':
      ASSERT_TRUE(stbi_write_jpg(path.c_str(), 2, 2, 4, kRgba, 100));
      break;
  }
}

struct FormatCase {
  const char* file;
  char format;
  bool alpha;  // keeps the alpha channel
  int tolerance;
};

class TextureFormatTest : public RenderTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormatTest, DecodesToArgbPixels) {
  const FormatCase& c = GetParam();
  WriteImage(Scratch(c.file), c.format);
  RenderTexture* t = r_->LoadTexture(c.file, 1, 0, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetName(), c.file);
  int w = 0, h = 0;
  t->GetSize(w, h);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 2);
  // The pixels come from what loading read, even where they are decoded later.
  std::remove(Scratch(c.file).c_str());
  std::uint32_t px[4];
  t->GetPixels(px);
  for (int i = 0; i < 4; ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int got = (px[i] >> shift) & 0xFF, want = (kPixels[i] >> shift) & 0xFF;
      EXPECT_LE(std::abs(got - want), c.tolerance) << "pixel " << i << " shift " << shift;
    }
    EXPECT_EQ(px[i] >> 24, c.alpha ? kPixels[i] >> 24 : 0xFFu) << "pixel " << i;
  }
  EXPECT_EQ(r_->LoadTexture(c.file, 1, 0, 0), t);  // loaded once
  EXPECT_EQ(r_->FindTexture(c.file), t);
}

INSTANTIATE_TEST_SUITE_P(Formats, TextureFormatTest,
                         ::testing::Values(FormatCase{"a.png", 'p', true, 0},
                                           FormatCase{"a.bmp", 'b', false, 0},
                                           FormatCase{"a.tga", 't', true, 0},
                                           FormatCase{"a.jpg", 'j', false, 40}));

TEST_F(TextureTest, ANameWithoutExtensionTriesTheImageExtensionsInOrder) {
  WriteImage(Scratch("plain.tga"), 't');
  WriteImage(Scratch("plain.jpg"), 'j');  // ".jpg" comes before ".tga"
  RenderTexture* t = r_->LoadTexture("plain", 1, 0, 4);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetName(), "plain");
  EXPECT_EQ(t->GetMipLevels(), 4);
  EXPECT_EQ(t->Data()[3] >> 24, 0xFFu);  // the JPEG, which has no alpha
  EXPECT_NE(r_->LoadTexture("plain.tga", 1, 0, 0), t);
}

TEST_F(TextureTest, UnreadableFilesGiveNoTexture) {
  std::ofstream(Scratch("junk.png")) << "not an image at all";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(r_->LoadTexture("junk.png", 1, 0, 0), nullptr);
  EXPECT_EQ(r_->LoadTexture("missing.bmp", 1, 0, 0), nullptr);
  EXPECT_EQ(r_->LoadTexture("", 1, 0, 0), nullptr);
  EXPECT_EQ(r_->LoadTexture(nullptr, 1, 0, 0), nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("texture: junk.png: not a readable image"), std::string::npos) << err;
  EXPECT_NE(err.find("texture: missing.bmp: file not found"), std::string::npos) << err;
}

// A picture whose header tells its size is decoded on the first look at its pixels: one whose
// data is broken loads, and says so then, showing nothing (transparent).
TEST_F(TextureTest, ABrokenPictureBehindAGoodHeaderSaysSoWhenFirstLookedAt) {
  WriteImage(Scratch("good.png"), 'p');
  std::ifstream in(Scratch("good.png"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The header chunk stays; the image data is overwritten.
  for (std::size_t i = 40; i < bytes.size(); ++i) bytes[i] = 'x';
  std::ofstream(Scratch("broken.png"), std::ios::binary) << bytes;
  ::testing::internal::CaptureStderr();
  RenderTexture* t = r_->LoadTexture("broken.png", 1, 0, 0);
  const std::string atLoad = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(atLoad, "");
  EXPECT_EQ(t->GetWidth(), 2);
  EXPECT_EQ(t->GetHeight(), 2);
  ::testing::internal::CaptureStderr();
  std::uint32_t px[4] = {1, 1, 1, 1};
  t->GetPixels(px);
  t->GetPixels(px);
  const std::string atFirstLook = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(atFirstLook.find("texture: broken.png: not a readable image"), 0u) << atFirstLook;
  EXPECT_EQ(atFirstLook.find("texture:", 1), std::string::npos) << "said once: " << atFirstLook;
  for (std::uint32_t p : px) EXPECT_EQ(p, 0u);
}

struct PeekCase {
  const char* what;
  std::string bytes;
  int w, h;  // 0: none told
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(TextureTest, PeekedSizesAreTheHeadersWhereTheFormatTellsThem) {
  for (char format : {'p', 'b', 't', 'j'})
    WriteImage(Scratch(std::string("peek.") + format), format);
  const std::string png = FileBytes(Scratch("peek.p"));
  std::string huge = png;
  huge[16] = 0x7F;  // a width of about 2 billion
  const std::vector<PeekCase> cases = {{"png", png, 2, 2},
                                       {"bmp", FileBytes(Scratch("peek.b")), 2, 2},
                                       {"tga", FileBytes(Scratch("peek.t")), 2, 2},
                                       {"jpeg_decoded_to_know", FileBytes(Scratch("peek.j")), 0, 0},
                                       {"png_cut_inside_its_header", png.substr(0, 20), 0, 0},
                                       {"png_too_large", huge, 0, 0},
                                       {"not_an_image", "not an image at all", 0, 0},
                                       {"empty", "", 0, 0}};
  for (const PeekCase& c : cases) {
    const std::optional<std::pair<int, int>> size = plat::render::PeekImageSize(c.bytes);
    EXPECT_EQ(size.value_or(std::pair(0, 0)), std::pair(c.w, c.h)) << c.what;
  }
}

TEST_F(TextureTest, AnAnimFileGivesAnAnimatedTexture) {
  WriteImage(Scratch("f1.png"), 'p');
  WriteImage(Scratch("f2.tga"), 't');
  std::ofstream(Scratch("flash.anim")) << "f1.png\r\n\r\n  f2.tga  \n";
  RenderTexture* t = r_->LoadTexture("flash.anim", 1, 0, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetFrameCount(), 2);
  t->SetFrameTime(50);
  EXPECT_EQ(t->FrameAt(0), 0);
  EXPECT_EQ(t->FrameAt(60), 1);
  EXPECT_EQ(t->FrameAt(100), 0);
  EXPECT_EQ(t->Data(0, 1)[3], 0x80FFFFFFu);

  const std::uint32_t big[9] = {};
  ASSERT_TRUE(plat::render::WritePng(Scratch("big.png"), 3, 3, big));
  std::ofstream(Scratch("mixed.anim")) << "f1.png\nbig.png\n";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(r_->LoadTexture("mixed.anim", 1, 0, 0), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("mixed.anim:2:"), std::string::npos);
}

// Found by fuzzing: a frame list whose line names a frame under thousands of folders (a garbled
// file) took seconds a line; it is refused as a missing frame at once.
// Frames under thousands of folders, missing ones or ones after a NUL byte (where a file name
// ends), are refused at once.
TEST_F(TextureTest, AFrameUnderThousandsOfFoldersIsNotFound) {
  WriteImage(Scratch("f1.png"), 'p');
  std::string folders;
  for (int i = 0; i < 20000; ++i) folders += "d\\";
  for (const std::string& start : {std::string(), std::string(1, '\0')}) {
    std::ofstream(Scratch("deep.anim")) << "f1.png\n" << start << folders << "f1.png\n";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(r_->LoadTexture("deep.anim", 1, 0, 0), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("deep.anim:2: frame"),
              std::string::npos);
  }
}

TEST_F(TextureTest, AReleasedTextureIsNoLongerFoundByName) {
  WriteImage(Scratch("gone.png"), 'p');
  RenderTexture* first = r_->LoadTexture("gone.png", 1, 0, 0);
  ASSERT_NE(first, nullptr);
  r_->ReleaseTexture(first);
  EXPECT_EQ(r_->FindTexture("gone.png"), nullptr);
  RenderTexture* again = r_->LoadTexture("gone.png", 1, 0, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(r_->FindTexture("gone.png"), again);
}

TEST_F(TextureTest, ARelativeResourceFolderIsTakenFromTheDirectoryWhereItWasSet) {
  std::filesystem::create_directories(Scratch("Skins"));
  WriteImage(Scratch("Skins/hull.png"), 'p');
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(Scratch("")));
  // Another case than on the disk, and backslashes, as data files write it.
  r_->SetResourceDirectory("skins\\", 0);
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/render"));
  EXPECT_NE(r_->LoadTexture("hull.png", 1, 0, 0), nullptr);
}

TEST_F(TextureTest, ColourIsThePixelMeanUntilATintIsSet) {
  RenderTexture* t = r_->CreateTexture(2, 2, 0);
  std::uint32_t zero[4];
  t->GetPixels(zero);
  EXPECT_EQ(zero[0], 0u);
  t->SetPixels(kPixels);
  const Color mean = t->GetColor();
  EXPECT_NEAR(mean.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mean.g, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(t->GetTint().r, 1.0f);
  t->SetColor({0.2f, 0.3f, 0.4f});
  EXPECT_FLOAT_EQ(t->GetColor().b, 0.4f);
  EXPECT_FLOAT_EQ(t->GetTint().g, 0.3f);
  EXPECT_EQ(r_->CreateTexture(0, 4, 0), nullptr);
  EXPECT_EQ(r_->CreateTexture(-1, -1, 0), nullptr);
  EXPECT_EQ(r_->CreateTexture(100000, 100000, 0), nullptr);
}

TEST_F(TextureTest, ModelLayersLoadThroughTheResourceFolder) {
  WriteImage(Scratch("hull.bmp"), 'b');
  RenderModel* m = LoadBox();
  RenderTexture* t = m->Meshes()[0]->GetTexture();
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetName(), "hull.bmp");
  EXPECT_EQ(r_->FindMaterial("hull")->GetTexture(), t);
}

// Files made to break image decoders (found by fuzzing): each is decoded or refused with a reason,
// never read or written out of bounds (the sanitizer builds check) nor allocated for before its
// size is checked.
struct HostileImage {
  const char* file;
  bool decodes;
  std::vector<std::uint32_t> pixels;  // of a 2 x 1 image when it decodes
  const char* reason;                 // part of the error when it does not
};

class HostileImageTest : public ::testing::TestWithParam<HostileImage> {};

TEST_P(HostileImageTest, DecodesOrIsRefused) {
  const HostileImage& c = GetParam();
  std::ifstream in(testpaths::TestData() + "/fuzz/texture/" + c.file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  std::string error;
  const auto img = plat::render::DecodeImage(bytes, &error);
  ASSERT_EQ(img.has_value(), c.decodes) << error;
  if (img) {
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(img->height, 1);
    EXPECT_EQ(img->pixels, c.pixels);
  } else {
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileImageTest,
                         ::testing::Values(
                             // A Huffman table with more codes than its 16 lengths allow.
                             HostileImage{"huffman_table.jpg", false, {}, "Huffman"},
                             // An empty IDAT chunk before the one with the data.
                             HostileImage{
                                 "empty_first_idat.png", true, {0xFFFF0000u, 0x800000FFu}, ""},
                             // 5 x 11,800,000 pixels claimed by a 157-byte file.
                             HostileImage{"tall_header.bmp", false, {}, "too large"},
                             // 64 million pixels claimed by a 69-byte PNG and a 615-byte JPEG.
                             HostileImage{"huge_claim.png", false, {}, "too short"},
                             HostileImage{"huge_claim.jpg", false, {}, "too short"}),
                         [](const auto& info) {
                           const std::string file = info.param.file;
                           std::string name = file;
                           name[file.find('.')] = '_';
                           return name;
                         });

TEST_F(TextureTest, PngEncodingRoundTrips) {
  const std::string png = plat::render::EncodePng(2, 2, kPixels);
  const auto img = plat::render::DecodeImage(png);
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->pixels, std::vector<std::uint32_t>(kPixels, kPixels + 4));
  EXPECT_FALSE(plat::render::DecodeImage("").has_value());
}

}  // namespace
