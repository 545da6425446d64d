// A cargo grid in a shown window on the Engine's current screen, driven frame by frame through
// the window pass: item icons the test owns (as cargo bays do), the Engine's item actions, and
// a record of the player-action requests the icons raise.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/key_bindings.h"
#include "tests/ui/widget_fixture.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/selection_view.h"

class CargoGridTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    engine->actionCallback = [this](std::int32_t action, std::int32_t, std::int32_t) {
      requests.push_back(action);
    };
  }

  // A grid of columns x rows cells of 20 x 20 at (x, y) in a window at (100, 50).
  SelectionView* AddGrid(int columns, int rows, int x = 0, int y = 0) {
    window = AddWindow(100, 50, 400, 300);
    auto* view = new SelectionView(y, x, 20, 20, columns, rows);
    view->SetParent(window);
    return view;
  }

  // An icon of the pixel size, owned by the test.
  ItemIcon* Icon(int width, int height, zObject* item = nullptr) {
    icons.push_back(std::make_unique<ItemIcon>(0, 0, width, height, nullptr, &font));
    icons.back()->item = item;
    return icons.back().get();
  }

  // The Engine's item actions, in order.
  void SetItemActions(std::initializer_list<std::pair<std::int32_t, const char*>> actions) {
    for (const auto& [code, label] : actions) {
      auto* entry = new ItemActionEntry();
      entry->code = code;
      entry->label = label;
      engine->itemActions.push_back(entry);
    }
  }

  // The indices of the cells the icon holds.
  static std::vector<int> CellsOf(SelectionView* view, ItemIcon* icon) {
    std::vector<int> held;
    for (int i = 0; i < view->GetCellCount(); ++i) {
      if (view->GetCell(i)->held == icon) held.push_back(i);
    }
    return held;
  }

  ListWindow* window = nullptr;
  std::vector<std::unique_ptr<ItemIcon>> icons;
  std::vector<std::int32_t> requests;
};
