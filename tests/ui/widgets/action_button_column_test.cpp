// The action button column under the cargo grid: the item actions every selected item accepts,
// in the key-binding file's order, one row of buttons spaced by the widest; the item's name for
// a single docked item; a click delivering the action to each selected item; and an action that
// takes the selected items away while its own button runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "craft/cargo_bay.h"
#include "objects/world_object.h"
#include "tests/ui/widgets/cargo_grid_fixture.h"
#include "ui/link/engine_interface_host.h"
#include "ui/widgets/action_button_column.h"
#include "ui/widgets/text_window.h"

namespace {

constexpr std::int32_t kJettison = 1001, kScrap = 1003, kLaunch = 1004;

// An item that accepts the given actions and records the ones it is sent.
class ItemRecorder : public WorldObject {
 public:
  explicit ItemRecorder(std::set<std::int32_t> accepted) : accepted_(std::move(accepted)) {}
  bool AcceptsMessage(std::int32_t id) override { return accepted_.count(id) != 0; }
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t) override {
    received.push_back({sender, id, hops});
    if (onAction) onAction();
  }
  struct Received {
    zObject* sender;
    std::int32_t id, hops;
  };
  std::vector<Received> received;
  std::function<void()> onAction;

 private:
  std::set<std::int32_t> accepted_;
};

// A parent that records the messages handed up to it.
class MessageSink : public ListWindow {
 public:
  MessageSink() : ListWindow("sink", "", 0, 0, 400, 300, nullptr) { visible = true; }
  void HandleEvent(Message* message) override { codes.push_back(message->GetCode()); }
  std::vector<std::int32_t> codes;
};

class ActionButtonTest : public CargoGridTest {
 protected:
  void SetUp() override {
    CargoGridTest::SetUp();
    // Buttons of a one-letter caption are 52 pixels wide, of two letters 60 (with 3 x height).
    EngineInterfaceHost(*engine).GetFontTable().Add(new FixedFont(10, 7.5f), "smallfont");
    SetItemActions({{kJettison, "J"}, {kScrap, "Sc"}, {kLaunch, "L"}});
    view = AddGrid(6, 3);
    column = new ActionButtonColumn(view);
    column->y = 100;
    column->SetParent(window);
  }
  void TearDown() override {
    for (auto& item : items) item->SetDockEntry(nullptr);
    icons.clear();
    CargoGridTest::TearDown();
  }

  // An item accepting the actions, on the grid with an icon.
  ItemRecorder* Item(std::set<std::int32_t> accepted, ItemIcon** iconOut = nullptr) {
    items.push_back(std::make_unique<ItemRecorder>(std::move(accepted)));
    ItemIcon* icon = Icon(20, 20, items.back().get());
    view->PlaceItem(icon, true);
    if (iconOut) *iconOut = icon;
    return items.back().get();
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (Button* button : column->GetButtons()) captions.emplace_back(button->GetText());
    return captions;
  }

  // Presses and lets go of the column's button at the index, through the window pass.
  void Click(std::size_t index) {
    Button* button = column->GetButtons().at(index);
    const int x = button->GetScreenX() + 5, y = button->GetScreenY() + 5;
    Frame(x, y, false);
    Frame(x, y, true);
    Frame(x, y, false);
  }

  SelectionView* view = nullptr;
  ActionButtonColumn* column = nullptr;
  std::vector<std::unique_ptr<ItemRecorder>> items;
};

TEST_F(ActionButtonTest, OfferedActionsStandInOneRowSpacedByTheWidest) {
  ItemIcon* icon = nullptr;
  Item({kJettison, kScrap, kLaunch}, &icon);
  view->Select(icon, SelectionView::kOnly);
  ASSERT_EQ(Captions(), (std::vector<std::string>{"J", "Sc", "L"}));
  std::vector<int> xs;
  for (Button* button : column->GetButtons()) {
    xs.push_back(button->x);
    EXPECT_EQ(button->y, 0);
    EXPECT_EQ(button->GetParent(), column);
  }
  EXPECT_EQ(column->GetButtons()[1]->width, 60);
  EXPECT_EQ(xs, (std::vector<int>{0, 65, 130}));
  // No cargo record: no name.
  EXPECT_EQ(column->GetNameWindow(), nullptr);
  // The column fits its buttons.
  EXPECT_EQ(column->width, 130 + column->GetButtons()[2]->width);
  EXPECT_EQ(column->height, column->GetButtons()[0]->height);
}

TEST_F(ActionButtonTest, AnActionIsOfferedOnlyWhenEverySelectedItemAcceptsIt) {
  ItemIcon *a = nullptr, *b = nullptr, *c = nullptr;
  Item({kJettison, kScrap}, &a);
  Item({kScrap, kLaunch}, &b);
  Icon(20, 20);  // an icon without an item stops every offer
  c = icons.back().get();
  view->PlaceItem(c, true);
  view->Select(a, SelectionView::kOnly);
  view->Select(b, SelectionView::kAdd);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Sc"});
  view->Select(c, SelectionView::kAdd);
  EXPECT_TRUE(Captions().empty());
  // Nothing selected: nothing offered, and the column shrinks to nothing.
  view->Select(nullptr, SelectionView::kOnly);
  EXPECT_TRUE(Captions().empty());
  EXPECT_EQ(column->GetNameWindow(), nullptr);
  EXPECT_EQ(column->width, 0);
  EXPECT_EQ(column->height, 0);
}

