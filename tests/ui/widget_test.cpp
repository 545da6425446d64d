// The widget base and the button, driven through the Engine's window pass: mouse states and
// clicks, dragging, alignment, fading, message hops and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "object/message.h"
#include "tests/ui/widget_fixture.h"
#include "ui/link/engine_interface_host.h"
#include "ui/styles/style_table.h"
#include "ui/styles/ui_style.h"

namespace {

// A widget that records the messages it is handed, then handles them as any widget does.
class RecordingWidget : public UIWidget {
 public:
  RecordingWidget() { typeCode = 2000; }
  // Records before the base handles the message, so the stored hop count is the one it arrived
  // with, whatever the base does with it on the way up.
  void HandleEvent(Message* message) override {
    received.emplace_back(message->GetCode(), message->GetHops());
    UIWidget::HandleEvent(message);
  }
  // Counts the update passes that reach this widget; the fading test reads the count to see when a
  // hidden window stops updating its children.
  void UpdateScreenPosition(Engine* engine) override {
    ++hooks;
    UIWidget::UpdateScreenPosition(engine);
  }
  std::vector<std::pair<int, int>> received;
  int hooks = 0;
};

// The mouse for one frame: its screen position and whether the first button is held.
struct MouseStep {
  int x, y;
  bool down;
};

TEST_F(WidgetTest, ClickIsAReleaseInsideTheWidgetThatWasPressed) {
  // The button stands at 100 + 10 = 110 on both axes and is 75 x 15, so it covers 110 to 185
  // across and 110 to 125 down. (140, 115) lies inside it; (50, 50) lies outside the button and
  // the window too.
  constexpr MouseStep kIn{140, 115, false}, kInDown{140, 115, true};
  constexpr MouseStep kOut{50, 50, false}, kOutDown{50, 50, true};
  struct Case {
    const char* name;
    std::vector<MouseStep> steps;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", {kIn, kInDown, kIn}, 1},
      {"press, move out, release outside", {kIn, kInDown, kOutDown, kOut}, 0},
      {"press, out and back in, release inside", {kIn, kInDown, kOutDown, kInDown, kIn}, 1},
      {"press outside, release over the button", {kOut, kOutDown, kInDown, kIn}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListWindow* window = AddWindow(100, 100, 400, 300);
    Button* button = AddButton(window, "exit", 10, 10);
    int clicks = 0;
    button->SetOnClick([&clicks](Button*) { ++clicks; });
    for (const MouseStep& step : c.steps) {
      Frame(step.x, step.y, step.down);
      // The window lies under the mouse as well, but the press belongs to the button alone and
      // must not show up on its parent in any frame.
      EXPECT_FALSE(window->pressed);
      EXPECT_FALSE(window->clicked);
    }
    EXPECT_EQ(clicks, c.clicks);
    // Each case starts with an empty screen. Without this the previous window would still be
    // listed at the same place and could take the mouse from the next one. Both lists are emptied,
    // since the Engine and its screen each keep one, and deleting the window takes its button
    // along.
    engine->windows.clear();
    engine->screens[static_cast<std::size_t>(engine->currentScreen)]->windows.clear();
    engine->hoveredWidget = nullptr;
    delete window;
  }
}

// A window whose update closes another window (as a script run from it may).
class ClosingWindow : public ListWindow {
 public:
  ClosingWindow() : ListWindow("closing", "", 0, 0, 50, 50, nullptr) {}
  // The exchange nulls the pointer before the delete, so the widget is deleted once and later
  // updates delete nothing. It happens ahead of the base update, while the Engine is still walking
  // its windows.
  void Update(Engine* engine) override {
    delete std::exchange(closed, nullptr);
    ListWindow::Update(engine);
  }
  UIWidget* closed = nullptr;
};

// A widget that goes (a reply button, a rebuilt list's row, a closed window) leaves no pointer
// in the Engine: neither the hovered widget nor an entry of the screens' window lists, also
// when it goes in the middle of the Engine's walk over the windows.
TEST_F(WidgetTest, AWidgetThatGoesLeavesTheEngineNoPointerToIt) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  Button* button = AddButton(window, "exit", 10, 10);
  Frame(140, 115, false);
  ASSERT_EQ(engine->hoveredWidget, button);
  // Deleted while it is both hovered and still a child of the window, so it has to take itself out
  // of both.
  delete button;
  EXPECT_EQ(engine->hoveredWidget, nullptr);
  // With the button gone, the same mouse position now falls through to the window beneath it.
  Frame(140, 115, false);
  EXPECT_EQ(engine->hoveredWidget, window);

  // Added before the window it will delete, so its update comes first and the walk still has the
  // deleted entry ahead of it.
  auto* closing = new ClosingWindow();
  closing->SetVisible(true);
  engine->AddWindow(closing);
  ListWindow* closed = AddWindow(600, 100, 100, 100);
  Frame(650, 150, false);
  ASSERT_EQ(engine->hoveredWidget, closed);
  // Set only after a frame has made the window the hovered widget, so the deletion has to clear
  // that pointer as well as the list entries.
  closing->closed = closed;
  Frame(650, 150, false);  // the closing window's update deletes it, drawn later in the walk
  // The surviving windows, in the order they were added: the removal must not reorder them.
  const std::vector<UIWidgetPort*> left = {window, closing};
  EXPECT_EQ(engine->windows, left);
  EXPECT_EQ(engine->screens[static_cast<std::size_t>(engine->currentScreen)]->windows, left);
  EXPECT_EQ(engine->hoveredWidget, nullptr);
  // One more pass over the lists after the deletion; an entry left behind would be used here.
  Frame(650, 150, false);
}

TEST_F(WidgetTest, OverlappingSiblingsTheLaterGetsTheMouse) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  Button* first = AddButton(window, "first", 10, 10);
  Button* second = AddButton(window, "second", 10, 10);
  // Setting the parent moved the second button to x = 90, clear of the first. Putting x back makes
  // the two cover exactly the same pixels, so only their order decides who gets the mouse.
  second->x = first->x;  // undo the automatic placement beside the first
  int firstClicks = 0, secondClicks = 0;
  first->SetOnClick([&](Button*) { ++firstClicks; });
  second->SetOnClick([&](Button*) { ++secondClicks; });
  for (const MouseStep& step : {MouseStep{140, 115, false}, {140, 115, true}, {140, 115, false}}) {
    Frame(step.x, step.y, step.down);
  }
  EXPECT_EQ(firstClicks, 0);
  EXPECT_EQ(secondClicks, 1);
}

