// The HUD's Cargo window: its layout from the "inventorywindow" style's background tile (and
// without one), the grid kept in step with the player craft's cargo bays, the children the
// refresh takes away, and a launch from the window whose first craft leads the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/cargo_window.h"
#include "cockpit/hud/popup_layout.h"
#include "cockpit/player_action.h"
#include "core/config_block.h"
#include "craft/cargo_bay.h"
#include "engine/console/console.h"
#include "engine/input/key_bindings.h"
#include "tests/cockpit/hud/hud_panel_fixture.h"
#include "ui/link/engine_interface_host.h"
#include "ui/link/global_engine.h"
#include "ui/styles/ui_style.h"
#include "ui/widgets/action_button_column.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/selection_view.h"

namespace {

constexpr std::int32_t kLaunch = 1004;

class CargoWindowTest : public HudPanelTest {
 protected:
  void SetUp() override {
    HudPanelTest::SetUp();
    SetGlobalEngine(engine);
    SmallFont = font;
    engine->actionCallback = [this](std::int32_t code, std::int32_t a, std::int32_t) {
      requests.push_back({code, a});
    };
  }
  void TearDown() override {
    delete window;
    SetGlobalEngine(nullptr);
    HudPanelTest::TearDown();
  }

  // The "inventorywindow" style from key lines, in place of an earlier one.
  void DefineStyle(const std::vector<std::string>& keys) {
    NamedHashTable<UIStyle>& styles = EngineStyleTable(*engine);
    styles.RemoveValue(styles.FindByName("inventorywindow"));
    std::string text = "type=windowstyle\r\nname=inventorywindow\r\n";
    for (const std::string& key : keys) text += key + "\r\n";
    ConfigBlock block(true);
    ParseConfigBlock(&block, String(text.c_str()));
    LoadInterfaceBlock(*engine, &block);
  }

  // Whether a console line from the index on warns of the style.
  bool WarnedSince(std::int32_t first) const {
    for (std::int32_t i = first; i < engine->console->GetLineCount(); ++i) {
      const std::string line = engine->console->GetLine(i).text.GetText();
      if (line.find("inventorywindow") != std::string::npos) return true;
    }
    return false;
  }

  // A craft of the test folder with a bay of the capacity, in the world.
  Craft* Carrier(const char* config = nullptr, int bays = 1) {
    Craft* carrier = AddCraft(config, 0, 0, 0);
    for (int i = 0; i < bays; ++i) {
      auto* bay = new CargoBay(carrier);
      bay->SetCapacity(1000.0f);
      carrier->cargoBays.push_back(bay);
    }
    carrier->cargoInputPoints[carrier->cargoInputPointCount++] = Vector(0.0f, 0.0f, 10.0f);
    return carrier;
  }
  Ball* Crate() { return new Ball("crate", 1.0f); }

  // The grid cell the icon of the docked object starts at, -1 when it is not on the grid.
  static int CellOf(WorldObject* object) {
    for (int i = 0; i < CargoGrid->GetCellCount(); ++i) {
      ItemIcon* icon = static_cast<ItemIcon*>(CargoGrid->GetCell(i)->held);
      if (icon && icon->item == object) return i;
    }
    return -1;
  }

  void Refresh() {
    CargoWindowDirty = true;
    RefreshCargoWindow();
  }

