// Window modes: windowed, full screen on the desktop's resolution and changes between them. The
// layout keeps its aspect inside whatever the window's drawable area is (black bars).
#include <SDL.h>

#include "gl_fixture.h"
#include "platform/win/window.h"
#include "textures.h"

namespace {

struct LetterboxCase {
  const char* what;
  int layoutW, layoutH;
  bool fullscreen;
  int resizeW, resizeH;        // 0: no resize by the user
  int imageW, imageH;          // the drawable area
  int boxX, boxY, boxW, boxH;  // where the layout lands
};

void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.what; }

class Letterbox : public GlRenderTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterbox, LayoutFillsTheLargestCentredBoxOfItsAspect) {
  const LetterboxCase& c = GetParam();
  if (c.fullscreen) {
    ASSERT_TRUE(r_->SetFullscreenMode(c.layoutW, c.layoutH, 32, "full screen"));
  } else {
    ASSERT_TRUE(r_->ChangeDisplayMode(true, c.layoutW, c.layoutH));
  }
  if (c.resizeW > 0) {
    SDL_SetWindowSize(plat::win::GetWindow().GetSDLWindow(), c.resizeW, c.resizeH);
  }
  EXPECT_EQ(r_->GetScreenWidth(), c.layoutW);
  EXPECT_EQ(r_->GetScreenHeight(), c.layoutH);
  scene_->SetBackgroundColor(Color(0.0f, 0.0f, 1.0f));
  RenderMaterial* white = r_->CreateMaterial("white");
  // A white layout with a red top-left quarter.
  scene_->DrawSprite(white, 0.0f, 0.0f, static_cast<float>(c.layoutW),
                     static_cast<float>(c.layoutH));
  RenderMaterial* red = r_->CreateMaterial("red");
  red->SetColor(Color(1.0f, 0.0f, 0.0f));
  scene_->DrawSprite(red, 0.0f, 0.0f, c.layoutW / 2.0f, c.layoutH / 2.0f);
  const plat::render::Image img = Present();
  ASSERT_EQ(img.width, c.imageW);
  ASSERT_EQ(img.height, c.imageH);
  const int x0 = c.boxX, y0 = c.boxY, x1 = c.boxX + c.boxW - 1, y1 = c.boxY + c.boxH - 1;
  EXPECT_TRUE(Near(PixelAt(img, x0 + 2, y0 + 2), {255, 0, 0}, 2)) << "top-left inside";
  EXPECT_TRUE(Near(PixelAt(img, x1 - 2, y1 - 2), {255, 255, 255}, 2)) << "bottom-right inside";
  if (x0 > 0) {
    EXPECT_TRUE(Near(PixelAt(img, x0 - 2, y0 + 2), {0, 0, 0}, 2)) << "left bar";
    EXPECT_TRUE(Near(PixelAt(img, x1 + 2, y1 - 2), {0, 0, 0}, 2)) << "right bar";
  }
  if (y0 > 0) {
    EXPECT_TRUE(Near(PixelAt(img, x0 + 2, y0 - 2), {0, 0, 0}, 2)) << "top bar";
    EXPECT_TRUE(Near(PixelAt(img, x1 - 2, y1 + 2), {0, 0, 0}, 2)) << "bottom bar";
  }
}

// The offscreen driver's desktop is 1024 x 768.
INSTANTIATE_TEST_SUITE_P(
    Modes, Letterbox,
    ::testing::Values(
        LetterboxCase{"windowed", 400, 300, false, 0, 0, 400, 300, 0, 0, 400, 300},
        LetterboxCase{"wider_window", 320, 240, false, 480, 240, 480, 240, 80, 0, 320, 240},
        LetterboxCase{"taller_window", 320, 240, false, 320, 480, 320, 480, 0, 120, 320, 240},
        LetterboxCase{"full_screen", 320, 200, true, 0, 0, 1024, 768, 0, 64, 1024, 640}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(GlRenderTest, WindowIsActiveAndModesSwitchBackAndForth) {
  EXPECT_TRUE(r_->IsAppActive());
  EXPECT_EQ(r_->GetWindowHandle(), plat::win::GetWindow().GetHandle());
  ASSERT_TRUE(r_->SetFullscreenMode(640, 480, 32, "full"));
  EXPECT_TRUE(plat::win::GetWindow().IsFullscreen());
  ASSERT_TRUE(r_->ChangeDisplayMode(true, 200, 150));
  EXPECT_FALSE(plat::win::GetWindow().IsFullscreen());
  scene_->SetBackgroundColor(Color(0.0f, 1.0f, 0.0f));
  scene_->Render();
  const plat::render::Image img = Present();
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.height, 150);
  EXPECT_TRUE(Near(PixelAt(img, 100, 75), {0, 255, 0}, 2));
}

// The window shows the presented picture pixel for pixel, the right way up: a checker of odd
// size stretched over the layout, with a red corner top left.
TEST_F(GlRenderTest, WindowShowsThePresentedPictureExactly) {
  RenderMaterial* checker = r_->CreateMaterial("checker");
  checker->SetBaseTexture(MakeTexture(37, 23, test_images::Checker));
  scene_->DrawSprite(checker, 0.0f, 0.0f, kWidth, kHeight);
  RenderMaterial* red = r_->CreateMaterial("red");
  red->SetColor(Color(1.0f, 0.0f, 0.0f));
  scene_->DrawSprite(red, 0.0f, 0.0f, 20.0f, 20.0f);
  const plat::render::Image img = Present();
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  EXPECT_TRUE(Near(PixelAt(img, 10, 10), {255, 0, 0}, 2));
  EXPECT_EQ(CountDiffering(img, ShownInWindow(kWidth, kHeight)), 0);
}

}  // namespace
