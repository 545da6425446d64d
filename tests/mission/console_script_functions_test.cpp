// The console and global-variable script functions, alone and as a menu file's script runs
// them when its buttons and selections are used.
#include "mission/console_script_functions.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "core/named_hash_table.h"
#include "engine/ports/factories.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"
#include "tests/engine/console/console_fixture.h"
#include "ui/link/global_engine.h"
#include "ui/link/presentation_factories.h"
#include "ui/widgets/button.h"
#include "ui/widgets/select_window.h"

namespace {

// Script text is run on a real Engine, and the tests check the variables, settings and console
// lines it leaves behind. One test runs scripts directly, the other loads a menu file and works
// its button and selection, whose scripts use the same registered functions. The menu's widgets
// need a font, so a stub that measures text but draws nothing is entered in the font table before
// any menu is loaded.
class SizedFont : public FontPort {
 public:
  int GetHeight() const override { return 10; }
  // Each character is 8 wide before scaling, so "go" at scale 1 measures 16.
  float GetTextWidth(const char* text, float scale) const override {
    return static_cast<float>(std::string(text).size()) * 8.0f * scale;
  }
  void Print(int, int, float, const Color&, const char*, float, int, int) override {}
  void SetScene(RenderScene*) override {}
};

class ScriptFunctionsTest : public ConsoleFixture {
 protected:
  const char* GameFolder() const override { return "menus"; }

  // The base makes the Engine first, since the global pointer and the font table are set on it.
  // The table holds the address of font_, a member of the fixture, which therefore outlives it.
  void SetUp() override {
    ConsoleFixture::SetUp();
    RegisterPresentationFactories(Factories());
    RegisterConsoleScriptFunctions();
    SetGlobalEngine(engine.get());
    engine->fontTable = new NamedHashTable<FontPort>(5, false);
    engine->fontTable->Add(&font_, "smallfont");
  }
  void TearDown() override {
    // The windows the menu made go before the Engine.
    std::unordered_set<UIWidgetPort*> windows(engine->windows.begin(), engine->windows.end());
    // A window can be listed both by the Engine and by a screen. Collecting them in a set makes
    // sure that each is deleted once.
    for (const auto& screen : engine->screens)
      windows.insert(screen->windows.begin(), screen->windows.end());
    for (UIWidgetPort* window : windows) delete window;
    delete engine->fontTable;
    engine->fontTable = nullptr;
    SetGlobalEngine(nullptr);
    ConsoleFixture::TearDown();
  }

  // Runs the script with the Engine as owner and global store until it ends.
  void RunScript(const char* text) {
    // Declared before the thread that points to it, so it is destroyed after the thread.
    ScriptProgram program;
    ParseScript(&program, "test", text);
    ScriptThread thread(engine.get(), engine.get(), &program);
    // Run returns true once the script has ended. The limit of 100 runs of 0.01 s keeps an endless
    // script from hanging the test, so a script given here must finish within about one second.
    for (int run = 0; run < 100 && !thread.Run(0.01f); ++run) {
    }
  }

 private:
  SizedFont font_;
};

// count is 5, so n becomes 6, while "12" stays text on its way through the store. The console
// variable is set as the text "1" and reads back as the number 1; an unknown one reads as 0.
TEST_F(ScriptFunctionsTest, GlobalsAndConsoleVariables) {
  RunScript(
      "call set_global(\"count\", 5); call set_global(\"word\", \"12\");"
      "$n = call get_global(\"count\"); $n = $n + 1; $w = call get_global(\"word\");"
      "call set_console_var(\"vid_line_aa\", \"1\");"
      "$aa = call get_console_var(\"vid_line_aa\"); $none = call get_console_var(\"nosuch\");");
  EXPECT_EQ(engine->GetNumber("count"), 5.0);
  EXPECT_STREQ(engine->GetText("word").GetText(), "12");
  EXPECT_EQ(engine->GetNumber("n"), 6.0);
  EXPECT_STREQ(engine->GetText("w").GetText(), "12");
  EXPECT_EQ(engine->lineAntialiasing, 1);
  EXPECT_EQ(engine->GetNumber("aa"), 1.0);
  EXPECT_EQ(engine->GetNumber("none"), 0.0);
}

TEST_F(ScriptFunctionsTest, MenuScriptRunsWhenItsButtonIsClickedOrAnOptionTaken) {
  Run("loadmenu(menu_fixture.ini)");
  auto* button = static_cast<Button*>(engine->FindWindowByName("go", nullptr));
  auto* select = static_cast<SelectWindow*>(engine->FindWindowByName("selecti", nullptr));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(select, nullptr);

  // Counted after the menu is loaded, so that only what the click prints is compared.
  const std::int32_t first = console->GetLineCount();
  button->Click();
  EXPECT_EQ(Texts(LinesFrom(first)), std::vector<std::string>{"clicked"});
  // An option not taken leaves its variable alone.
  EXPECT_EQ(engine->lineAntialiasing, 0);

  // The list is opened first, as a player would do, and then option 1, shown as "On", is clicked.
  select->SendMessage(select, SelectWindow::kOpen, 1, 0, 0, 0, 0);
  select->GetOptions()[1]->Click();
  EXPECT_EQ(engine->lineAntialiasing, 1);
  EXPECT_STREQ(select->GetShownText(), "On");
}

}  // namespace
