// The cockpit world with what the HUD panels draw with: the pictures as materials, a font that
// records what it prints (registered as "smallfont"), crafts armed with weapons of the test
// folder's shot types, a parent window that owns the panels, and frames drawn and presented
// through the null renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "craft/shot_type.h"
#include "platform/render/inspect.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "ui/link/engine_interface_host.h"

// A font that keeps every text it is asked to print.
class PrintedFont : public FontPort {
 public:
  struct Printed {
    int x, y;
    std::string text;
    Color color;
    float transparency;
    int align;
  };
  int GetHeight() const override { return height; }
  float GetTextWidth(const char* text, float scale) const override {
    return static_cast<float>(std::string(text).size()) * 6.0f * scale;
  }
  void Print(int x, int y, float, const Color& color, const char* text, float transparency,
             int align, int) override {
    printed.push_back({x, y, text, color, transparency, align});
  }
  void SetScene(RenderScene*) override {}

  // The first print of the text, or null.
  const Printed* Find(const std::string& text) const {
    for (const Printed& p : printed) {
      if (p.text == text) return &p;
    }
    return nullptr;
  }

  int height = 10;
  std::vector<Printed> printed;
};

// A window that owns the widgets put into it, as the HUD's frame windows do.
class PanelParent : public UIWidget {
 public:
  PanelParent() { visible = true; }
  ~PanelParent() override {
    for (zObject* child : std::vector<zObject*>(children)) delete AsUIWidget(child);
  }
};

class HudPanelTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    for (const char* name :
         {"function-panel-gauge", "function-panel-nogauge", "vgauge", "vnogauge", "shield-inner",
          "shield-outer", "icon-default", "hudship-icon", "hudbuoy-icon"}) {
      engine->renderer->CreateMaterial(name);
    }
    font = new PrintedFont();
    EngineInterfaceHost(*engine).GetFontTable().Add(font, "smallfont");
    parent = new PanelParent();
  }

  void TearDown() override {
    delete parent;
    CockpitTest::TearDown();
  }

  // A weapon of the shot type (a test-folder file "shot_" + name) in the group, with its
  // battery at level of capacity, mounted on the craft.
  Weapon* Arm(Craft* craft, const char* shot, std::int32_t group, float level = 100.0f,
              float capacity = 100.0f) {
    auto* weapon = new Weapon();
    weapon->shotType = FindOrCreateShotType(shot);
    weapon->group = group;
    weapon->batteryLevel = level;
    weapon->batteryCapacity = capacity;
    weapon->JoinDimension(world);
    weapon->SetParent(craft);
    return weapon;
  }

  // The 2D items of one frame in which the widget (and its children) drew.
  std::vector<plat::render::Item2D> DrawFrame(UIWidget* widget) {
    font->printed.clear();
    RenderScene* scene = engine->activeScene;
    scene->BeginFrame();
    widget->Draw(engine);
    scene->EndFrame();
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    return frame ? frame->items : std::vector<plat::render::Item2D>();
  }

  // The vertices of a vertex list item of the newest frame (DrawFrame).
  std::vector<Halcyx3D_Vertex> VerticesOf(const plat::render::Item2D& item) const {
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    if (!frame) return {};
    const auto vertices = frame->VerticesOf(item);
    return std::vector<Halcyx3D_Vertex>(vertices.begin(), vertices.end());
  }

  // The items of a kind drawn with the material (any material for null).
  static std::vector<plat::render::Item2D> ItemsOf(const std::vector<plat::render::Item2D>& items,
                                                   plat::render::Item2D::Kind kind,
                                                   RenderMaterial* material = nullptr) {
    std::vector<plat::render::Item2D> found;
    for (const auto& item : items) {
      if (item.kind == kind && (!material || item.material == material)) found.push_back(item);
    }
    return found;
  }

  PrintedFont* font = nullptr;  // owned by the Engine's font table
  PanelParent* parent = nullptr;
};
