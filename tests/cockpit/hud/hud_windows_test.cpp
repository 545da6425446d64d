// The HUD's pop-up windows in the whole game started with "flight.cfg", at three screen sizes:
// the game screen's windows in order, the pop-ups closed at the top left below the radio frame,
// the function-panel buttons that open them through the Engine's routing (mouse clicks on the
// main loop), the close buttons, which refreshes the end of the frame serves for which requests,
// the message frames kept clear of the scanner, the open pop-ups kept clear of them and within the
// screen, the close buttons in the caption strip, and the filled Cargo window's rows and actions
// within it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/frame_drawing.h"
#include "cockpit/hud/gauge_panel.h"
#include "cockpit/hud/hyperdrive_list.h"
#include "cockpit/hud/message_window.h"
#include "cockpit/hud/objectives_list.h"
#include "cockpit/hud/status_window.h"
#include "cockpit/hud/target_marker.h"
#include "core/config_block.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/input/key_codes.h"
#include "mission/objective.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "ui/styles/ui_style.h"
#include "ui/widgets/action_button_column.h"
#include "ui/widgets/button.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/selection_view.h"
#include "ui/widgets/text_window.h"

namespace {

struct ScreenSize {
  int width, height;
};

class HudWindowsFlight : public CockpitFlight {
 protected:
  std::vector<std::string> ExecLines() const override {
    return {
        "vid_mode(" + std::to_string(Size().width) + "," + std::to_string(Size().height) + ",0)",
        "exec(flight.cfg)"};
  }
  virtual ScreenSize Size() const { return {1024, 768}; }

  static const std::vector<UIWidgetPort*>& GameWindows() {
    return gEngine->screens[static_cast<std::size_t>(gStartup.gameScreen)]->windows;
  }
  static ListWindow* Window(const char* title) {
    for (UIWidgetPort* window : GameWindows()) {
      if (std::string(window->GetTitleText()) == title) return static_cast<ListWindow*>(window);
    }
    return nullptr;
  }
  // The function panel's buttons in order: hyperdrive, cargo, objectives, tactical map.
  static Button* FunctionButton(std::size_t index) {
    if (FunctionPanel->children.size() <= index) return nullptr;
    return static_cast<Button*>(AsUIWidget(FunctionPanel->children[index]));
  }
  static std::string StyleOf(const Button& button) {
    return button.style ? button.style->name.GetText() : "";
  }
  static Button* CloseButton(ListWindow& window) {
    for (zObject* child : window.children) {
      UIWidget* widget = AsUIWidget(child);
      if (widget && widget->GetTypeCode() == Button::kTypeCode &&
          std::string(widget->GetTitleText()) == "close") {
        return static_cast<Button*>(widget);
      }
    }
    return nullptr;
  }

  static bool Overlap(UIWidget& a, UIWidget& b) {
    return a.GetScreenX() < b.GetScreenX() + b.width && b.GetScreenX() < a.GetScreenX() + a.width &&
           a.GetScreenY() < b.GetScreenY() + b.height && b.GetScreenY() < a.GetScreenY() + a.height;
  }
  // Open objectives, one of a line and one long enough to wrap, so that the Objectives window
  // has lines to show.
  static void AddObjectives() {
    for (const char* text :
         {"type=objective\r\nname=o1\r\ndescription=Patrol the Vessen system\r\nopen=1\r\n",
          "type=objective\r\nname=o2\r\ndescription=Check on the trader convoy at the Belvas "
          "gate and bring it home through the loose rock (optional)\r\nopen=1\r\n"}) {
      ConfigBlock block(true);
      ParseConfigBlock(&block, String(text));
      gEngine->objectives.push_back(new Objective(&block, ""));
    }
    HudObjectivesList->Refresh();
  }

  // Passes until the condition holds (true) or the passes are spent (false).
  template <typename Condition>
  bool RunUntil(Condition condition, int passes) {
    for (int i = 0; i < passes && !condition(); ++i) Run(1);
    return condition();
  }

