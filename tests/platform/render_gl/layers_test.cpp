// The texture layers beyond the base, each drawn beside a plain quad and compared with its
// reference image, and a property of each that holds whatever the rasteriser.
#include <algorithm>
#include <cmath>

#include "gl_fixture.h"
#include "golden.h"
#include "textures.h"

namespace {

std::uint32_t Grey(int v) {
  const auto c = static_cast<std::uint32_t>(std::clamp(v, 0, 255));
  return 0xFF000000u | (c << 16) | (c << 8) | c;
}

class LayersTest : public GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    if (!scene_) return;
    scene_->SetBackgroundColor(Color(0.1f, 0.1f, 0.12f));
    scene_->SetAmbientColor(Color(1.0f, 1.0f, 1.0f));
  }

  // A quad of the given size at x, lit by the ambient light only (colour white, no bcolor), with
  // the checker as its base.
  RenderMaterial* Quad(float x, float y = 0.0f, float size = 5.0f) {
    RenderModel* q = LoadModel("quad.h3d", Vector(x, y, 30.0f), size);
    RenderMaterial* m = q->FindMaterial("quad");
    m->SetBaseTexture(checker_);
    return m;
  }

  RenderTexture* checker_ = nullptr;

 public:
  // Base2 by mul (left) and add (middle, tiled twice), beside the plain base (right).
  void Base2() {
    RenderTexture* ramp = MakeTexture(32, 32, [](int x, int) { return Grey(x * 8); });
    Quad(-11.0f)->SetBase2Texture(ramp, 0, 1.0f);
    RenderMaterial* add = Quad(0.0f);
    add->SetBase2Texture(ramp, 3, 0.5f);
    add->SetTiling(RenderMaterial::Base2, 2.0f);
    Quad(11.0f);
    scene_->Render();
  }

  // A detail texture of fine stripes tiled four times, at full and half strength.
  void Detail() {
    RenderTexture* stripes =
        MakeTexture(16, 16, [](int x, int) { return x % 4 < 2 ? Grey(64) : Grey(192); });
    Quad(-11.0f)->SetDetailTexture(stripes, 0, 1.0f);
    RenderMaterial* half = Quad(0.0f);
    half->SetDetailTexture(stripes, 0, 0.5f);
    half->SetTiling(RenderMaterial::Detail, 4.0f);
    Quad(11.0f);
    scene_->Render();
  }

  // A decal of a round blob laid over the base by its alpha (code 3, add; then 7, the decal
  // itself).
  void Decal() {
    RenderTexture* blob = MakeTexture(32, 32, test_images::Blob);
    Quad(-11.0f)->SetDecalTexture(blob, 3, 1.0f);
    Quad(0.0f)->SetDecalTexture(blob, 7, 1.0f);
    Quad(11.0f);
    scene_->Render();
  }

  // Ridges of a height map lit by a sun from the left at a grazing angle: their left slopes
  // bright, their right ones dark. The plain quad on the right is evenly lit.
  void Bump() {
    scene_->SetAmbientColor(Color(0.1f, 0.1f, 0.1f));
    RenderLight* sun = r_->CreateLight();
    sun->Set("sun", Color(1.0f, 1.0f, 1.0f), 1.0f, Vector(1.0f, 0.0f, 0.3f).GetNormalized());
    scene_->AddItem(sun);
    RenderTexture* ridges = MakeTexture(64, 64, [](int x, int) {
      return Grey(static_cast<int>(127.5 + 127.5 * std::sin(x * 6.2831853 / 16.0)));
    });
    RenderTexture* white = MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    Quad(-6.0f)->SetBaseTexture(white);
    r_->FindMaterial("quad")->SetBumpTexture(ridges, 1.0f);
    Quad(6.0f)->SetBaseTexture(white);
    scene_->Render();
  }

  // The box turned to show three faces, reflecting a cube target whose six faces are six
  // colours (red +x, green -x, blue +y, yellow -y, cyan +z, magenta -z); beside it a quad with a
  // sphere map (a horizontal ramp from black to white).
  void Reflection() {
    RenderTexture* cube = r_->CreateCubeRenderTarget(16, 16);
    const Color colours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    RenderScene* sky = r_->CreateScene();
    for (int face = 0; face < 6; ++face) {
      sky->SetBackgroundColor(colours[face]);
      sky->RenderToTexture(cube, face);
    }
    RenderModel* box = LoadModel("box.h3d", Vector(-6.0f, 0.0f, 40.0f), 0.9f);
    box->SetRotation(Rotation(0.5f, 0.7f, 0.0f));
    RenderMaterial* shiny = box->FindMaterial("hull");
    Unlit(shiny, Color(0.1f, 0.1f, 0.1f));
    shiny->SetReflectionTexture(cube, 0, 3, 0.8f);
    RenderMaterial* sphere = Quad(9.0f);
    Unlit(sphere, Color(0.0f, 0.0f, 0.0f));
    sphere->SetBaseTexture(nullptr);
    sphere->SetReflectionTexture(MakeTexture(32, 32, [](int x, int) { return Grey(x * 8); }), 0, 3,
                                 1.0f);
    scene_->Render();
  }
};

