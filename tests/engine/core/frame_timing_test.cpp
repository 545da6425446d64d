// Frame timing (smoothing, game step, game time, frames per second and the world's step), the
// screen fade, the 3D line list and the coordinate text.
#include <limits>
#include <vector>

#include "engine_fixture.h"

namespace {

class FrameTimingTest : public EngineTest {
 protected:
  // Runs frames of the given lengths and returns the frame seconds after each.
  std::vector<float> Run(const std::vector<float>& milliseconds) {
    std::vector<float> seconds;
    for (float ms : milliseconds) {
      UpdateFrameTiming(ms);
      seconds.push_back(engine->frameSeconds);
    }
    return seconds;
  }
};

TEST_F(FrameTimingTest, FrameSecondsAreCappedAndSmoothed) {
  struct Case {
    const char* what;
    float previous;
    std::vector<float> milliseconds;
    std::vector<float> expected;
  };
  const std::vector<Case> cases = {
      {"a long frame after 30 ms frames", 0.03f, {500}, {0.033f}},
      {"steady 30 ms", 0.03f, {30, 30}, {0.03f, 0.03f}},
      {"falling by a tenth towards 10 ms", 0.03f, {10, 10, 10}, {0.027f, 0.0243f, 0.02187f}},
      {"rising by a tenth", 0.02f, {25, 25}, {0.022f, 0.0242f}},
      {"a frame of no time", 0.03f, {0}, {0.027f}},
      {"within a tenth: taken as it is", 0.1f, {105}, {0.105f}},
  };
  for (const Case& c : cases) {
    ResetFrameClock();
    gFrameClock.previousFrameSeconds = c.previous;
    const std::vector<float> got = Run(c.milliseconds);
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << c.what << " frame " << i;
    }
  }
  // A run of short frames settles at 10 ms.
  ResetFrameClock();
  Run(std::vector<float>(40, 10.0f));
  EXPECT_NEAR(engine->frameSeconds, 0.01f, 1e-6f);
}

TEST_F(FrameTimingTest, GameStepIsAPowerOfTwoMultiple) {
  struct Case {
    float frameSeconds;
    float step;
  };
  const Case cases[] = {{0.01f, 0.02f}, {0.03f, 0.02f}, {0.04f, 0.02f},
                        {0.05f, 0.04f}, {0.09f, 0.08f}, {0.2f, 0.16f}};
  for (const Case& c : cases) {
    ResetFrameClock();
    gFrameClock.previousFrameSeconds = c.frameSeconds;
    UpdateFrameTiming(c.frameSeconds * 1000.0f);
    ASSERT_NEAR(engine->frameSeconds, c.frameSeconds, 1e-6f);
    EXPECT_FLOAT_EQ(gFrameClock.gameStep, c.step) << c.frameSeconds;
    EXPECT_FLOAT_EQ(engine->gameStep, c.step) << c.frameSeconds;
  }
}

TEST_F(FrameTimingTest, TimeScaleGameTimeAndFramesPerSecond) {
  const float before = engine->gameTime;
  Run({30, 30});
  EXPECT_NEAR(engine->gameTime - before, 0.04f, 1e-6f);
  EXPECT_EQ(gFrameClock.frameCounter, 2);
  // Two of ten ring slots filled: the value is too high until the ring is full.
  EXPECT_NEAR(gFrameClock.framesPerSecond, 10.0f / 0.04f, 1e-2f);
  Run(std::vector<float>(8, 30.0f));
  EXPECT_NEAR(gFrameClock.framesPerSecond, 50.0f, 1e-3f);

  gFrameClock.timeScale = 16.0f;
  const float start = engine->gameTime;
  Run(std::vector<float>(10, 30.0f));
  EXPECT_NEAR(engine->gameStep, 0.32f, 1e-6f);
  EXPECT_NEAR(engine->gameTime - start, 3.2f, 1e-4f);
  EXPECT_NEAR(gFrameClock.framesPerSecond, 50.0f / 16.0f, 1e-3f);
}

TEST_F(FrameTimingTest, TheFramesPerSecondRingKeepsItsSlotsAfterVeryLongRuns) {
  // The slot counter runs for the whole game; at its largest value the next frame still lands
  // in a slot of the ring.
  gFrameClock.fpsSlot = std::numeric_limits<decltype(gFrameClock.fpsSlot)>::max();
  Run({30});
  EXPECT_NEAR(gFrameClock.framesPerSecond, 10.0f / 0.02f, 1e-2f);
  Run({30});
  EXPECT_NEAR(gFrameClock.framesPerSecond, 10.0f / 0.04f, 1e-2f);
}

