#include "ui/widgets/button.h"

#include "engine/core/engine.h"
#include "object/message.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "ui/link/engine_interface_host.h"
#include "ui/link/global_engine.h"
#include "ui/styles/ui_style.h"

namespace {

constexpr float kSoundVolume = 0.8f;
constexpr float kSoundPan = 0.5f;
constexpr float kHeightFactor = 1.5f;
constexpr float kCaptionCentre = 0.5f;
constexpr float kCaptionBaseline = 0.7f;
constexpr float kUnstyledCaptionCentre = 0.47f;
const Color kGrey{0.5f, 0.5f, 0.5f};

}  // namespace

Button::Button(const char* name, const char* buttonCaption, std::int32_t buttonX,
               std::int32_t buttonY, FontPort* buttonFont) {
  InitDefaults();
  widgetName = name ? name : "";
  caption = buttonCaption ? buttonCaption : "";
  x = buttonX;
  y = buttonY;
  font = buttonFont;
  textScale = 1.0f;
  const float scale = textScale;
  if (font) {
    width = plat::ToIntClamped(font->GetTextWidth(caption.GetText(), 1.0f) * scale);
    height = std::max(
        plat::ToIntClamped(static_cast<float>(font->GetHeight()) * kHeightFactor * scale), 1);
  }
  width += 3 * height;
  textX = static_cast<float>(width) * kCaptionCentre;
  textY = static_cast<float>(height) * kCaptionBaseline;
  typeCode = kTypeCode;
}

Button::~Button() = default;

void Button::InitDefaults() {
  x = y = 0;
  width = 100;
  height = 20;
  widgetName = "";
  caption = "OK";
  normalColor = Color(1.0f, 1.0f, 1.0f);
  hoverColor = Color(0.0f, 1.0f, 0.0f);
  clickColor = Color(1.0f, 0.0f, 0.0f);
  textColor = Color(1.0f, 1.0f, 1.0f);
  transparency = 0.0f;
  hovered = pressed = clicked = false;
  typeCode = kTypeCode;
}

void Button::SetText(const char* text) { caption = text ? text : ""; }

void Button::SetStyle(Engine* engine, const char* styleName) {
  UIStyle* found = engine ? GetStyle(*engine, styleName) : nullptr;
  style = found && found->kind == UIStyle::kButton ? static_cast<ButtonStyle*>(found) : nullptr;
  if (!style) return;
  normalColor = style->color;
  clickColor = style->clickColor;
  textColor = style->textColor;
  hoverColor = style->hoverColor;
  visible = style->visible;
  disabled = !style->visible;
  transparency = style->transparency;
  RenderTexture* picture = style->middleMaterial ? style->middleMaterial->GetTexture() : nullptr;
  if (!style->leftMaterial && picture && picture->GetWidth() > 0 && caption.GetText()[0] == 0) {
    width = picture->GetWidth();
    height = picture->GetHeight();
    return;
  }
  if (!style->middleMaterial && font) {
    width = plat::ToIntClamped(font->GetTextWidth(caption.GetText(), 1.0f));
    height = font->GetHeight();
    textX = static_cast<float>(width) * kUnstyledCaptionCentre;
    textY = static_cast<float>(height) * kCaptionBaseline;
  }
}

void Button::Click() {
  hovered = pressed = clicked = false;
  if (clickSound != 0 && GetGlobalEngine()) {
    GetGlobalEngine()->PlaySound(clickSound, kSoundVolume, kSoundPan);
  }
  if (message) {
    const std::int32_t hops = message->GetHops();
    if (parent) parent->HandleEvent(message.get());
    message->SetHops(hops);
  }
  if (onClick) onClick(this);
}

void Button::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  if (clicked) Click();
}

bool Button::InsideParentRows() {
  UIWidget* p = ParentWidget();
  // A fixed button above the contents stands in its window's caption strip (a close button):
  // no row holds it, so it is always drawn.
  if (!p || (fixed && y < 0)) return true;
  const float top = static_cast<float>(p->screenY) + p->marginTop;
  const float bottom = static_cast<float>(p->screenY + p->height) - p->marginBottom;
  return top <= static_cast<float>(screenY) && static_cast<float>(screenY + height) <= bottom;
}

void Button::DrawSelf(Engine* engine) {
  if (!engine || !IsDrawable() || !InsideParentRows()) return;
  if (!hovered) {
    currentColor = interactive ? normalColor : kGrey;
  } else {
    currentColor = pressed ? clickColor : hoverColor;
  }
  const float alpha = transparency + fade;
  const bool framed = style && style->middleMaterial;
  if (framed) {
    if (!style->leftMaterial) {
      engine->DrawQuad2D(screenX, screenY, screenX + width, screenY + height, currentColor, alpha,
                         style->middleMaterial, 0);
    } else {
      const std::int32_t cap = height;
      engine->DrawQuad2D(screenX, screenY, screenX + cap, screenY + height, currentColor, alpha,
                         style->leftMaterial, 0);
      engine->DrawQuad2D(screenX + cap, screenY, screenX + width - cap, screenY + height,
                         currentColor, alpha, style->middleMaterial, 0);
      engine->DrawQuad2D(screenX + width - cap, screenY, screenX + width, screenY + height,
                         currentColor, alpha, style->rightMaterial, 0);
    }
  }
  if (textX <= 0.0f || textY <= 0.0f) {
    if (hovered) tooltipCountdown = kTooltipFrames;
    return;
  }
  if (!font) return;
  font->Print(plat::ToIntClamped(static_cast<float>(screenX) + textX),
              plat::ToIntClamped(static_cast<float>(screenY) + textY), textScale,
              framed ? textColor : currentColor, caption.GetText(), alpha, 1, -999);
}

void Button::Draw(Engine* engine) {
  UIWidget::Draw(engine);
  if (tooltipCountdown > 0 && engine) {
    engine->tooltipText = caption.GetText();
    engine->tooltipX = screenX;
    engine->tooltipY = screenY;
    engine->tooltipFont = font;
    --tooltipCountdown;
  }
}
