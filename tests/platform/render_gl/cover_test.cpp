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

// A frame whose last item is a cover shows one colour over the whole layout, whatever lies
// under it; the back end clears it instead of drawing. The picture and the window must be the
// ones drawing gives (the same frame with an invisible item after the cover, which is drawn),
// with the layout's bars black in full screen.
struct SolidCase {
  const char* what;
  bool fullscreen;  // 320 x 200 on the 1024 x 768 desktop: bars above and below
  Color color;
  int mode;
  float transparency;
  Rgb shown;
};

void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.what; }

class SolidFrame : public GlRenderTest, public ::testing::WithParamInterface<SolidCase> {
 protected:
  // Draws the frame (a white quad and item under the cover, on a blue background), presents it
  // and returns the picture and what the window shows.
  std::pair<plat::render::Image, plat::render::Image> Show(bool invisibleItemAfterCover) {
    scene_->Render();
    scene_->DrawSprite(white_, 0.0f, 0.0f, 8.0f, 8.0f);
    scene_->DrawSprite(cover_, -1.0f, -1.0f, layoutW_ + 2.0f, layoutH_ + 2.0f);
    if (invisibleItemAfterCover) scene_->DrawSprite(invisible_, 20.0f, 20.0f, 8.0f, 8.0f);
    plat::render::Image picture = Present();
    plat::render::Image shown = ShownInWindow(picture.width, picture.height);
    return {std::move(picture), std::move(shown)};
  }

  void SetUpScene() {
    const SolidCase& c = GetParam();
    if (c.fullscreen) {
      ASSERT_TRUE(r_->SetFullscreenMode(320, 200, 32, "full screen"));
      layoutW_ = 320.0f;
      layoutH_ = 200.0f;
    }
    const Color white(1.0f, 1.0f, 1.0f);
    scene_->SetBackgroundColor(Color(0.0f, 0.0f, 1.0f));
    Unlit(LoadModel("quad.h3d", Vector(0.0f, 0.0f, 10.0f), 10.0f)->FindMaterial("quad"), white);
    white_ = r_->CreateMaterial("item");
    white_->SetColor(white);
    cover_ = r_->CreateMaterial("cover");
    cover_->SetColor(c.color);
    cover_->SetAlphaBlendMode(c.mode);
    cover_->SetTransparency(c.transparency);
    invisible_ = r_->CreateMaterial("invisible");
    invisible_->SetColor(white);
    invisible_->SetAlphaBlendMode(1);
    invisible_->SetTransparency(1.0f);
  }

  float layoutW_ = kWidth, layoutH_ = kHeight;
  RenderMaterial* white_ = nullptr;
  RenderMaterial* cover_ = nullptr;
  RenderMaterial* invisible_ = nullptr;
};

TEST_P(SolidFrame, IsClearedToTheColourDrawingGives) {
  SetUpScene();
  const auto [picture, shown] = Show(false);
  const auto [drawnPicture, drawnShown] = Show(true);
  ASSERT_EQ(picture.width, GetParam().fullscreen ? 1024 : kWidth);
  EXPECT_TRUE(Near(PixelAt(picture, picture.width / 2, picture.height / 2), GetParam().shown, 0));
  EXPECT_TRUE(
      Near(PixelAt(picture, 2, 2), GetParam().fullscreen ? Rgb{0, 0, 0} : GetParam().shown, 0));
  EXPECT_EQ(CountDiffering(picture, drawnPicture), 0);
  EXPECT_EQ(CountDiffering(shown, drawnShown), 0);
  // The offscreen driver's window keeps the size it was made with (320 x 240) when it goes full
  // screen: only a window shows the whole picture.
  if (!GetParam().fullscreen) {
    EXPECT_EQ(CountDiffering(shown, picture), 0);
  }
}

const Color kSea(0.2f, 0.6f, 0.8f);

INSTANTIATE_TEST_SUITE_P(
    Solids, SolidFrame,
    ::testing::Values(SolidCase{"fade_start", false, kBlack, 1, 0.0015f, {0, 0, 0}},
                      SolidCase{
                          "opaque_white", false, Color(1.0f, 1.0f, 1.0f), 0, 0.0f, {255, 255, 255}},
                      SolidCase{"nearly_opaque_colour", false, kSea, 2, 0.001f, {51, 153, 204}},
                      SolidCase{"letterboxed_fade_start", true, kBlack, 1, 0.0015f, {0, 0, 0}},
                      SolidCase{"letterboxed_colour", true, kSea, 0, 0.0f, {51, 153, 204}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