TEST_F(WidgetTest, NewChildIsPlacedBesideAnOverlappingSibling) {
  ListWindow* window = AddWindow(0, 0, 400, 300);
  Button* first = AddButton(window, "first", 10, 10);
  Button* second = AddButton(window, "second", 20, 10);
  // The first covers 10 to 85, so a second one asked for at 20 would overlap it. It goes to 10 +
  // 75 + 5 = 90 instead, leaving a gap of 5.
  EXPECT_EQ(second->x, first->x + first->width + 5);
}

TEST_F(WidgetTest, DraggedWindowStaysOnTheScreen) {
  ListWindow* window = AddWindow(900, 100, 100, 50);
  window->movable = true;
  Frame(950, 120, false);
  // The mouse travels 300 pixels to the right, but the window has only 24 to go before its right
  // edge meets the screen's at 1024. The surplus must not push it further.
  for (int x = 950; x <= 1250; x += 50) Frame(x, 120, true);
  EXPECT_EQ(window->x, 1024 - 100);
  // The way back runs well past the left edge, to -400, where the window has to stop at 0.
  for (int x = 1250; x >= -400; x -= 50) Frame(x, 120, true);
  EXPECT_EQ(window->x, 0);
  // The release ends the drag at the next pass.
  Frame(-400, 120, false);
  Frame(-400, 120, false);
  EXPECT_FALSE(window->dragging);
}

