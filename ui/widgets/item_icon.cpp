#include "ui/widgets/item_icon.h"

#include "engine/ports/presentation.h"

ItemIcon::ItemIcon(std::int32_t iconX, std::int32_t iconY, std::int32_t iconWidth,
                   std::int32_t iconHeight, RenderImage* image, FontPort* font)
    : ImageWidget(iconX, iconY, iconWidth, iconHeight, image, font) {
  typeCode = kTypeCode;
  movable = true;
}

void ItemIcon::DrawSelf(Engine* engine) {
  ImageWidget::DrawSelf(engine);
  if (picture || !tooltipFont || !engine || !IsDrawable() || caption.GetText()[0] == 0) return;
  UpdateScreenPosition(engine);
  tooltipFont->Print(screenX + width / 2, screenY + (height - tooltipFont->GetHeight()) / 2, 1.0f,
                     currentColor, caption.GetText(), fade, 1, -999);
}
