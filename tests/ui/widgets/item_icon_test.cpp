// Item icons on the cargo grid, driven through the window pass: dragging one frees its cells
// and previews the footprint under it with the cell number, dropping places it where it lies or
// else at the first free place, and pressing it selects it (Shift adds, Alt removes). Each change
// asks for the cargo buttons' refresh (request -6).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/key_codes.h"
#include "tests/ui/widgets/cargo_grid_fixture.h"

namespace {

constexpr std::int32_t kCargoSelectionChanged = -6;

class ItemIconTest : public CargoGridTest {
 protected:
  // The mouse at (x, y) for two frames: the widget base drags by the mouse of the frame before.
  void Hold(int x, int y, bool down) {
    Frame(x, y, down);
    Frame(x, y, down);
  }
  // Presses the icon at (x, y), drags it by (dx, dy) and lets go.
  void DragBy(int x, int y, int dx, int dy) {
    Hold(x, y, false);
    Hold(x, y, true);
    Hold(x + 1, y, true);  // the drag starts here
    Hold(x + 1 + dx, y + dy, true);
    Hold(x + 1 + dx, y + dy, false);
  }
  bool Printed(const std::string& text) const {
    return std::any_of(font.printed.begin(), font.printed.end(),
                       [&text](const FixedFont::Printed& p) { return p.text == text; });
  }
};

TEST_F(ItemIconTest, ADroppedIconTakesTheCellsUnderIt) {
  SelectionView* view = AddGrid(6, 3);  // screen (100, 50), cells of 20
  ItemIcon* a = Icon(20, 20);
  ItemIcon* b = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(a, true));
  ASSERT_TRUE(view->PlaceItem(b, true));
  DragBy(110, 60, 60, 20);
  EXPECT_EQ(CellsOf(view, a), std::vector<int>{9});
  EXPECT_EQ(a->x, 60);
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(CellsOf(view, b), std::vector<int>{1});
  EXPECT_FALSE(a->wasDragged);
  EXPECT_NE(std::count(requests.begin(), requests.end(), kCargoSelectionChanged), 0);
}

TEST_F(ItemIconTest, WhileDraggedTheGridPreviewsTheFootprintAndTheCellNumberShows) {
  SelectionView* view = AddGrid(6, 3);
  ItemIcon* a = Icon(40, 20);
  ASSERT_TRUE(view->PlaceItem(a, true));
  Hold(110, 60, false);
  Hold(110, 60, true);
  Hold(111, 60, true);
  EXPECT_TRUE(CellsOf(view, a).empty());  // the drag freed its cells
  font.printed.clear();
  Hold(131, 80, true);  // corner over cell 7
  EXPECT_TRUE(a->wasDragged);
  EXPECT_TRUE(Printed("7"));
  EXPECT_TRUE(view->PreviewFits());
  // Dragged past the right edge the icon stops at the grid's edge.
  Hold(400, 80, true);
  EXPECT_EQ(a->x + a->width, view->width);
}

TEST_F(ItemIconTest, AnIconDroppedWhereItDoesNotFitGoesToTheFirstFreePlace) {
  SelectionView* view = AddGrid(6, 3);
  ItemIcon* a = Icon(20, 20);
  ItemIcon* b = Icon(20, 20);
  ItemIcon* c = Icon(20, 20);
  for (ItemIcon* icon : {a, b, c}) ASSERT_TRUE(view->PlaceItem(icon, true));
  view->RemoveItem(b);      // cell 1 is free
  DragBy(150, 60, -40, 0);  // c onto a
  EXPECT_EQ(CellsOf(view, c), std::vector<int>{1});
  EXPECT_EQ(c->x, 20);
  EXPECT_EQ(CellsOf(view, a), std::vector<int>{0});
}

TEST_F(ItemIconTest, PressingSelectsShiftAddsAltRemoves) {
  SelectionView* view = AddGrid(6, 3);
  ItemIcon* a = Icon(20, 20);
  ItemIcon* b = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(a, true));
  ASSERT_TRUE(view->PlaceItem(b, true));
  auto press = [this](int x, std::initializer_list<int> keys) {
    for (int key : keys) engine->keyStates[key] = 1;
    Frame(x, 60, false);
    Frame(x, 60, true);
    Frame(x, 60, false);
    for (int key : keys) engine->keyStates[key] = 0;
  };
  using Icons = std::vector<ItemIcon*>;
  press(110, {});
  EXPECT_EQ(view->GetSelection(), Icons{a});
  press(130, {key_code::kLeftShift});
  EXPECT_EQ(view->GetSelection(), (Icons{a, b}));
  press(110, {key_code::kRightAlt});
  EXPECT_EQ(view->GetSelection(), Icons{b});
  press(110, {key_code::kRightShift, key_code::kLeftAlt});  // Shift wins
  EXPECT_EQ(view->GetSelection(), (Icons{b, a}));
  press(130, {});
  EXPECT_EQ(view->GetSelection(), Icons{b});
  EXPECT_NE(std::count(requests.begin(), requests.end(), kCargoSelectionChanged), 0);
}

TEST_F(ItemIconTest, AnIconOffTheGridDoesNothingOfItsOwn) {
  ListWindow* holder = AddWindow(100, 50, 200, 200);
  ItemIcon* icon = Icon(20, 20);
  icon->SetParent(holder);
  DragBy(110, 60, 40, 40);
  EXPECT_EQ(icon->ownerView, nullptr);
  EXPECT_TRUE(requests.empty());
  icon->SetParent(nullptr);  // the window would delete what it holds
}

}  // namespace
