// Line antialiasing as a pixel property: a plain-coloured diagonal line over black has edge
// pixels between the two colours with the scene's switch on, and none with it off.
#include <functional>

#include "gl_fixture.h"

namespace {

class LineAntialiasingTest : public GlRenderTest {
 protected:
  // Pixels that are neither black nor the line's white, and pixels of the line.
  struct Counts {
    int between = 0;
    int lit = 0;
  };
  Counts Count(const plat::render::Image& img) {
    Counts c;
    for (std::uint32_t p : img.pixels) {
      const Rgb rgb = Channels(p);
      if (rgb.r > 0 || rgb.g > 0 || rgb.b > 0) ++c.lit;
      if (!(rgb.r == 0 && rgb.g == 0 && rgb.b == 0) &&
          !(rgb.r == 255 && rgb.g == 255 && rgb.b == 255)) {
        ++c.between;
      }
    }
    return c;
  }
};

TEST_F(LineAntialiasingTest, EdgesTakeIntermediateValuesOnlyWithTheSwitchOn) {
  RenderMaterial* white = r_->CreateMaterial("white");
  white->SetAlphaBlendMode(1);
  Halcyx3D_Vertex strip[3];
  strip[0].position = Vector(30.0f, 200.0f, 0.0f);
  strip[1].position = Vector(150.0f, 120.0f, 0.0f);
  strip[2].position = Vector(290.0f, 210.0f, 0.0f);
  const int list = scene_->CreateVertexList(strip, 3, 3);
  const struct {
    const char* what;
    std::function<void()> draw;
  } cases[] = {
      {"2D line", [&] { scene_->DrawLine2D(white, 20.0f, 30.0f, 300.0f, 130.0f); }},
      {"line strip", [&] { scene_->DrawVertexList(list, white); }},
      {"3D ribbon",
       [&] {
         scene_->DrawLine3D(white, Vector(-14.0f, -6.0f, 30.0f), Vector(28.0f, 14.0f, 0.0f), 1.5f,
                            Color(1.0f, 1.0f, 1.0f), 0.0f, 0, 0);
       }},
  };
  scene_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
  for (const auto& c : cases) {
    for (bool smooth : {false, true}) {
      scene_->SetLineAntialiasing(smooth);
      scene_->BeginFrame();
      scene_->Render();
      c.draw();
      const Counts counts = Count(Present());
      EXPECT_GT(counts.lit, 100) << c.what << (smooth ? " smooth" : "");
      if (smooth) {
        EXPECT_GT(counts.between, counts.lit / 4) << c.what;
      } else {
        EXPECT_EQ(counts.between, 0) << c.what;
      }
    }
  }
}

}  // namespace
