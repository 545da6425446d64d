// Lights: the renderer light, fading out of the world, the flare on the screen and the sun's
// lens flare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "object/type_codes.h"
#include "objects/light.h"
#include "tests/world/world_fixture.h"

namespace {

class LightTest : public WorldTest {
 protected:
  // Queued screen sprites of this frame.
  int QueuedSprites() const {
    int n = 0;
    for (const auto& entry : engine->drawQueue) n += entry.inUse;
    return n;
  }
  void Frame(float dt) {
    world->Update(dt);
    world->UpdateVisuals(dt);
    world->LateUpdate(dt);
    engine->ResetFrameQueues();
    world->ParticlePass(dt);
  }
};

TEST_F(LightTest, AFlashLightsTheSceneFadesAndLeavesTheWorld) {
  const std::int32_t before = LightCount();
  auto* flash = new Light(nullptr, Position::FromDoubles(0, 0, 500), Color(1, 0.5f, 0), 2.0f,
                          nullptr, nullptr);
  EXPECT_EQ(flash->GetTypeCode(), kTypeLight);
  EXPECT_EQ(LightCount(), before + 1);
  flash->JoinDimension(world);
  flash->CreateRenderLight(100000.0f, 500.0f, 0.5f);
  ASSERT_NE(flash->GetRenderLight(), nullptr);
  EXPECT_STREQ(flash->GetRenderLight()->GetName(), "lfl");
  const auto& items = world->GetWorldScene()->Items();
  EXPECT_NE(std::find(items.begin(), items.end(), flash->GetRenderLight()), items.end());
  flash->SetGlareEnabled(false);
  flash->SetSize(0.0f);
  flash->SetFadeTime(0.5f);
  EXPECT_EQ(FadingLightCount(), 1);
  Frame(0.1f);
  EXPECT_NEAR(flash->GetFade(), 0.8f, 1e-4f);
  EXPECT_NEAR(flash->GetRenderLight()->GetPosition().z, 500.0f, 1e-3f);
  for (int i = 0; i < 5; ++i) Frame(0.1f);  // past the half second, whatever the rounding
  EXPECT_FALSE(world->IsInTable(flash));
  Frame(0.1f);  // deleted by the late update
  EXPECT_EQ(FadingLightCount(), 0);
  EXPECT_EQ(LightCount(), before);
}

// The renderer light's reach and strength: at most full strength, more tightens the reach.
TEST_F(LightTest, ARenderLightIsAtMostFullyBrightAndAStrongerOneReachesLess) {
  struct Case {
    const char* what;
    float range, intensity;
    float wantRange, wantIntensity;
  } cases[] = {
      {"an engine's flame light as its data gives it", 400.0f, 0.6f, 400.0f, 0.6f},
      {"full strength", 1000.0f, 1.0f, 1000.0f, 1.0f},
      {"an explosion's flash", 100000.0f, 500.0f, 200.0f, 1.0f},
      {"a hyperspace cloud beside a craft of radius 8", 100000.0f, 6250.0f, 16.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* light = new Light(nullptr, Position::FromDoubles(0, 0, 100), Color(0, 0.5f, 1), 1.0f,
                            nullptr, nullptr);
    light->JoinDimension(world);
    light->CreateRenderLight(c.range, c.intensity, 0.5f);
    ASSERT_NE(light->GetRenderLight(), nullptr);
    Frame(0.02f);
    EXPECT_FLOAT_EQ(light->GetRenderLight()->GetRange(), c.wantRange);
    EXPECT_FLOAT_EQ(light->GetRenderLight()->GetIntensity(), c.wantIntensity);
    light->RemoveFromWorld(false);
    Frame(0.02f);
  }
}

TEST_F(LightTest, ALightAheadDrawsItsFlareAndAHiddenOneDoesNot) {
  engine->AddReflectionMaterial("flare1.bmp");
  engine->AddReflectionMaterial("flare2.bmp");
  auto* lamp =
      new Light(nullptr, Position::FromDoubles(0, 0, 50), Color(1, 1, 1), 1.0f, nullptr, nullptr);
  lamp->JoinDimension(world);
  Frame(0.02f);
  const int shown = QueuedSprites();
  EXPECT_GE(shown, 1);
  // A box between the camera and the lamp hides its flare at the next check.
  AddObject("objects.plain", 0, 0, 25);
  for (int i = 0; i < 10; ++i) Frame(0.02f);
  EXPECT_EQ(QueuedSprites(), 0);
}

// The draw queue takes centres and sizes as fractions of the screen width: the glow lies on
// the light and the reflections on the line from it through the screen's centre, each a small
// part of the screen (given in pixels, each glow was about 1,000 screens wide, off the screen).
TEST_F(LightTest, AFlareIsQueuedWhereTheLightIsInFractionsOfTheScreenWidth) {
  engine->AddReflectionMaterial("flare1.bmp");
  engine->AddReflectionMaterial("flare2.bmp");
  const float aspect =
      static_cast<float>(engine->screenHeight) / static_cast<float>(engine->screenWidth);
  for (const double x : {0.0, 12.0, -20.0}) {
    SCOPED_TRACE(x);
    auto* lamp =
        new Light(nullptr, Position::FromDoubles(x, 6, 50), Color(1, 1, 1), 1.0f, nullptr, nullptr);
    lamp->JoinDimension(world);
    lamp->SetReflection(true);
    Frame(0.02f);
    Vector screen;
    float depth = 0.0f;
    ASSERT_TRUE(Vector(static_cast<float>(x), 6, 50)
                    .GetTransformedToScreen(engine->currentCamera, screen, depth));
    std::vector<const DrawQueueEntry*> queued;
    for (const auto& entry : engine->drawQueue) {
      if (entry.inUse) queued.push_back(&entry);
    }
    ASSERT_EQ(queued.size(), 6u);  // the glow and five reflections
    EXPECT_NEAR(queued[0]->x, screen.x, 1e-4f);
    EXPECT_NEAR(queued[0]->y, screen.y * aspect, 1e-4f);
    for (const DrawQueueEntry* entry : queued) {
      EXPECT_GT(entry->width, 0.0f);
      EXPECT_LE(entry->width, 0.24f);
      // On the line from the light through the centre, and on the screen.
      const float cross = (entry->x - 0.5f) * (screen.y - 0.5f) * aspect -
                          (entry->y - 0.5f * aspect) * (screen.x - 0.5f);
      EXPECT_NEAR(cross, 0.0f, 1e-4f);
      EXPECT_GE(entry->x, 0.0f);
      EXPECT_LE(entry->x, 1.0f);
      EXPECT_GE(entry->y, 0.0f);
      EXPECT_LE(entry->y, aspect);
    }
    lamp->RemoveFromWorld(false);
    Frame(0.02f);
  }
}

// The tractor beam's light (size 1000, its level the beam's extension) as the camera nears the
// carrier's bay: its glow stays within the largest glow a light has, and the light lights the
// hulls near it at most at full strength, so neither whitens the screen.
TEST_F(LightTest, ABigLightsGlowAndStrengthStayBoundedAsTheCameraNears) {
  engine->AddReflectionMaterial("flare1.bmp");
  float extension = 1.0f;
  const float widest = 2.0f * 0.12f;  // of the screen width
  for (const double distance : {5000.0, 1000.0, 150.0, 40.0}) {
    SCOPED_TRACE(distance);
    auto* beam = new Light(nullptr, Position::FromDoubles(0, 0, distance), Color(2, 1.6f, 0.4f),
                           1.0f, &extension, nullptr);
    beam->CreateRenderLight(10000.0f, 50.0f, 0.5f);
    beam->JoinDimension(world);
    beam->SetGlareEnabled(true);
    beam->SetSize(1000.0f);
    Frame(0.02f);
    float largest = 0.0f;
    for (const auto& entry : engine->drawQueue) {
      if (entry.inUse) largest = std::max(largest, entry.width);
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, widest);
    ASSERT_NE(beam->GetRenderLight(), nullptr);
    EXPECT_LE(beam->GetRenderLight()->GetIntensity(), 1.0f);
    beam->RemoveFromWorld(false);
    Frame(0.02f);
  }
}

TEST_F(LightTest, TheSunsLensFlareHasNoSizeWhenTheSunIsAtTheCamera) {
  auto* flare = new Light(nullptr, Position(), Color(1, 1, 0.8f), 5.0f, nullptr, nullptr);
  RenderLight* sun = engine->renderer->CreateLight();
  world->SetLensFlare(flare, 2.0f);
  world->SetSun(sun, Position());
  world->SetFogActive(false);  // the flare joins the world with the sun light
  EXPECT_EQ(flare->GetWorld(), world);
  flare->SetFlareSize(3.0f);
  world->Update(0.02f);
  EXPECT_EQ(flare->GetWorld(), world);
  EXPECT_FLOAT_EQ(flare->GetFlareSize(), 0.0f);
  world->SetSun(sun, Position::FromDoubles(0, 0, 4000000.0));
  world->Update(0.02f);
  EXPECT_NEAR(flare->GetFlareSize(), 2.0f / std::sqrt(4000.0f), 1e-4f);
}

}  // namespace
