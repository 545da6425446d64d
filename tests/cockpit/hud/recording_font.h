// A font that keeps what is printed with it, for the HUD's tests: lines 10 pixels high unless
// set otherwise, characters 8 pixels wide.
#pragma once

#include <string>
#include <vector>

#include "engine/ports/presentation.h"
#include "platform/math/math.h"

class RecordingFont : public FontPort {
 public:
  struct Printed {
    int x = 0, y = 0;
    Color color;
    std::string text;
  };

  int GetHeight() const override { return lineHeight; }
  float GetTextWidth(const char* text, float scale) const override {
    return static_cast<float>(std::string(text ? text : "").size()) * 8.0f * scale;
  }
  void Print(int x, int y, float, const Color& color, const char* text, float, int, int) override {
    printed.push_back({x, y, color, text ? text : ""});
  }
  void SetScene(RenderScene*) override {}

  std::vector<Printed> printed;
  int lineHeight = 10;
};
