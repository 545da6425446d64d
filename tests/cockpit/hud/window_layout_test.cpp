// Every window a player meets, opened in the whole game started with "flight.cfg" from the
// smallest screen up: the main menu, the options with each list open, the controls, the in-game
// menu, the Cargo, Hyperdrive and Objectives windows and the death menu. Measured from the
// widgets' own rectangles: no two buttons overlap, what is drawn lies inside the screen, and
// every caption fits its button in the font the button uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/objectives_list.h"
#include "core/config_block.h"
#include "engine/core/engine.h"
#include "mission/objective.h"
#include "objects/world_object.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/select_window.h"
#include "ui/widgets/selection_view.h"
#include "ui/widgets/text_window.h"
#include "world/dimension.h"

namespace {

struct LayoutScreen {
  int width, height;
};

struct Rect {
  int x, y, w, h;
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  bool Covers(const Rect& o) const {
    return x <= o.x && o.x + o.w <= x + w && y <= o.y && o.y + o.h <= y + h;
  }
};

std::string LayoutScreenName(const ::testing::TestParamInfo<LayoutScreen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A text window by the lines it draws, which stand further apart than its height counts.
Rect RectOf(UIWidget& widget) {
  const int height = widget.GetTypeCode() == TextWindow::kTypeCode
                         ? static_cast<TextWindow&>(widget).GetDrawnHeight()
                         : widget.height;
  return {widget.GetScreenX(), widget.GetScreenY(), widget.width, height};
}

std::string Describe(UIWidget& widget) {
  const Rect r = RectOf(widget);
  std::string text = widget.GetTitleText();
  if (widget.GetTypeCode() == Button::kTypeCode) {
    text += " \"" + std::string(static_cast<const Button&>(widget).GetText()) + "\"";
  }
  return text + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
         std::to_string(r.w) + "x" + std::to_string(r.h);
}

class WindowLayout : public CockpitFlight, public ::testing::WithParamInterface<LayoutScreen> {
 protected:
  std::vector<std::string> ExecLines() const override {
    return {"vid_mode(" + std::to_string(GetParam().width) + "," +
                std::to_string(GetParam().height) + ",0)",
            "exec(flight.cfg)"};
  }

  // The shown widgets of the current screen, each after its parent.
  static void Collect(UIWidget& widget, std::vector<UIWidget*>& shown) {
    if (!widget.visible || widget.IsDisabled()) return;
    shown.push_back(&widget);
    for (zObject* child : widget.children) {
      if (UIWidget* w = AsUIWidget(child)) Collect(*w, shown);
    }
  }
  static std::vector<UIWidget*> ShownWidgets() {
    std::vector<UIWidget*> shown;
    const auto& screen = gEngine->screens[static_cast<std::size_t>(gEngine->GetCurrentScreen())];
    for (UIWidgetPort* window : screen->windows) {
      if (UIWidget* w = AsUIWidget(window)) Collect(*w, shown);
    }
    return shown;
  }
  static bool Inside(UIWidget& widget, const UIWidget* ancestor) {
    for (const UIWidget* p = widget.ParentWidget(); p; p = p->ParentWidget()) {
      if (p == ancestor) return true;
    }
    return false;
  }

  // The checks on what the current screen shows. An open list is drawn in front and hides
  // what it covers, so buttons wholly under it are not compared with its options.
  void ExpectClean(const std::string& what, ListWindow* openList = nullptr) {
    SCOPED_TRACE(what);
    const Rect screen{0, 0, GetParam().width, GetParam().height};
    std::vector<Button*> buttons;
    std::vector<UIWidget*> texts;
    for (UIWidget* widget : ShownWidgets()) {
      // A menu's panel window is the layout's full size; what it holds must fit the screen.
      const bool panel = std::string(widget->GetTitleText()).rfind("menuwin-", 0) == 0;
      if (!panel && widget->width > 0 && widget->height > 0) {
        EXPECT_TRUE(screen.Covers(RectOf(*widget))) << "off the screen: " << Describe(*widget);
      }
      if (widget->GetTypeCode() == TextWindow::kTypeCode) {
        auto* text = static_cast<TextWindow*>(widget);
        for (const std::string& line : text->lines) {
          EXPECT_LE(text->font->GetTextWidth(line.c_str(), text->scale),
                    static_cast<float>(text->width))
              << "\"" << line << "\" runs past " << Describe(*text);
        }
        if (!text->lines.empty()) texts.push_back(text);
      }
      if (widget->GetTypeCode() != Button::kTypeCode) continue;
      auto* button = static_cast<Button*>(widget);
      if (openList && !Inside(*button, openList) && RectOf(*openList).Overlaps(RectOf(*button))) {
        continue;
      }
      buttons.push_back(button);
      if (button->font && *button->GetText()) {
        EXPECT_LE(button->font->GetTextWidth(button->GetText(), 1.0f),
                  static_cast<float>(button->width))
            << "caption wider than its button: " << Describe(*button);
        EXPECT_LE(button->font->GetHeight(), button->height)
            << "caption taller than its button: " << Describe(*button);
      }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(RectOf(*buttons[i]).Overlaps(RectOf(*buttons[j])))
            << Describe(*buttons[i]) << " overlaps " << Describe(*buttons[j]);
      }
    }
    // Texts stand apart from each other and from the buttons.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(RectOf(*texts[i]).Overlaps(RectOf(*texts[j])))
            << Describe(*texts[i]) << " overlaps " << Describe(*texts[j]);
      }
      for (Button* button : buttons) {
        EXPECT_FALSE(RectOf(*texts[i]).Overlaps(RectOf(*button)))
            << Describe(*texts[i]) << " overlaps " << Describe(*button);
      }
    }
  }

  void Menu(const char* line) {
    gEngine->ExecuteConsoleCommand(line);
    Run(3);
  }

  static std::vector<SelectWindow*> Selects() {
    std::vector<SelectWindow*> selects;
    for (UIWidget* widget : ShownWidgets()) {
      if (widget->GetTypeCode() == SelectWindow::kTypeCode) {
        selects.push_back(static_cast<SelectWindow*>(widget));
      }
    }
    return selects;
  }
};