  ListWindow* window = nullptr;
  struct Request {
    std::int32_t code, value;
  };
  std::vector<Request> requests;
};

// The window is the frame around six by three cells and a band for the action column below
// them: the picture's bottom region, or room for a row of buttons and a name when it has less.
TEST_F(CargoWindowTest, TheWindowFramesTheGridAndABandForTheActions) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int cellWidth, cellHeight, windowWidth, windowHeight, columnY;
    bool warns;
  } cases[] = {
      {"the bundled look",
       {"graphic=none.png", "tile-top-left=16,32", "tile-bottom-right=80,96", "texture-size=96,168",
        "margin-top-left=16,32", "margin-bottom-right=16,16"},
       64,
       64,
       416,
       296,
       196,
       false},
      {"cells of 100 x 50 without a bottom region",
       {"graphic=none.png", "tile-top-left=0,0", "tile-bottom-right=100,50", "texture-size=100,50"},
       100,
       50,
       600,
       206,
       154,
       false},
      {"a bottom region smaller than a row of buttons",
       {"graphic=none.png", "tile-top-left=10,20", "tile-bottom-right=130,100",
        "texture-size=140,110"},
       120,
       80,
       720,
       296,
       244,
       false},
      {"no background tile", {"color=100100100"}, 64, 64, 384, 248, 196, true},
      {"a tile of no width",
       {"graphic=none.png", "tile-top-left=16,16", "tile-bottom-right=16,48", "texture-size=64,64"},
       64,
       64,
       384,
       248,
       196,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t lines = engine->console->GetLineCount();
    delete window;
    DefineStyle(c.keys);
    window = BuildCargoWindow(*engine);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CargoWindow, window);
    ASSERT_NE(CargoGrid, nullptr);
    EXPECT_EQ(CargoGrid->GetParent(), window);
    EXPECT_EQ(CargoGrid->GetColumns(), 6);
    EXPECT_EQ(CargoGrid->GetRows(), 3);
    EXPECT_EQ(CargoGrid->GetCellWidth(), c.cellWidth);
    EXPECT_EQ(CargoGrid->GetCellHeight(), c.cellHeight);
    EXPECT_EQ(CargoGrid->width, 6 * c.cellWidth);
    EXPECT_EQ(window->width, c.windowWidth);
    EXPECT_EQ(window->height, c.windowHeight);
    // The column fills the band below the grid, within the window's client area.
    ActionButtonColumn* column = CargoGrid->GetActionColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetParent(), window);
    EXPECT_EQ(column->x, 0);
    EXPECT_EQ(column->y, c.columnY);
    EXPECT_GE(column->y, CargoGrid->y + CargoGrid->height);
    EXPECT_EQ(column->width, window->clientWidth);
    EXPECT_EQ(column->y + column->height, window->clientHeight);
    EXPECT_GE(column->height, 50);
    EXPECT_FLOAT_EQ(CargoButtonsOrigin.y, static_cast<float>(c.columnY));
    EXPECT_EQ(WarnedSince(lines), c.warns);
  }
}

// The close button ends at the window's inner right edge, in the caption band above the cells.
TEST_F(CargoWindowTest, TheCloseButtonStandsInTheCaptionBand) {
  const std::vector<std::vector<std::string>> styles = {
      {"graphic=none.png", "tile-top-left=16,32", "tile-bottom-right=80,96", "texture-size=96,168",
       "margin-top-left=16,32", "margin-bottom-right=16,16"},
      {"graphic=none.png", "tile-top-left=10,20", "tile-bottom-right=130,100",
       "texture-size=140,110", "margin-top-left=10,20", "margin-bottom-right=10,10"},
  };
  for (const std::vector<std::string>& keys : styles) {
    SCOPED_TRACE(keys[1]);
    delete window;
    DefineStyle(keys);
    window = BuildCargoWindow(*engine);
    Button* close = nullptr;
    for (zObject* child : window->children) {
      if (child && child->GetTypeCode() == Button::kTypeCode) close = static_cast<Button*>(child);
    }
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->x + close->width, window->clientWidth);
    EXPECT_LE(close->y + close->height, 0);
    EXPECT_GE(close->y, -static_cast<std::int32_t>(window->marginTop));
  }
}