TEST_F(WidgetTest, AlignmentOnTheScreenAndInAParent) {
  struct Case {
    int width, height, horizontal, vertical;
    bool inParent;
    int x, y;
  };
  // On the screen a margin of 6 is taken off across: centred, (1024 - 100) / 2 - 6 = 456, and at
  // the right, 1024 - 100 - 6 = 918. A parent has no such margin: (700 - 100) / 2 = 300. An
  // alignment of -1 leaves that coordinate at 0, and 0 puts the widget 3 from the edge.
  const Case cases[] = {
      {100, 20, 1, -1, false, 456, 0}, {100, 20, 2, -1, false, 918, 0},
      {100, 20, -1, 2, false, 0, 745}, {700, 20, 1, -1, false, 156, 0},
      {100, 20, 1, -1, true, 300, 0},  {100, 20, 0, 0, false, 3, 3},
  };
  for (const Case& c : cases) {
    ListWindow parent("parent", "", 0, 0, 700, 400, nullptr);
    UIWidget widget;
    widget.width = c.width;
    widget.height = c.height;
    if (c.inParent) widget.SetParent(&parent);
    widget.SetAlignment(engine, c.horizontal, c.vertical);
    EXPECT_EQ(widget.x, c.x) << c.width << " " << c.horizontal;
    EXPECT_EQ(widget.y, c.y) << c.height << " " << c.vertical;
    // The widget is a local, and a window deletes the children it holds, so it is detached before
    // the two go out of scope.
    widget.SetParent(nullptr);
  }
}

TEST_F(WidgetTest, HiddenWindowUpdatesItsChildrenUntilFullyFaded) {
  ListWindow window("window", "", 0, 0, 100, 100, nullptr);
  window.SetVisible(true);
  auto* child = new RecordingWidget();
  child->SetVisible(true);
  child->SetParent(&window);
  window.SetVisible(false);
  // 0.3 of fade per frame at 0.1 s: 0.3, 0.6, 0.9, 1.0, then no more.
  for (int frame = 0; frame < 6; ++frame) window.Update(engine);
  // Six updates ran but the child saw four: the one that brings the fade to 1.0 still reaches it,
  // the two after that do not.
  EXPECT_EQ(child->hooks, 4);
  EXPECT_FLOAT_EQ(window.fade, 1.0f);
  window.SetVisible(true);
  window.Update(engine);
  // A single update after the window is shown again is enough to reach the child.
  EXPECT_EQ(child->hooks, 5);
}

TEST_F(WidgetTest, DisablingAWindowDisablesItsSubtree) {
  ListWindow window("window", "", 0, 0, 100, 100, nullptr);
  auto* child = new ListWindow("child", "", 0, 0, 50, 50, nullptr);
  auto* grandchild = new RecordingWidget();
  child->SetParent(&window);
  grandchild->SetParent(child);
  window.SetDisabled(true);
  EXPECT_TRUE(child->disabled);
  EXPECT_TRUE(grandchild->disabled);
  // The notice comes once, not once for each level above. The size is asserted because the next
  // line reads the first entry.
  ASSERT_EQ(grandchild->received.size(), 1u);
  // The hop count is still 10 two levels down, so passing through the child used none of it up.
  EXPECT_EQ(grandchild->received[0], std::make_pair(800001, 10));
  window.SetDisabled(false);
  EXPECT_FALSE(grandchild->disabled);
}

TEST_F(WidgetTest, ButtonMessageClimbsAsFarAsItsHopsReach) {
  for (const int hops : {0, 1, 2}) {
    RecordingWidget grandparent;
    auto* parent = new RecordingWidget();
    parent->SetParent(&grandparent);
    auto* button = new Button("b", "Go", 0, 0, &font);
    button->SetParent(parent);
    button->SetMessage(new CommandEvent(4242, button, hops, grandparent.GetId(), "", "", "", ""));
    button->Click();
    button->Click();
    // The grandparent is reached by both clicks when one hop remains after the parent.
    EXPECT_EQ(grandparent.received.size(), hops >= 1 ? 2u : 0u) << hops;
    // Climbing must not use up the stored message's own hops, or the second click would reach less
    // far than the first.
    EXPECT_EQ(button->message->GetHops(), hops);
    // Children go before their parents, and the grandparent, a local, goes last at the end of the
    // round.
    delete button;
    delete parent;
  }
}