  // A left click in the middle of the widget, with the mouse moved there first.
  void ClickOn(UIWidget& widget) {
    const int x = widget.GetScreenX() + widget.width / 2;
    const int y = widget.GetScreenY() + widget.height / 2;
    input.MouseMove(x - static_cast<int>(gEngine->mousePosition.x),
                    y - static_cast<int>(gEngine->mousePosition.y));
    Run(2);
    input.Button(0, true);
    Run(2);
    input.Button(0, false);
    Run(2);
  }
};

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class HudWindowsLayout : public HudWindowsFlight, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  ScreenSize Size() const override { return GetParam(); }
};

TEST_P(HudWindowsLayout, TheGameScreenHoldsThePopupsLastAndClosed) {
  ASSERT_EQ(gEngine->screenWidth, GetParam().width);
  ASSERT_NE(FunctionPanel, nullptr);
  std::vector<std::string> titles;
  for (UIWidgetPort* window : GameWindows()) titles.emplace_back(window->GetTitleText());
  // The radio frame, crosshair, fuel gauge, function panel, the two status windows, the
  // objectives, the conversation window's frame, picture and window, the two maps (hidden
  // here, shown on their own screens), hyperdrive and cargo.
  ASSERT_EQ(titles.size(), 14u);
  EXPECT_EQ(titles[0], "msgwnd");
  EXPECT_EQ(GameWindows()[1], HudTargetMarker);
  EXPECT_EQ(GameWindows()[2], FuelGauge);
  EXPECT_EQ(GameWindows()[3], FunctionPanel);
  EXPECT_EQ(titles[4], "sstatw");
  EXPECT_EQ(titles[5], "statw");
  EXPECT_EQ(titles[6], "ow");
  EXPECT_EQ(titles[7], "textwnd");
  EXPECT_EQ(GameWindows()[9], static_cast<MessageWindow*>(gEngine->conversationWindow));
  EXPECT_EQ(titles[10], "fsc");
  EXPECT_EQ(titles[11], "fsc");
  EXPECT_EQ(titles[12], "w1");
  EXPECT_EQ(titles.back(), "w2");

  ASSERT_NE(HyperdriveWindow, nullptr);
  ASSERT_NE(CargoWindow, nullptr);
  ListWindow* objectives = Window("ow");
  ASSERT_NE(objectives, nullptr);
  EXPECT_EQ(GameWindows()[titles.size() - 2], HyperdriveWindow);
  EXPECT_EQ(GameWindows().back(), CargoWindow);
  ASSERT_NE(HudObjectivesList, nullptr);
  EXPECT_EQ(HudObjectivesList->ParentWidget(), objectives);
  struct Popup {
    UIWidget* window;
    const char* caption;
  } popups[] = {
      {HyperdriveWindow, "Hyperdrive"}, {CargoWindow, "Cargo"}, {objectives, "Objectives"}};
  for (const Popup& popup : popups) {
    SCOPED_TRACE(popup.caption);
    EXPECT_TRUE(popup.window->IsDisabled());
    EXPECT_STREQ(static_cast<ListWindow*>(popup.window)->GetCaption(), popup.caption);
    EXPECT_NE(CloseButton(*static_cast<ListWindow*>(popup.window)), nullptr);
  }
  EXPECT_TRUE(HyperdriveWindow->IsMovable());
  EXPECT_TRUE(objectives->IsMovable());

  // The function buttons, fixed in the panel.
  struct Place {
    const char* name;
    const char* style;
    int x, y;
  } places[] = {{"ap", "button-fp-hyperspace", 97, 166},
                {"cg", "button-fp-cargo", 126, 196},
                {"cg", "button-fp-objectives", 125, 167},
                {"cg", "button-fp-tactical", 97, 194}};
  ASSERT_EQ(FunctionPanel->children.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Place& place = places[i];
    SCOPED_TRACE(place.style);
    Button* button = FunctionButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetName(), place.name);
    EXPECT_EQ(StyleOf(*button), place.style);
    EXPECT_EQ(button->x, place.x);
    EXPECT_EQ(button->y, place.y);
    EXPECT_TRUE(button->fixed);
  }
  // Each opening message is the window's own, addressed to it, with room to climb.
  Button* opener = FunctionButton(0);
  ASSERT_NE(opener->message, nullptr);
  EXPECT_EQ(opener->message->GetCode(), 800015);
  EXPECT_EQ(opener->message->GetTargetId(), HyperdriveWindow->GetId());
  EXPECT_EQ(opener->message->GetHops(), 20);
}

