// The cockpit's one-time set-up: its fatal boxes, the "smallfont" fallback, the dust field and
// the first player craft with its handle.
#include <gtest/gtest.h>

#include <string>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/crosshair_setup.h"
#include "cockpit/player_action.h"
#include "core/named_hash_table.h"
#include "engine/console/console.h"
#include "engine/core/frame_timing.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "tests/cockpit/cockpit_demo_fixture.h"
#include "tests/cockpit/hud/recording_font.h"

namespace {

// Runs the cockpit set-up against a font table and renderer that hold only what each test adds,
// then checks the globals, message boxes and console lines it leaves. Fonts, materials and craft
// have to be in place before SetUpThroughRequest, because the set-up looks them up during that
// call. A fatal exit comes back as a return value, so a test can go on to inspect the box shown
// before it.
class FlightHudSetupTest : public CockpitDemoTest {
 protected:
  void SetUp() override {
    CockpitDemoTest::SetUp();
    engine->fontTable = new NamedHashTable<FontPort>(5, false);
  }

  void TearDown() override {
    // The exit hook and the line list are globals that outlive the fixture, so both are reset
    // here; a hook left in place would throw into a later test with no catch around it.
    plat::SetExitHook(nullptr);
    gLineList = nullptr;
    CockpitDemoTest::TearDown();
  }

  void AddFont(const char* name) { engine->fontTable->Add(&font, name); }
  void AddMaterial(const char* name) { engine->renderer->CreateMaterial(name); }

  // Runs the set-up through its request; the exit code of a fatal exit, or -1.
  int SetUpThroughRequest() {
    // Throwing from the hook unwinds out of the set-up at the point of the fatal exit, so the test
    // process keeps running and the code lands in the catch below.
    plat::SetExitHook([](int code, plat::ExitKind) { throw code; });
    try {
      PerformPlayerAction(-12, 0, 0);
    } catch (int code) {
      return code;
    }
    return -1;
  }

  RecordingFont font;
};

struct FatalCase {
  const char* missing;
  const char* caption;
  const char* text;
};

// Each case on a fresh Engine: the renderer keeps the materials it made.
class FlightHudSetupFatalTest : public FlightHudSetupTest,
                                public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FlightHudSetupFatalTest, AMissingFontOrCrosshairIsAFatalDataError) {
  const std::string missing = GetParam().missing;
  // Leaves out exactly one of the three resources: for "xhair1", both "arial" and "xhair2" are
  // added, so the box can only come from the missing material.
  if (missing != "arial") AddFont("arial");
  for (const char* name : {"xhair1", "xhair2"}) {
    if (missing != name) AddMaterial(name);
  }
  EXPECT_EQ(SetUpThroughRequest(), 2);
  // Stops the test unless there is exactly one box, which also keeps the boxes[0] reads below in
  // range.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, GetParam().caption);
  EXPECT_EQ(boxes[0].second, GetParam().text);
}

constexpr const char* kCrosshairText =
    "Unable to find material for crosshairs 1 and 2 (new_materials.ini / xhair1 & xhair2)";
INSTANTIATE_TEST_SUITE_P(
    FlightHudSetup, FlightHudSetupFatalTest,
    ::testing::Values(FatalCase{"arial", "OV:V Error",
                                "Error getting default font \"courier\" from autoexec.ini"},
                      FatalCase{"xhair1", "Critical Error", kCrosshairText},
                      FatalCase{"xhair2", "Critical Error", kCrosshairText}),
    [](const ::testing::TestParamInfo<FatalCase>& info) {
      return std::string(info.param.missing);
    });

TEST_F(FlightHudSetupTest, AMissingSmallFontFallsBackToTheHudFontWithAWarning) {
  AddFont("arial");
  AddMaterial("xhair1");
  AddMaterial("xhair2");
  EXPECT_EQ(SetUpThroughRequest(), -1);
  EXPECT_EQ(HudFont, &font);
  EXPECT_EQ(SmallFont, &font);
  bool warned = false;
  for (std::int32_t i = 0; i < engine->console->GetLineCount(); ++i) {
    const std::string line = engine->console->GetLine(i).text.GetText();
    // A find result of 0 means the line begins with the warning, and the flag stays set once a
    // line has matched.
    warned = warned || line.find("Warning: font \"smallfont\" is not defined") == 0;
  }
  EXPECT_TRUE(warned);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FlightHudSetupTest, TheSetUpMakesTheDustAndFindsThePlayerCraftWithItsHandle) {
  // A second font object, so that the pointer check on SmallFont tells a real lookup from the
  // fallback to the HUD font.
  RecordingFont small;
  AddFont("arial");
  engine->fontTable->Add(&small, "smallfont");
  AddMaterial("xhair1");
  AddMaterial("xhair2");
  Craft* fighter = Place("plyr2", "crafts.fighter", 0);
  EXPECT_EQ(SetUpThroughRequest(), -1);
  EXPECT_TRUE(CockpitReady);
  EXPECT_EQ(SmallFont, &small);
  EXPECT_EQ(PlayerCraft, fighter);
  EXPECT_EQ(PlayerHandle.id, fighter->GetId()) << "the next frame would find the player dead";
  ASSERT_NE(CrosshairLineMaterial, nullptr);
  EXPECT_STREQ(CrosshairLineMaterial->GetName(), "xhair1l");
  EXPECT_FLOAT_EQ(CrosshairLineMaterial->GetColor().g, 0.0f);
  ASSERT_NE(gLineList, nullptr);
  ASSERT_EQ(gLineCount, 1000);
  for (int i = 0; i < gLineCount; ++i) {
    EXPECT_TRUE(gLineList[i].used);
    // The small margin absorbs float rounding for lines centred right at the radius.
    EXPECT_LE(gLineList[i].centre.GetLength(), kDustRadius + 0.01f);
    EXPECT_FLOAT_EQ(gLineList[i].extent.z, 10.0f);
  }
  // A second request changes nothing.
  PlayerCraft = nullptr;
  // The fighter is still placed, so a set-up that ran again would fill PlayerCraft; it staying
  // null shows the request was ignored.
  EXPECT_EQ(SetUpThroughRequest(), -1);
  EXPECT_EQ(PlayerCraft, nullptr);
}

}  // namespace