TEST_F(WidgetTest, RealignNoticeOnlyFromTheEngine) {
  CountingWidget widget;
  widget.width = 100;
  widget.SetAlignment(engine, 1, -1);
  // Moved off its aligned place of 456, so that a realignment shows as a change of x.
  widget.x = 0;
  // Taken after the alignment is set, so notices raised by the setup are not counted.
  const int before = widget.changes;
  zObject stranger;
  widget.SendMessage(&stranger, 100306, 1, 0, 0, 0, 0);
  EXPECT_EQ(widget.x, 0);
  // From any other sender the same code is an ordinary change notice: it is counted, but x stays
  // where it was.
  EXPECT_GT(widget.changes, before);
  widget.SendMessage(engine, 100306, 1, 0, 0, 0, 0);
  EXPECT_EQ(widget.x, 456);
}

TEST_F(WidgetTest, HitTestIsStrictAndReachesChildrenOutsideTheParent) {
  ListWindow window("window", "", 100, 100, 50, 50, nullptr);
  EXPECT_FALSE(window.HitTest(120, 120));  // a new widget is hidden
  window.SetVisible(true);
  // No frame runs in this test, so the screen position is set by hand.
  window.screenX = window.screenY = 100;
  EXPECT_TRUE(window.HitTest(120, 120));
  // x = 100 is exactly the left edge, and the edge itself does not count as inside.
  EXPECT_FALSE(window.HitTest(100, 120));
  auto* child = new ListWindow("child", "", 200, 0, 20, 20, nullptr);
  child->SetVisible(true);
  child->SetParent(&window);
  // The results are dropped: the calls are there to work out the child's screen position before
  // the hit test.
  child->GetScreenX();
  child->GetScreenY();
  // The child covers 300 to 320 across, far outside the window's 100 to 150, yet a hit on it
  // counts as a hit on the window.
  EXPECT_TRUE(window.HitTest(310, 110));
}

TEST_F(WidgetTest, ButtonIsSizedToItsCaptionAndCentresIt) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  Button* button = AddButton(window, "exit", 10, 10);
  // The caption's 30 pixels plus three times the height of 15 give 75; the caption's x is the
  // middle of that, 37.5.
  EXPECT_EQ(button->width, 75);
  EXPECT_EQ(button->height, 15);
  EXPECT_FLOAT_EQ(button->textX, 37.5f);
  EXPECT_FLOAT_EQ(button->textY, 10.5f);
  Frame(0, 0, false);
  ASSERT_EQ(font.printed.size(), 1u);
  // Window 100 plus button 10 plus 37.5, with the fraction dropped. The x is the caption's centre,
  // which goes with the align value of 1 below.
  EXPECT_EQ(font.printed[0].x, 110 + 37);
  EXPECT_EQ(font.printed[0].y, 110 + 10);
  EXPECT_EQ(font.printed[0].align, 1);
}

// A button style of the three materials given (null for none), added to the Engine's table.
ButtonStyle* AddButtonStyle(Engine& engine, const char* name, RenderMaterial* left,
                            RenderMaterial* middle, RenderMaterial* right) {
  auto* style = new ButtonStyle();
  style->name = name;
  style->leftMaterial = left;
  style->middleMaterial = middle;
  style->rightMaterial = right;
  // The two colours differ clearly in blue, 0.8 against 0.1, so a test can tell from that one
  // component which of them was used.
  style->color = Color(0.2f, 0.4f, 0.8f);
  style->textColor = Color(0.9f, 0.9f, 0.1f);
  AddStyle(EngineStyleTable(engine), style);
  return style;
}

