#include "cockpit/hud/cargo_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/popup_layout.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "object/message.h"
#include "platform/math/float_to_int.h"
#include "ui/styles/textured_quad.h"
#include "ui/widgets/action_button_column.h"
#include "ui/widgets/button.h"
#include "ui/widgets/delete_widget.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/selection_view.h"

namespace {

constexpr const char* kStyle = "inventorywindow";
constexpr std::int32_t kColumns = 6;
constexpr std::int32_t kRows = 3;
// Cells without a background tile to size them.
constexpr float kFallbackCell = 64.0f;
constexpr float kColumnGap = 4.0f;
constexpr float kMinimumColumnBand = 56.0f;

constexpr std::int32_t kCloseHops = 2;

// The grid's measures from the window's background tile: cell size, the tile's origin in the
// window and the extent that remains right of and below the tiles.
struct GridMeasures {
  Vector2D cell{kFallbackCell, kFallbackCell};
  Vector2D origin{0.0f, 0.0f};
  Vector2D remainder{0.0f, 0.0f};
};

GridMeasures MeasureTile(const ListWindow& window) {
  GridMeasures measures;
  const TexturedQuad* tile = window.frameQuad.get();
  if (!tile || tile->GetTileSize().x < 1.0f || tile->GetTileSize().y < 1.0f) {
    PrintConsoleWarning((std::string("window style \"") + kStyle +
                         "\" has no background tile; the cargo grid uses 64 x 64 cells")
                            .c_str());
    return measures;
  }
  measures.cell = tile->GetTileSize();
  measures.origin = tile->GetTopLeftMargin();
  measures.remainder = tile->GetBottomRightMargin();
  return measures;
}

// The cells' height and the band below them that the window was built with, and the rows of the
// grid it shows.
float cellHeight = kFallbackCell;
float actionBand = kMinimumColumnBand;
std::int32_t shownRows = kRows;

// The window's height with that many rows of cells and the action band.
std::int32_t HeightWithRows(const ListWindow& window, std::int32_t rows) {
  return static_cast<std::int32_t>(window.marginTop + static_cast<float>(rows) * cellHeight +
                                   actionBand + window.marginBottom);
}

// The window is as big as its frame around the grid: the frame's middle tiles are the grid's
// cells, so no cell is drawn that the grid does not have, and the band below them (the
// picture's bottom region, at least room for a row of buttons and the item's name) holds the
// action column.
void FitToGrid(ListWindow& window, const GridMeasures& m) {
  cellHeight = m.cell.y;
  actionBand = std::max(m.remainder.y - window.marginBottom, kMinimumColumnBand);
  shownRows = kRows;
  window.width = static_cast<std::int32_t>(
      window.marginLeft + static_cast<float>(kColumns) * m.cell.x + window.marginRight);
  window.height = HeightWithRows(window, kRows);
  window.maximumHeight = static_cast<float>(window.height);
  window.Resize(-1, -1);
}

// The action column fills the band just below the rows shown (in the window's client
// coordinates).
void PlaceColumn(const ListWindow& window, UIWidget& column) {
  CargoButtonsOrigin = Vector2D(0.0f, static_cast<float>(shownRows) * cellHeight + kColumnGap);
  column.x = static_cast<std::int32_t>(CargoButtonsOrigin.x);
  column.y = static_cast<std::int32_t>(CargoButtonsOrigin.y);
  column.width = window.clientWidth;
  column.height = std::max(window.clientHeight - column.y, 0);
}

template <class Visit>
void ForEachChildOfType(const ListWindow& window, std::int32_t typeCode, Visit visit) {
  for (zObject* child : window.children) {
    UIWidget* widget = AsUIWidget(child);
    if (widget && widget->GetTypeCode() == typeCode) visit(*widget);
  }
}

// The window scrolls its grid by whole rows, so that no row stands half over the caption or
// the action band; where it shows the whole grid it does not scroll.
void KeepRowsWhole(ListWindow& window) {
  const auto hiddenRows = static_cast<float>(kRows - shownRows);
  const float first = std::clamp(std::round(-window.scrollY / cellHeight), 0.0f, hiddenRows);
  window.scrollY = -first * cellHeight;
}

// The close button stands at the right end of the caption band, above the cells.
void AddCloseButton(Engine& engine, ListWindow& window) {
  auto* close = new Button("close", "X", 0, 0, SmallFont);
  close->fixed = true;
  close->SetStyle(&engine, "button-rounded");
  const auto band = static_cast<std::int32_t>(window.marginTop);
  close->height = std::min(close->height, band);
  close->x = window.clientWidth - close->width;
  close->y = -band + (band - close->height) / 2;
  close->SetMessage(new Message(UIWidget::kDisable, kCloseHops));
  close->SetParent(&window);
}

// The grid, its scroll bar, the action column and the close button.
void BuildContents(Engine& engine, ListWindow* window) {
  const GridMeasures m = MeasureTile(*window);
  const auto cellWidth = static_cast<std::int32_t>(m.cell.x);
  const auto cellHeight = static_cast<std::int32_t>(m.cell.y);
  CargoGrid = new SelectionView(0, 0, cellWidth, cellHeight, kColumns, kRows);
  CargoGrid->SetParent(window);
  CargoWindow = window;
  FitToGrid(*window, m);
  // Where a low screen cuts the window to fewer rows, its scroll bar scrolls the grid.
  CargoGrid->fixed = false;
  new ScrollBar(window);
  // The column and the close button stand where they are put: the window keeps its width (the
  // grid alone widens it) and they do not scroll away with the grid.
  auto* column = new ActionButtonColumn(CargoGrid);
  column->fixed = true;
  PlaceColumn(*window, *column);
  column->SetParent(window);
  AddCloseButton(engine, *window);
}

// A direct child of the window whose name passes the test goes.
template <class Matches>
void RemoveNamedChildren(UIWidget* window, Matches matches) {
  for (std::size_t i = 0; i < window->children.size(); ++i) {
    UIWidget* child = AsUIWidget(window->children[i]);
    if (child && matches(child->GetTitleText())) DeleteWidget(child);
  }
}

}  // namespace