struct LayerCase {
  const char* name;
  void (LayersTest::*draw)();
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerImage : public LayersTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerImage, MatchesReference) {
  checker_ = MakeTexture(64, 64, test_images::Checker);
  (this->*GetParam().draw)();
  EXPECT_TRUE(MatchesGolden(Present(), GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerImage,
                         ::testing::Values(LayerCase{"layer_base2", &LayersTest::Base2},
                                           LayerCase{"layer_detail", &LayersTest::Detail},
                                           LayerCase{"layer_decal", &LayersTest::Decal},
                                           LayerCase{"layer_bump", &LayersTest::Bump},
                                           LayerCase{"layer_reflection", &LayersTest::Reflection}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayersTest, EachLayerChangesItsQuadAndLeavesThePlainOneAlone) {
  checker_ = MakeTexture(64, 64, [](int, int) { return Grey(128); });
  RenderTexture* dark = MakeTexture(8, 8, [](int, int) { return Grey(64); });
  // Layer, code: the left quad gets it, the right one stays plain grey.
  const struct {
    int layer, code;
    Rgb left;
  } cases[] = {
      {RenderMaterial::Base2, 0, {32, 32, 32}},     // 0.5 x 0.25
      {RenderMaterial::Base2, 3, {192, 192, 192}},  // 0.5 + 0.25
      {RenderMaterial::Detail, 0, {64, 64, 64}},    // 0.5 x 0.25 x 2
      {RenderMaterial::Dirt, 0, {32, 32, 32}},      // the lit result x 0.25
  };
  for (const auto& c : cases) {
    scene_ = r_->CreateScene();
    scene_->SetAmbientColor(Color(1.0f, 1.0f, 1.0f));
    Quad(-6.0f)->SetLayer(c.layer, dark, c.code, 1.0f);
    Quad(6.0f);
    scene_->Render();
    const plat::render::Image img = Present();
    EXPECT_TRUE(Near(PixelAt(img, kWidth / 2 - 60, kHeight / 2), c.left, 6)) << c.layer;
    EXPECT_TRUE(Near(PixelAt(img, kWidth / 2 + 60, kHeight / 2), {128, 128, 128}, 6)) << c.layer;
  }
}

// Each surface is drawn by the program made for its features (layers, lights): a quad drawn
// among quads of other programs, in one pass with fog, shows exactly as when it is drawn alone.
TEST_F(LayersTest, AQuadAmongOtherProgramsShowsAsAlone) {
  checker_ = MakeTexture(64, 64, test_images::Checker);
  RenderTexture* stripes =
      MakeTexture(16, 16, [](int x, int) { return x % 4 < 2 ? Grey(64) : Grey(192); });
  // Left: a detail layer; middle: lit by a lamp that reaches it alone; right: plain.
  auto draw = [&](int only, bool fog) {
    scene_ = r_->CreateScene();
    scene_->SetBackgroundColor(Color(0.1f, 0.1f, 0.12f));
    scene_->SetAmbientColor(Color(0.5f, 0.5f, 0.5f));
    scene_->SetFog(fog, Color(0.6f, 0.7f, 0.9f), 10.0f, 60.0f);
    RenderLight* lamp = r_->CreateLight();
    lamp->SetPointLight("lamp", Color(1.0f, 0.6f, 0.2f), 8.0f, 2.0f);
    lamp->SetPosition(Vector(0.0f, 0.0f, 25.0f));
    scene_->AddItem(lamp);
    for (int i = 0; i < 3; ++i) {
      if (only >= 0 && i != only) continue;
      RenderMaterial* m = Quad(-11.0f + 11.0f * i);
      if (i == 0) m->SetDetailTexture(stripes, 0, 1.0f);
    }
    scene_->Render();
    return Present();
  };
  const plat::render::Image none = draw(3, true), all = draw(-1, true);
  for (int i = 0; i < 3; ++i) {
    const plat::render::Image alone = draw(i, true), clear = draw(i, false);
    int covered = 0, differing = 0, fogged = 0;
    for (std::size_t p = 0; p < alone.pixels.size(); ++p) {
      if (alone.pixels[p] == none.pixels[p]) continue;
      ++covered;
      if (all.pixels[p] != alone.pixels[p]) ++differing;
      if (clear.pixels[p] != alone.pixels[p]) ++fogged;
    }
    EXPECT_GT(covered, 1000) << "quad " << i;
    EXPECT_EQ(differing, 0) << "quad " << i;
    EXPECT_GT(fogged, covered / 2) << "quad " << i;
  }
}

}  // namespace