TEST_F(WidgetTest, StyledButtonDrawsItsCapsAndMiddleAndCaptionInTheTextColour) {
  IHalcyx3D* r = engine->renderer;
  RenderMaterial* left = r->CreateMaterial("left");
  RenderMaterial* middle = r->CreateMaterial("middle");
  RenderMaterial* right = r->CreateMaterial("right");
  AddButtonStyle(*engine, "caps", left, middle, right);
  ListWindow* window = AddWindow(100, 100, 400, 300);
  Button* button = AddButton(window, "exit", 10, 10);
  button->SetStyle(engine, "caps");
  const auto items = Frame(0, 0, false);
  // Three items are the whole frame: the window adds none, and the caption goes to the test's font
  // rather than to the 2D items.
  ASSERT_EQ(items.size(), 3u);
  const RenderMaterial* materials[] = {left, middle, right};
  // Each cap is as wide as the button is high, 15, and the middle fills the rest: 75 - 2 x 15 =
  // 45. From the button's left at 110 the pieces start at 110, 125 and 170, each drawn half a
  // pixel further right.
  const float lefts[] = {110, 125, 170}, widths[] = {15, 45, 15};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i].material, materials[i]);
    EXPECT_FLOAT_EQ(items[i].x, lefts[i] + 0.5f);
    EXPECT_FLOAT_EQ(items[i].w, widths[i]);
    EXPECT_FLOAT_EQ(items[i].h, 15.0f);
    EXPECT_FLOAT_EQ(items[i].color.b, 0.8f);
  }
  ASSERT_EQ(font.printed.size(), 1u);
  EXPECT_FLOAT_EQ(font.printed[0].color.b, 0.1f);
  // A missing style leaves the button unstyled.
  button->SetStyle(engine, "nosuchstyle");
  EXPECT_EQ(button->style, nullptr);
}

TEST_F(WidgetTest, PictureButtonTakesItsTexturesSize) {
  RenderMaterial* picture = engine->renderer->CreateMaterial("picture");
  picture->SetTexture(engine->renderer->CreateTexture(48, 24, 0));
  AddButtonStyle(*engine, "picture", nullptr, picture, nullptr);
  // With an empty caption and only a middle material, the size comes from that material's 48 x 24
  // texture.
  Button button("icon", "", 0, 0, &font);
  button.SetStyle(engine, "picture");
  EXPECT_EQ(button.width, 48);
  EXPECT_EQ(button.height, 24);
}

TEST_F(WidgetTest, ButtonWithoutCaptionShowsItAsTooltipFor49FramesAfterLeaving) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  Button* button = AddButton(window, "exit", 10, 10);
  // The button keeps its text, but a textX of 0 marks it as one that does not draw its caption on
  // itself, so the text appears as a tooltip.
  button->textX = 0.0f;
  Frame(140, 115, false);
  ASSERT_EQ(engine->tooltipFont, nullptr);  // drawn and forgotten
  // Drops what was printed while the mouse was on the button, so the count covers only the frames
  // after it left.
  font.printed.clear();
  // (450, 350) is still inside the window but off the button. Of the 60 frames the first 49 print
  // the tooltip and the other 11 nothing, which shows that it ends.
  for (int frame = 0; frame < 60; ++frame) Frame(450, 350, false);
  EXPECT_EQ(font.printed.size(), 49u);
  for (const auto& printed : font.printed) EXPECT_EQ(printed.text, "Exit");
}

TEST_F(WidgetTest, NonInteractiveButtonIsGreyAndNeverPressed) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  Button* button = AddButton(window, "exit", 10, 10);
  button->SetInteractive(false);
  Frame(140, 115, false);
  Frame(140, 115, true);
  EXPECT_FALSE(button->pressed);
  ASSERT_FALSE(font.printed.empty());
  // The last caption printed is the one from the frame with the mouse button held, so the grey
  // holds under a press too.
  EXPECT_FLOAT_EQ(font.printed.back().color.r, 0.5f);
  EXPECT_FLOAT_EQ(font.printed.back().color.g, 0.5f);
}

TEST_F(WidgetTest, ButtonScrolledOutOfItsListIsNotDrawn) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  AddButton(window, "exit", 10, 10);
  // Scrolling takes the button's top from 10 to -10, above the list's own top. Its lowest 5 pixels
  // would still reach in, but it is left out whole.
  window->scrollY = -20.0f;
  Frame(0, 0, false);
  EXPECT_TRUE(font.printed.empty());
  window->scrollY = 0.0f;
  Frame(0, 0, false);
  // The count is for both frames together, so the single caption comes from the second, after
  // scrolling back.
  EXPECT_EQ(font.printed.size(), 1u);
}

}  // namespace
