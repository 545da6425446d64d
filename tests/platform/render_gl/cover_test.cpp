// A flat rectangle over the whole screen (a screen fade) drawn over a white quad and a white 2D
// item: where the cover hides them they are left out, and the picture must be the one drawing
// them gives; where anything of them still shows (a cover a little more transparent, or short
// of an edge), it must show.
#include "gl_fixture.h"

namespace {

struct CoverCase {
  const char* what;
  Color color;
  int mode;
  float transparency;
  float inset;  // the cover's right edge this far inside the screen
  Rgb centre;   // over the white quad
  Rgb corner;   // over the white 2D item at the top-left
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }

class ScreenCover : public GlRenderTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ScreenCover, ShowsWhatLiesUnderItExactlyAsMuchAsItShould) {
  const CoverCase& c = GetParam();
  const Color white(1.0f, 1.0f, 1.0f);
  scene_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
  Unlit(LoadModel("quad.h3d", Vector(0.0f, 0.0f, 10.0f), 10.0f)->FindMaterial("quad"), white);
  scene_->Render();
  RenderMaterial* item = r_->CreateMaterial("item");
  item->SetColor(white);
  scene_->DrawSprite(item, 0.0f, 0.0f, 8.0f, 8.0f);
  RenderMaterial* cover = r_->CreateMaterial("cover");
  cover->SetColor(c.color);
  cover->SetAlphaBlendMode(c.mode);
  cover->SetTransparency(c.transparency);
  scene_->DrawSprite(cover, -4.5f, -4.5f, kWidth + 9.0f - c.inset, kHeight + 14.0f);
  // Drawn after the cover: always shown.
  scene_->DrawSprite(item, kWidth - 8.0f, kHeight - 8.0f, 8.0f, 8.0f);
  const plat::render::Image img = Present();
  EXPECT_TRUE(Near(PixelAt(img, kWidth / 2, kHeight / 2), c.centre, 0));
  EXPECT_TRUE(Near(PixelAt(img, 2, 2), c.corner, 0));
  EXPECT_TRUE(Near(PixelAt(img, kWidth - 2, kHeight - 2), {255, 255, 255}, 0));
  if (c.inset > 0.0f) {
    EXPECT_TRUE(Near(PixelAt(img, kWidth - 1, kHeight / 2), {255, 255, 255}, 0));
  }
}

const Color kBlack(0.0f, 0.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Covers, ScreenCover,
    ::testing::Values(
        CoverCase{"opaque", kBlack, 0, 0.0f, 0.0f, {0, 0, 0}, {0, 0, 0}},
        CoverCase{"fade_start_below_half_a_step", kBlack, 1, 0.0015f, 0.0f, {0, 0, 0}, {0, 0, 0}},
        CoverCase{"fade_past_half_a_step", kBlack, 1, 0.0025f, 0.0f, {1, 1, 1}, {1, 1, 1}},
        CoverCase{"fade_two_percent", kBlack, 1, 0.02f, 0.0f, {5, 5, 5}, {5, 5, 5}},
        CoverCase{"opaque_short_of_the_right_edge", kBlack, 0, 0.0f, 6.0f, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
