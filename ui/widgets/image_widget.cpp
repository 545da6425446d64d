#include "ui/widgets/image_widget.h"

#include <string>

#include "engine/core/engine.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "ui/link/global_engine.h"

namespace {

constexpr const char* kTooltipFontName = "smallfont";

}  // namespace

ImageWidget::ImageWidget(std::int32_t imageX, std::int32_t imageY, std::int32_t imageWidth,
                         std::int32_t imageHeight, RenderImage* image, FontPort* font) {
  x = imageX;
  y = imageY;
  width = imageWidth;
  height = imageHeight;
  typeCode = kTypeCode;
  fixed = true;
  tooltipFont = font;
  TakeImage(image);
  visible = true;
}

void ImageWidget::TakeImage(RenderImage* image) {
  if (!image) return;
  if (image->IsTexture()) {
    SetImage(image->AsTexture());
  } else {
    picture = image->AsMaterial();
  }
}

void ImageWidget::SetImage(RenderTexture* texture) {
  if (!texture) {
    picture = nullptr;
  } else if (picture) {
    picture->SetTexture(texture);
  } else if (madePicture_) {
    madePicture_->SetTexture(texture);
    picture = madePicture_;
  } else if (Engine* engine = GetGlobalEngine()) {
    picture = madePicture_ = engine->CreateRendererObjectFor(texture);
  }
}

void ImageWidget::DrawSelf(Engine* engine) {
  if (!engine || !visible || (disabled && fade == 1.0f)) return;
  currentColor = StateColor();
  if (hovered) {
    if (!tooltipFont) tooltipFont = engine->GetFont(kTooltipFontName);
    if (!tooltipFont) {
      const std::string text = std::string("Fatal error: could not find screen font \"") +
                               kTooltipFontName + "\". Please check scripts\\autoexec.ini";
      MessageBoxA(nullptr, text.c_str(), "Error", MB_OK);
      plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
    }
    tooltipCountdown = kTooltipFrames;
  }
  if (!picture) return;
  // Only the position: an item icon's per-frame grid behaviour runs once, in Update.
  UIWidget::UpdateScreenPosition(engine);
  engine->DrawQuad2D(screenX, screenY, screenX + width, screenY + height, currentColor, fade,
                     picture, 0);
}

void ImageWidget::Draw(Engine* engine) {
  UIWidget::Draw(engine);
  if (!engine || tooltipCountdown <= 0 || engine->hoveredWidget != this ||
      tooltipText.GetText()[0] == 0) {
    return;
  }
  engine->tooltipText = tooltipText.GetText();
  engine->tooltipX = screenX;
  engine->tooltipY = screenY;
  engine->tooltipFont = tooltipFont;
  --tooltipCountdown;
}
