#include "ui/widgets/item_icon.h"

ItemIcon::ItemIcon(std::int32_t iconX, std::int32_t iconY, std::int32_t iconWidth,
                   std::int32_t iconHeight, RenderImage* image, FontPort* font)
    : ImageWidget(iconX, iconY, iconWidth, iconHeight, image, font) {
  typeCode = kTypeCode;
  movable = true;
}
