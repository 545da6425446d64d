// Scenes drawn by the OpenGL back end and compared with their reference images.
#include <cmath>
#include <vector>

#include "gl_fixture.h"
#include "golden.h"
#include "tests/platform/video/movie_fixture.h"
#include "textures.h"

namespace {

constexpr float kPi = 3.14159265f;

class GoldenTest : public GlRenderTest {
 public:
  // The box craft, nose turned up and to the right, lit by a white sun from above and a blue
  // lamp on its right; the craft's own red light sits on its left side. A green square marks +y
  // (up), a yellow one +x (right). The top face shows the checker with its red origin cell at
  // the top face's far left corner (the upper left in the image); the right side is blue-lit.
  void LitBox() {
    scene_->SetBackgroundColor(Color(0.08f, 0.08f, 0.15f));
    scene_->SetAmbientColor(Color(0.15f, 0.15f, 0.15f));
    RenderModel* box = LoadModel("box.h3d", Vector(0.0f, 0.0f, 40.0f));
    box->SetRotation(Rotation(-0.5f, 0.6f, 0.0f));  // nose up and to the right
    box->FindMaterial("hull")->SetBaseTexture(MakeTexture(64, 64, test_images::Checker));
    RenderLight* sun = r_->CreateLight();
    sun->Set("sun", Color(1.0f, 1.0f, 1.0f), 1.0f, Vector(0.6f, -1.0f, 0.5f).GetNormalized());
    scene_->AddItem(sun);
    RenderLight* lamp = r_->CreateLight();
    lamp->SetPointLight("lamp", Color(0.3f, 0.5f, 1.0f), 30.0f, 2.0f);
    lamp->SetPosition(Vector(16.0f, 0.0f, 36.0f));
    scene_->AddItem(lamp);
    Unlit(LoadModel("quad.h3d", Vector(0.0f, 12.0f, 40.0f), 1.2f)->FindMaterial("quad"),
          Color(0.0f, 1.0f, 0.0f));
    Unlit(LoadModel("quad.h3d", Vector(19.0f, 0.0f, 40.0f), 1.2f)->FindMaterial("quad"),
          Color(1.0f, 1.0f, 0.0f));
    scene_->Render();
  }

  // Orange panels at half transparency over black and white bands, modes 1, 2 and 3 from
  // left to right. The panels' texture is opaque on its left half and a quarter opaque on its
  // right half: only mode 2 shows the difference; mode 3 adds.
  void BlendModes() {
    scene_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
    RenderModel* back = LoadModel("quad.h3d", Vector(0.0f, 0.0f, 50.0f));
    back->SetScale(Scale(30.0f, 18.0f, 1.0f));
    Unlit(back->FindMaterial("quad"), Color(1.0f, 1.0f, 1.0f))
        ->SetBaseTexture(
            MakeTexture(4, 64, [](int, int y) { return (y / 8) % 2 ? 0xFF000000u : 0xFFFFFFFFu; }));
    RenderTexture* halves =
        MakeTexture(32, 32, [](int x, int) { return x < 16 ? 0xFFFFFFFFu : 0x40FFFFFFu; });
    for (int mode = 1; mode <= 3; ++mode) {
      RenderModel* panel =
          LoadModel("quad.h3d", Vector(-12.0f + 12.0f * (mode - 1), 0.0f, 40.0f), 5.0f);
      RenderMaterial* m = Unlit(panel->FindMaterial("quad"), Color(1.0f, 0.5f, 0.0f));
      m->SetBaseTexture(halves);
      m->SetTransparency(0.5f);
      m->SetAlphaBlendMode(mode);
    }
    scene_->Render();
  }

