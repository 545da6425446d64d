#include "ui/menus/menu.h"

#include "engine/core/engine.h"
#include "script/nodes.h"
#include "script/script_thread.h"

Menu::Menu(Engine& engine, const char* menuName) : engine_(engine) {
  Configure(menuName, "");
  panels_.push_back(Panel{String(menuName ? menuName : ""), -1});
}

Menu::~Menu() = default;

void Menu::SetScript(ScriptProgram* program) {
  script_.reset();
  program_.reset(program);
}

ScriptThread* Menu::GetScript() {
  if (!program_) return nullptr;
  if (!script_) script_ = std::make_unique<ScriptThread>(&engine_, &engine_, program_.get());
  return script_.get();
}

void Menu::AddToPanel(UIWidgetPort* window, const char* panelName) {
  const std::int32_t previous = engine_.GetCurrentScreen();
  const char* wanted = panelName ? panelName : "";
  Panel* panel = nullptr;
  for (Panel& candidate : panels_) {
    if (candidate.name == wanted) panel = &candidate;
  }
  if (!panel) {
    panels_.push_back(Panel{String(wanted), -1});
    panel = &panels_.back();
  }
  if (panel->screen < 0) panel->screen = engine_.CreateScreen(panel->name.GetText());
  engine_.SelectScreen(panel->screen);
  engine_.AddWindow(window);
  engine_.SelectScreen(previous);
}

bool Menu::ShowPanel(const char* panelName) {
  const char* wanted = panelName ? panelName : "";
  for (const Panel& panel : panels_) {
    if (!(panel.name == wanted)) continue;
    engine_.SelectScreen(panel.screen);
    currentScreen_ = panel.screen;
    return true;
  }
  return false;
}
