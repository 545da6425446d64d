// The texts of the HUD's radio frame and conversation window: a TextWindow in a message frame
// that ends at the frame's inner right edge (inside its picture's border), keeps words whole
// where it can and cuts a word wider than itself, and fits the frame's height to the lines of
// every text in it: taller for a long line, back to the frame's own height for short ones.
// Each layout takes the frame's present width, so a frame narrowed for a small screen
// (FitMessageFrameToScreen) wraps its next texts within it.
//
//   auto* text = new MessageWindowText(frame, "", font, 100, 35);
//   text->text = "A long radio line ...";
//   text->Resize(-1, -1);   // laid out again; the frame grows to show every line
#pragma once

#include <cstdint>

#include "ui/widgets/text_window.h"

class Engine;
class ListWindow;

// Narrows a message frame of the top-left corner to leave the scanner of the top-right corner
// clear on a screen narrower than the frame and the scanner side by side; back to its own width
// on a wider one.
void FitMessageFrameToScreen(ListWindow& frame, std::int32_t ownWidth, const Engine& engine);

class MessageWindowText : public TextWindow {
 public:
  // At (x, y) in the frame, reaching its inner right edge; the frame's present height is the
  // least it keeps.
  MessageWindowText(ListWindow* frame, const char* text, FontPort* font, std::int32_t x,
                    std::int32_t y);

  // Lays the text out again, then fits the frame's height to its texts.
  void Resize(std::int32_t, std::int32_t) override;

 private:
  void FitFrame();

  ListWindow* frame_;
  std::int32_t frameHeight_;
};