TEST_P(WindowLayout, TheMenusButtonsStandApartInsideTheScreenWithTheirCaptionsWhole) {
  Run(3);
  Menu("loadmenu(menu_mainmenu.ini)");
  ExpectClean("main menu");
  Menu("showmenupanel(campaign)");
  ExpectClean("campaign panel");
  Menu("loadmenu(menu_ingamemenu.ini)");
  ExpectClean("in-game menu");
  Menu("loadmenu(menu_options.ini)");
  ExpectClean("options");
  const std::vector<SelectWindow*> selects = Selects();
  ASSERT_EQ(selects.size(), 5u);
  for (SelectWindow* select : selects) {
    const std::string name = select->GetName();
    select->OpenList();
    Run(2);
    ASSERT_NE(select->GetList(), nullptr);
    ListWindow& list = *select->GetList();
    ExpectClean("options, the list of " + name + " open", &list);
    // Framed, and its options below its own caption band.
    EXPECT_NE(list.windowStyle, nullptr) << name;
    for (Button* option : select->GetOptions()) {
      EXPECT_GE(option->GetScreenY(), list.GetScreenY() + static_cast<int>(list.marginTop))
          << name << ": " << Describe(*option);
    }
    // Every value, once chosen, shows whole on the select's button. The menu's script applies
    // it (the resolutions change the video mode): the screen size under test comes back.
    for (Button* option : select->GetOptions()) {
      select->OpenList();
      select->SendMessage(select, SelectWindow::kChoose, 1, option->GetId(), 0, 0, 0);
      EXPECT_STREQ(select->GetShownText(), option->GetText()) << name;
    }
    gEngine->ExecuteConsoleCommand(("vid_mode(" + std::to_string(GetParam().width) + "," +
                                    std::to_string(GetParam().height) + ",0)")
                                       .c_str());
    Run(2);
    ExpectClean("options, every value of " + name + " chosen");
  }
}

