#include "cockpit/hud/death_menu.h"

#include "cockpit/cockpit_state.h"
#include "core/named_list.h"
#include "core/string.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "ui/widgets/button.h"
#include "ui/widgets/list_window.h"

namespace death_menu_layout {

constexpr std::int32_t kCentre = 1;
constexpr std::int32_t kKeep = -1;
constexpr const char* kPanelStyle = "smallwindow";

struct DeathMenuChoice {
  const char* caption;
  std::int32_t y;
  const char* commands;
};

// Rows 30 pixels apart: the menu font's buttons are 26 high, so 25 would let them overlap.
constexpr DeathMenuChoice kChoices[] = {
    {"Restart", 220, "endgame\nloadcampaign(RESTART)\nunloadmenu"},
    {"Quit to main menu", 250, "endgame\nloadmenu(menu_mainmenu.ini)"},
    {"Quit to OS", 280, "exit"},
};

}  // namespace death_menu_layout

void BuildDeathMenu() {
  if (!gEngine) return;
  Engine& engine = *gEngine;
  const std::int32_t previousScreen = engine.GetCurrentScreen();
  engine.SelectScreen(gStartup.killedScreen);
  auto* window = new ListWindow("w1", "", 10, 10, 320, 400, SmallFont);
  window->SetWindowStyle(&engine, death_menu_layout::kPanelStyle);
  DeathMenuWindow = window;
  window->movable = false;
  window->disabled = true;
  window->visible = true;
  window->SetAlignment(&engine, death_menu_layout::kCentre, death_menu_layout::kCentre);
  FontPort* font = engine.GetFont("menufont2");
  if (!font) font = SmallFont;
  for (const death_menu_layout::DeathMenuChoice& choice : death_menu_layout::kChoices) {
    auto* button = new Button("close", choice.caption, 20, choice.y, font);
    button->SetValueText(choice.commands);
    button->SetStyle(&engine, "menu");
    button->SetOnClick(RunButtonCommands);
    button->SetParent(window);
    button->fixed = true;
    button->SetAlignment(&engine, death_menu_layout::kCentre, death_menu_layout::kKeep);
  }
  engine.AddWindow(window);
  engine.SelectScreen(previousScreen);
}

bool DeathMenuShown() {
  return gEngine && DeathMenuWindow && !DeathMenuWindow->IsDisabled() &&
         gEngine->GetCurrentScreen() == gStartup.killedScreen;
}

void RunButtonCommands(Button* button) {
  if (!button || !gEngine) return;
  const String commands(button->GetValueText());
  NamedList<String> lines(true);
  String::Split(&lines, "\n", &commands, String::kNoSplitLimit);
  for (lines.Rewind(); !lines.IsAtEnd(); lines.Advance()) {
    const String* line = lines.GetCurrent();
    gEngine->ExecuteConsoleCommand(line ? line->GetText() : "");
  }
}
