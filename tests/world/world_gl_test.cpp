// The world drawn by the OpenGL back end on SDL's offscreen driver: what the camera sees of the
// objects ahead of it. A machine without an OpenGL 3.3 context skips the tests.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "craft/craft_factories.h"
#include "platform/render/image_codec.h"
#include "tests/support/test_paths.h"
#include "tests/world/world_fixture.h"
#include "world/animators.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

namespace {

class WorldGlTest : public WorldTest {
 protected:
  bool ChooseRenderer() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    plat::CurrentOptions().renderer = "gl";
    plat::CurrentOptions().headless = false;
    plat::win::SetHeadless(false);
    IHalcyx3D* probe = Create_Halcyx3D_Interface(1);
    const bool ok = probe->SetWindowedMode(320, 240, "probe");
    probe->Release(1);
    if (!ok) skipReason = "no OpenGL 3.3 context on SDL's offscreen driver";
    return ok;
  }

  // Draws the world's frame and returns what the window shows.
  plat::render::Image DrawAndCapture() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("ov_world_gl_shot_" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    plat::Options& o = plat::CurrentOptions();
    o.screenshot = path.string();
    o.screenshotFrame = static_cast<int>(plat::render::GetFrameLog(engine->renderer).presented) + 1;
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    world->LateUpdate(0.02f);
    RenderScene* scene = world->GetWorldScene();
    scene->BeginFrame();
    world->ParticlePass(0.02f);
    scene->Render();
    scene->EndFrame();
    o.screenshot.clear();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto image = plat::render::DecodeImage(bytes.str());
    std::filesystem::remove(path);
    EXPECT_TRUE(image.has_value());
    return image ? *image : plat::render::Image{};
  }
};

int Brightness(const plat::render::Image& image, int x, int y) {
  const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
  return static_cast<int>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
}

TEST_F(WorldGlTest, ARockAheadOfTheCameraShowsAtTheCentre) {
  AddObject("objects.box", 100000.0, 0, 150);
  world->SetCameraOffset(Position::FromDoubles(100000.0, 0, 0));
  const plat::render::Image image = DrawAndCapture();
  ASSERT_GT(image.width, 0);
  const int cx = image.width / 2, cy = image.height / 2;
  EXPECT_GT(Brightness(image, cx, cy), 20);
  EXPECT_LT(Brightness(image, 2, 2), 8);
  EXPECT_LT(Brightness(image, image.width - 3, image.height - 3), 8);
}

TEST_F(WorldGlTest, TwoRocksShowWhereTheyStandAndMoveWithTheWorld) {
  WorldObject* left = AddObject("objects.box", -40, 0, 200);
  AddObject("objects.plain", 40, 0, 200);
  plat::render::Image image = DrawAndCapture();
  ASSERT_GT(image.width, 0);
  const int cx = image.width / 2, cy = image.height / 2;
  const int offset = static_cast<int>(0.318f * cx);
  EXPECT_GT(Brightness(image, cx - offset, cy), 20);
  EXPECT_GT(Brightness(image, cx + offset, cy), 20);
  EXPECT_LT(Brightness(image, cx, cy), 8);
  // The left rock flies up out of its place: its spot goes dark.
  left->SetVelocity(Vector(0, 2000, 0));
  for (int i = 0; i < 5; ++i) image = DrawAndCapture();
  EXPECT_LT(Brightness(image, cx - offset, cy), 8);
  EXPECT_GT(Brightness(image, cx + offset, cy), 20);
}

// The pixel's red, green and blue.
struct Rgb {
  int r, g, b;
};
Rgb ColourAt(const plat::render::Image& image, int x, int y) {
  const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

// Objects of one configuration show one material: what one of them changes for itself (a fade)
// shows on it alone, and a configuration that tints the same model file keeps its own colour.
TEST_F(WorldGlTest, ObjectsSharingAModelShowTheirOwnColourAndFade) {
  WorldObject* left = AddObject("objects.painted", -40, 0, 200);
  AddObject("objects.painted", 40, 0, 200);
  AddObject("objects.tinted", 0, 40, 200);
  left->SetCountdown(1.0f);
  MaterialFadeAnimator fade(left);
  // Each step feeds the time gone by before it: halfway after the second.
  fade.Update(0.5f, *world);
  fade.Update(0.5f, *world);
  plat::render::Image image = DrawAndCapture();
  ASSERT_GT(image.width, 0);
  const int cx = image.width / 2, cy = image.height / 2;
  const int offset = static_cast<int>(0.318f * cx);
  const Rgb halfFaded = ColourAt(image, cx - offset, cy);
  const Rgb red = ColourAt(image, cx + offset, cy);
  const Rgb blue = ColourAt(image, cx, cy - offset);
  EXPECT_GT(red.r, 100);
  EXPECT_LT(red.b, 20);
  EXPECT_GT(blue.b, 100);
  EXPECT_LT(blue.r, 20);
  EXPECT_GT(halfFaded.r, 20);
  EXPECT_LT(halfFaded.r, red.r - 20);
  fade.Update(0.5f, *world);
  image = DrawAndCapture();
  EXPECT_LT(ColourAt(image, cx - offset, cy).r, 8);
  EXPECT_EQ(ColourAt(image, cx + offset, cy).r, red.r);
  EXPECT_EQ(ColourAt(image, cx, cy - offset).b, blue.b);
}

// The bundled game folder.
class BundledGameGlTest : public WorldGlTest {
 protected:
  std::string GameFolder() override { return testpaths::GameDir(); }
  void TearDown() override {
    DeleteWorlds();
    WorldGlTest::TearDown();
  }
};

TEST_F(BundledGameGlTest, VessenSeenFromItsNavPointShowsTheLitPlanetOverItsSky) {
  RegisterCraftFactories(Factories());
  // The home system's worldships need their star system, which the galaxy knows.
  engine->galaxy = CreateGalaxy();
  ASSERT_TRUE(world->LoadObjectFile("starsystems.vessen", nullptr));
  WorldObject* planet = AsWorld(world->FindObjectByName("vessen-prime"));
  WorldObject* navPoint = AsWorld(world->FindObjectByName("nav1"));
  ASSERT_NE(planet, nullptr);
  ASSERT_NE(navPoint, nullptr);
  const Position eye = navPoint->GetPosition();
  const Position toPlanet = planet->GetPosition() - eye;
  const Vector view =
      Vector(static_cast<float>(toPlanet.x.ToDouble()), static_cast<float>(toPlanet.y.ToDouble()),
             static_cast<float>(toPlanet.z.ToDouble()))
          .GetNormalized();
  world->SetCameraOffset(eye);
  world->SetCameraLookAt(view, Vector(0.0f, 1.0f, 0.0f));
  const plat::render::Image image = DrawAndCapture();
  ASSERT_GT(image.width, 0);
  // The planet fills the middle, lit by the sun behind the camera.
  EXPECT_GT(Brightness(image, image.width / 2, image.height / 2), 40);
  // The sky around it is not black: its stars and band show along the edges.
  int brightest = 0;
  for (int x = 0; x < image.width; ++x) {
    brightest =
        std::max({brightest, Brightness(image, x, 1), Brightness(image, x, image.height - 2)});
  }
  EXPECT_GT(brightest, 30);
}

}  // namespace