// The options' Back never stands where a menu that opens the options has a button: a double
// click on Options or Back must not reach Quit or Exit.
TEST_P(WindowLayout, BackStandsClearOfTheMenusThatOpenTheOptions) {
  Run(3);
  const auto buttonRects = [&](const char* menu) {
    Menu(menu);
    std::vector<std::pair<std::string, Rect>> rects;
    for (UIWidget* widget : ShownWidgets()) {
      if (widget->GetTypeCode() == Button::kTypeCode) {
        rects.emplace_back(static_cast<Button*>(widget)->GetText(), RectOf(*widget));
      }
    }
    return rects;
  };
  Rect back{};
  for (const auto& [text, rect] : buttonRects("loadmenu(menu_options.ini)")) {
    if (text == "Back") back = rect;
  }
  ASSERT_GT(back.w, 0);
  for (const char* menu : {"loadmenu(menu_mainmenu.ini)", "loadmenu(menu_ingamemenu.ini)"}) {
    for (const auto& [text, rect] : buttonRects(menu)) {
      EXPECT_FALSE(rect.Overlaps(back)) << menu << ": " << text;
    }
  }
}

TEST_P(WindowLayout, TheHudsWindowsAndTheDeathMenuStandApartInsideTheScreen) {
  Run(5);
  for (const char* text :
       {"type=objective\r\nname=o1\r\ndescription=Patrol the Vessen system\r\nopen=1\r\n",
        "type=objective\r\nname=o2\r\ndescription=Check on the trader convoy at the Belvas "
        "gate and bring it home (optional)\r\nopen=1\r\n"}) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, String(text));
    gEngine->objectives.push_back(new Objective(&block, ""));
  }
  HudObjectivesList->Refresh();
  UIWidget* objectives = HudObjectivesList->ParentWidget();
  ASSERT_NE(objectives, nullptr);
  for (UIWidget* popup : {objectives, static_cast<UIWidget*>(HyperdriveWindow),
                          static_cast<UIWidget*>(CargoWindow)}) {
    popup->SetDisabled(false);
    Run(3);
    ExpectClean(std::string("the pop-up ") + popup->GetTitleText() + " open");
    popup->SetDisabled(true);
  }
  // The Cargo window is as wide as its grid, so its frame draws no cell the grid lacks, and its
  // close button stands clear of the cells.
  auto* cargo = static_cast<ListWindow*>(CargoWindow);
  EXPECT_EQ(CargoGrid->width + static_cast<int>(cargo->marginLeft + cargo->marginRight),
            cargo->width);
  for (zObject* child : cargo->children) {
    UIWidget* widget = AsUIWidget(child);
    if (widget && widget->GetTypeCode() == Button::kTypeCode) {
      EXPECT_FALSE(RectOf(*widget).Overlaps(RectOf(*CargoGrid))) << Describe(*widget);
    }
  }
  ASSERT_NE(DeathMenuWindow, nullptr);
  gEngine->SelectScreen(gStartup.killedScreen);
  DeathMenuWindow->SetDisabled(false);
  Run(2);
  ExpectClean("death menu");
  // Framed, its three buttons inside its frame, and the frame fitted to them: below its top band
  // and above its bottom edge no more room than a row's gap.
  auto* death = static_cast<ListWindow*>(DeathMenuWindow);
  EXPECT_NE(death->windowStyle, nullptr);
  const Rect frame = RectOf(*death);
  int top = frame.y + frame.h, bottom = frame.y;
  for (UIWidget* widget : ShownWidgets()) {
    if (widget->GetTypeCode() == Button::kTypeCode) {
      const Rect button = RectOf(*widget);
      EXPECT_TRUE(frame.Covers(button)) << Describe(*widget);
      top = std::min(top, button.y);
      bottom = std::max(bottom, button.y + button.h);
    }
  }
  EXPECT_LE(top - (frame.y + static_cast<int>(death->marginTop)), 10) << Describe(*death);
  EXPECT_LE(frame.y + frame.h - static_cast<int>(death->marginBottom) - bottom, 10)
      << Describe(*death);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowLayout,
                         ::testing::Values(LayoutScreen{640, 480}, LayoutScreen{800, 600},
                                           LayoutScreen{1920, 1080}),
                         LayoutScreenName);

// Both pages of the controls panel, from the smallest screen up: every line whole, inside the
// screen, apart from the other column and the buttons.
class ControlsLayout : public WindowLayout {};

