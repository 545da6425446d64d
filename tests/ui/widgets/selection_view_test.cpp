// The cargo grid: icon footprints in cells, the placement test and its preview marks, placing
// where an icon lies or at the first free place, the cell under a point, the selection modes and
// the cells' colours.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/support/forget_window.h"
#include "tests/ui/widgets/cargo_grid_fixture.h"

namespace {

using SelectionViewTest = CargoGridTest;

TEST_F(SelectionViewTest, FootprintsAreWholeCellsThatCoverTheIcon) {
  struct Case {
    int width, height, wide, high;
  } cases[] = {{45, 20, 3, 1}, {20, 20, 1, 1}, {21, 40, 2, 2}, {1, 59, 1, 3}, {0, 0, 1, 1}};
  for (const Case& c : cases) {
    SelectionView* view = AddGrid(6, 3);
    ItemIcon* icon = Icon(c.width, c.height);
    ASSERT_TRUE(view->PlaceItem(icon, true)) << c.width << " x " << c.height;
    EXPECT_EQ(icon->cellsWide, c.wide) << c.width << " x " << c.height;
    EXPECT_EQ(icon->cellsHigh, c.high) << c.width << " x " << c.height;
    EXPECT_EQ(CellsOf(view, icon).size(), static_cast<std::size_t>(c.wide * c.high));
  }
}

TEST_F(SelectionViewTest, SearchFillsRowsFromTheTopEachFromTheLeft) {
  SelectionView* view = AddGrid(3, 2);
  ItemIcon* a = Icon(20, 20);
  ItemIcon* b = Icon(20, 20);
  ItemIcon* wide = Icon(40, 20);
  ItemIcon* c = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(a, true));
  ASSERT_TRUE(view->PlaceItem(b, true));
  // One cell is left in the top row: the two-cell icon goes to the next row.
  ASSERT_TRUE(view->PlaceItem(wide, true));
  ASSERT_TRUE(view->PlaceItem(c, true));
  EXPECT_EQ(CellsOf(view, a), std::vector<int>{0});
  EXPECT_EQ(CellsOf(view, b), std::vector<int>{1});
  EXPECT_EQ(CellsOf(view, wide), (std::vector<int>{3, 4}));
  EXPECT_EQ(CellsOf(view, c), std::vector<int>{2});
  // The icon snaps to its first cell and lies on the grid.
  EXPECT_EQ(wide->x, 0);
  EXPECT_EQ(wide->y, 20);
  EXPECT_EQ(wide->GetParent(), view);
  EXPECT_EQ(wide->ownerView, view);
  EXPECT_EQ(view->GetItems(), (std::vector<ItemIcon*>{a, b, wide, c}));

  // Full: no place, and the icon stays off the grid.
  ItemIcon* d = Icon(40, 20);
  EXPECT_FALSE(view->PlaceItem(d, true));
  EXPECT_EQ(d->GetParent(), nullptr);
  EXPECT_TRUE(CellsOf(view, d).empty());
  EXPECT_EQ(view->GetItems().size(), 4u);
}

TEST_F(SelectionViewTest, FootprintsPastTheLastColumnOrRowDoNotFit) {
  SelectionView* view = AddGrid(3, 2);
  ItemIcon* wide = Icon(40, 20);
  wide->cellsWide = 2;
  // In the last column a two-cell footprint would run onto the next row's first cell.
  EXPECT_FALSE(view->TestPlacement(wide, 2, 0, true));
  EXPECT_FALSE(view->PreviewFits());
  EXPECT_TRUE(view->GetCell(2)->marked);
  EXPECT_FALSE(view->GetCell(3)->marked);
  ItemIcon* tall = Icon(20, 40);
  tall->cellsHigh = 2;
  EXPECT_FALSE(view->TestPlacement(tall, 0, 1, false));
  EXPECT_TRUE(view->TestPlacement(tall, 0, 0, false));
  EXPECT_FALSE(view->TestPlacement(tall, 3, 0, false));
  EXPECT_FALSE(view->TestPlacement(nullptr, 0, 0, false));

  // A search skips such places: the only room for two cells is the second row.
  ASSERT_TRUE(view->PlaceItem(Icon(20, 20), true));
  ASSERT_TRUE(view->PlaceItem(Icon(20, 20), true));
  ASSERT_TRUE(view->PlaceItem(wide, true));
  EXPECT_EQ(CellsOf(view, wide), (std::vector<int>{3, 4}));
}