// The radio frame and the conversation frame keep their own 700 pixels where the screen has room
// for them beside the scanner; on a narrower screen they end left of the scanner's disc, and a
// long radio line wraps inside the narrowed frame.
TEST_P(HudWindowsLayout, TheMessageFramesEndLeftOfTheScannersDisc) {
  Run(2);
  gEngine->PrintText(
      "Vigilant Control: Kestrel Lead, you are clear to launch. F11 opens the game menu, Escape "
      "quits the game.",
      nullptr, nullptr);
  Run(2);
  auto* conversation = static_cast<MessageWindow*>(gEngine->conversationWindow);
  ASSERT_NE(conversation, nullptr);
  conversation->Show(nullptr);
  ListWindow* radio = Window("msgwnd");
  ASSERT_NE(radio, nullptr);
  ASSERT_FALSE(radio->IsDisabled());
  // The disc's radius in its 256-pixel picture, drawn at its own size.
  constexpr int kDiscRadius = 66;
  const int discLeft = HudTargetMarker->GetScreenX() - kDiscRadius;
  const bool roomy = GetParam().width >= 1024;
  for (ListWindow* frame : {radio, conversation->GetFrame()}) {
    SCOPED_TRACE(frame->GetTitleText());
    if (roomy) {
      EXPECT_EQ(frame->width, 700);
    }
    EXPECT_LT(frame->GetScreenX() + frame->width, discLeft);
  }
  for (zObject* child : radio->children) {
    UIWidget* text = AsUIWidget(child);
    if (!text || text->GetTypeCode() != TextWindow::kTypeCode) continue;
    EXPECT_LE(text->GetScreenX() + text->width, radio->GetScreenX() + radio->width)
        << text->GetTitleText();
  }
}

// The radio line, a conversation and the open pop-ups are all readable together: each pop-up
// stands below the shown message frame (also one grown for a long line, also when it opens while
// the frame shows; on the smallest screen a long line may reach them) and ends within the screen;
// an open pop-up never moves for a message (a click meant for one of its rows would land on
// whatever moved there); the Objectives window, as tall as its lines, leaves the function buttons
// free, so the other pop-ups open while it is open.
TEST_P(HudWindowsLayout, TheOpenPopupsStandClearOfTheRadioLineAndTheConversation) {
  Run(5);
  AddObjectives();
  ListWindow* objectives = Window("ow");
  ASSERT_NE(objectives, nullptr);
  UIWidget* popups[] = {objectives, HyperdriveWindow, CargoWindow};
  // In the function panel's order: objectives, hyperdrive, cargo.
  // Clicked with the mouse, or pressed by the button's own click (the mouse aside).
  const auto openAll = [&](const char* when, bool mouse) {
    std::size_t opener = 0;
    for (std::size_t button : {2u, 0u, 1u}) {
      if (mouse) {
        ClickOn(*FunctionButton(button));
      } else {
        FunctionButton(button)->Click();
        Run(2);
      }
      ASSERT_FALSE(popups[opener++]->IsDisabled()) << when << ": opener " << button;
    }
  };
  std::vector<std::pair<int, int>> opened;
  const auto expectClear = [&](UIWidget* frame, const char* what, bool mayReach = false) {
    for (std::size_t i = 0; i < std::size(popups); ++i) {
      UIWidget* popup = popups[i];
      SCOPED_TRACE(std::string(what) + " / " + popup->GetTitleText());
      if (frame && !(mayReach && GetParam().width < 800)) {
        EXPECT_FALSE(Overlap(*frame, *popup));
      }
      if (i < opened.size()) {
        EXPECT_EQ(std::make_pair(popup->GetScreenX(), popup->GetScreenY()), opened[i]);
      }
      EXPECT_GE(popup->GetScreenY(), 0);
      EXPECT_LE(popup->GetScreenY() + popup->height, GetParam().height);
    }
  };
  openAll("no message shown", true);
  expectClear(nullptr, "no message shown");
  for (UIWidget* popup : popups) opened.emplace_back(popup->GetScreenX(), popup->GetScreenY());
  // The Objectives window fits its lines: it ends below the last one.
  ASSERT_FALSE(HudObjectivesList->GetLines().empty());
  TextWindow* last = HudObjectivesList->GetLines().back();
  EXPECT_GE(objectives->GetScreenY() + objectives->height, last->GetScreenY() + last->height);
  EXPECT_LT(objectives->height, 400);

  struct Line {
    const char* what;
    const char* text;
  } lines[] = {
      {"a short line", "Vigilant Control: Kestrel Lead, launch."},
      {"a long line",
       "Vigilant Control: The convoy jumps when you jump. Lead them in: open the hyperdrive list "
       "and pick Vessen high orbit, and the convoy follows you through the loose rock."},
  };
  UIWidget* radio = AsUIWidget(gEngine->GetMessageFrame());
  ASSERT_NE(radio, nullptr);
  for (const Line& line : lines) {
    gEngine->PrintText(line.text, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !radio->IsDisabled(); }, 500)) << line.what;
    Run(2);
    expectClear(radio, line.what, true);
    // Put away at once: the raiders of this flight would shoot the player down while the line
    // waits out its time.
    radio->SetDisabled(true);
    Run(1);
  }
  auto* conversation = static_cast<MessageWindow*>(gEngine->conversationWindow);
  ASSERT_NE(conversation, nullptr);
  // Its frame shown, as for a conversation opening in view of the open pop-ups.
  ListWindow* talk = conversation->GetFrame();
  talk->SetDisabled(false);
  Run(2);
  expectClear(talk, "a conversation opening");
  // Closed by their buttons and opened again while the conversation shows.
  for (UIWidget* popup : popups) {
    CloseButton(*static_cast<ListWindow*>(popup))->Click();
    Run(2);
    ASSERT_TRUE(popup->IsDisabled()) << popup->GetTitleText();
  }
  opened.clear();
  openAll("during the conversation", false);
  Run(2);
  expectClear(talk, "opened during the conversation");
}

