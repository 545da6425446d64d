#include "cockpit/hud/message_window_text.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "ui/styles/textured_quad.h"
#include "ui/widgets/list_window.h"

namespace {

// The frame's inside ends this far from its right and bottom edges: its margins and the border
// of its picture.
Vector2D InnerInset(const ListWindow& frame) {
  Vector2D inset(frame.marginRight, frame.marginBottom);
  if (frame.frameQuad) inset = inset + frame.frameQuad->GetBottomRightMargin();
  return inset;
}

// The room right of x inside the frame.
std::int32_t WidthIn(const ListWindow* frame, std::int32_t x) {
  return frame ? frame->width - x - static_cast<std::int32_t>(InnerInset(*frame).x) : 0;
}

// What the scanner takes from the right edge of the screen: its centre's inset, its disc's
// radius and a gap.
constexpr std::int32_t kScannerRoom = 160;

}  // namespace

void FitMessageFrameToScreen(ListWindow& frame, std::int32_t ownWidth, const Engine& engine) {
  const std::int32_t width = std::min(ownWidth, engine.screenWidth - frame.x - kScannerRoom);
  if (width == frame.width || width <= 0) return;
  frame.width = width;
  if (frame.frameQuad) {
    frame.frameQuad->SetSize(static_cast<float>(width), static_cast<float>(frame.height));
  }
}

MessageWindowText::MessageWindowText(ListWindow* frame, const char* text, FontPort* font,
                                     std::int32_t x, std::int32_t y)
    : TextWindow(frame, text, font, 1.0f, x, y, WidthIn(frame, x)),
      frame_(frame),
      frameHeight_(frame ? frame->height : 0) {
  cutLongWords = true;
  LayoutText();
}

void MessageWindowText::Resize(std::int32_t, std::int32_t) {
  width = WidthIn(frame_, x);
  LayoutText();
  FitFrame();
}

void MessageWindowText::FitFrame() {
  if (!frame_) return;
  std::int32_t bottom = 0;
  for (zObject* child : frame_->children) {
    if (!child || child->GetTypeCode() != TextWindow::kTypeCode) continue;
    const auto* text = static_cast<const TextWindow*>(child);
    if (text->GetLineCount() == 0) continue;
    bottom = std::max(
        bottom, static_cast<std::int32_t>(frame_->marginTop) + text->y + text->GetDrawnHeight());
  }
  // A line is drawn only when it ends strictly above the frame's bottom edge: one pixel more.
  const std::int32_t height =
      std::max(frameHeight_, bottom + static_cast<std::int32_t>(InnerInset(*frame_).y) + 1);
  if (height == frame_->height) return;
  frame_->height = height;
  frame_->maximumHeight = static_cast<float>(height);
  if (frame_->frameQuad) {
    frame_->frameQuad->SetSize(static_cast<float>(frame_->width), static_cast<float>(height));
  }
}
