// One loaded menu file: named panels, each one Engine screen holding the panel's windows, the
// menu's script (run by the Engine when a button or select window of the menu is used) and the
// music context played while the menu is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/string.h"
#include "engine/ports/presentation.h"

class Engine;

class Menu : public MenuPort {
 public:
  // One panel named like the menu, without a screen yet.
  Menu(Engine& engine, const char* menuName);
  ~Menu() override;

  void SetScript(ScriptProgram* program) override;
  // Made on first use with the Engine as owner and global-variable store; null without a
  // script.
  ScriptThread* GetScript() override;
  void AddToPanel(UIWidgetPort* window, const char* panel) override;
  bool ShowPanel(const char* panel) override;
  std::int32_t GetCurrentScreen() const override { return currentScreen_; }
  void SetMusic(const char* context) override { music_ = context ? context : ""; }
  const char* GetMusic() const override { return music_.GetText(); }

  struct Panel {
    String name;
    std::int32_t screen = -1;
  };
  const std::vector<Panel>& GetPanels() const { return panels_; }

 private:
  Engine& engine_;
  std::unique_ptr<ScriptThread> script_;
  std::unique_ptr<ScriptProgram> program_;
  std::vector<Panel> panels_;
  std::int32_t currentScreen_ = -1;
  String music_{"paused"};
};