// The Hyperdrive and Objectives windows' close buttons stand at the right end of the caption
// strip, above the destinations and the objectives, and close their window with a click.
TEST_P(HudWindowsLayout, TheCloseButtonsStandInTheCaptionStrip) {
  Run(5);
  AddObjectives();
  ListWindow* objectives = Window("ow");
  ASSERT_NE(objectives, nullptr);
  for (std::size_t button : {0u, 2u}) ClickOn(*FunctionButton(button));
  Run(3);
  ASSERT_FALSE(HudObjectivesList->GetLines().empty());
  ASSERT_FALSE(HyperdriveButtons.empty());
  struct Case {
    ListWindow* window;
    UIWidget* firstRow;
  } cases[] = {{static_cast<ListWindow*>(HyperdriveWindow), HyperdriveButtons.front()},
               {objectives, HudObjectivesList->GetLines().front()}};
  for (const Case& c : cases) {
    ASSERT_NE(c.window, nullptr);
    SCOPED_TRACE(c.window->GetCaption());
    Button* close = CloseButton(*c.window);
    ASSERT_NE(close, nullptr);
    const int top = c.window->GetScreenY();
    const int left = c.window->GetScreenX();
    EXPECT_GE(close->GetScreenY(), top);
    EXPECT_LE(close->GetScreenY() + close->height, top + static_cast<int>(c.window->marginTop));
    EXPECT_LE(close->GetScreenX() + close->width, left + c.window->width);
    EXPECT_GT(close->GetScreenX(), left + c.window->width / 2);
    EXPECT_FALSE(Overlap(*close, *c.firstRow));
    EXPECT_STREQ(close->GetText(), "x");
  }
  // Clicked: each closes its own window only. The Objectives window is in front.
  for (const Case& c : {cases[1], cases[0]}) {
    SCOPED_TRACE(c.window->GetCaption());
    ClickOn(*CloseButton(*c.window));
    EXPECT_TRUE(c.window->IsDisabled());
  }
}

INSTANTIATE_TEST_SUITE_P(HudWindows, HudWindowsLayout,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600},
                                           ScreenSize{640, 480}),
                         SizeName);

