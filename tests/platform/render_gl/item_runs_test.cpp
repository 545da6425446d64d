// 2D items are drawn in runs of one look (texture, blend mode) from one upload of the frame's
// vertices: each run draws its own vertices with its own texture and mode, in call order.
#include "gl_fixture.h"

namespace {

struct RunCase {
  const char* what;
  int x, y;
  Rgb want;
};

class ItemRuns : public GlRenderTest {
 protected:
  RenderTexture* Solid(std::uint32_t pixel) {
    return MakeTexture(8, 8, [pixel](int, int) { return pixel; });
  }
};

// Red and blue squares from textures, with green added over them and a second red square after
// the blue one (a look that comes back is a run of its own, drawn after those before it).
TEST_F(ItemRuns, EachRunDrawsItsOwnItemsWithItsLookInCallOrder) {
  scene_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
  RenderTexture* red = Solid(0xFFFF0000u);
  RenderTexture* blue = Solid(0xFF0000FFu);
  RenderMaterial* green = r_->CreateMaterial("green");
  green->SetColor(Color(0.0f, 1.0f, 0.0f));
  green->SetAlphaBlendMode(3);
  green->SetTransparency(0.5f);
  scene_->DrawSprite(red, 10.0f, 10.0f, 60.0f, 60.0f);
  scene_->DrawSprite(red, 10.0f, 80.0f, 60.0f, 60.0f);
  scene_->DrawSprite(green, 40.0f, 10.0f, 200.0f, 30.0f);
  scene_->DrawSprite(blue, 100.0f, 10.0f, 60.0f, 60.0f);
  scene_->DrawSprite(red, 130.0f, 50.0f, 60.0f, 60.0f);
  const plat::render::Image image = Present();
  const RunCase cases[] = {
      {"red alone", 20, 50, {255, 0, 0}},
      {"the second red of the first run", 20, 120, {255, 0, 0}},
      {"green added to red", 50, 20, {255, 128, 0}},
      {"green added to black", 80, 20, {0, 128, 0}},
      {"blue over green", 110, 20, {0, 0, 255}},
      {"blue alone", 110, 55, {0, 0, 255}},
      {"red over blue, after it", 140, 60, {255, 0, 0}},
      {"green beyond the blue", 200, 20, {0, 128, 0}},
      {"nothing", 250, 200, {0, 0, 0}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Near(PixelAt(image, c.x, c.y), c.want, 2));
  }
}

}  // namespace