  // Top row: the corner image in orientations 0-3 (corners top-left, top-right, bottom-right,
  // bottom-left; the red bar turns clockwise). Second row: the arrow turned by 0, pi/2, pi and
  // pi/4 (right, up, left, up-right). Right column: a translucent blue rectangle, the corner
  // image with orientation 1 in a tall rectangle (right edge), a yellow-tinted texture. Bottom:
  // a fan with vertex colours, a yellow line strip, a white 2D line and a textured strip.
  void Sprites2D() {
    scene_->SetBackgroundColor(Color(0.2f, 0.2f, 0.2f));
    RenderTexture* corner = MakeTexture(16, 16, test_images::CornerTopLeft);
    RenderTexture* arrow = MakeTexture(32, 32, test_images::ArrowRight);
    for (int k = 0; k < 4; ++k) {
      scene_->DrawSprite(corner, 12.0f + 56.0f * k, 12.0f, 48.0f, 48.0f, 0.0f, k);
    }
    const float turns[4] = {0.0f, kPi / 2.0f, kPi, kPi / 4.0f};
    for (int k = 0; k < 4; ++k) {
      scene_->DrawSprite(arrow, 12.0f + 56.0f * k, 72.0f, 48.0f, 48.0f, turns[k]);
    }
    RenderMaterial* solid = r_->CreateMaterial("solid");
    solid->SetColor(Color(0.2f, 0.6f, 1.0f));
    solid->SetAlphaBlendMode(1);
    solid->SetTransparency(0.25f);
    scene_->DrawSprite(solid, 240.0f, 12.0f, 68.0f, 48.0f);
    scene_->DrawSprite(corner, 244.0f, 72.0f, 24.0f, 64.0f, 0.0f, 1);
    RenderTexture* tinted = MakeTexture(8, 8, [](int, int) { return 0xFFFFFFFFu; });
    tinted->SetColor(Color(1.0f, 0.8f, 0.0f));
    scene_->DrawSprite(tinted, 284.0f, 72.0f, 24.0f, 64.0f);

    std::vector<Halcyx3D_Vertex> fan(8);
    const Color rim[6] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
    for (int i = 1; i < 8; ++i) {
      const float a = static_cast<float>(i - 1) * kPi / 3.0f;
      fan[i].position = Vector(36.0f * std::cos(a), 36.0f * std::sin(a), 0.0f);
      fan[i].color = rim[(i - 1) % 6];
    }
    const int fanId = scene_->CreateVertexList(fan.data(), 8, 6);
    scene_->SetVertexListProperty(fanId, 1, 50.0f, 190.0f, 0.0f);
    scene_->DrawVertexList(fanId, nullptr);

    std::vector<Halcyx3D_Vertex> zigzag(6);
    for (int i = 0; i < 6; ++i) {
      zigzag[i].position = Vector(18.0f * i, i % 2 ? 50.0f : 0.0f, 0.0f);
    }
    RenderMaterial* yellow = r_->CreateMaterial("yellow");
    yellow->SetColor(Color(1.0f, 1.0f, 0.0f));
    const int zigId = scene_->CreateVertexList(zigzag.data(), 6, 3);
    scene_->SetVertexListProperty(zigId, 1, 100.0f, 160.0f, 0.0f);
    scene_->DrawVertexList(zigId, yellow);

    RenderMaterial* white = r_->CreateMaterial("white");
    scene_->DrawLine2D(white, 200.0f, 150.0f, 236.0f, 230.0f);

    std::vector<Halcyx3D_Vertex> strip(4);
    const float corners[4][4] = {{0, 0, 0, 0}, {0, 64, 0, 1}, {64, 0, 1, 0}, {64, 64, 1, 1}};
    for (int i = 0; i < 4; ++i) {
      strip[i].position = Vector(corners[i][0], corners[i][1], 0.0f);
      strip[i].u = corners[i][2];
      strip[i].v = corners[i][3];
    }
    RenderMaterial* checker = r_->CreateMaterial("checker");
    checker->SetBaseTexture(MakeTexture(64, 64, test_images::Checker));
    checker->SetAlphaBlendMode(2);
    const int stripId = scene_->CreateVertexList(strip.data(), 4, 5);
    scene_->SetVertexListProperty(stripId, 1, 246.0f, 160.0f, 0.0f);
    scene_->DrawVertexList(stripId, checker);
  }

