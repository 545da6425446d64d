// Game start-up: the Engine, its window and console, screens, scenes, line materials, the
// default world and the action callback, in that order, then "autoexec.cfg".
#include <algorithm>
#include <regex>

#include "game_fixture.h"

namespace {

using StartupTest = GameTest;

TEST_F(StartupTest, StartsInOrderAndRunsAutoexecLast) {
  const std::vector<std::string> expected = {
      "object settings", "dimension dimension-default '' 5000 50 128",
      "dimension-default: activate",
      "dimension-default: load startup.ini",  // from "autoexec.cfg"
  };
  EXPECT_EQ(calls, expected);
  ASSERT_EQ(gEngine, engine);
  EXPECT_EQ(engine->currentDimension, world.get());
  EXPECT_EQ(gStartup.worldScene, world->GetWorldScene());
  EXPECT_EQ(gStartup.renderer, engine->renderer);
}

TEST_F(StartupTest, FourScreensWithTheConsoleCurrent) {
  const char* names[] = {"console", "game", "empty", "killed"};
  ASSERT_EQ(engine->screens.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(engine->screens[i]->name.GetText(), names[i]);
  EXPECT_EQ(engine->GetCurrentScreen(), gStartup.consoleScreen);
  EXPECT_EQ(gStartup.killedScreen, 3);
  EXPECT_EQ(MenuStateScreen, gStartup.emptyScreen);
  EXPECT_EQ(GameState, kStateConsole);
  EXPECT_TRUE(GameStateChanged);
}

TEST_F(StartupTest, ScenesAndLineMaterials) {
  ASSERT_NE(gStartup.menuScene, nullptr);
  const Color menuColor = gStartup.menuScene->GetBackgroundColor();
  EXPECT_FLOAT_EQ(menuColor.b, 0.12f);
  EXPECT_EQ(gStartup.menuScene->Items().size(), 1u);
  // The console's star box comes when the console's scene is first drawn (a loading frame shows
  // its still picture instead).
  EXPECT_TRUE(engine->console->scene->Items().empty());
  engine->console->Draw();
  EXPECT_TRUE(engine->console->scene->Items().empty());
  engine->console->loading = false;
  engine->console->Draw();
  EXPECT_EQ(engine->console->scene->Items().size(), 1u);
  for (RenderMaterial* material : gStartup.lineMaterials) {
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetAlphaBlendMode(), 3);
  }
}

TEST_F(StartupTest, DebugSwitchActionCallbackAndRedOutput) {
  ASSERT_NE(engine->console->FindVariable("sys_debug"), nullptr);
  engine->console->SetVariable("sys_debug", "1");
  EXPECT_EQ(gStartup.debugSwitch, 1);

  engine->PerformAction(-11, 0, 0);
  EXPECT_EQ(calls.back(), "action -11 0 0");

  // Lines printed in the console's own colour during "autoexec.cfg" are red.
  const Console& console = *engine->console;
  bool sawLoad = false;
  for (std::int32_t i = 0; i < console.GetLineCount(); ++i) {
    const ConsoleLine& line = console.GetLine(i);
    if (std::string(line.text.GetText()) != "Processing file startup.ini") continue;
    sawLoad = true;
    EXPECT_FLOAT_EQ(line.color.r, 1.0f);
    EXPECT_FLOAT_EQ(line.color.g, 0.0f);
  }
  EXPECT_TRUE(sawLoad);
}

// Once "autoexec.cfg" has run, the console has its own colour back: a load the player starts
// later (New game) prints its plain lines in white, not in the red of failures.
TEST_F(StartupTest, PlainLinesAfterAutoexecAreNotRed) {
  Console& console = *engine->console;
  EXPECT_FLOAT_EQ(console.GetColor().g, 1.0f);
  const std::int32_t before = console.GetLineCount();
  engine->ExecuteConsoleCommand("loadscene(startup.ini)");
  bool sawLoad = false;
  for (std::int32_t i = before; i < console.GetLineCount(); ++i) {
    const ConsoleLine& line = console.GetLine(i);
    if (std::string(line.text.GetText()) != "Processing file startup.ini") continue;
    sawLoad = true;
    EXPECT_FLOAT_EQ(line.color.r, 1.0f);
    EXPECT_FLOAT_EQ(line.color.g, 1.0f);
    EXPECT_FLOAT_EQ(line.color.b, 1.0f);
  }
  EXPECT_TRUE(sawLoad);
}

// Lines given with --exec run after "autoexec.cfg" as if they were its last lines: in order,
// and nested command files stop at the same depth as from the file.
class ExecLinesTest : public GameTest {
 protected:
  void SetUp() override { StartIn("game", {"echo one", "", "startup_marker", "exec(nest.cfg)"}); }
};

TEST_F(ExecLinesTest, RunAfterAutoexecAsItsLastLines) {
  std::vector<std::string> lines;
  const Console& console = *engine->console;
  for (std::int32_t i = 0; i < console.GetLineCount(); ++i) {
    lines.emplace_back(console.GetLine(i).text.GetText());
  }
  const auto autoexecEnd = std::find(lines.begin(), lines.end(), "startup_marker: set to '1'");
  ASSERT_NE(autoexecEnd, lines.end());
  // "nest.cfg" runs itself: from depth 2 (below "autoexec.cfg") to the limit of 16.
  std::vector<std::string> expected = {"one", "1"};
  for (int depth = 2; depth <= 16; ++depth) expected.emplace_back("nest");
  expected.emplace_back("Command file nest.cfg not run: command files nest at most 16 deep");
  EXPECT_EQ(std::vector<std::string>(autoexecEnd + 1, lines.end()), expected);
}

TEST(VersionTextTest, VersionDateTimeAndFamily) {
  const std::string text = BuildVersionText().GetText();
  EXPECT_TRUE(std::regex_match(
      text, std::regex(R"( v0\.9b :: [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2})"
                       R"(( :: Intel [^ ].*[^ ])?)")))
      << text;
}

}  // namespace
