// The bundled menus played through their buttons: the game started headless on the bundled game
// folder, the main loop run pass by pass, buttons and options clicked as a player clicks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "engine/input/fixed_keys.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "tests/support/test_paths.h"
#include "ui/menus/menu.h"
#include "ui/widgets/button.h"
#include "ui/widgets/select_window.h"
#include "ui/widgets/text_window.h"

namespace {

constexpr int kEnter = 28, kF10 = 68, kF11 = 87;

// The game at its main menu.
class BundledMenus : public CockpitFlight {
 protected:
  std::vector<std::string> ExecLines() const override { return {}; }

  Engine& GetEngine() const { return *gEngine; }

  UIWidget* PanelWindow(const std::string& panel) const {
    return static_cast<UIWidget*>(
        GetEngine().FindWindowByName(("menuwin-" + panel).c_str(), nullptr));
  }

  // The panel's widgets of one kind, told apart by their type codes.
  template <typename Widget>
  std::vector<Widget*> Widgets(const std::string& panel) const {
    std::vector<Widget*> found;
    if (UIWidget* window = PanelWindow(panel)) {
      for (zObject* child : window->children) {
        if (child && child->typeCode == Widget::kTypeCode)
          found.push_back(static_cast<Widget*>(child));
      }
    }
    return found;
  }

  Button* FindButton(const std::string& panel, const std::string& caption) const {
    for (Button* button : Widgets<Button>(panel)) {
      if (caption == button->GetText()) return button;
    }
    return nullptr;
  }

  // The button of that caption clicked, then a few passes.
  void Click(const std::string& panel, const std::string& caption) {
    Button* button = FindButton(panel, caption);
    ASSERT_NE(button, nullptr) << caption << " on " << panel;
    button->Click();
    Run(5);
  }

  // The select window of that name opened and its option of that title clicked.
  void Choose(const std::string& panel, const std::string& name, const std::string& title) {
    for (SelectWindow* select : Widgets<SelectWindow>(panel)) {
      if (name != select->GetName()) continue;
      select->OpenList();
      for (Button* option : select->GetOptions()) {
        if (title == option->GetName()) {
          option->Click();
          Run(5);
          return;
        }
      }
    }
    FAIL() << "no option " << title << " of " << name << " on " << panel;
  }

  // The menu shown: its name, and the panel whose screen is current.
  std::string ShownMenu() const {
    auto* menu = static_cast<Menu*>(GetEngine().currentMenu);
    if (!menu || GameState != kStateMenu) return "";
    for (const Menu::Panel& panel : menu->GetPanels()) {
      if (panel.screen >= 0 && panel.screen == GetEngine().GetCurrentScreen()) {
        return std::string(menu->GetName()) + "/" + panel.name.GetText();
      }
    }
    return std::string(menu->GetName()) + "/?";
  }

  std::vector<std::string> ConsoleLines() const {
    std::vector<std::string> lines;
    const Console& console = *GetEngine().console;
    for (std::int32_t i = 0; i < console.GetLineCount(); ++i) {
      lines.emplace_back(console.GetLine(i).text.GetText());
    }
    return lines;
  }