// The three pop-ups opened together, measured from their own rectangles: each in a place of its
// own, so no two overlap (on the smallest screen they may, but stay inside it), and none covers a
// status panel, the conversation frame as built or a radio line of two lines.
class PopupPlaces : public HudWindowsLayout {};

TEST_P(PopupPlaces, OpenTogetherThePopupsStandApartAndClearOfTheHudsPanels) {
  Run(5);
  AddObjectives();
  gEngine->PrintText("Vigilant Control: Kestrel Lead, the convoy waits for you at the Belvas gate.",
                     nullptr, nullptr);
  for (std::size_t button : {0u, 2u, 1u}) ClickOn(*FunctionButton(button));
  Run(3);
  const bool roomy = GetParam().width >= 800;
  UIWidget* popups[] = {HyperdriveWindow, Window("ow"), CargoWindow};
  auto* conversation = static_cast<MessageWindow*>(gEngine->conversationWindow);
  ASSERT_NE(conversation, nullptr);
  UIWidget* radio = AsUIWidget(gEngine->GetMessageFrame());
  ASSERT_NE(radio, nullptr);
  ASSERT_FALSE(radio->IsDisabled());
  UIWidget* panels[] = {radio, conversation->GetFrame(), PlayerStatusPanel->ParentWidget(),
                        TargetStatusPanel->ParentWidget()};
  for (std::size_t i = 0; i < std::size(popups); ++i) {
    UIWidget& popup = *popups[i];
    SCOPED_TRACE(popup.GetTitleText());
    ASSERT_FALSE(popup.IsDisabled());
    EXPECT_GE(popup.GetScreenX(), 0);
    EXPECT_GE(popup.GetScreenY(), 0);
    EXPECT_LE(popup.GetScreenX() + popup.width, GetParam().width);
    EXPECT_LE(popup.GetScreenY() + popup.height, GetParam().height);
    for (UIWidget* panel : panels) {
      ASSERT_NE(panel, nullptr);
      EXPECT_FALSE(Overlap(popup, *panel)) << "covers " << panel->GetTitleText();
    }
    for (std::size_t j = 0; j < i && roomy; ++j) {
      EXPECT_FALSE(Overlap(popup, *popups[j])) << "covers " << popups[j]->GetTitleText();
    }
  }
}

