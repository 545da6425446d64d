#include "ui/widgets/list_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "ui/link/engine_interface_host.h"
#include "ui/styles/textured_quad.h"
#include "ui/styles/ui_style.h"

namespace {

constexpr float kThumbBrightness = 5.0f;

void SetListColours(UIWidget& widget) {
  widget.normalColor = Color(0.3f, 0.3f, 0.3f);
  widget.hoverColor = Color(0.6f, 0.6f, 0.6f);
  widget.clickColor = Color(1.0f, 0.6f, 0.6f);
  widget.textColor = Color(1.0f, 1.0f, 1.0f);
}

}  // namespace

ListWindow::ListWindow() { InitDefaults(); }

ListWindow::ListWindow(const char* name, const char* windowCaption, std::int32_t windowX,
                       std::int32_t windowY, std::int32_t windowWidth, std::int32_t windowHeight,
                       FontPort* font) {
  InitDefaults();
  widgetName = name ? name : "";
  caption = windowCaption ? windowCaption : "";
  x = windowX;
  y = windowY;
  captionFont = font;
  captionScale = 1.0f;
  border = 5;
  width = windowWidth;
  height = windowHeight;
  maximumHeight = static_cast<float>(windowHeight);
  captionX = captionY = static_cast<float>(border) * 0.5f;
  typeCode = kTypeCode;
}

ListWindow::~ListWindow() {
  // A window owns the rows put into it.
  for (zObject* child : std::vector<zObject*>(children)) delete AsUIWidget(child);
}

void ListWindow::InitDefaults() {
  x = y = 0;
  width = 100;
  height = 20;
  maximumHeight = 128.0f;
  widgetName = "";
  caption = "OK";
  SetListColours(*this);
  transparency = 0.0f;
  hovered = pressed = clicked = false;
  windowStyle = nullptr;
  frameQuad.reset();
  tileFill = false;
}

void ListWindow::SetTitle(const char* text, FontPort* font) {
  caption = text ? text : "";
  captionFont = font;
}

void ListWindow::SetWindowStyle(Engine* engine, const char* styleName) {
  ApplyWindowStyle(engine ? GetStyle(*engine, styleName) : nullptr);
}

void ListWindow::ApplyWindowStyle(UIStyle* style) {
  if (!style || style->kind != UIStyle::kWindow) return;
  windowStyle = static_cast<WindowStyle*>(style);
  frameQuad.reset();
  if (windowStyle->frameQuad) frameQuad = std::make_unique<TexturedQuad>(*windowStyle->frameQuad);
  captionX = windowStyle->titlePosition.x;
  captionY = windowStyle->titlePosition.y;
  normalColor = windowStyle->color;
  clickColor = windowStyle->clickColor;
  textColor = windowStyle->textColor;
  hoverColor = windowStyle->hoverColor;
  visible = windowStyle->visible;
  disabled = !windowStyle->visible;
  marginLeft = windowStyle->marginTopLeft.x;
  marginTop = windowStyle->marginTopLeft.y;
  marginRight = windowStyle->marginBottomRight.x;
  marginBottom = windowStyle->marginBottomRight.y;
}

void ListWindow::Resize(std::int32_t newWidth, std::int32_t newHeight) {
  UIWidget::Resize(newWidth, newHeight);
  std::int32_t needed = 0;
  for (zObject* child : children) {
    UIWidget* widget = AsUIWidget(child);
    if (!widget || widget->fixed) continue;
    const float extent = static_cast<float>(widget->x) + marginLeft +
                         static_cast<float>(widget->width) + marginRight;
    if (extent > static_cast<float>(needed)) needed = plat::ToIntClamped(extent);
  }
  if (width < needed) width = needed;
  if (static_cast<float>(height) > maximumHeight) height = plat::ToIntClamped(maximumHeight);
  UIWidget::Resize(newWidth, newHeight);
  if (frameQuad) {
    frameQuad->SetSize(static_cast<float>(width), static_cast<float>(height));
  }
}

