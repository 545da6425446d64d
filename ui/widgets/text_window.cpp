/*
 * Wraps a text into lines and prints them inside a parent widget. Setup stores the font and text,
 * joins the parent and then calls LayoutText, which hands the text to BreakIntoLines, keeps the
 * result in lines and derives lineHeight and height from it. DrawSelf only walks the stored lines,
 * so a change of text, font, scale, width or cutLongWords shows after the next LayoutText, which
 * Resize also runs.
 */
#include "ui/widgets/text_window.h"
#include "platform/math/float_to_int.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "ui/widgets/list_window.h"

namespace {

constexpr const char* kBreakWord = "<br>";
constexpr float kHeightSlack = 1.05f;
constexpr std::int32_t kLineGap = 5;

std::string WithoutLineBreaks(const char* text) {
  // A null text counts as empty, since building a std::string from a null pointer is undefined.
  std::string out = text ? text : "";
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

// The border of a framed parent, 0 for any other widget.
std::int32_t BorderOf(UIWidget* widget) {
  return widget->GetTypeCode() == ListWindow::kTypeCode ? static_cast<ListWindow*>(widget)->border
                                                        : 0;
}

}  // namespace

TextWindow::TextWindow(UIWidget* parentWidget, const char* newText, FontPort* newFont,
                       float newScale, std::int32_t windowX, std::int32_t windowY,
                       std::int32_t windowWidth) {
  width = 100;
  height = 20;
  normalColor = Color(0.3f, 0.3f, 0.3f);
  hoverColor = Color(0.6f, 0.6f, 0.6f);
  clickColor = Color(1.0f, 0.6f, 0.6f);
  // Without a parent the font, the text and the layout are left out; TextWindowAt relies on this
  // return to place the window before it calls Setup.
  if (!parentWidget) return;
  if (windowX == -1 && windowY == -1 && windowWidth == -1) {
    const std::int32_t border = BorderOf(parentWidget);
    x = y = border;
    width = parentWidget->width - 2 * border;
    height = parentWidget->height - 2 * border;
  } else {
    x = windowX;
    y = windowY;
    width = windowWidth;
    // This height counts while SetParent looks for overlapping siblings; LayoutText at the end of
    // Setup replaces it.
    height = parentWidget->height;
  }
  Setup(parentWidget, newText, newFont, newScale);
}

TextWindow* TextWindow::TextWindowAt(UIWidget* parentWidget, const char* newText, FontPort* newFont,
                                     float newScale, std::int32_t windowX, std::int32_t windowY,
                                     std::int32_t windowWidth) {
  auto* window = new TextWindow(nullptr, nullptr, nullptr, newScale, 0, 0, 0);
  window->x = windowX;
  window->y = windowY;
  window->width = windowWidth;
  window->height = newFont ? newFont->GetHeight() : 0;
  if (parentWidget) window->Setup(parentWidget, newText, newFont, newScale);
  return window;
}

void TextWindow::Setup(UIWidget* parentWidget, const char* newText, FontPort* newFont,
                       float newScale) {
  font = newFont;
  text = WithoutLineBreaks(newText).c_str();
  // Set before SetParent, because the parent's Resize picks its children by type code.
  typeCode = kTypeCode;
  scale = newScale;
  visible = parentWidget->visible;
  disabled = !visible;
  UIWidget::SetParent(parentWidget);
  LayoutText();
}

void TextWindow::LayoutText() {
  lines = BreakIntoLines(font, text.GetText(), scale, static_cast<float>(width), cutLongWords);
  lineHeight = font ? plat::ToIntClamped(static_cast<float>(font->GetHeight()) * scale) : 0;
  // A little over one spare line is added: 3 lines of 20 give 60 + 21 = 81.
  height = plat::ToIntClamped(static_cast<float>(GetLineCount() * lineHeight) +
                              static_cast<float>(lineHeight) * kHeightSlack);
}

std::int32_t TextWindow::GetDrawnHeight() const {
  const std::int32_t count = GetLineCount();
  // The gaps lie between lines only: 3 lines of 20 give 60 + 2 * 5 = 70.
  return count > 0 ? count * lineHeight + (count - 1) * kLineGap : 0;
}

std::vector<std::string> BreakIntoLines(const FontPort* font, const std::string& whole, float scale,
                                        float width, bool cutLongWords) {
  std::vector<std::string> lines;
  const auto fits = [&](const std::string& piece) {
    return !font || font->GetTextWidth(piece.c_str(), scale) <= width;
  };
  // The word's leading pieces that fill a line each go to the lines; the rest, which fits, is
  // returned.
  const auto cut = [&](const std::string& word) {
    std::string rest = word;
    while (!fits(rest)) {
      // The longest leading piece that fits, at least one character so that the cut moves on.
      std::size_t kept = 1;
      while (kept < rest.size() && fits(rest.substr(0, kept + 1))) ++kept;
      // A single character wider than the width cannot be cut further; without this exit the loop
      // would not end.
      if (kept >= rest.size()) break;
      lines.push_back(rest.substr(0, kept));
      rest.erase(0, kept);
    }
    return rest;
  };
  std::string current;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find(' ', start);
    if (end == std::string::npos) end = whole.size();
    const std::string word = whole.substr(start, end - start);
    start = end + 1;
    if (word == kBreakWord) {
      // The line is pushed even when empty, so "a <br> <br> b" gives "a", "" and "b".
      lines.push_back(current);
      current.clear();
    } else if (!fits(current + " " + word)) {
      // A word too wide for the width stands alone on its line, with no empty line before it.
      if (!current.empty()) lines.push_back(current);
      // With room for four characters, "abcdefghij" leaves "abcd" and "efgh" in lines and "ij" as
      // the current line, which later words may still join.
      current = cutLongWords ? cut(word) : word;
    } else if (current.empty()) {
      current = word;
    } else {
      current += " " + word;
    }
    if (end == whole.size()) break;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

void TextWindow::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  // ProcessInput is empty here, so ApplyMouseButton does not run to clear the flag.
  mouseTaken = false;
}

void TextWindow::DrawSelf(Engine*) {
  UIWidget* p = ParentWidget();
  if (!visible || disabled || !p || !font || lines.empty()) return;
  std::int32_t lineY = screenY;
  for (const std::string& line : lines) {
    // A line is printed whole or not at all. In a parent at 100 that is 50 high, a line of 20 at
    // 105 ends at 125 and shows; one at 130 ends at 150 and is skipped.
    if (p->screenY < lineY && lineY + lineHeight < p->screenY + p->height) {
      font->Print(screenX, lineY, scale, textColor, line.c_str(), 0.0f, 0, -999);
    }
    lineY += lineHeight + kLineGap;
  }
}
