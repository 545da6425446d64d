// Bloom: a glow-only quad (left) and a quad with a glow layer (middle) beside a plain box
// (right), with the glow on and off; a small glow in the picture's top left corner.
#include <epoxy/gl.h>

#include "gl_fixture.h"
#include "golden.h"
#include "textures.h"

namespace {

// The pictures read back from the driver while a frame is presented: the driver's glReadPixels,
// counted.
int gReadBacks = 0;
PFNGLREADPIXELSPROC gDriverReadPixels = nullptr;
void EPOXY_CALLSPEC CountedReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                      GLenum type, void* pixels) {
  ++gReadBacks;
  gDriverReadPixels(x, y, w, h, format, type, pixels);
}

class BloomTest : public GlRenderTest {
 protected:
  void Draw(int enable, float amount) {
    r_->SetGlow(amount, 5.0f, 128, enable);
    scene_->SetBackgroundColor(Color(0.05f, 0.05f, 0.1f));
    scene_->SetAmbientColor(Color(0.6f, 0.6f, 0.6f));
    RenderMaterial* only =
        Unlit(LoadModel("quad.h3d", Vector(-11.0f, 0.0f, 30.0f), 3.0f)->FindMaterial("quad"),
              Color(1.0f, 0.5f, 0.1f));
    only->SetGlowOnly(true);
    RenderMaterial* layered =
        LoadModel("quad.h3d", Vector(0.0f, 0.0f, 30.0f), 3.0f)->FindMaterial("quad");
    layered->SetBaseTexture(MakeTexture(64, 64, test_images::Checker));
    // A white cross glows in the middle of the checker.
    layered->SetGlowTexture(MakeTexture(32, 32,
                                        [](int x, int y) {
                                          const bool cross =
                                              (x >= 14 && x < 18) || (y >= 14 && y < 18);
                                          return cross ? 0xFFFFFFFFu : 0xFF000000u;
                                        }),
                            1.0f);
    LoadModel("box.h3d", Vector(11.0f, 0.0f, 40.0f), 0.5f)->SetRotation(Rotation(0.4f, 0.5f, 0.0f));
    scene_->Render();
  }

  // The summed brightness of a rectangle of the image.
  static long Sum(const plat::render::Image& img, int x1, int y1, int x2, int y2) {
    long sum = 0;
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        const Rgb c = PixelAt(img, x, y);
        sum += c.r + c.g + c.b;
      }
    }
    return sum;
  }
};

TEST_F(BloomTest, GlowOnMatchesReference) {
  Draw(1, 1.0f);
  EXPECT_TRUE(MatchesGolden(Present(), "bloom_on"));
}

// A frame with the glow on is drawn without reading a picture back from the driver: a read back
// waits for the driver, and the software driver's threaded rasteriser then can signal a fence
// the wait has already freed, a write into freed memory (every frame, it crashed New game /
// Quit cycles within a few games).
TEST_F(BloomTest, AFrameWithGlowReadsNothingBackFromTheDriver) {
  Draw(1, 1.0f);
  // An empty read first: the library finds the driver's function at its first call.
  std::uint32_t none = 0;
  glReadPixels(0, 0, 0, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &none);
  gReadBacks = 0;
  gDriverReadPixels = epoxy_glReadPixels;
  epoxy_glReadPixels = CountedReadPixels;
  scene_->EndFrame();
  epoxy_glReadPixels = gDriverReadPixels;
  EXPECT_EQ(gReadBacks, 0);
}

TEST_F(BloomTest, GlowOffMatchesReference) {
  Draw(0, 1.0f);
  EXPECT_TRUE(MatchesGolden(Present(), "bloom_off"));
}

TEST_F(BloomTest, GlowOnlySurfacesShowOnlyThroughTheBloomAndTheBloomSpreads) {
  struct Shot {
    int enable;
    float amount;
  };
  plat::render::Image images[3];
  const Shot shots[3] = {{1, 1.0f}, {0, 1.0f}, {1, 0.0f}};
  for (int i = 0; i < 3; ++i) {
    scene_ = r_->CreateScene();
    Draw(shots[i].enable, shots[i].amount);
    images[i] = Present();
  }
  // The glow-only quad's place (left of centre): the background without bloom.
  const int qx = kWidth / 2 - 95, qy = kHeight / 2;
  EXPECT_TRUE(Near(PixelAt(images[1], qx, qy), {13, 13, 26}, 2));
  EXPECT_TRUE(Near(PixelAt(images[2], qx, qy), {13, 13, 26}, 2));
  EXPECT_GT(PixelAt(images[0], qx, qy).r, 60);
  // Above the glowing cross, outside the quad, the bloom spreads.
  const int cx = kWidth / 2, top = kHeight / 2 - 35;
  EXPECT_GT(Sum(images[0], cx - 3, top - 6, cx + 3, top),
            Sum(images[1], cx - 3, top - 6, cx + 3, top));
  // The plain box is unchanged (away from the glows).
  EXPECT_TRUE(Near(PixelAt(images[0], kWidth / 2 + 95, kHeight / 2),
                   PixelAt(images[1], kWidth / 2 + 95, kHeight / 2), 2));
}

// A small glow-only quad in the top left corner brightens its surroundings there (in the glow
// image's rows and columns, not mirrored or shifted), and leaves the rest of the picture exactly
// as without the glow.
TEST_F(BloomTest, ASmallGlowBrightensItsSurroundingsAndNothingElse) {
  plat::render::Image images[2];
  for (int enable = 0; enable < 2; ++enable) {
    scene_ = r_->CreateScene();
    r_->SetGlow(1.0f, 5.0f, 128, enable);
    scene_->SetBackgroundColor(Color(0.05f, 0.05f, 0.1f));
    RenderMaterial* glow =
        Unlit(LoadModel("quad.h3d", Vector(-13.0f, 8.0f, 30.0f), 1.0f)->FindMaterial("quad"),
              Color(1.0f, 0.5f, 0.1f));
    glow->SetGlowOnly(true);
    scene_->Render();
    images[enable] = Present();
  }
  // The quad's place: lit by the bloom only.
  int qx = -1, qy = -1;
  for (int y = 0; y < kHeight && qx < 0; ++y) {
    for (int x = 0; x < kWidth && qx < 0; ++x) {
      if (PixelAt(images[1], x, y).r > 100) qx = x, qy = y;
    }
  }
  ASSERT_GE(qx, 0) << "no bloom";
  EXPECT_LT(qx, kWidth / 2);
  EXPECT_LT(qy, kHeight / 2);
  // Beside it (past the quad, within the blur's reach) the bloom spreads on each side.
  for (const auto& [dx, dy] : {std::pair{-6, 0}, {0, -6}, {24, 6}, {6, 24}}) {
    const Rgb off = PixelAt(images[0], qx + dx, qy + dy), on = PixelAt(images[1], qx + dx, qy + dy);
    EXPECT_GT(on.r, off.r) << dx << ", " << dy;
  }
  // Far from it the pixels are the same.
  long differing = 0;
  for (int y = kHeight / 2; y < kHeight; ++y) {
    for (int x = kWidth / 2; x < kWidth; ++x) {
      differing += images[0].pixels[static_cast<std::size_t>(y) * kWidth + x] !=
                   images[1].pixels[static_cast<std::size_t>(y) * kWidth + x];
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
