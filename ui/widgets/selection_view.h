// The cockpit's cargo grid: a fixed grid of columns x rows equal cells on which item icons are
// placed, dragged and selected. Each icon covers a rectangle of whole cells computed from its
// pixel size. The view keeps its placed icons and the current selection, and rebuilds its linked
// action button column whenever the selection changes.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/widgets/ui_widget.h"

class ActionButtonColumn;
class ItemIcon;

class SelectionView : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2101;
  // Type codes from 2100 to 2199 mark selection views.
  static constexpr std::int32_t kFirstTypeCode = 2100;
  static constexpr std::int32_t kLastTypeCode = 2199;
  // Selection modes.
  static constexpr std::int32_t kRemove = -1;
  static constexpr std::int32_t kOnly = 0;
  static constexpr std::int32_t kAdd = 1;

  // At (x, y) (the vertical coordinate first), columns x rows cells of the given pixel size,
  // made row by row as children of the view.
  SelectionView(std::int32_t viewY, std::int32_t viewX, std::int32_t cellWidth,
                std::int32_t cellHeight, std::int32_t columns, std::int32_t rows);
  // Frees the cells; the icons (their bays' to free) are let go, and the column unlinked.
  ~SelectionView() override;
  SelectionView(const SelectionView&) = delete;
  SelectionView& operator=(const SelectionView&) = delete;

  // Links the column (returns the view); unlinks it only when it is the linked one.
  SelectionView* SetActionColumn(ActionButtonColumn* column);
  void UnlinkActionColumn(ActionButtonColumn* column);
  ActionButtonColumn* GetActionColumn() const { return column_; }

  // Changes the selection (kRemove, kOnly, kAdd; other modes change nothing), then rebuilds the
  // linked column.
  void Select(ItemIcon* icon, std::int32_t mode);
  // The cell index under a screen point; -1 outside the grid.
  std::int32_t CellAt(std::int32_t px, std::int32_t py);
  // Frees the icon's cells.
  void ReleaseCells(ItemIcon* icon);
  // Takes the icon off the grid: its cells, the items, the selection, its parent and owner.
  void RemoveItem(ItemIcon* icon);
  // Whether the icon's footprint fits with its top left at (column, row), or under its screen
  // corner for (-1, -1); with mark set the footprint's cells are marked for the preview. A
  // footprint that passes the last column or row does not fit.
  bool TestPlacement(ItemIcon* icon, std::int32_t column, std::int32_t row, bool mark);
  // Puts the icon where its corner lies, or with search at the first place it fits (rows from
  // the top, each from the left); false when it does not fit.
  bool PlaceItem(ItemIcon* icon, bool search);

  // Only what lies wholly within the parent widget's client area shows and takes the mouse (a
  // window cut to a low screen, or scrolled): the cells and icons outside it are hidden (an icon
  // being dragged stays), and the view answers no point outside it.
  void UpdateScreenPosition(Engine* engine) override;
  bool HitTest(std::int32_t px, std::int32_t py) override;
  // The cells shown (see UpdateScreenPosition), with their holders' and the preview's colours.
  void DrawSelf(Engine* engine) override;

  const std::vector<ItemIcon*>& GetSelection() const { return selection_; }
  const std::vector<ItemIcon*>& GetItems() const { return items_; }
  GridCell* GetCell(std::int32_t index) const;
  std::int32_t GetCellCount() const { return static_cast<std::int32_t>(cells_.size()); }
  std::int32_t GetColumns() const { return columns_; }
  std::int32_t GetRows() const { return rows_; }
  std::int32_t GetCellWidth() const { return cellWidth_; }
  std::int32_t GetCellHeight() const { return cellHeight_; }
  // The last marking placement test succeeded.
  bool PreviewFits() const { return previewFits_; }

 private:
  // The icon's footprint in cells from its pixel size.
  void SizeFootprint(ItemIcon* icon) const;
  // The parent widget's client area on the screen; false without a widget parent.
  bool ParentClientArea(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                        std::int32_t& bottom) const;

  std::vector<ItemIcon*> selection_;
  ActionButtonColumn* column_ = nullptr;
  std::vector<GridCell*> cells_;
  std::vector<ItemIcon*> items_;
  bool previewFits_ = false;
  std::int32_t columns_ = 0, rows_ = 0;
  std::int32_t cellWidth_ = 0, cellHeight_ = 0;
};

// The selection view behind an object whose type code marks one; null for any other object.
SelectionView* AsSelectionView(zObject* object);
