// The display mode with the Engine's console variables, and the material lookup by name.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/win/exit.h"

namespace {

using VideoModeTest = EngineTest;

TEST_F(VideoModeTest, WindowedModeRegistersTheEngineVariables) {
  Console& console = *engine->console;
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"vid_xres", "1024"},          {"vid_yres", "768"},   {"vid_fullscreen", "0"},
      {"vid_anisolevel", "0"},       {"vid_line_aa", "0"},  {"vid_dynamic_lighting", "1"},
      {"vid_glowamount", "1"},       {"kb_repeat", "0.70"}, {"sfx_min_distance", "1"},
      {"sfx_max_distance", "20000"}, {"sound_use_hw", "0"}, {"g_last_loaded_object", "-1"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(console.FindVariable(c.name), nullptr) << c.name;
    EXPECT_STREQ(console.GetVariableText(c.name).GetText(), c.text) << c.name;
  }
  EXPECT_EQ(engine->GetNumber("fullscreen"), 0.0);
  EXPECT_EQ(engine->GetNumber("resolution"), 1024.0);  // the width, never the height
  EXPECT_EQ(engine->fullScreenActive, 0);
  EXPECT_TRUE(engine->gameMouseMoved);
  EXPECT_NE(engine->environmentCube, nullptr);
  EXPECT_EQ(engine->activeSoundDriver, nullptr);
}

TEST_F(VideoModeTest, VariablesAreTheEngineFields) {
  engine->console->SetVariable("vid_glowamount", "2.5");
  engine->console->SetVariable("vid_xres", "800");
  EXPECT_FLOAT_EQ(engine->glowAmount, 2.5f);
  EXPECT_EQ(engine->screenWidth, 800);
}

class FullScreenModeTest : public EngineTest {
  bool WithVideoMode() const override { return false; }
};

TEST_F(FullScreenModeTest, FullScreenSetsVariableAndSymbol) {
  engine->SetVideoMode(true, "title");
  EXPECT_STREQ(engine->console->GetVariableText("vid_fullscreen").GetText(), "1");
  EXPECT_EQ(engine->GetNumber("fullscreen"), 1.0);
  EXPECT_EQ(engine->fullScreenActive, 1);
}

TEST_F(FullScreenModeTest, AModeThatCannotBeSetEndsTheProgram) {
  struct Case {
    bool fullScreen;
    const char* text;
  };
  const Case cases[] = {{false, "Error setting windowed display mode"},
                        {true, "Error setting full screen display mode"}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          engine->screenWidth = 0;
          engine->SetVideoMode(c.fullScreen, "title");
        },
        ::testing::ExitedWithCode(plat::kExitStartupFailure), std::string("OV:V Error: ") + c.text);
  }
}

TEST_F(VideoModeTest, FindMaterialMatchesTheFirstWordOnly) {
  RenderMaterial* hull = engine->renderer->CreateMaterial("hull hull2");
  engine->renderer->CreateMaterial(" lead");
  // A later material of the same first word is not the one found.
  RenderMaterial* later = engine->renderer->CreateMaterial("hull");
  RenderMaterial* hull2 = engine->renderer->CreateMaterial("hull2 hull");
  struct Case {
    const char* name;
    RenderMaterial* expected;
  };
  const Case cases[] = {
      {"hull", hull},
      {"hull hull2", nullptr},
      {"hull2", hull2},
      {"lead", nullptr},
      // A name that begins with a blank counts as empty; the draw queue's unnamed materials
      // come first.
      {"", engine->drawQueue[0].material},
  };
  for (const Case& c : cases) EXPECT_EQ(engine->FindMaterial(c.name), c.expected) << c.name;
  EXPECT_NE(later, hull);
}

TEST_F(VideoModeTest, VideoGrainMaterialsAreLookedUpByName) {
  engine->LoadVideoGrain();
  EXPECT_EQ(engine->grainAdditiveMaterial, nullptr);
  EXPECT_EQ(engine->grainMultiplyMaterial, nullptr);
  RenderMaterial* add = engine->renderer->CreateMaterial("videograin-add");
  RenderMaterial* mul = engine->renderer->CreateMaterial("videograin-mul");
  engine->LoadVideoGrain();
  EXPECT_EQ(engine->grainAdditiveMaterial, add);
  EXPECT_EQ(engine->grainMultiplyMaterial, mul);
}

}  // namespace
