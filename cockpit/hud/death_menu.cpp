/*
 * Builds the menu shown on the killed screen and runs what its buttons ask for. Each choice stores
 * its console commands as the button's value text, so one click callback serves every row. The
 * panel is built once, disabled, and DeathMenuShown reports it only when it has been enabled and
 * the killed screen is current.
 */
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
  const char* commands;
};

// Commands are separated by newlines and run from first to last, so "Restart" ends the game before
// it loads the campaign and unloads the menu last.
constexpr DeathMenuChoice kChoices[] = {
    {"Restart", "endgame\nloadcampaign(RESTART)\nunloadmenu"},
    {"Quit to main menu", "endgame\nloadmenu(menu_mainmenu.ini)"},
    {"Quit to OS", "exit"},
};

// The panel fits its rows: the first stands this far below the frame's top band, the last as far
// above its bottom edge. Rows 30 pixels apart: the menu font's buttons are 26 high, so 25 would
// let them overlap.
constexpr std::int32_t kPadding = 10;
constexpr std::int32_t kRowSpacing = 30;
constexpr std::int32_t kWidth = 320;

}  // namespace death_menu_layout

void BuildDeathMenu() {
  if (!gEngine) return;
  Engine& engine = *gEngine;
  // The panel is made and added with the killed screen selected; the caller's screen is selected
  // again at the end.
  const std::int32_t previousScreen = engine.GetCurrentScreen();
  engine.SelectScreen(gStartup.killedScreen);
  // The height of 0 is a placeholder until the rows have been measured.
  auto* window = new ListWindow("w1", "", 10, 10, death_menu_layout::kWidth, 0, SmallFont);
  window->SetWindowStyle(&engine, death_menu_layout::kPanelStyle);
  DeathMenuWindow = window;
  window->movable = false;
  window->disabled = true;
  window->visible = true;
  FontPort* font = engine.GetFont("menufont2");
  if (!font) font = SmallFont;
  std::int32_t rowY = death_menu_layout::kPadding;
  std::int32_t contentBottom = 0;
  for (const death_menu_layout::DeathMenuChoice& choice : death_menu_layout::kChoices) {
    auto* button = new Button("close", choice.caption, 20, rowY, font);
    button->SetValueText(choice.commands);
    button->SetStyle(&engine, "menu");
    button->SetOnClick(RunButtonCommands);
    button->SetParent(window);
    button->fixed = true;
    button->SetAlignment(&engine, death_menu_layout::kCentre, death_menu_layout::kKeep);
    // With buttons 26 high the rows start at 10, 40 and 70, so the last bottom is 96 and the
    // panel's height becomes 106 plus the frame's margins.
    contentBottom = rowY + button->height;
    rowY += death_menu_layout::kRowSpacing;
  }
  window->height = static_cast<std::int32_t>(window->marginTop + window->marginBottom) +
                   contentBottom + death_menu_layout::kPadding;
  window->maximumHeight = static_cast<float>(window->height);
  window->Resize(window->width, window->height);
  window->SetAlignment(&engine, death_menu_layout::kCentre, death_menu_layout::kCentre);
  engine.AddWindow(window);
  engine.SelectScreen(previousScreen);
}

bool DeathMenuShown() {
  return gEngine && DeathMenuWindow && !DeathMenuWindow->IsDisabled() &&
         gEngine->GetCurrentScreen() == gStartup.killedScreen;
}

void RunButtonCommands(Button* button) {
  if (!button || !gEngine) return;
  // The text is taken before any command runs, and the loop reads only the split lines, so it does
  // not touch the button again once a command has changed the menus.
  const String commands(button->GetValueText());
  NamedList<String> lines(true);
  String::Split(&lines, "\n", &commands, String::kNoSplitLimit);
  for (lines.Rewind(); !lines.IsAtEnd(); lines.Advance()) {
    const String* line = lines.GetCurrent();
    gEngine->ExecuteConsoleCommand(line ? line->GetText() : "");
  }
}