// Any two pop-ups opened one after the other, in either order, stand apart inside the screen
// (on the smallest screen a list opens at the right edge when the other stands at the left, and
// the Objectives narrow to stand beside the Cargo window).
TEST_P(PopupPlaces, AnyTwoOpenedTogetherStandApart) {
  Run(5);
  AddObjectives();
  ListWindow* objectives = Window("ow");
  ASSERT_NE(objectives, nullptr);
  struct Opener {
    UIWidget* window;
    std::size_t button;
  } openers[] = {{HyperdriveWindow, 0u}, {objectives, 2u}, {CargoWindow, 1u}};
  for (const Opener& first : openers) {
    for (const Opener& second : openers) {
      if (first.window == second.window) continue;
      SCOPED_TRACE(std::string(first.window->GetTitleText()) + " then " +
                   second.window->GetTitleText());
      for (const Opener& o : openers) o.window->SetDisabled(true);
      Run(2);
      // Clicked with the mouse: nothing of the first (the Cargo window's action column below
      // the window cut to a low screen) stands unseen over the second one's button.
      ClickOn(*FunctionButton(first.button));
      ClickOn(*FunctionButton(second.button));
      Run(2);
      ASSERT_FALSE(first.window->IsDisabled());
      ASSERT_FALSE(second.window->IsDisabled());
      // Only the Hyperdrive list, as wide as its destinations, and the Cargo window, as wide as
      // its grid, may overlap: where the screen's margins and the gap leave too little room for
      // both.
      const bool listAndCargo = first.window != objectives && second.window != objectives;
      if (!listAndCargo || first.window->width + second.window->width + 28 <= GetParam().width) {
        EXPECT_FALSE(Overlap(*first.window, *second.window))
            << first.window->GetScreenX() << "+" << first.window->width << " and "
            << second.window->GetScreenX() << "+" << second.window->width;
      }
      for (const Opener& o : {first, second}) {
        EXPECT_GE(o.window->GetScreenX(), 0);
        EXPECT_LE(o.window->GetScreenX() + o.window->width, GetParam().width);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HudWindows, PopupPlaces,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{800, 600},
                                           ScreenSize{1024, 768}, ScreenSize{1280, 1024},
                                           ScreenSize{1920, 1080}),
                         SizeName);

// A crate for the player's cargo bay.
class Crate : public WorldObject {
 public:
  Crate() {
    SetName("crate");
    radius_ = 1.0f;
    radiusComputed_ = true;
  }
};

// The Cargo window with the whole grid filled, measured from its widgets' own rectangles: at any
// screen size nothing of it shows or takes the mouse outside the window (a low screen shows the
// rows that fit and scrolls the rest by whole rows), and the selected crate's actions stand
// inside the window and the screen.
class CargoWindowPlaces : public HudWindowsLayout {
 protected:
  // Every shown widget under the widget lies within the box; the grid draws nothing of its own
  // but its cells (its clicks are tested apart).
  static void ExpectShownWithin(UIWidget& widget, int left, int top, int right, int bottom) {
    for (zObject* child : widget.children) {
      UIWidget* shown = AsUIWidget(child);
      if (!shown || !shown->visible || shown->IsDisabled()) continue;
      ExpectShownWithin(*shown, left, top, right, bottom);
      if (shown == CargoGrid) continue;
      const int x = shown->GetScreenX(), y = shown->GetScreenY();
      EXPECT_TRUE(left <= x && top <= y && x + shown->width <= right && y + shown->height <= bottom)
          << shown->GetTitleText() << " (type " << shown->GetTypeCode() << ") at " << x << "," << y
          << " " << shown->width << "x" << shown->height << " off " << left << "," << top << ".."
          << right << "," << bottom;
    }
  }
};

TEST_P(CargoWindowPlaces, NothingShowsOutsideTheWindowAndTheActionsStandInIt) {
  Run(3);
  ASSERT_NE(PlayerCraft, nullptr);
  // The craft deletes its bays and what they hold.
  auto* bay = new CargoBay(PlayerCraft);
  bay->SetCapacity(1000.0f);
  PlayerCraft->cargoBays.push_back(bay);
  for (int i = 0; i < 18; ++i) bay->Dock(new Crate());
  CargoWindowDirty = true;
  ClickOn(*FunctionButton(1));
  Run(50);  // faded in
  auto* window = static_cast<ListWindow*>(CargoWindow);
  ASSERT_FALSE(window->IsDisabled());
  ASSERT_EQ(CargoGrid->GetItems().size(), 18u);
  const int left = window->GetScreenX(), top = window->GetScreenY();
  const int right = left + window->width, bottom = top + window->height;
  EXPECT_GE(left, 0);
  EXPECT_LE(right, GetParam().width);
  EXPECT_LE(bottom, GetParam().height);
  // At least a row of the grid shows, and only whole cells within the client area.
  const int clientTop = top + static_cast<int>(window->marginTop);
  const int clientBottom = clientTop + window->clientHeight;
  const auto shownCells = [&] {
    int shown = 0;
    for (int i = 0; i < CargoGrid->GetCellCount(); ++i) shown += CargoGrid->GetCell(i)->visible;
    return shown;
  };
  EXPECT_GE(shownCells(), CargoGrid->GetColumns());
  ExpectShownWithin(*CargoGrid, left, clientTop, right, clientBottom);
  // The grid takes no click below the window (over the target panel).
  EXPECT_FALSE(window->HitTest(left + window->width / 2, bottom + 2));
  EXPECT_FALSE(window->HitTest(left + window->width / 2, bottom + 40));

  // A crate clicked: its actions (and name) in the band below the rows shown.
  ItemIcon* icon = CargoGrid->GetItems().front();
  ClickOn(*icon);
  ASSERT_EQ(CargoGrid->GetSelection().size(), 1u);
  ActionButtonColumn* column = CargoGrid->GetActionColumn();
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(column->visible);
  ASSERT_FALSE(column->GetButtons().empty());
  ExpectShownWithin(*window, left, top, right, bottom);
  for (Button* button : column->GetButtons()) {
    SCOPED_TRACE(button->GetText());
    EXPECT_GE(button->GetScreenY(), clientTop);
    EXPECT_LE(button->GetScreenY() + button->height, std::min(bottom, GetParam().height));
  }

  // The last row scrolled into sight with the scroll bar, where the window is cut: whole rows,
  // still nothing outside the window.
  ScrollBar* bar = nullptr;
  for (zObject* child : window->children) {
    if (child && child->GetTypeCode() == ScrollBar::kTypeCode) bar = static_cast<ScrollBar*>(child);
  }
  ASSERT_NE(bar, nullptr);
  if (shownCells() == CargoGrid->GetCellCount()) {
    EXPECT_FALSE(bar->visible);
    return;
  }
  ASSERT_TRUE(bar->visible);
  const int barX = bar->GetScreenX() + bar->width / 2;
  input.MouseMove(barX - static_cast<int>(gEngine->mousePosition.x),
                  bar->GetScreenY() + 2 - static_cast<int>(gEngine->mousePosition.y));
  Run(2);
  input.Button(0, true);
  Run(2);
  input.MouseMove(0, bar->height);
  Run(2);
  input.Button(0, false);
  Run(2);
  GridCell* last = CargoGrid->GetCell(CargoGrid->GetCellCount() - 1);
  EXPECT_TRUE(last->visible);
  EXPECT_FALSE(CargoGrid->GetCell(0)->visible);
  EXPECT_EQ(static_cast<int>(window->scrollY) % CargoGrid->GetCellHeight(), 0);
  EXPECT_TRUE(CargoGrid->GetItems().back()->visible);
  ExpectShownWithin(*window, left, top, right, bottom);
  EXPECT_FALSE(window->HitTest(left + window->width / 2, top + 2 - CargoGrid->GetCellHeight()));
}

INSTANTIATE_TEST_SUITE_P(HudWindows, CargoWindowPlaces,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{800, 600},
                                           ScreenSize{1024, 768}),
                         SizeName);

using HudWindowsClicks = HudWindowsFlight;

TEST_F(HudWindowsClicks, TheFunctionButtonsOpenThePopupsAndTheCloseButtonsCloseThem) {
  Run(5);
  ListWindow* objectives = Window("ow");
  ASSERT_NE(objectives, nullptr);
  struct Row {
    std::size_t button;
    UIWidget* window;
  } rows[] = {{0, HyperdriveWindow}, {2, objectives}, {1, CargoWindow}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    Button* opener = FunctionButton(row.button);
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(row.window->IsDisabled());
    ClickOn(*opener);
    EXPECT_FALSE(row.window->IsDisabled());
    // Opened last, it is drawn over the others.
    EXPECT_EQ(GameWindows().back(), row.window);
    Run(50);  // faded in
    Button* close = CloseButton(*static_cast<ListWindow*>(row.window));
    ASSERT_NE(close, nullptr);
    ClickOn(*close);
    EXPECT_TRUE(row.window->IsDisabled());
    // A second closing message finds it closed and leaves it so.
    close->Click();
    EXPECT_TRUE(row.window->IsDisabled());
  }
}

TEST_F(HudWindowsClicks, TheHyperdriveWindowKeepsItsSizeOverRebuilds) {
  Run(3);
  const int width = HyperdriveWindow->width, height = HyperdriveWindow->height;
  ASSERT_GT(width, 0);
  for (int i = 0; i < 5; ++i) {
    HyperdriveListDirty = true;
    Run(2);
  }
  EXPECT_EQ(HyperdriveWindow->width, width);
  EXPECT_EQ(HyperdriveWindow->height, height);
}

// The first button of the widget tree whose caption is the text, or null.
Button* ButtonCaptioned(zObject& parent, const std::string& caption) {
  for (zObject* child : parent.children) {
    UIWidget* widget = AsUIWidget(child);
    if (!widget) continue;
    if (widget->GetTypeCode() == Button::kTypeCode &&
        static_cast<Button*>(widget)->GetText() == caption) {
      return static_cast<Button*>(widget);
    }
    if (Button* found = ButtonCaptioned(*widget, caption)) return found;
  }
  return nullptr;
}

// Windows that rebuild their buttons delete the one under the mouse: the Engine forgets it
// (the sanitizers see a use of a freed button in the next frame).
class HudWindowsCampaign : public HudWindowsFlight {
 protected:
  std::vector<std::string> ExecLines() const override {
    return {"vid_mode(1024,768,0)", "exec(campaign.cfg)"};
  }
};

// The shipped campaign as a player meets it: the wingman targeted (U), the target window's COMM
// button pressed and the first reply clicked, which deletes the reply buttons under the mouse.
TEST_F(HudWindowsCampaign, AClickedReplyToTheWingmanGoesWithoutAHoveredLeftBehind) {
  Run(100);
  Tap(kKeyU);
  Craft* player = AsCraftObject(gEngine->playerCraft);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->GetTarget(), nullptr);
  Button* comm = nullptr;
  for (UIWidgetPort* window : GameWindows()) {
    if (!comm) comm = ButtonCaptioned(*static_cast<UIWidget*>(window), "COMM");
  }
  ASSERT_NE(comm, nullptr);
  ASSERT_TRUE(comm->interactive) << "the wingman answers";
  ClickOn(*comm);
  auto* messages = static_cast<MessageWindow*>(gEngine->conversationWindow);
  ASSERT_NE(messages, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !messages->GetReplyButtons().empty(); }, 500));
  ClickOn(*messages->GetReplyButtons().front());
  // The reply deleted the buttons under the mouse; the next frames use no freed one.
  Run(10);
  EXPECT_FALSE(gEngine->hoveredWidget && gEngine->hoveredWidget->IsDisabled());
}

