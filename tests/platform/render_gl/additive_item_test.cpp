// An additive rectangle over the whole screen (the screen flash) that adds nothing to the 8-bit
// picture is left out; one that adds a step anywhere is drawn.
#include "gl_fixture.h"
#include "textures.h"

namespace {

struct AdditiveCase {
  const char* what;
  int mode;
  float level;  // colour channels, in 8-bit steps
  float transparency;
  bool shows;
};

void PrintTo(const AdditiveCase& c, std::ostream* os) { *os << c.what; }

class AdditiveItem : public GlRenderTest, public ::testing::WithParamInterface<AdditiveCase> {
 protected:
  // A checker quad over a grey background, with the rectangle over it or not.
  plat::render::Image Draw(const AdditiveCase* flash) {
    scene_ = r_->CreateScene();
    scene_->SetBackgroundColor(Color(0.4f, 0.4f, 0.4f));
    Unlit(LoadModel("quad.h3d", Vector(0.0f, 0.0f, 10.0f), 3.0f)->FindMaterial("quad"),
          Color(1.0f, 1.0f, 1.0f))
        ->SetBaseTexture(MakeTexture(64, 64, test_images::Checker));
    scene_->Render();
    if (flash) {
      RenderMaterial* m = r_->CreateMaterial("flash");
      const float c = flash->level / 255.0f;
      m->SetColor(Color(c, c, c));
      m->SetAlphaBlendMode(flash->mode);
      m->SetTransparency(flash->transparency);
      scene_->DrawSprite(m, 0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight));
    }
    return Present();
  }
};

TEST_P(AdditiveItem, ChangesThePictureExactlyWhenItAddsAStep) {
  const AdditiveCase& c = GetParam();
  const plat::render::Image plain = Draw(nullptr);
  const plat::render::Image flashed = Draw(&c);
  EXPECT_EQ(CountDiffering(plain, flashed) > 0, c.shows);
}

INSTANTIATE_TEST_SUITE_P(
    Flashes, AdditiveItem,
    ::testing::Values(AdditiveCase{"black", 3, 0.0f, 0.0f, false},
                      AdditiveCase{"black_weighted_by_texture_alpha", 6, 0.0f, 0.0f, false},
                      AdditiveCase{"under_half_a_step", 3, 0.4f, 0.0f, false},
                      AdditiveCase{"bright_but_fully_transparent", 3, 255.0f, 1.0f, false},
                      AdditiveCase{"two_steps", 3, 2.0f, 0.0f, true},
                      AdditiveCase{"bright_half_transparent", 6, 200.0f, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