void ListWindow::DrawSelf(Engine* engine) {
  if (!engine || !IsDrawable()) return;
  currentColor = StateColor();
  const float t = transparency + fade;
  const std::int32_t sx = screenX, sy = screenY, w = width, h = height, c = border;
  if (frameQuad) {
    frameQuad->transparency = t;
    frameQuad->Draw(engine->activeScene, static_cast<float>(sx), static_cast<float>(sy));
  } else if (windowStyle && windowStyle->cornerMaterial) {
    RenderMaterial* corner = windowStyle->cornerMaterial;
    RenderMaterial* edge = windowStyle->edgeMaterial;
    struct Piece {
      RenderMaterial* material;
      std::uint8_t orientation;
      std::int32_t x1, y1, x2, y2;
    };
    const Piece pieces[] = {
        {corner, 0, sx, sy, sx + c, sy + c},
        {corner, 1, sx + w - c, sy, sx + w, sy + c},
        {corner, 2, sx + w - c, sy + h - c, sx + w, sy + h},
        {corner, 3, sx, sy + h - c, sx + c, sy + h},
        {edge, 0, sx + c, sy, sx + w - c, sy + c},
        {edge, 1, sx + w - c, sy + c, sx + w, sy + h - c},
        {edge, 3, sx, sy + c, sx + c, sy + h - c},
        {edge, 2, sx + c, sy + h - c, sx + w - c, sy + h},
        {windowStyle->fillMaterial, 0, sx + c, sy + c, sx + w - c, sy + h - c},
    };
    for (const Piece& piece : pieces) {
      engine->DrawQuad2D(piece.x1, piece.y1, piece.x2, piece.y2, currentColor, t, piece.material,
                         piece.orientation);
    }
  } else if (windowStyle && windowStyle->fillMaterial) {
    RenderMaterial* fill = windowStyle->fillMaterial;
    RenderTexture* texture = fill->GetTexture();
    if (tileFill && texture && texture->GetWidth() > 0) {
      const auto left = plat::ToIntClamped(static_cast<float>(sx) - marginLeft);
      const auto top = plat::ToIntClamped(static_cast<float>(sy) - marginTop);
      engine->DrawQuad2D(left, top, left + texture->GetWidth(), top + texture->GetHeight(),
                         currentColor, t, fill, 0);
    } else {
      engine->DrawQuad2D(sx, sy, sx + w,
                         plat::ToIntClamped(static_cast<float>(sy) +
                                            static_cast<float>(w) * windowStyle->fillAspect),
                         currentColor, t, fill, 0);
    }
  }
  if (captionFont) {
    captionFont->Print(plat::ToIntClamped(static_cast<float>(sx) + captionX),
                       plat::ToIntClamped(static_cast<float>(sy) + captionY), captionScale,
                       textColor, caption.GetText(), t, 0, -999);
  }
}

ScrollBar::ScrollBar(UIWidget* linkedWidget) {
  x = y = 0;
  width = 100;
  height = 20;
  SetListColours(*this);
  transparency = 0.2f;
  hovered = pressed = clicked = false;
  if (!linkedWidget) return;
  linked = linkedWidget;
  y = plat::ToIntClamped(linked->marginTop);
  width = kBarWidth;
  height = plat::ToIntClamped(static_cast<float>(linked->height) -
                              (linked->marginTop + linked->marginBottom));
  x = linked->width - kBarWidth;
  typeCode = kTypeCode;
  thumbPosition = 0;
  // Fixed before joining, so that the bar is neither placed beside the rows nor scrolled.
  fixed = true;
  UIWidget::SetParent(linked);
  if (linked->GetTypeCode() == ListWindow::kTypeCode) {
    linkedStyle = static_cast<ListWindow*>(linked)->windowStyle;
  }
  visible = linked->visible;
  disabled = !visible;
  Resize(-1, -1);
}

float ScrollBar::ScrollTotal() const { return linked->GetContentHeight() + linked->marginTop; }

void ScrollBar::Resize(std::int32_t, std::int32_t) {
  if (!linked) return;
  linkedHeight = linked->height;
  y = 0;
  width = kBarWidth;
  height = linked->clientHeight;
  const float total = ScrollTotal();
  // Without content to scroll the thumb fills the bar.
  thumbLength = total > 0.0f ? plat::ToIntClamped(static_cast<float>(linked->clientHeight) / total *
                                                  static_cast<float>(height))
                             : height;
  x = linked->clientWidth - kBarWidth;
  alignmentPending = true;
  visible = linked->IsContentOverflowing();
}

void ScrollBar::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  if (!engine || !linked || !pressed || !linked->IsContentOverflowing()) return;
  const float total = ScrollTotal();
  if (total <= 0.0f) return;
  mouseX = plat::ToIntClamped(engine->mousePosition.x);
  mouseY = plat::ToIntClamped(engine->mousePosition.y);
  if (mouseY <= screenY) mouseY = screenY + 1;
  if (mouseY - screenY >= height) mouseY = screenY + height - 1;
  engine->SetMousePosition(mouseX, mouseY);
  const std::int32_t d = mouseY - screenY;
  if (d == 0) return;
  thumbLength = plat::ToIntClamped(static_cast<float>(linked->clientHeight) / total *
                                   static_cast<float>(height));
  thumbPosition =
      plat::ToIntClamped(static_cast<float>(d) - static_cast<float>(thumbLength) * 0.5f);
  thumbPosition = std::clamp(thumbPosition, 0, std::max(height - thumbLength, 0));
  linked->scrollY = -total * (static_cast<float>(thumbPosition) / static_cast<float>(height));
}

void ScrollBar::DrawSelf(Engine* engine) {
  if (!engine || !IsDrawable()) return;
  currentColor = StateColor();
  engine->DrawQuad2D(screenX, screenY, screenX + width, screenY + height, currentColor,
                     transparency, nullptr, 0);
  if (!linkedStyle) return;
  engine->DrawQuad2D(screenX, screenY + thumbPosition, screenX + width,
                     screenY + thumbPosition + thumbLength, currentColor * kThumbBrightness,
                     transparency, nullptr, 0);
}