TEST_P(ControlsLayout, BothPagesOfTheControlsFitTheScreen) {
  Run(3);
  Menu("loadmenu(menu_options.ini)");
  for (const char* page : {"controls", "fixedkeys"}) {
    Menu((std::string("showmenupanel(") + page + ")").c_str());
    ExpectClean(page);
    const std::vector<UIWidget*> shown = ShownWidgets();
    EXPECT_GE(std::count_if(shown.begin(), shown.end(),
                            [](UIWidget* w) { return w->GetTypeCode() == TextWindow::kTypeCode; }),
              3)
        << page << ": a title and two columns";
    // On the panel's backdrop: every text and button.
    const auto backdrop = std::find_if(shown.begin(), shown.end(), [](UIWidget* w) {
      return w->GetTypeCode() == ImageWidget::kTypeCode;
    });
    ASSERT_NE(backdrop, shown.end()) << page;
    for (UIWidget* widget : shown) {
      if (widget->GetTypeCode() == TextWindow::kTypeCode ||
          widget->GetTypeCode() == Button::kTypeCode) {
        EXPECT_TRUE(RectOf(**backdrop).Covers(RectOf(*widget)))
            << page << ": off the backdrop: " << Describe(*widget);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlsLayout,
                         ::testing::Values(LayoutScreen{640, 480}, LayoutScreen{1024, 768},
                                           LayoutScreen{1920, 1080}),
                         LayoutScreenName);

// Each menu's pictures (its backdrop and title) stand under its centred buttons, and all of
// them in the middle of the screen: when the menu is first built at the size under test, and,
// loaded again, after a change of mode to another size.
class MenuBackdrops : public WindowLayout {
 protected:
  // The horizontal middles of the shown pictures and centred buttons all lie within a pixel of
  // the screen's middle, allowing for the 6 pixels a centred window stands left of it.
  static void ExpectCentred(const std::string& what) {
    SCOPED_TRACE(what + " at " + std::to_string(gEngine->screenWidth) + "x" +
                 std::to_string(gEngine->screenHeight));
    const int middle = gEngine->screenWidth / 2 - 6;
    int pictures = 0;
    for (UIWidget* widget : ShownWidgets()) {
      const bool picture = widget->GetTypeCode() == ImageWidget::kTypeCode;
      const bool centred =
          widget->GetTypeCode() == Button::kTypeCode && widget->horizontalAlignment == 1;
      if (!picture && !centred) continue;
      if (picture) ++pictures;
      const Rect r = RectOf(*widget);
      EXPECT_NEAR(r.x + r.w / 2, middle, 1) << "off the middle: " << Describe(*widget);
    }
    EXPECT_GT(pictures, 0);
  }

  void ExpectEveryMenuCentred() {
    Menu("loadmenu(menu_mainmenu.ini)");
    ExpectCentred("main menu");
    Menu("showmenupanel(campaign)");
    ExpectCentred("campaign panel");
    Menu("loadmenu(menu_ingamemenu.ini)");
    ExpectCentred("in-game menu");
    Menu("loadmenu(menu_options.ini)");
    ExpectCentred("options");
  }
};

TEST_P(MenuBackdrops, StandUnderTheCentredButtonsAtAnySizeAndAfterAModeChange) {
  Run(3);
  ExpectEveryMenuCentred();
  const bool wide = GetParam().width == 1920;
  gEngine->ExecuteConsoleCommand(wide ? "vid_mode(1024,768,0)" : "vid_mode(1920,1080,0)");
  Run(2);
  ExpectEveryMenuCentred();
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuBackdrops,
                         ::testing::Values(LayoutScreen{640, 480}, LayoutScreen{1024, 768},
                                           LayoutScreen{1920, 1080}),
                         LayoutScreenName);

// The player's own fighter, docked, offers Jettison and Launch but never Scrap.
using PlayersFighter = CockpitFlight;

TEST_F(PlayersFighter, IsNeverOfferedForScrap) {
  Run(3);
  auto* fighter = AsWorld(CurrentDimension->FindObjectByName("plyr2"));
  ASSERT_NE(fighter, nullptr);
  EXPECT_FALSE(fighter->AcceptsMessage(1003));
  EXPECT_TRUE(fighter->AcceptsMessage(1001));
}

}  // namespace