TEST_F(CargoWindowTest, TheWindowStartsClosedWithItsScrollBarAndCloseButton) {
  DefineStyle({"graphic=none.png", "tile-top-left=16,32", "tile-bottom-right=80,96",
               "texture-size=96,168"});
  window = BuildCargoWindow(*engine);
  EXPECT_STREQ(window->GetTitleText(), "w2");
  EXPECT_STREQ(window->GetCaption(), "Cargo");
  EXPECT_EQ(window->captionFont, font);
  EXPECT_EQ(window->x, 10);
  EXPECT_EQ(window->y, kPopupTop);         // below the radio frame
  EXPECT_EQ(window->height, 3 * 64 + 72);  // the grid and the picture's bottom region
  EXPECT_FALSE(window->movable);
  EXPECT_FALSE(window->tileFill);
  EXPECT_TRUE(window->IsDisabled());
  EXPECT_EQ(window->GetParent(), nullptr);  // the HUD builder adds it to the screen
  int scrollBars = 0;
  Button* close = nullptr;
  for (zObject* child : window->children) {
    if (child && child->GetTypeCode() == ScrollBar::kTypeCode) ++scrollBars;
    if (child && child->GetTypeCode() == Button::kTypeCode) close = static_cast<Button*>(child);
  }
  EXPECT_EQ(scrollBars, 1);
  ASSERT_NE(close, nullptr);
  EXPECT_STREQ(close->GetTitleText(), "close");
  EXPECT_STREQ(close->GetText(), "X");
  ASSERT_NE(close->message, nullptr);
  EXPECT_EQ(close->message->GetCode(), 800001);
  EXPECT_EQ(close->message->GetHops(), 2);
  // Opened, a click on the close button closes it again.
  window->SetDisabled(false);
  close->Click();
  EXPECT_TRUE(window->IsDisabled());
}

TEST_F(CargoWindowTest, TheGridFollowsThePlayersBays) {
  window = BuildCargoWindow(*engine);
  Craft* carrier = Carrier(nullptr, 2);
  MakePlayer(carrier);
  Ball* a = Crate();
  Ball* b = Crate();
  carrier->cargoBays[1]->Dock(a);
  carrier->cargoBays[0]->Dock(b);
  // Without a player craft the refresh waits.
  PlayerCraft = nullptr;
  Refresh();
  EXPECT_TRUE(CargoWindowDirty);
  EXPECT_TRUE(CargoGrid->GetItems().empty());
  PlayerCraft = carrier;
  RefreshCargoWindow();
  EXPECT_FALSE(CargoWindowDirty);
  // Bay order decides: the first bay's crate takes the first cell.
  EXPECT_EQ(CellOf(b), 0);
  EXPECT_EQ(CellOf(a), 1);
  Refresh();
  EXPECT_EQ(CargoGrid->GetItems().size(), 2u);

  // A jettisoned crate's icon leaves the grid; the other keeps its cell, and a new one takes the
  // freed cell.
  ASSERT_TRUE(carrier->cargoBays[0]->LaunchByIndex(0, 0));
  Refresh();
  EXPECT_EQ(CargoGrid->GetItems().size(), 1u);
  EXPECT_EQ(CellOf(a), 1);
  Ball* c = Crate();
  carrier->cargoBays[0]->Dock(c);
  Refresh();
  EXPECT_EQ(CellOf(c), 0);

  // Another player craft: the carrier's icons leave the grid (their bays keep them).
  Craft* other = Carrier();
  PlayerCraft = other;
  Refresh();
  EXPECT_TRUE(CargoGrid->GetItems().empty());
  ItemIcon* icon = carrier->cargoBays[1]->GetEntry(0)->icon;
  EXPECT_EQ(icon->GetParent(), nullptr);
  EXPECT_EQ(icon->ownerView, nullptr);
  PlayerCraft = carrier;
  Refresh();
  EXPECT_EQ(CargoGrid->GetItems().size(), 2u);
}

TEST_F(CargoWindowTest, AFullGridLeavesTheRestOffItUntilCellsComeFree) {
  window = BuildCargoWindow(*engine);
  Craft* carrier = Carrier();
  MakePlayer(carrier);
  std::vector<Ball*> crates;
  for (int i = 0; i < 19; ++i) {
    crates.push_back(Crate());
    carrier->cargoBays[0]->Dock(crates.back());
  }
  Refresh();
  EXPECT_EQ(CargoGrid->GetItems().size(), 18u);
  ItemIcon* last = carrier->cargoBays[0]->GetEntry(18)->icon;
  EXPECT_EQ(last->GetParent(), nullptr);
  ASSERT_TRUE(carrier->cargoBays[0]->LaunchByIndex(4, 0));
  Refresh();
  EXPECT_EQ(CellOf(crates[18]), 4);
}

