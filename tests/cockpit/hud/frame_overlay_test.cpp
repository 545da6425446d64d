// The first half of the frame's drawing: the statistics overlay, the dust drift and the video
// grain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/frame_drawing.h"
#include "cockpit/hud/crosshair_setup.h"
#include "engine/core/frame_timing.h"
#include "engine/core/startup.h"
#include "tests/cockpit/cockpit_demo_fixture.h"
#include "tests/cockpit/hud/recording_font.h"
#include "world/dimension.h"

namespace {

// Draws frames of a demo world with a recording font in place of the small font, then checks what
// was printed and how the global effect values changed. The statistics are tested both as plain
// text and as the overlay a drawn frame prints. Dust is fed in through the global line list, and
// grain through its global strength. Because these globals and the debug switch outlive a test,
// the fixture saves or resets them around each one.
class FlightHudOverlayTest : public CockpitDemoTest {
 protected:
  void SetUp() override {
    CockpitDemoTest::SetUp();
    SmallFont = &font;
    savedDebugSwitch = gStartup.debugSwitch;
  }
  void TearDown() override {
    gStartup.debugSwitch = savedDebugSwitch;
    // The dust test points this list at a vector of its own, which is gone by now, so list and
    // count return to a neutral state before the base teardown.
    gLineList = nullptr;
    gLineCount = kLineListSize;
    CockpitDemoTest::TearDown();
  }

  // What the overlay printed at the right edge (the HUD's windows print with the font too).
  std::vector<RecordingFont::Printed> Overlay() const {
    std::vector<RecordingFont::Printed> printed;
    for (const RecordingFont::Printed& p : font.printed) {
      // The overlay is recognised by its column alone, 100 pixels in from the right edge.
      if (p.x == engine->screenWidth - 100) printed.push_back(p);
    }
    return printed;
  }

  RecordingFont font;
  std::int32_t savedDebugSwitch = 0;
};

TEST_F(FlightHudOverlayTest, TheStatisticsTextListsTheFiguresOneALine) {
  // A lifetime of 10 seconds keeps all 120 particles alive through the 0.02 second pass, so the
  // count in the text is exact.
  for (int i = 0; i < 120; ++i) {
    ParticleSpawn spawn;
    spawn.position = Position::FromDoubles(0, 0, 100 + i);
    spawn.lifetime = 10.0f;
    ASSERT_GE(world->SpawnParticle(spawn), 0);
  }
  world->ParticlePass(0.02f);
  gFrameClock.framesPerSecond = 59.5f;
  const std::string text = StatisticsText(*engine).GetText();
  // A reverse search limited to position 0 is a prefix test. The figure after "vparticles:" is
  // left open.
  EXPECT_EQ(text.rfind("FPS: 59.50 \nparticles: 120\nvparticles:", 0), 0u) << text;
  for (const char* line : {"\nObjs:", "\nLines: ", "\nSnda: ", "\nSndd: ", "\nGET: ", "\nRTC: "}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  gFrameClock.framesPerSecond = 0.0f;
  EXPECT_EQ(std::string(StatisticsText(*engine).GetText()).rfind("FPS: 0.00 \n", 0), 0u);
}

// A player's HUD has no overlay: it is for developers, with "sys_debug" set.
TEST_F(FlightHudOverlayTest, TheOverlayShowsOnlyWithTheDebugSwitchAPlayerCraftAndTheHudShown) {
  Craft* player = AddPlayer();
  struct Case {
    std::int32_t debugSwitch;
    bool player;
    bool hudVisible;
    // The first row meets all three conditions and prints two texts; each later row takes away
    // just one of them and must print none.
    std::size_t prints;
  } cases[] = {{1, true, true, 2}, {0, true, true, 0}, {1, true, false, 0}, {1, false, true, 0}};
  for (const Case& c : cases) {
    gStartup.debugSwitch = c.debugSwitch;
    PlayerCraft = c.player ? player : nullptr;
    HudVisible = c.hudVisible;
    font.printed.clear();
    DrawFrame();
    ASSERT_EQ(Overlay().size(), c.prints) << c.debugSwitch << c.player << c.hudVisible;
  }
  // The last row left the player craft null, so all three conditions are set again before the
  // texts are looked at.
  gStartup.debugSwitch = 1;
  PlayerCraft = player;
  HudVisible = true;
  font.printed.clear();
  DrawFrame();
  const std::vector<RecordingFont::Printed> overlay = Overlay();
  ASSERT_EQ(overlay.size(), 2u);
  EXPECT_EQ(overlay[0].text, world->GetFullName());
  EXPECT_EQ(overlay[0].y, 364);
  EXPECT_FLOAT_EQ(overlay[0].color.g, 1.0f);
  EXPECT_EQ(overlay[1].y, 384);
  EXPECT_FLOAT_EQ(overlay[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(overlay[1].color.g, 0.0f);
  EXPECT_EQ(overlay[1].text.rfind("FPS: ", 0), 0u);
}

TEST_F(FlightHudOverlayTest, DustBeyondTheRadiusWrapsToTheFarSide) {
  std::vector<LineEntry> dust(3);
  // The radius itself still counts as inside: 500 stays, while 500.01 wraps to nine tenths of its
  // distance, 450.009.
  dust[0].used = dust[1].used = true;
  dust[0].centre = Vector(0, 0, 500.0f);
  dust[1].centre = Vector(0, 0, 500.01f);
  dust[2].centre = Vector(0, 0, 900.0f);  // not active: left alone
  gLineList = dust.data();
  gLineCount = 3;
  DriftDust(Vector());
  EXPECT_FLOAT_EQ(dust[0].centre.z, 500.0f);
  EXPECT_FLOAT_EQ(dust[0].extent.GetLength(), 0.0f);
  EXPECT_NEAR(dust[1].centre.GetLength(), 450.009f, 0.01f);
  EXPECT_FLOAT_EQ(dust[2].centre.z, 900.0f);
  EXPECT_FLOAT_EQ(dust[0].color.b, 1.3f);
  // A camera movement moves the dust against it and stretches the streaks along it.
  DriftDust(Vector(0, 0, 10.0f));
  // Moving the camera by 10 takes the speck from 500 to 490, and its streak gets the same -10.
  EXPECT_FLOAT_EQ(dust[0].centre.z, 490.0f);
  EXPECT_FLOAT_EQ(dust[0].extent.z, -10.0f);
}

TEST_F(FlightHudOverlayTest, TheVideoGrainFadesByAQuarterAFrameAndEndsBelowOne) {
  // From 100 a quarter leaves 75, and the result is slightly lower still at 73.8. From 1.2 a
  // quarter leaves 0.9, which is below one and so becomes 0.
  struct Case {
    float grain, seconds, after;
  } cases[] = {{100.0f, 0.016f, 73.8f}, {1.2f, 0.016f, 0.0f}, {0.0f, 0.016f, 0.0f}};
  for (const Case& c : cases) {
    VideoGrain = c.grain;
    // A fixed frame time keeps the result independent of how fast the test runs.
    engine->frameSeconds = c.seconds;
    DrawFrame();
    EXPECT_NEAR(VideoGrain, c.after, 1e-4f) << c.grain;
  }
}

}  // namespace
