// A renderer on the gl back end with a 320 x 240 window on SDL's offscreen driver (Mesa's
// software rasteriser), the files layer in the test data folder and a manual clock. A machine
// that cannot make an OpenGL 3.3 context skips the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/halcyx3d.h"
#include "platform/render/image_codec.h"
#include "platform/win/clock.h"
#include "platform/win/options.h"

class GlRenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override;
  void TearDown() override;

  // Presents the top frame and returns what the window shows, read through --screenshot.
  plat::render::Image Present();
  // What the window's buffer holds after the last swap (w x h drawable pixels), top row first.
  static plat::render::Image ShownInWindow(int w, int h);

  // A texture of w x h pixels (0xAARRGGBB) made by fill(x, y).
  template <class Fill>
  RenderTexture* MakeTexture(int w, int h, Fill fill) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = fill(x, y);
    }
    RenderTexture* t = r_->CreateTexture(w, h);
    t->SetPixels(pixels.data());
    return t;
  }
  // A model from a file of the test data folder, placed and scaled.
  RenderModel* LoadModel(const char* file, const Vector& position, float scale = 1.0f);
  // A material with no lighting: texture x bcolor.
  RenderMaterial* Unlit(RenderMaterial* m, const Color& c);

  // The path of an output file of this test binary's build folder.
  static std::string OutPath(const std::string& name);

  IHalcyx3D* r_ = nullptr;
  RenderScene* scene_ = nullptr;
  plat::ManualClock clock_{1000};

 private:
  plat::Options savedOptions_;
  std::string savedDir_;
};

// Channels of a pixel.
struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const plat::render::Image& img, int x, int y);
Rgb Channels(std::uint32_t pixel);
// How many pixels two images of one size differ in (all of them when the sizes differ).
long CountDiffering(const plat::render::Image& a, const plat::render::Image& b);
// Whether every channel is within tolerance of the expected value.
::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 12);