  bool Printed(const std::string& line) const {
    const std::vector<std::string> lines = ConsoleLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

std::string ReadGameFile(const std::string& path) {
  std::ifstream file(testpaths::GameDir() + "/" + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST_F(BundledMenus, NewGameRunsTheCampaignIntoFlight) {
  Run(5);
  ASSERT_EQ(ShownMenu(), "mainmenu/mainmenu");
  Click("mainmenu", "New game");
  Run(20);
  EXPECT_EQ(GameState, kStateGame);
  EXPECT_TRUE(Printed("Loading mission missions.demo1"));
  ASSERT_NE(PlayerCraft, nullptr);
  EXPECT_STREQ(PlayerCraft->GetName(), "plyr1");
}

TEST_F(BundledMenus, CampaignShowsTheDescriptionStartAndBack) {
  Run(5);
  Click("mainmenu", "Campaign");
  EXPECT_EQ(ShownMenu(), "mainmenu/campaign");
  // The description written in the campaign file's head.
  std::smatch match;
  const std::string campaign = ReadGameFile("scripts/campaigns/demo.ini");
  ASSERT_TRUE(std::regex_search(campaign, match, std::regex("\ndescription=([^\r\n]*)")));
  bool shown = false;
  for (TextWindow* text : Widgets<TextWindow>("campaign")) {
    shown = shown || match[1].str() == text->text.GetText();
  }
  EXPECT_TRUE(shown) << "the description " << match[1] << " is not on the Campaign panel";
  Click("campaign", "Back");
  EXPECT_EQ(ShownMenu(), "mainmenu/mainmenu");
  Click("mainmenu", "Campaign");
  Click("campaign", "Start");
  Run(20);
  EXPECT_EQ(GameState, kStateGame);
  EXPECT_TRUE(Printed("Loading mission missions.demo1"));
}

TEST_F(BundledMenus, OptionsAreAppliedWhenPicked) {
  Run(5);
  Click("mainmenu", "Options");
  ASSERT_EQ(ShownMenu(), "options/options");
  Choose("options", "vid_xres", "800");
  EXPECT_STREQ(GetEngine().console->GetVariableText("vid_xres").GetText(), "800");
  EXPECT_STREQ(GetEngine().console->GetVariableText("vid_yres").GetText(), "600");
  EXPECT_TRUE(Printed("Video restart successful"));
  Choose("options", "vid_fullscreen", "0");
  EXPECT_STREQ(GetEngine().console->GetVariableText("vid_fullscreen").GetText(), "0");
  EXPECT_EQ(GetEngine().screenWidth, 800);
  Choose("options", "sound_music_volume", "0.25");
  const String volume = GetEngine().console->GetVariableText("sound_music_volume");
  EXPECT_FLOAT_EQ(String::ParseFloat(&volume), 0.25);
  Choose("options", "vid_line_aa", "1");
  EXPECT_STREQ(GetEngine().console->GetVariableText("vid_line_aa").GetText(), "1");
  Choose("options", "vid_glowamount", "2");
  const String glow = GetEngine().console->GetVariableText("vid_glowamount");
  EXPECT_FLOAT_EQ(String::ParseFloat(&glow), 2.0);
  // Back comes to the menu that opened the options.
  Click("options", "Back");
  EXPECT_EQ(ShownMenu(), "mainmenu/mainmenu");
}

// The resolution list offers every mode the game supports, from 640x480 up, and shows the mode
// in use: one picked there, and one set at the console, also while the options are open.
TEST_F(BundledMenus, TheResolutionListShowsTheModeInUse) {
  Run(5);
  const auto shown = [this]() -> std::string {
    for (SelectWindow* select : Widgets<SelectWindow>("options")) {
      if (std::string("vid_xres") == select->GetName()) return select->GetShownText();
    }
    return "no resolution list";
  };
  GetEngine().ExecuteConsoleCommand("vid_mode(640,480,0)");
  Click("mainmenu", "Options");
  ASSERT_EQ(ShownMenu(), "options/options");
  EXPECT_EQ(shown(), "640x480");
  Choose("options", "vid_xres", "1024");
  EXPECT_EQ(GetEngine().screenWidth, 1024);
  EXPECT_EQ(shown(), "1024x768");
  Choose("options", "vid_xres", "640");
  EXPECT_EQ(GetEngine().screenWidth, 640);
  EXPECT_EQ(GetEngine().screenHeight, 480);
  EXPECT_EQ(shown(), "640x480");
  // F10 over the options, the mode typed there, F10 back.
  Tap(kF10);
  ASSERT_EQ(GameState, kStateConsole);
  GetEngine().ExecuteConsoleCommand("vid_mode(800,600,0)");
  Tap(kF10);
  Run(5);
  ASSERT_EQ(ShownMenu(), "options/options");
  EXPECT_EQ(shown(), "800x600");
}

// The panel's lines, "Action: KEY, KEY", from all its text columns: each action's keys by title.
std::map<std::string, std::vector<std::string>> ShownControls(
    const std::vector<TextWindow*>& columns) {
  std::map<std::string, std::vector<std::string>> shown;
  for (TextWindow* column : columns) {
    std::string text = column->text.GetText();
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find(" <br> ", start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      start = end + 6;
      const std::size_t colon = line.rfind(": ");
      if (colon == std::string::npos) continue;
      std::vector<std::string>& keys = shown[line.substr(0, colon)];
      std::istringstream list(line.substr(colon + 2));
      for (std::string key; std::getline(list >> std::ws, key, ',');) keys.push_back(key);
    }
  }
  return shown;
}

// The titles of keys.ini's actions by name.
std::map<std::string, std::string> ActionTitles() {
  std::map<std::string, std::string> titles;
  std::istringstream file(ReadGameFile("scripts/keys.ini"));
  bool actions = false;
  for (std::string line; std::getline(file, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with(":")) actions = line == ":ACTIONS";
    std::istringstream words(line);
    std::string name, code, title;
    if (actions && words >> name >> code && std::getline(words >> std::ws, title)) {
      titles[name] = title;
    }
  }
  return titles;
}

// Both pages of the panel: every binding of the file, its key under its action's title, then
// every key the game answers itself under what it does; the pages lead to each other and back.
TEST_F(BundledMenus, ControlsListEveryBindingByItsTitleAndEveryFixedKey) {
  Run(5);
  Click("mainmenu", "Options");
  Click("options", "Controls");
  ASSERT_EQ(ShownMenu(), "options/controls");
  const auto bound = ShownControls(Widgets<TextWindow>("controls"));
  const auto titles = ActionTitles();
  std::istringstream file(ReadGameFile("scripts/bindings.cfg"));
  int bindings = 0;
  const std::regex bind("bind\\(([^,]+),([^,)]+)");
  for (std::string line; std::getline(file, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, bind) || match.position(0) != 0) continue;
    ++bindings;
    const auto title = titles.find(match[2].str());
    ASSERT_NE(title, titles.end()) << match[2].str() << " has no title in keys.ini";
    const auto keys = bound.find(title->second);
    ASSERT_NE(keys, bound.end()) << title->second << " is not listed";
    EXPECT_NE(std::find(keys->second.begin(), keys->second.end(), match[1].str()),
              keys->second.end())
        << line << " is not listed";
  }
  EXPECT_GT(bindings, 20);

  Click("controls", "More keys");
  ASSERT_EQ(ShownMenu(), "options/fixedkeys");
  const auto fixed = ShownControls(Widgets<TextWindow>("fixedkeys"));
  for (const FixedKey& key : kFixedKeys) {
    const auto keys = fixed.find(key.action);
    if (key.debug) {
      EXPECT_EQ(keys, fixed.end()) << key.action << " is a debug key";
      continue;
    }
    ASSERT_NE(keys, fixed.end()) << key.action << " is not listed";
    EXPECT_NE(std::find(keys->second.begin(), keys->second.end(), key.keys), keys->second.end())
        << key.keys << " is not listed under " << key.action;
  }
  for (const char* action : {"Quit the game at once", "Next target", "Hide or show the HUD"}) {
    EXPECT_TRUE(fixed.contains(action)) << action;
  }
  Click("fixedkeys", "Flying keys");
  EXPECT_EQ(ShownMenu(), "options/controls");
  Click("controls", "More keys");
  Click("fixedkeys", "Back");
  EXPECT_EQ(ShownMenu(), "options/options");
}

TEST_F(BundledMenus, F11OpensTheInGameMenuWhoseOptionsComeBackToIt) {
  Run(5);
  Click("mainmenu", "New game");
  Run(20);
  ASSERT_EQ(GameState, kStateGame);
  Tap(kF11);
  ASSERT_EQ(ShownMenu(), "ingamemenu/ingamemenu");
  Click("ingamemenu", "Options");
  EXPECT_EQ(ShownMenu(), "options/options");
  Click("options", "Back");
  EXPECT_EQ(ShownMenu(), "ingamemenu/ingamemenu");
  Click("ingamemenu", "Resume");
  EXPECT_EQ(GameState, kStateGame);
  Tap(kF11);
  Click("ingamemenu", "Quit to main menu");
  EXPECT_EQ(ShownMenu(), "mainmenu/mainmenu");
  EXPECT_FALSE(GetEngine().worldLoaded);
}

// Started as a player starts it: the intro plays before the main menu, and Enter skips it.
class BundledMenusWithIntro : public BundledMenus {
 protected:
  bool PlaysIntro() const override { return true; }
};

TEST_F(BundledMenusWithIntro, TheIntroPlaysFirstAndEnterSkipsIt) {
  Run(150);
  EXPECT_EQ(GameState, kStateMovie);
  EXPECT_EQ(ShownMenu(), "");
  Tap(kEnter);
  Run(150);
  EXPECT_EQ(ShownMenu(), "mainmenu/mainmenu");
}

}  // namespace