  // Textured lines (red at their start, blue at their end, a yellow edge at v = 0, which is up
  // for a line running to the right): plain, start faded, both ends faded, and a green-tinted,
  // partly transparent line running into the distance.
  void Lines() {
    scene_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
    RenderMaterial* beam = r_->CreateMaterial("beam");
    beam->SetAlphaBlendMode(1);
    beam->SetBaseTexture(MakeTexture(32, 8, [](int x, int y) {
      if (y < 2) return 0xFFFFFF00u;
      const std::uint32_t b = static_cast<std::uint32_t>(x * 255 / 31);
      return 0xFF000000u | ((255u - b) << 16) | b;
    }));
    scene_->Render();
    const Color white(1.0f, 1.0f, 1.0f);
    scene_->DrawLine3D(beam, Vector(-12.0f, 7.0f, 30.0f), Vector(24.0f, 0.0f, 0.0f), 3.0f, white,
                       0.0f, 0, 0);
    scene_->DrawLine3D(beam, Vector(-12.0f, 1.0f, 30.0f), Vector(24.0f, 0.0f, 0.0f), 3.0f, white,
                       0.0f, 1, 0);
    scene_->DrawLine3D(beam, Vector(-12.0f, -5.0f, 30.0f), Vector(24.0f, 0.0f, 0.0f), 3.0f, white,
                       0.0f, 0, 1);
    scene_->DrawLine3D(beam, Vector(-16.0f, -12.0f, 20.0f), Vector(12.0f, 0.0f, 40.0f), 2.0f,
                       Color(0.5f, 1.0f, 0.5f), 0.3f, 0, 0);
  }

  // 3D sprites and a particle batch: a white arrow turned by pi/2 (pointing up) on the left, a
  // yellow arrow material unturned (pointing right) on the right; below, round additive sparks
  // in red, green and blue, and a white one (added as weighted by its texture's alpha) streaked
  // back to the left. Between the arrows a model's orange glow sprite, three quarters of 8
  // units wide.
  void Billboards() {
    scene_->SetBackgroundColor(Color(0.05f, 0.05f, 0.1f));
    RenderTexture* arrow = MakeTexture(32, 32, test_images::ArrowRight);
    RenderMaterial* yellowArrow = r_->CreateMaterial("arrow");
    yellowArrow->SetBaseTexture(arrow);
    yellowArrow->SetAlphaBlendMode(2);
    yellowArrow->SetColor(Color(1.0f, 0.8f, 0.2f));
    RenderMaterial* spark = r_->CreateMaterial("spark");
    spark->SetBaseTexture(MakeTexture(32, 32, test_images::Blob));
    spark->SetAlphaBlendMode(3);
    LoadModel("glow.h3d", Vector(0.0f, 5.0f, 30.0f));
    r_->FindMaterial("flare")->SetBaseTexture(spark->GetTexture());
    scene_->Render();
    scene_->DrawSprite3D(arrow, Vector(-8.0f, 5.0f, 30.0f), 10.0f, kPi / 2.0f);
    scene_->DrawSprite3D(yellowArrow, Vector(8.0f, 5.0f, 30.0f), 10.0f, 0.0f);

    particles_.resize(4);
    const Color colors[4] = {{1, 0.2f, 0.2f}, {0.2f, 1, 0.2f}, {0.3f, 0.4f, 1}, {1, 1, 1}};
    std::vector<ParticleRecord*> pointers;
    for (int i = 0; i < 4; ++i) {
      ParticleRecord& p = particles_[i];
      p.live = 1;
      p.position = Vector(-12.0f + 7.0f * i, -7.0f, 30.0f);
      p.drawColor = colors[i];
      p.size = 6.0f;
      p.material = spark;
      pointers.push_back(&p);
    }
    RenderMaterial* weighted = r_->CreateMaterial("spark-alpha");
    weighted->SetBaseTexture(spark->GetTexture());
    weighted->SetAlphaBlendMode(6);
    particles_[3].material = weighted;
    particles_[3].streakFactor = 1.0f;
    particles_[3].streakVector = Vector(-16.0f, 0.0f, 0.0f);
    scene_->MakeParticleBatch(0, pointers.data(), 4)->Draw();
  }