TEST_F(HudWindowsClicks, AHoveredDestinationRebuiltAwayLeavesTheEngineNoPointer) {
  Run(3);
  ClickOn(*FunctionButton(0));
  ASSERT_FALSE(HyperdriveButtons.empty());
  UIWidget* destination = HyperdriveButtons.front();
  gEngine->hoveredWidget = destination;
  RebuildHyperdriveList();
  EXPECT_NE(gEngine->hoveredWidget, destination);
  Run(3);
}

TEST_F(HudWindowsClicks, TheEndOfTheFrameServesTheRefreshRequests) {
  Run(3);
  ASSERT_NE(HudObjectivesList, nullptr);
  ObjectivesList* list = HudObjectivesList;
  // One open objective, so that every refresh of the list makes a new line.
  ConfigBlock block(true);
  ParseConfigBlock(&block, String("type=objective\r\nname=o\r\ndescription=Patrol\r\nopen=1\r\n"));
  gEngine->objectives.push_back(new Objective(&block, ""));
  list->Refresh();
  const std::size_t destinations = HyperdriveButtons.size();
  ASSERT_GT(destinations, 0u);
  struct Case {
    bool cargo, destinations, objectivesList;
    bool rebuilt, listRefreshed;
  };
  const Case cases[] = {
      {false, false, true, false, false}, {true, false, true, false, false},
      {false, true, true, true, true},    {true, true, true, true, true},
      {false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cargo) + std::to_string(c.destinations) +
                 std::to_string(c.objectivesList));
    // Marks that only a rebuild or a refresh takes away.
    ASSERT_EQ(HyperdriveButtons.size(), destinations);
    static_cast<Button*>(HyperdriveButtons[0])->SetValueText("stale");
    ASSERT_EQ(list->GetLines().size(), 1u);
    list->GetLines()[0]->text = "stale";
    CargoWindowDirty = c.cargo;
    HyperdriveListDirty = c.destinations;
    HudObjectivesList = c.objectivesList ? list : nullptr;
    RefreshAtFrameEnd();
    HudObjectivesList = list;
    // Each request is served once and cleared.
    EXPECT_FALSE(CargoWindowDirty);
    EXPECT_FALSE(HyperdriveListDirty);
    ASSERT_EQ(HyperdriveButtons.size(), destinations);
    EXPECT_EQ(std::string(static_cast<Button*>(HyperdriveButtons[0])->GetValueText()) != "stale",
              c.rebuilt);
    ASSERT_EQ(list->GetLines().size(), 1u);
    EXPECT_EQ(std::string(list->GetLines()[0]->text.GetText()) != "stale", c.listRefreshed);
  }
}

}  // namespace
