// The framed window of the toolkit: menus, HUD windows and drop-down lists. It draws a frame
// from its window style, prints a caption, grows in width to hold its children and keeps its
// height at or below a maximum. The window owns the widgets put into it.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/widgets/ui_widget.h"

struct WindowStyle;
struct UIStyle;
class TexturedQuad;

class ListWindow : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2002;

  // Defaults only (see InitDefaults); the type code is the caller's to set.
  ListWindow();
  ListWindow(const char* name, const char* caption, std::int32_t windowX, std::int32_t windowY,
             std::int32_t windowWidth, std::int32_t windowHeight, FontPort* font);
  ~ListWindow() override;

  // Position (0, 0), size 100 x 20, caption "OK", grey colours, no style and no frame, and a
  // maximum height of 128 for windows that callers fill in place.
  void InitDefaults();

  const char* GetName() const override { return GetTitleText(); }

  void SetTitle(const char* text, FontPort* font);
  const char* GetCaption() const { return caption.GetText(); }
  void SetWindowStyle(Engine* engine, const char* styleName);
  // Takes a window style's frame, caption position, colours, visibility and margins; anything
  // but a window style changes nothing.
  void ApplyWindowStyle(UIStyle* style);

  // Grows the width to the children, caps the height at the maximum.
  void Resize(std::int32_t newWidth, std::int32_t newHeight) override;
  void DrawSelf(Engine* engine) override;

  String caption{"OK"};
  float transparency = 0.0f;
  float captionScale = 1.0f;
  float captionX = 2.5f, captionY = 2.5f;
  float maximumHeight = 128.0f;
  FontPort* captionFont = nullptr;
  std::int32_t border = 5;
  WindowStyle* windowStyle = nullptr;
  std::unique_ptr<TexturedQuad> frameQuad;
  bool tileFill = false;
};

// A 10 px wide vertical bar inside the right edge of a linked widget's client area; dragging
// its thumb scrolls the linked widget's children.
class ScrollBar : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2003;
  static constexpr std::int32_t kBarWidth = 10;

  explicit ScrollBar(UIWidget* linkedWidget);

  // Re-places the bar and its thumb from the linked widget (the arguments are not used); shown
  // only while the linked widget's children reach below its client area.
  void Resize(std::int32_t, std::int32_t) override;
  // The drag: the thumb follows the cursor and scrolls the linked widget.
  void UpdateScreenPosition(Engine* engine) override;
  void DrawSelf(Engine* engine) override;

  std::int32_t thumbPosition = 0;
  std::int32_t thumbLength = 0;
  std::int32_t linkedHeight = 0;
  WindowStyle* linkedStyle = nullptr;
  float transparency = 0.2f;
  UIWidget* linked = nullptr;

 private:
  // The linked widget's content height plus its top margin.
  float ScrollTotal() const;
};
