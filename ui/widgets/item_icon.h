// A picture that stands for one item (a world object held in a cargo bay) on the cockpit's cargo
// grid: an image widget that the mouse can drag to another place on the grid and press to change
// the grid's selection. After each such change it asks the cockpit to refresh the cargo window's
// buttons. Until it lies on a grid it covers a single cell.
#pragma once

#include <cstdint>

#include "ui/widgets/image_widget.h"

class SelectionView;

class ItemIcon : public ImageWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2009;

  ItemIcon(std::int32_t iconX, std::int32_t iconY, std::int32_t iconWidth, std::int32_t iconHeight,
           RenderImage* image, FontPort* font);
  // Leaves the grid it lies on, so that no cell or selection keeps it.
  ~ItemIcon() override;

  // Under a selection view the view becomes the icon's owner; detaching keeps the owner.
  void SetParent(zObject* newParent) override;
  // The grid behaviour: a drop places the icon (where dropped, else at the first free place), a
  // drag start frees its cells, a press selects it (Shift adds, Alt removes), a drag previews
  // the footprint under it.
  void UpdateScreenPosition(Engine* engine) override;
  // The picture (without one, the caption in its font, centred); while dragged, the number of
  // the cell under its corner (-1 outside the grid).
  void DrawSelf(Engine* engine) override;

  String caption{""};

  // Its footprint on the grid, in cells.
  std::int32_t cellsWide = 1;
  std::int32_t cellsHigh = 1;
  // The grid it lies on (none until placed), and whether it was dragged in the last frame.
  SelectionView* ownerView = nullptr;
  bool wasDragged = false;
  // The item it stands for; its creator sets it.
  zObject* item = nullptr;
};
