#include "ui/widgets/item_icon.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ports/presentation.h"
#include "ui/widgets/selection_view.h"

namespace {

// The player-action request that refreshes the cargo window's buttons.
constexpr std::int32_t kCargoSelectionChanged = -6;
// Engine::IsDirectionActive: a Shift key, an Alt key.
constexpr std::int32_t kShiftHeld = 1;
constexpr std::int32_t kAltHeld = -1;
const Color kCellNumberColor{1.0f, 1.0f, 1.0f};

}  // namespace

ItemIcon::ItemIcon(std::int32_t iconX, std::int32_t iconY, std::int32_t iconWidth,
                   std::int32_t iconHeight, RenderImage* image, FontPort* font)
    : ImageWidget(iconX, iconY, iconWidth, iconHeight, image, font) {
  typeCode = kTypeCode;
  movable = true;
}

ItemIcon::~ItemIcon() {
  if (ownerView) ownerView->RemoveItem(this);
}

void ItemIcon::SetParent(zObject* newParent) {
  if (SelectionView* view = AsSelectionView(newParent)) ownerView = view;
  ImageWidget::SetParent(newParent);
}

void ItemIcon::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  SelectionView* view = ownerView;
  if (!view) return;
  const bool draggedNow = dragging;
  if (wasDragged && !draggedNow) {
    if (!view->PlaceItem(this, false)) view->PlaceItem(this, true);
    if (engine) engine->PerformAction(kCargoSelectionChanged, 0, 0);
  }
  if (!wasDragged && draggedNow) {
    view->ReleaseCells(this);
    if (engine) engine->PerformAction(kCargoSelectionChanged, 0, 0);
  }
  if (pressed) {
    if (engine && engine->IsDirectionActive(kShiftHeld)) {
      view->Select(this, SelectionView::kAdd);
    } else if (engine && engine->IsDirectionActive(kAltHeld)) {
      view->Select(this, SelectionView::kRemove);
    } else {
      view->Select(this, SelectionView::kOnly);
    }
    if (engine) engine->PerformAction(kCargoSelectionChanged, 0, 0);
  }
  if (draggedNow) view->TestPlacement(this, -1, -1, true);
  wasDragged = draggedNow;
}

void ItemIcon::DrawSelf(Engine* engine) {
  ImageWidget::DrawSelf(engine);
  if (!tooltipFont || !engine || !IsDrawable()) return;
  if (!picture && caption.GetText()[0] != 0) {
    UIWidget::UpdateScreenPosition(engine);
    tooltipFont->Print(screenX + width / 2, screenY + (height - tooltipFont->GetHeight()) / 2, 1.0f,
                       currentColor, caption.GetText(), fade, 1, -999);
  }
  if (dragging && ownerView) {
    const std::string cell = std::to_string(ownerView->CellAt(screenX, screenY));
    tooltipFont->Print(screenX, screenY, 1.0f, kCellNumberColor, cell.c_str(), fade, 0, -999);
  }
}