TEST_F(CargoWindowTest, TheRefreshTakesAwayNamedChildren) {
  window = BuildCargoWindow(*engine);
  MakePlayer(Carrier());
  auto named = [this](const char* name) {
    auto* child = new ImageWidget(0, 0, 10, 10, nullptr, nullptr);
    child->widgetName = name;
    child->SetParent(window);
    return child;
  };
  named("il_name");
  named("il_x");
  UIWidget* keptIl = named("il");
  named("cgb");
  UIWidget* keptCgb = named("cgba");
  UIWidget* keptEmpty = named("");
  auto names = [this] {
    std::vector<std::string> found;
    for (zObject* child : window->children) {
      if (UIWidget* w = AsUIWidget(child)) found.emplace_back(w->GetTitleText());
    }
    return found;
  };
  // The cargo selection's request refreshes the buttons.
  PerformPlayerAction(-6, 0, 0);
  std::vector<std::string> afterButtons = names();
  EXPECT_EQ(std::count(afterButtons.begin(), afterButtons.end(), "il_name"), 0);
  EXPECT_EQ(std::count(afterButtons.begin(), afterButtons.end(), "il_x"), 0);
  EXPECT_EQ(std::count(afterButtons.begin(), afterButtons.end(), "cgb"), 1);
  Refresh();
  std::vector<std::string> afterRefresh = names();
  EXPECT_EQ(std::count(afterRefresh.begin(), afterRefresh.end(), "cgb"), 0);
  for (UIWidget* kept : {keptIl, keptCgb, keptEmpty}) EXPECT_EQ(kept->GetParent(), window);
  // The grid, its scroll bar, the action column and the close button stay.
  EXPECT_EQ(CargoGrid->GetParent(), window);
  EXPECT_EQ(CargoGrid->GetActionColumn()->GetParent(), window);
}

TEST_F(CargoWindowTest, ACargoWindowLaunchTakesItsFirstCraftAsMaster) {
  window = BuildCargoWindow(*engine);
  auto* launch = new ItemActionEntry();
  launch->code = kLaunch;
  launch->label = "Launch";
  engine->itemActions.push_back(launch);
  Craft* carrier = Carrier();
  MakePlayer(carrier);
  Craft* lead = AddCraft("crafts.jet", 100, 0, 0);
  Craft* wing = AddCraft("crafts.jet", 200, 0, 0);
  Craft* alone = AddCraft("crafts.jet", 300, 0, 0);
  for (Craft* craft : {wing, lead, alone}) carrier->cargoBays[0]->Dock(craft);
  Refresh();
  auto iconOf = [](Craft* craft) {
    return static_cast<ItemIcon*>(CargoGrid->GetCell(CellOf(craft))->held);
  };
  // Selected lead first, then the wing: the lead takes the player's seat, the wing follows it.
  CargoGrid->Select(iconOf(lead), SelectionView::kOnly);
  CargoGrid->Select(iconOf(wing), SelectionView::kAdd);
  ActionButtonColumn* column = CargoGrid->GetActionColumn();
  ASSERT_EQ(column->GetButtons().size(), 1u);
  requests.clear();
  EXPECT_TRUE(column->HandleAction(kLaunch));
  EXPECT_EQ(engine->playerCraft, lead);
  EXPECT_TRUE(lead->playerControllable);
  EXPECT_EQ(lead->GetWorld(), world);
  EXPECT_EQ(wing->GetWorld(), world);
  EXPECT_EQ(wing->wingCommander.id, lead->GetId());
  EXPECT_LE(lead->wingCommander.id, 0);
  int newPlayer = 0;
  for (const Request& r : requests) newPlayer += r.code == -2 ? 1 : 0;
  EXPECT_EQ(newPlayer, 1);
  EXPECT_EQ(requests.front().value, lead->GetId());
  EXPECT_EQ(engine->inventoryView, nullptr);
  // Both icons went with their crafts; the column waits for its next update to rebuild.
  EXPECT_EQ(CargoGrid->GetItems().size(), 1u);
  EXPECT_TRUE(CargoGrid->GetSelection().empty());

  // Launched on its own, a craft is its own first craft.
  MakePlayer(carrier);
  CargoGrid->Select(iconOf(alone), SelectionView::kOnly);
  EXPECT_TRUE(column->HandleAction(kLaunch));
  EXPECT_EQ(engine->playerCraft, alone);
  EXPECT_LE(alone->wingCommander.id, 0);
}

}  // namespace
