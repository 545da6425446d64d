// A stand-in widget for the Engine's HUD windows that keeps what it is given: text, colour,
// picture, disabled state and re-layouts.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "engine/ports/presentation.h"
#include "platform/math/math.h"

// A widget that keeps what the Engine gives it: text, colour, picture, disabled state.
template <class Base>
class RecordingWidgetOf : public Base {
 public:
  RecordingWidgetOf() { this->typeCode = 2000; }

  bool IsVisible() const override { return true; }
  bool IsDisabled() const override { return disabled; }
  bool IsInteractive() const override { return true; }
  bool TakesMouse() const override { return false; }
  bool IsParentWidget() const override { return false; }
  bool IsMovable() const override { return false; }
  bool IsDragging() const override { return false; }
  bool IsHovered() const override { return false; }
  void SetHovered(bool) override {}
  std::int32_t GetX() const override { return 0; }
  std::int32_t GetY() const override { return 0; }
  std::int32_t GetWidth() const override { return 0; }
  std::int32_t GetHeight() const override { return 0; }
  std::int32_t GetScreenX() override { return 0; }
  std::int32_t GetScreenY() override { return 0; }
  void SetAlignment(Engine*, std::int32_t, std::int32_t) override {}
  void OnChange() override {}
  void Update(Engine*) override {}
  void Draw(Engine*) override {}
  void ProcessInput(Engine*) override {}
  bool HitTest(std::int32_t, std::int32_t) override { return false; }
  UIWidgetPort* GetParentWidget() override { return this; }
  void SetVisible(bool) override {}
  void SetDisabled(bool on) override { disabled = on; }
  const char* GetTitleText() const override { return ""; }
  void Resize(std::int32_t w, std::int32_t h) override {
    if (w == -1 && h == -1) ++fits;
  }
  void SetImage(RenderTexture* texture) override { image = texture; }
  String* GetWidgetText() override { return &text; }
  void SetTextColor(const Color& c) override { color = c; }
  void SetSoundIds(std::int32_t, std::int32_t) override {}

  bool disabled = false;
  int fits = 0;  // re-layouts to fit the text
  RenderTexture* image = nullptr;
  String text{""};
  Color color{0.0f, 0.0f, 0.0f};
};
