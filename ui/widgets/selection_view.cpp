/*
 * Keeps a grid in which each cell records the icon holding it, and places icons by testing their
 * footprint against those records. A marking test leaves marks on the cells it covers; PlaceItem
 * turns the marks of a successful test into holdings, and DrawSelf paints them as the drag preview
 * and clears them. Icons are referred to but not owned, while the cells belong to the view.
 * Selection changes go through Select, which also rebuilds the linked column.
 */
#include "ui/widgets/selection_view.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "platform/math/float_to_int.h"
#include "ui/widgets/action_button_column.h"
#include "ui/widgets/item_icon.h"

namespace {

// Cell fills (colour, transparency): free, held by a selected icon, held by another icon, and
// the drag preview over them.
const Color kFreeCell{0.0f, 0.0f, 1.0f};
const Color kSelectedCell{0.0f, 0.5f, 1.0f};
const Color kHeldCell{1.0f, 0.0f, 0.0f};
const Color kPreviewFits{0.0f, 1.0f, 0.0f};
const Color kPreviewBlocked{1.0f, 0.0f, 0.0f};
constexpr float kFaint = 0.9f;
constexpr float kHalf = 0.5f;

// Whole cells that cover the pixels, at least one.
std::int32_t CellsFor(std::int32_t pixels, std::int32_t cell) {
  // With 32 px cells, 32 px need 1 cell and 33 px need 2; 0 px still gives 1.
  return std::max((pixels + cell - 1) / cell, 1);
}

// Shows or hides the widget by whether its screen rectangle lies wholly within the area.
void ShowWhenWithin(UIWidget& widget, std::int32_t left, std::int32_t top, std::int32_t right,
                    std::int32_t bottom) {
  const std::int32_t x = widget.GetScreenX();
  const std::int32_t y = widget.GetScreenY();
  const bool within =
      x >= left && y >= top && x + widget.width <= right && y + widget.height <= bottom;
  // SetVisible is called only on a change, as this runs for each cell and icon at every position
  // update.
  if (widget.visible != within) widget.SetVisible(within);
}

// Floor division: a point left of or above the grid gives a negative cell.
std::int32_t FloorDivide(std::int32_t value, std::int32_t by) {
  // C++ division rounds toward zero, so -5 / 32 gives 0 and the remainder lowers it to -1, while
  // -32 / 32 is already -1. The divisor must be positive, which the constructor ensures for cell
  // sizes.
  const std::int32_t quotient = value / by;
  return (value % by != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

SelectionView* AsSelectionView(zObject* object) {
  if (!object) return nullptr;
  // The cast rests on the type code alone, so an object of another class must not use a code in
  // this range.
  const std::int32_t code = object->GetTypeCode();
  return code >= SelectionView::kFirstTypeCode && code <= SelectionView::kLastTypeCode
             ? static_cast<SelectionView*>(object)
             : nullptr;
}

SelectionView::SelectionView(std::int32_t viewY, std::int32_t viewX, std::int32_t cellWidth,
                             std::int32_t cellHeight, std::int32_t columns, std::int32_t rows)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cellWidth_(std::max(cellWidth, 1)),
      cellHeight_(std::max(cellHeight, 1)) {
  x = viewX;
  y = viewY;
  width = cellWidth_ * columns_;
  height = cellHeight_ * rows_;
  interactive = true;
  visible = true;
  disabled = false;
  fixed = true;
  typeCode = kTypeCode;
  cells_.reserve(static_cast<std::size_t>(columns_ * rows_));
  // Row by row order fixes the index as row * columns + column, which CellAt and the placement
  // code rely on: with 4 columns, column 1 of row 2 is cell 9.
  for (std::int32_t row = 0; row < rows_; ++row) {
    for (std::int32_t column = 0; column < columns_; ++column) {
      auto* cell = new GridCell(column * cellWidth_, row * cellHeight_, cellWidth_, cellHeight_);
      cells_.push_back(cell);
      cell->SetParent(this);
    }
  }
}

SelectionView::~SelectionView() {
  if (column_) column_->ForgetView(this);
  // Every icon that refers to the view lets go of it: those placed, and those merely put in.
  std::vector<ItemIcon*> icons = items_;
  // Icons are gathered before any is detached, so the child list is not walked while parents
  // change. An icon may be gathered twice; the checks below make the second pass do nothing.
  for (zObject* child : children) {
    if (child && child->GetTypeCode() == ItemIcon::kTypeCode)
      icons.push_back(static_cast<ItemIcon*>(child));
  }
  for (ItemIcon* icon : icons) {
    if (icon->ownerView == this) icon->ownerView = nullptr;
    if (icon->GetParent() == this) icon->SetParent(nullptr);
  }
  for (GridCell* cell : cells_) delete cell;
}

SelectionView* SelectionView::SetActionColumn(ActionButtonColumn* column) {
  // Linking does not rebuild the column; the next Select does.
  column_ = column;
  return this;
}

void SelectionView::UnlinkActionColumn(ActionButtonColumn* column) {
  if (column_ == column) column_ = nullptr;
}

GridCell* SelectionView::GetCell(std::int32_t index) const {
  return index >= 0 && index < GetCellCount() ? cells_[static_cast<std::size_t>(index)] : nullptr;
}

void SelectionView::Select(ItemIcon* icon, std::int32_t mode) {
  switch (mode) {
    case kRemove:
      selection_.erase(std::remove(selection_.begin(), selection_.end(), icon), selection_.end());
      break;
    case kOnly:
      // A null icon in this mode simply clears the selection.
      selection_.clear();
      if (icon) selection_.push_back(icon);
      break;
    case kAdd:
      if (icon && std::find(selection_.begin(), selection_.end(), icon) == selection_.end()) {
        selection_.push_back(icon);
      }
      break;
    default:
      break;
  }
  // The rebuild follows every call, even one that left the selection unchanged.
  if (column_) column_->Rebuild();
}

std::int32_t SelectionView::CellAt(std::int32_t px, std::int32_t py) {
  // With the view at screen x 100 and 32 px cells, x 170 falls in column 2 and x 95 in column -1,
  // which is rejected below.
  const std::int32_t column = FloorDivide(px - GetScreenX(), cellWidth_);
  const std::int32_t row = FloorDivide(py - GetScreenY(), cellHeight_);
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return -1;
  return row * columns_ + column;
}

void SelectionView::ReleaseCells(ItemIcon* icon) {
  // All cells are searched by holder, so this works even after the icon has moved or its footprint
  // has changed.
  for (GridCell* cell : cells_) {
    if (cell->held == icon) cell->held = nullptr;
  }
}

void SelectionView::RemoveItem(ItemIcon* icon) {
  if (!icon) return;
  ReleaseCells(icon);
  items_.erase(std::remove(items_.begin(), items_.end(), icon), items_.end());
  // The icon has left the cells and items by now, so the column is rebuilt from the updated view.
  Select(icon, kRemove);
  icon->SetParent(nullptr);
  // Off the grid the icon no longer refers to it: the view may go before the icon does.
  if (icon->ownerView == this) icon->ownerView = nullptr;
}

void SelectionView::SizeFootprint(ItemIcon* icon) const {
  icon->cellsWide = CellsFor(icon->width, cellWidth_);
  icon->cellsHigh = CellsFor(icon->height, cellHeight_);
}

// Reads the footprint stored in the icon, which SizeFootprint must have set. A start cell outside
// the grid returns early and leaves the old marks and preview result untouched. Cells held by the
// icon itself count as taken, so moving it calls for ReleaseCells first.
bool SelectionView::TestPlacement(ItemIcon* icon, std::int32_t column, std::int32_t row,
                                  bool mark) {
  if (!icon) return false;
  if (column == -1 && row == -1) {
    const std::int32_t start = CellAt(icon->GetScreenX(), icon->GetScreenY());
    if (start < 0) return false;
    column = start % columns_;
    row = start / columns_;
  }
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return false;
  if (mark) {
    // Old marks go first, so only the footprint tested last stays marked.
    for (GridCell* cell : cells_) cell->marked = false;
  }
  bool fits = true;
  for (std::int32_t i = 0; i < icon->cellsWide; ++i) {
    for (std::int32_t j = 0; j < icon->cellsHigh; ++j) {
      // A footprint past the last column or row does not wrap onto other cells.
      if (column + i >= columns_ || row + j >= rows_) {
        fits = false;
        // The loop goes on after a miss so that the part inside the grid is still marked for the
        // preview.
        continue;
      }
      GridCell* cell = cells_[static_cast<std::size_t>((row + j) * columns_ + column + i)];
      if (mark) cell->marked = true;
      if (cell->held) fits = false;
    }
  }
  if (mark) previewFits_ = fits;
  return fits;
}

bool SelectionView::PlaceItem(ItemIcon* icon, bool search) {
  if (!icon) return false;
  SizeFootprint(icon);
  std::int32_t start = -1;
  if (!search) {
    if (!TestPlacement(icon, -1, -1, true)) return false;
    start = CellAt(icon->GetScreenX(), icon->GetScreenY());
  } else {
    for (std::int32_t row = 0; row < rows_ && start < 0; ++row) {
      for (std::int32_t column = 0; column < columns_ && start < 0; ++column) {
        // The search stops at the first fit, so the marks left behind are exactly the cells to be
        // held.
        if (TestPlacement(icon, column, row, true)) start = row * columns_ + column;
      }
    }
    if (start < 0) return false;
  }
  // An icon placed again is not listed twice.
  if (std::find(items_.begin(), items_.end(), icon) == items_.end()) items_.push_back(icon);
  for (GridCell* cell : cells_) {
    if (cell->marked) cell->held = icon;
  }
  GridCell* cell = cells_[static_cast<std::size_t>(start)];
  icon->x = cell->x;
  icon->y = cell->y;
  // The screen position is set at once, so the icon sits on its cell before the next position
  // update.
  icon->screenX = cell->GetScreenX();
  icon->screenY = cell->GetScreenY();
  if (icon->GetParent() != this) icon->SetParent(this);
  icon->ownerView = this;
  icon->SetVisible(true);
  icon->SetDisabled(false);
  icon->SetInteractive(true);
  return true;
}

// Without a widget parent the four outputs keep their values. Right and bottom are the first
// pixels past the area.
bool SelectionView::ParentClientArea(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                     std::int32_t& bottom) const {
  UIWidget* p = ParentWidget();
  if (!p) return false;
  left = plat::ToIntClamped(static_cast<float>(p->GetScreenX()) + p->marginLeft);
  top = plat::ToIntClamped(static_cast<float>(p->GetScreenY()) + p->marginTop);
  right = left + p->clientWidth;
  bottom = top + p->clientHeight;
  return true;
}

void SelectionView::UpdateScreenPosition(Engine* engine) {
  // The base update comes first, since the checks below compare screen positions.
  UIWidget::UpdateScreenPosition(engine);
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  // While the view is hidden or disabled, or has no widget parent, the visibility of cells and
  // icons is left alone.
  if (!visible || disabled || !ParentClientArea(left, top, right, bottom)) return;
  for (GridCell* cell : cells_) ShowWhenWithin(*cell, left, top, right, bottom);
  for (ItemIcon* icon : items_) {
    if (!icon->dragging) ShowWhenWithin(*icon, left, top, right, bottom);
  }
}

bool SelectionView::HitTest(std::int32_t px, std::int32_t py) {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  if (ParentClientArea(left, top, right, bottom) &&
      (px < left || px >= right || py < top || py >= bottom)) {
    return false;
  }
  return UIWidget::HitTest(px, py);
}

// Marks last for one draw, so a lasting preview needs a new marking test before each. A marked
// free cell gets the preview over its own fill; a marked held cell gets the preview alone.
void SelectionView::DrawSelf(Engine* engine) {
  if (!engine || !visible || disabled) return;
  for (GridCell* cell : cells_) {
    if (!cell->visible) {
      // Hidden cells lose their marks too, or an old preview would appear when they are shown
      // again.
      cell->marked = false;
      continue;
    }
    const std::int32_t left = cell->GetScreenX();
    const std::int32_t top = cell->GetScreenY();
    const std::int32_t right = left + cell->width;
    const std::int32_t bottom = top + cell->height;
    if (!cell->held) {
      engine->DrawQuad2D(left, top, right, bottom, kFreeCell, kFaint);
    } else if (!cell->marked) {
      const bool selected =
          std::find(selection_.begin(), selection_.end(), cell->held) != selection_.end();
      engine->DrawQuad2D(left, top, right, bottom, selected ? kSelectedCell : kHeldCell,
                         selected ? kHalf : kFaint);
    }
    if (cell->marked) {
      engine->DrawQuad2D(left, top, right, bottom, previewFits_ ? kPreviewFits : kPreviewBlocked,
                         kHalf);
      cell->marked = false;
    }
  }
}
