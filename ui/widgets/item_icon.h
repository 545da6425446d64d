// A picture that stands for one item (a world object held in a cargo bay) on the cockpit's cargo
// grid: an image widget that the mouse can drag. The grid places it and gives it its size in
// cells; until it lies on one it covers a single cell.
#pragma once

#include <cstdint>

#include "ui/widgets/image_widget.h"

class ItemIcon : public ImageWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2009;

  ItemIcon(std::int32_t iconX, std::int32_t iconY, std::int32_t iconWidth, std::int32_t iconHeight,
           RenderImage* image, FontPort* font);

  // Without a picture the icon shows its caption in its font, centred.
  void DrawSelf(Engine* engine) override;

  String caption{""};

  // Its footprint on the grid, in cells.
  std::int32_t cellsWide = 1;
  std::int32_t cellsHigh = 1;
  // The grid it lies on (none until placed), and whether it was dragged in the last frame.
  zObject* ownerView = nullptr;
  bool wasDragged = false;
  // The item it stands for; its creator sets it.
  zObject* item = nullptr;
};