  // Orange squares receding into pale blue fog (30 to 110 units), in front of a small sky cube
  // that is drawn behind everything, with neither depth nor fog: pale at the top, dark below.
  void Fog() {
    scene_->SetFog(true, Color(0.6f, 0.7f, 0.9f), 30.0f, 110.0f);
    RenderModel* sky = r_->CreateModel();
    ASSERT_TRUE(sky->Load("sky.h3d"));
    scene_->SetBackground(sky);
    for (int i = 0; i < 5; ++i) {
      RenderModel* q =
          LoadModel("quad.h3d", Vector(-8.0f + 5.0f * i, -2.0f, 20.0f + 22.0f * i), 3.0f);
      Unlit(q->FindMaterial("quad"), Color(1.0f, 0.45f, 0.1f));
    }
    scene_->Render();
  }

  // A still movie picture twice as wide as high, scaled into the layout with black bars above
  // and below it: red, green, blue and white quarters.
  void VideoFrame() {
    std::vector<std::uint32_t> picture(96 * 48);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 96; ++x) {
        const std::uint32_t colours[4] = {0xFFE02020u, 0xFF20E020u, 0xFF2020E0u, 0xFFF0F0F0u};
        picture[static_cast<std::size_t>(y) * 96 + x] = colours[(y / 24) * 2 + x / 48];
      }
    }
    const std::string movie =
        video_test::WriteStillMovie(movies_.Path("still.avi"), 96, 48, picture);
    scene_->AddItem(LoadModel("box.h3d", Vector(0.0f, 0.0f, 40.0f)));
    EXPECT_TRUE(scene_->PlayVideo(movie.c_str()));
    scene_->Render();
  }

 private:
  std::vector<ParticleRecord> particles_;
  video_test::TempFolder movies_;
};

struct GoldenCase {
  const char* name;
  void (GoldenTest::*draw)();
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenImage : public GoldenTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenImage, MatchesReference) {
  (this->*GetParam().draw)();
  const plat::render::Image img = Present();
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  EXPECT_TRUE(MatchesGolden(img, GetParam().name));
}

TEST_F(GoldenTest, VideoPictureKeepsItsAspectBetweenBlackBars) {
  VideoFrame();
  const plat::render::Image img = Present();
  // 96 x 48 into 320 x 240: 320 x 160 from row 40.
  EXPECT_TRUE(Near(PixelAt(img, 160, 20), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(PixelAt(img, 160, 220), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(PixelAt(img, 80, 80), {224, 32, 32}));
  EXPECT_TRUE(Near(PixelAt(img, 240, 80), {32, 224, 32}));
  EXPECT_TRUE(Near(PixelAt(img, 80, 160), {32, 32, 224}));
  EXPECT_TRUE(Near(PixelAt(img, 240, 160), {240, 240, 240}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenImage,
                         ::testing::Values(GoldenCase{"lit_box", &GoldenTest::LitBox},
                                           GoldenCase{"blend_modes", &GoldenTest::BlendModes},
                                           GoldenCase{"sprites_2d", &GoldenTest::Sprites2D},
                                           GoldenCase{"lines_3d", &GoldenTest::Lines},
                                           GoldenCase{"billboards", &GoldenTest::Billboards},
                                           GoldenCase{"fog", &GoldenTest::Fog},
                                           GoldenCase{"video_frame", &GoldenTest::VideoFrame}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