TEST_F(ActionButtonTest, ASingleDockedItemShowsItsName) {
  ItemIcon *a = nullptr, *b = nullptr;
  ItemRecorder* item = Item({kJettison}, &a);
  Item({kJettison}, &b);
  DockedEntry entry;
  entry.name = "Crate of ore";
  item->SetDockEntry(&entry);
  view->Select(a, SelectionView::kOnly);
  TextWindow* name = column->GetNameWindow();
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->GetTitleText(), "il_name");
  EXPECT_STREQ(name->text.GetText(), "Crate of ore");
  EXPECT_EQ(name->GetParent(), column);
  EXPECT_EQ(name->x, 0);
  EXPECT_EQ(name->y, 20);
  EXPECT_EQ(name->width, 100);
  // Two selected: no name.
  view->Select(b, SelectionView::kAdd);
  EXPECT_EQ(column->GetNameWindow(), nullptr);
}

TEST_F(ActionButtonTest, AClickDeliversTheActionToEverySelectedItem) {
  ItemIcon *a = nullptr, *b = nullptr, *c = nullptr;
  ItemRecorder* first = Item({kJettison, kScrap}, &a);
  ItemRecorder* second = Item({kJettison, kScrap}, &b);
  ItemRecorder* unselected = Item({kJettison, kScrap}, &c);
  view->Select(a, SelectionView::kOnly);
  view->Select(b, SelectionView::kAdd);
  ASSERT_EQ(Captions(), (std::vector<std::string>{"J", "Sc"}));
  Click(1);
  for (ItemRecorder* item : {first, second}) {
    ASSERT_EQ(item->received.size(), 1u);
    EXPECT_EQ(item->received[0].id, kScrap);
    EXPECT_EQ(item->received[0].hops, 1);
    EXPECT_EQ(item->received[0].sender, column);
  }
  EXPECT_TRUE(unselected->received.empty());
  // The Engine's item-action view is the grid only while the action is delivered.
  EXPECT_EQ(engine->inventoryView, nullptr);
  // The same button again: the same message.
  Click(1);
  EXPECT_EQ(first->received.size(), 2u);
}

TEST_F(ActionButtonTest, ACodeThatIsNoItemActionGoesToTheWidgetBase) {
  auto* sink = new MessageSink();
  engine->AddWindow(sink);
  column->SetParent(sink);
  ItemIcon* a = nullptr;
  ItemRecorder* item = Item({kJettison}, &a);
  view->Select(a, SelectionView::kOnly);
  Message other(4242, 3);
  column->HandleEvent(&other);
  EXPECT_EQ(sink->codes, std::vector<std::int32_t>{4242});
  Message jettison(kJettison, 3);
  column->HandleEvent(&jettison);
  EXPECT_EQ(sink->codes.size(), 1u);
  EXPECT_EQ(item->received.size(), 1u);
  // The numeric path does the same.
  column->SendMessage(nullptr, kJettison, 1, 0, 0, 0, 0);
  EXPECT_EQ(item->received.size(), 2u);
}

TEST_F(ActionButtonTest, AnActionThatTakesTheSelectedItemsAwayRebuildsTheColumnAfterItsClick) {
  // Both items leave when the action reaches them, and their icons go, as a cargo bay's release
  // deletes the icon: the selection (and with it the column) changes under the running button.
  ItemIcon *a = nullptr, *b = nullptr, *c = nullptr;
  ItemRecorder* first = Item({kJettison}, &a);
  ItemRecorder* second = Item({kJettison}, &b);
  Item({kScrap}, &c);
  auto dropIcon = [this](ItemIcon* icon) {
    return [this, icon] {
      for (auto it = icons.begin(); it != icons.end(); ++it) {
        if (it->get() == icon) {
          icons.erase(it);
          return;
        }
      }
    };
  };
  first->onAction = dropIcon(a);
  second->onAction = dropIcon(b);
  view->Select(a, SelectionView::kOnly);
  view->Select(b, SelectionView::kAdd);
  ASSERT_EQ(Captions(), std::vector<std::string>{"J"});
  Button* running = column->GetButtons()[0];
  Click(0);
  // Both got the action, though the first one's leaving changed the selection.
  EXPECT_EQ(first->received.size(), 1u);
  EXPECT_EQ(second->received.size(), 1u);
  EXPECT_TRUE(view->GetSelection().empty());
  // The column was rebuilt after the click: nothing is selected, nothing offered, and the
  // deleted button is no longer the hovered widget.
  EXPECT_TRUE(Captions().empty());
  EXPECT_NE(engine->hoveredWidget, static_cast<UIWidgetPort*>(running));
  Frame(0, 0, false);
  EXPECT_EQ(view->GetItems().size(), 1u);
}

}  // namespace
