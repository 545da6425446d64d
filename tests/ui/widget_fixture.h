// A running Engine on the null renderer with a window pass driven frame by frame: the test sets
// the mouse and the first mouse button, the Engine picks the hovered widget, updates and draws
// the current screen's windows, and the frame's 2D items are kept.
#pragma once

#include <string>
#include <vector>

#include "engine/input/key_codes.h"
#include "tests/engine/core/engine_fixture.h"
#include "ui/link/global_engine.h"
#include "ui/widgets/button.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/ui_widget.h"

// A font of a fixed line height whose characters are all the same width.
class FixedFont : public FontPort {
 public:
  FixedFont(int lineHeight, float characterWidth)
      : height_(lineHeight), characterWidth_(characterWidth) {}
  int GetHeight() const override { return height_; }
  float GetTextWidth(const char* text, float scale) const override {
    return static_cast<float>(std::string(text).size()) * characterWidth_ * scale;
  }
  void Print(int x, int y, float, const Color& color, const char* text, float, int align,
             int) override {
    printed.push_back({x, y, text, color, align});
  }
  void SetScene(RenderScene*) override {}

  struct Printed {
    int x, y;
    std::string text;
    Color color;
    int align;
  };
  std::vector<Printed> printed;

 private:
  int height_;
  float characterWidth_;
};

// A widget that counts its change notices.
class CountingWidget : public UIWidget {
 public:
  void OnChange() override { ++changes; }
  int changes = 0;
};

class WidgetTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetGlobalEngine(engine);
    engine->SetActiveScene(engine->renderer->CreateScene());
    if (engine->screens.empty()) engine->CreateScreen("test");
    engine->frameSeconds = 0.1f;
  }
  void TearDown() override {
    SetGlobalEngine(nullptr);
    EngineTest::TearDown();
  }

  // A shown top-level window of the current screen (the Engine deletes it).
  ListWindow* AddWindow(int x, int y, int width, int height) {
    auto* window = new ListWindow("window", "", x, y, width, height, nullptr);
    window->SetVisible(true);
    engine->AddWindow(window);
    window->GetScreenX();
    window->GetScreenY();
    return window;
  }
  // A shown button in the parent.
  Button* AddButton(UIWidget* parent, const char* name, int x, int y) {
    auto* button = new Button(name, "Exit", x, y, &font);
    button->SetVisible(true);
    button->SetParent(parent);
    return button;
  }

  // One pass of the window pass with the mouse at (x, y) and the button down or up; returns
  // the frame's 2D items.
  std::vector<plat::render::Item2D> Frame(int x, int y, bool down) {
    engine->mousePosition = Vector2D(static_cast<float>(x), static_cast<float>(y));
    engine->keyStates[key_code::kLeftMouseButton] = down ? 1 : 0;
    return DrawnItems(engine->activeScene, [this] {
      engine->UpdateWindows();
      engine->DrawWindows(nullptr);
    });
  }

  FixedFont font{10, 7.5f};  // "Exit": 30 px wide, 10 px high
};
