// A block of word-wrapped text inside a parent widget: broken into lines that fit its width, a
// "<br>" word forcing a break, its height set from the number of lines. It never takes the
// mouse, so what lies under it still does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/widgets/ui_widget.h"

class TextWindow : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2004;

  // With x, y and width all -1 the window fills its parent inside the parent's border;
  // otherwise it stands at (x, y), that wide and as high as the parent.
  TextWindow(UIWidget* parentWidget, const char* text, FontPort* font, float scale,
             std::int32_t windowX, std::int32_t windowY, std::int32_t windowWidth);
  // The same at (x, y) with that width, one line high.
  static TextWindow* TextWindowAt(UIWidget* parentWidget, const char* text, FontPort* font,
                                  float scale, std::int32_t windowX, std::int32_t windowY,
                                  std::int32_t windowWidth);

  // Lays the text out again at the current width (the arguments are not used).
  void Resize(std::int32_t, std::int32_t) override { LayoutText(); }
  void LayoutText();
  std::int32_t GetLineCount() const { return static_cast<std::int32_t>(lines.size()); }
  // What the lines cover as they are drawn, 5 px apart (more than the height that the parent
  // window sees); 0 without lines.
  std::int32_t GetDrawnHeight() const;

  void ProcessInput(Engine*) override {}
  bool HitTest(std::int32_t, std::int32_t) override { return false; }
  void UpdateScreenPosition(Engine* engine) override;
  void DrawSelf(Engine* engine) override;
  String* GetWidgetText() override { return &text; }

  String text{""};
  // A word wider than the window is cut into pieces that fit, each on its own line; otherwise
  // it stands alone on its line and runs past the right edge.
  bool cutLongWords = false;
  std::vector<std::string> lines;
  std::int32_t lineHeight = 0;
  FontPort* font = nullptr;
  float scale = 1.0f;

 private:
  // The defaults, the font, the text (line breaks as blanks), the scale and the parent.
  void Setup(UIWidget* parentWidget, const char* newText, FontPort* newFont, float newScale);
};

// The text broken at blanks into lines no wider than the width, a "<br>" word forcing a break.
// A word wider than the width stands alone on its line and runs past it, or with cutLongWords
// is cut into pieces that fit, each on its own line. Without a font every word fits.
std::vector<std::string> BreakIntoLines(const FontPort* font, const std::string& text, float scale,
                                        float width, bool cutLongWords);