TEST_F(SelectionViewTest, MarkingShowsTheWholeFootprintAndWhetherItFits) {
  SelectionView* view = AddGrid(4, 2);
  ItemIcon* held = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(held, true));
  ItemIcon* wide = Icon(40, 40);
  wide->cellsWide = wide->cellsHigh = 2;
  EXPECT_FALSE(view->TestPlacement(wide, 0, 0, true));
  EXPECT_FALSE(view->PreviewFits());
  for (int cell : {0, 1, 4, 5}) EXPECT_TRUE(view->GetCell(cell)->marked) << cell;
  // A new marking test clears the old marks.
  EXPECT_TRUE(view->TestPlacement(wide, 2, 0, true));
  EXPECT_TRUE(view->PreviewFits());
  EXPECT_FALSE(view->GetCell(0)->marked);
  for (int cell : {2, 3, 6, 7}) EXPECT_TRUE(view->GetCell(cell)->marked) << cell;
}

TEST_F(SelectionViewTest, CellUnderAPointIsMinusOneOutsideTheGrid) {
  SelectionView* view = AddGrid(6, 3, 10, 20);  // screen corner (110, 70), 120 x 60
  struct Case {
    int x, y, cell;
  } cases[] = {{110, 70, 0},  {129, 70, 0},  {130, 70, 1},   {229, 129, 17}, {105, 80, -1},
               {115, 65, -1}, {230, 80, -1}, {115, 130, -1}, {-5, -5, -1}};
  for (const Case& c : cases) EXPECT_EQ(view->CellAt(c.x, c.y), c.cell) << c.x << ", " << c.y;
}

TEST_F(SelectionViewTest, PlacingWithoutSearchTakesTheCellUnderTheIconsCorner) {
  SelectionView* view = AddGrid(6, 3);
  ItemIcon* icon = Icon(20, 20);
  icon->SetParent(view);
  icon->x = 45;  // over cell 2 of the second row
  icon->y = 25;
  ASSERT_TRUE(view->PlaceItem(icon, false));
  EXPECT_EQ(CellsOf(view, icon), std::vector<int>{8});
  EXPECT_EQ(icon->x, 40);
  EXPECT_EQ(icon->y, 20);
  // Another icon dropped on it does not fit; one dropped left of the grid has no cell.
  ItemIcon* other = Icon(20, 20);
  other->SetParent(view);
  other->x = 41;
  other->y = 21;
  EXPECT_FALSE(view->PlaceItem(other, false));
  other->x = -15;
  EXPECT_FALSE(view->PlaceItem(other, false));
  EXPECT_TRUE(CellsOf(view, other).empty());
}

TEST_F(SelectionViewTest, SelectModes) {
  SelectionView* view = AddGrid(6, 3);
  ItemIcon* a = Icon(20, 20);
  ItemIcon* b = Icon(20, 20);
  ItemIcon* c = Icon(20, 20);
  using Icons = std::vector<ItemIcon*>;
  struct Step {
    ItemIcon* icon;
    int mode;
    Icons after;
  } steps[] = {
      {a, SelectionView::kOnly, {a}},
      {b, SelectionView::kAdd, {a, b}},
      {a, SelectionView::kAdd, {a, b}},
      {c, SelectionView::kAdd, {a, b, c}},
      {b, SelectionView::kRemove, {a, c}},
      {b, SelectionView::kRemove, {a, c}},
      {b, 7, {a, c}},
      {c, SelectionView::kOnly, {c}},
      {nullptr, SelectionView::kOnly, {}},
      {nullptr, SelectionView::kAdd, {}},
  };
  for (const Step& step : steps) {
    view->Select(step.icon, step.mode);
    EXPECT_EQ(view->GetSelection(), step.after) << "mode " << step.mode;
  }
}

TEST_F(SelectionViewTest, RemovingAnIconFreesItsCellsAndTheSelection) {
  SelectionView* view = AddGrid(6, 3);
  ItemIcon* a = Icon(40, 20);
  ItemIcon* b = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(a, true));
  ASSERT_TRUE(view->PlaceItem(b, true));
  view->Select(a, SelectionView::kAdd);
  view->Select(b, SelectionView::kAdd);
  view->RemoveItem(a);
  EXPECT_TRUE(CellsOf(view, a).empty());
  EXPECT_EQ(view->GetItems(), std::vector<ItemIcon*>{b});
  EXPECT_EQ(view->GetSelection(), std::vector<ItemIcon*>{b});
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(a->ownerView, nullptr);
  // The freed cells take the next icon.
  ItemIcon* c = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(c, true));
  EXPECT_EQ(CellsOf(view, c), std::vector<int>{0});
}