ListWindow* BuildCargoWindow(Engine& engine) {
  auto* window = new ListWindow("w2", "", 10, kPopupTop, 600, 430, SmallFont);
  window->SetWindowStyle(&engine, kStyle);
  window->movable = false;
  window->tileFill = false;
  window->SetTitle("Cargo", SmallFont);
  BuildContents(engine, window);
  window->SetDisabled(true);
  return window;
}

std::int32_t CargoWindowFullHeight() {
  if (!CargoWindow || CargoWindow->GetTypeCode() != ListWindow::kTypeCode) return 0;
  return HeightWithRows(static_cast<const ListWindow&>(*CargoWindow), kRows);
}

void FitCargoWindow(float placeHeight) {
  if (!CargoWindow || CargoWindow->GetTypeCode() != ListWindow::kTypeCode) return;
  auto& window = static_cast<ListWindow&>(*CargoWindow);
  std::int32_t rows = kRows;
  while (rows > 1 && static_cast<float>(HeightWithRows(window, rows)) > placeHeight) --rows;
  const std::int32_t height =
      std::min(HeightWithRows(window, rows), static_cast<std::int32_t>(placeHeight));
  if (rows != shownRows || height != window.height) {
    shownRows = rows;
    window.maximumHeight = static_cast<float>(height);
    window.height = height;
    window.Resize(-1, -1);
    // The grid shows from its first row again.
    window.scrollY = 0.0f;
    ForEachChildOfType(window, ScrollBar::kTypeCode,
                       [](UIWidget& bar) { static_cast<ScrollBar&>(bar).thumbPosition = 0; });
    // The column shows (and takes clicks) only while the window still holds it: below the
    // window it would stand unseen over the windows under it.
    const bool within = height == HeightWithRows(window, rows);
    ForEachChildOfType(window, ActionButtonColumn::kTypeCode, [&window, within](UIWidget& column) {
      PlaceColumn(window, column);
      if (column.visible != within) column.SetVisible(within);
    });
  }
  KeepRowsWhole(window);
}

void UpdateCargoButtons() {
  if (!PlayerCraft || !CargoGrid || !CargoWindow) return;
  RemoveNamedChildren(CargoWindow,
                      [](const char* name) { return name && std::strncmp(name, "il_", 3) == 0; });
}

void RefreshCargoWindow() {
  if (!CargoWindowDirty || !PlayerCraft) return;
  CargoWindowDirty = false;
  UpdateCargoButtons();
  if (CargoGrid) {
    // Icons of objects that left the player's bays (or of another craft's bays) go off the grid.
    bool removed = true;
    while (removed) {
      removed = false;
      for (ItemIcon* icon : CargoGrid->GetItems()) {
        if (icon->item && PlayerCraft->CargoBaysContain(icon->item->GetId())) continue;
        CargoGrid->RemoveItem(icon);
        removed = true;
        break;
      }
    }
  }
  if (CargoWindow) {
    RemoveNamedChildren(CargoWindow,
                        [](const char* name) { return name && std::strcmp(name, "cgb") == 0; });
  }
  for (CargoBay* bay : PlayerCraft->cargoBays) {
    for (std::int32_t i = 0; bay && i < bay->GetDockedCount(); ++i) {
      ItemIcon* icon = bay->GetEntry(i)->icon;
      if (!icon || icon->IsParentWidget() || !CargoGrid) continue;
      icon->SetParent(CargoGrid);
      // A full grid leaves the icon off it, to be placed when cells come free.
      if (!CargoGrid->PlaceItem(icon, true)) CargoGrid->RemoveItem(icon);
    }
  }
}
