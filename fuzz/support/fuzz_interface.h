// The interface readers' host for one input: its own null-back-end renderer (resources from the
// scratch game folder's "gfx", which holds "fuzz.png"), 2D scene, font and style tables, so
// nothing one input defines outlives it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/named_hash_table.h"
#include "engine/ports/presentation.h"
#include "ui/interface/interface_host.h"
#include "ui/styles/ui_style.h"

namespace fuzz {

class InterfaceFixture : public InterfaceHost {
 public:
  InterfaceFixture();
  ~InterfaceFixture() override;

  IHalcyx3D* GetRenderer() override { return renderer_; }
  RenderScene* Get2DScene() override { return scene_; }
  NamedHashTable<FontPort>& GetFontTable() override { return *fonts_; }
  NamedHashTable<UIStyle>& GetStyleTable() override { return *styles_; }
  void ExecuteConsoleCommand(const char*) override {}
  void PrintConsoleLine(const char*) override {}

  // Measures and draws a text with every font defined.
  void UseFonts();

 private:
  IHalcyx3D* renderer_;
  RenderScene* scene_;
  std::unique_ptr<NamedHashTable<FontPort>> fonts_;
  std::unique_ptr<NamedHashTable<UIStyle>> styles_;
};

}  // namespace fuzz