TEST_F(SelectionViewTest, AnIconThatGoesLeavesTheGridAndAGridThatGoesLetsItsIconsGo) {
  SelectionView* view = AddGrid(6, 3);
  ItemIcon* a = Icon(20, 20);
  ItemIcon* b = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(a, true));
  ASSERT_TRUE(view->PlaceItem(b, true));
  view->Select(a, SelectionView::kOnly);
  icons.erase(icons.begin());  // a is deleted, as a cargo bay deletes a released item's icon
  EXPECT_EQ(view->GetItems(), std::vector<ItemIcon*>{b});
  EXPECT_TRUE(view->GetSelection().empty());
  EXPECT_EQ(view->GetCell(0)->held, nullptr);
  // The window (and with it the grid) goes before the icon does.
  ForgetWindow(*engine, window);
  delete window;
  EXPECT_EQ(b->ownerView, nullptr);
  EXPECT_EQ(b->GetParent(), nullptr);
}

TEST_F(SelectionViewTest, CellsShowFreeHeldSelectedAndThePreview) {
  SelectionView* view = AddGrid(4, 1);
  ItemIcon* selected = Icon(20, 20);
  ItemIcon* other = Icon(20, 20);
  ASSERT_TRUE(view->PlaceItem(selected, true));
  ASSERT_TRUE(view->PlaceItem(other, true));
  view->Select(selected, SelectionView::kOnly);
  ItemIcon* probe = Icon(40, 20);
  probe->cellsWide = 2;
  view->TestPlacement(probe, 1, 0, true);  // over "other" and a free cell: does not fit

  // The fills of the grid's cells, in cell order (the icons have no picture to draw).
  auto cellFills = [this] {
    std::vector<plat::render::Item2D> fills;
    for (const auto& item : Frame(0, 0, false)) {
      if (item.kind == plat::render::Item2D::Kind::Sprite && item.w == 20.0f && item.h == 20.0f) {
        fills.push_back(item);
      }
    }
    return fills;
  };
  const Color blue{0.0f, 0.0f, 1.0f}, lightBlue{0.0f, 0.5f, 1.0f}, red{1.0f, 0.0f, 0.0f};
  struct Fill {
    Color color;
    float alpha;
  };
  const std::vector<Fill> first = {
      {lightBlue, 0.5f}, {red, 0.5f}, {blue, 0.1f}, {red, 0.5f}, {blue, 0.1f}};
  const auto fills = cellFills();
  ASSERT_EQ(fills.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_FLOAT_EQ(fills[i].color.r, first[i].color.r) << i;
    EXPECT_FLOAT_EQ(fills[i].color.g, first[i].color.g) << i;
    EXPECT_FLOAT_EQ(fills[i].color.b, first[i].color.b) << i;
    EXPECT_NEAR(fills[i].alpha, first[i].alpha, 1e-5) << i;
  }
  // The marks go once drawn: the next frame shows the cells as they are.
  const auto next = cellFills();
  ASSERT_EQ(next.size(), 4u);
  EXPECT_FLOAT_EQ(next[1].color.r, 1.0f);
  EXPECT_NEAR(next[1].alpha, 0.1f, 1e-5);
  EXPECT_FLOAT_EQ(next[2].color.b, 1.0f);
}

// In a window cut lower than the grid, and scrolled, only the rows wholly within the window's
// client area show: their cells are drawn and their icons shown, and the grid takes no click
// outside it.
TEST_F(SelectionViewTest, OnlyWhatLiesWithinTheWindowShowsAndTakesClicks) {
  SelectionView* view = AddGrid(4, 3);
  view->fixed = false;  // scrolled with the window
  std::vector<ItemIcon*> placed;
  for (int i = 0; i < 9; ++i) {
    placed.push_back(Icon(20, 20));
    ASSERT_TRUE(view->PlaceItem(placed.back(), true));
  }
  // Two whole rows and half of the third.
  window->height = 50;
  window->maximumHeight = 50.0f;
  window->Resize(-1, -1);
  auto cellFills = [this] {
    int fills = 0;
    for (const auto& item : Frame(0, 0, false)) {
      fills += item.kind == plat::render::Item2D::Kind::Sprite && item.w == 20.0f;
    }
    return fills;
  };
  struct Case {
    float scroll;
    int firstShownRow;
  } cases[] = {{0.0f, 0}, {-20.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scroll);
    window->scrollY = c.scroll;
    EXPECT_EQ(cellFills(), 8);
    for (int i = 0; i < 9; ++i) {
      const int row = i / 4;
      EXPECT_EQ(placed[static_cast<std::size_t>(i)]->visible,
                row >= c.firstShownRow && row < c.firstShownRow + 2)
          << i;
    }
    // Inside the window, and below it or above it over the grid's other rows.
    EXPECT_TRUE(window->HitTest(110, 60));
    EXPECT_FALSE(window->HitTest(110, 105));
    EXPECT_FALSE(view->HitTest(110, 105));
    EXPECT_FALSE(view->HitTest(110, 45));
  }
}

}  // namespace