TEST_F(FrameTimingTest, WorldStepsUnlessASwitchIsPending) {
  std::vector<std::string> calls;
  TestDimension world("world", &calls, nullptr, nullptr);
  engine->currentDimension = &world;
  UpdateFrameTiming(30);
  const std::vector<std::string> expected = {"world: update 0.02", "world: visuals 0.02",
                                             "world: collide 0.02", "world: late 0.02"};
  EXPECT_EQ(calls, expected);

  TestDimension next("next", &calls, nullptr, nullptr);
  engine->pendingDimension = &next;
  calls.clear();
  UpdateFrameTiming(30);
  EXPECT_EQ(calls, std::vector<std::string>{"world: update 0.02"});
  engine->currentDimension = nullptr;
  engine->pendingDimension = nullptr;
}

TEST_F(FrameTimingTest, TimersRunWithTheGameStep) {
  engine->AddTimer("later", 0.05f);
  std::vector<std::string> events;
  Factories().sendObjectiveEvent = [&](Engine&, const char* name) { events.push_back(name); };
  Run({30, 30});
  EXPECT_TRUE(events.empty());
  Run({30});
  EXPECT_EQ(events, std::vector<std::string>{"later"});
}

class ScreenFadeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = engine->renderer->CreateScene();
    engine->SetActiveScene(scene);
  }
  // The fade's alpha drawn by one call, or -1 when nothing was drawn.
  float FadeAlpha(float seconds) {
    const auto items = DrawnItems(scene, [&] { UpdateScreenFade(seconds); });
    return items.empty() ? -1.0f : items[0].alpha;
  }
  RenderScene* scene = nullptr;
};

TEST_F(ScreenFadeTest, FadeInOverTwoSeconds) {
  EXPECT_FLOAT_EQ(FadeAlpha(0.5f), -1.0f);  // no request, nothing drawn
  FadeInRequest = true;
  EXPECT_FLOAT_EQ(FadeAlpha(0.5f), 0.75f);  // level 1 - 0.5 / 2
  EXPECT_FLOAT_EQ(FadeAlpha(1.0f), 0.25f);
  // A request made while the fade runs goes on with the remaining time.
  FadeInRequest = true;
  EXPECT_FLOAT_EQ(FadeAlpha(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(FadeAlpha(0.25f), -1.0f);  // 2 s reached: clear, request done
  EXPECT_FALSE(FadeInRequest);
  EXPECT_FLOAT_EQ(gScreenFade.remaining, 2.0f);
  // The black covers the screen with a margin.
  FadeInRequest = true;
  const auto items = DrawnItems(scene, [&] { UpdateScreenFade(0.1f); });
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].x, -4.5f);
  EXPECT_FLOAT_EQ(items[0].w, 1034.0f);
  EXPECT_FLOAT_EQ(items[0].h, 783.0f);
}

TEST_F(FrameTimingTest, LineListDrawsUsedLinesInFrontOfTheCamera) {
  RenderScene* worldScene = engine->renderer->CreateScene();
  TestDimension world("world", nullptr, worldScene, nullptr);
  engine->currentDimension = &world;
  DrawLineList();  // no list yet: nothing

  std::vector<LineEntry> lines(kLineListSize);
  gLineList = lines.data();
  RenderMaterial* material = engine->renderer->CreateMaterial("line2");
  auto place = [&](int i, Vector centre) {
    lines[i].used = true;
    lines[i].centre = centre;
    lines[i].extent = Vector(2, 0, 0);
    lines[i].material = material;
    lines[i].color = Color(0.5f, 0.5f, 1);
  };
  place(0, Vector(0, 0, 100));   // ahead
  place(1, Vector(0, 0, -100));  // behind
  place(2, Vector(50, 0, 0));    // at right angles: not drawn
  place(999, Vector(0, 0, 500));
  lines[3].centre = Vector(0, 0, 10);  // unused

  worldScene->BeginFrame();
  DrawLineList();
  worldScene->Render();
  worldScene->EndFrame();
  const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->passes.size(), 1u);
  const auto& drawn = frame->passes[0].lines;
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[0].start.x, -1.0f);
  EXPECT_FLOAT_EQ(drawn[0].width, 2.0f);  // distance / 50
  EXPECT_TRUE(drawn[0].fadeBoth);
  EXPECT_FLOAT_EQ(drawn[1].width, 10.0f);
  gLineList = nullptr;
  engine->currentDimension = nullptr;
}

TEST(CoordinateTextTest, TwoThousandthsWithTwoDecimals) {
  EXPECT_STREQ(FormatCoordinateText(Vector(2000, -1000, 12345)).GetText(), "(1.00,-0.50,6.17)");
  EXPECT_STREQ(FormatCoordinateText(Vector()).GetText(), "(0.00,0.00,0.00)");
}

}  // namespace
