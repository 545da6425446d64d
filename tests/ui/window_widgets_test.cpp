// List windows and scroll bars, text windows, select windows, menus and the drawing helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "object/message.h"
#include "tests/ui/widget_fixture.h"
#include "ui/drawing/drawing_helpers.h"
#include "ui/menus/menu.h"
#include "ui/styles/ui_style.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/select_window.h"
#include "ui/widgets/text_window.h"

namespace {

// A row of a given rectangle (a framed window: plain widgets of type code 2 are not told apart
// as widgets by their parents).
UIWidget* AddRow(UIWidget* parent, int x, int y, int width, int height) {
  // The rectangle and visibility are set on the fields before SetParent, because the parent fits
  // itself to the row as it is attached: the next test reads the parent's new width without
  // calling Resize.
  auto* row = new ListWindow("row", "", x, y, width, height, nullptr);
  row->x = x;
  row->y = y;
  row->width = width;
  row->height = height;
  row->visible = true;
  row->SetParent(parent);
  return row;
}

// The window grows only when its content needs it. The first row ends at 100 + 60 = 160, and with
// both margins that makes 180, so the width stays 200. The second ends at 210, and 210 + 20 gives
// 230. The rows reach down to 30 at most, yet a height forced to 500 comes back to 300, the height
// given at construction, not to the rows' height.
TEST_F(WidgetTest, ListWindowGrowsToItsChildrenAndKeepsItsMaximumHeight) {
  ListWindow window("w", "", 0, 0, 200, 300, nullptr);
  window.marginLeft = window.marginRight = 10.0f;
  AddRow(&window, 100, 0, 60, 10);
  EXPECT_EQ(window.width, 200);
  AddRow(&window, 150, 20, 60, 10)->fixed = false;
  EXPECT_EQ(window.width, 230);
  window.height = 500;
  window.Resize(-1, -1);
  EXPECT_EQ(window.height, 300);
}

// Margins and scrolling come from style and menu files: beyond the int range (or NaN), sizes and
// positions clamp instead of converting out of range.
TEST_F(WidgetTest, MarginsBeyondTheIntRangeClampSizesAndPositions) {
  // Both margins come off the width of 200. A margin of 3e9 leaves about -6e9, which stops at the
  // smallest int; -3e9 leaves about +6e9, which stops at the largest. NaN has no nearest int and
  // becomes 0.
  struct Case {
    float margin;
    std::int32_t client;
  };
  for (const Case& c : {Case{3e9f, std::numeric_limits<std::int32_t>::min()},
                        Case{-3e9f, std::numeric_limits<std::int32_t>::max()},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    ListWindow window("w", "", 0, 0, 200, 300, nullptr);
    window.marginLeft = window.marginRight = window.marginTop = window.marginBottom = c.margin;
    window.scrollX = window.scrollY = c.margin;
    window.Resize(-1, -1);
    EXPECT_EQ(window.clientWidth, c.client) << c.margin;
    UIWidget* row = AddRow(&window, 5, 5, 10, 10);
    // A row that is not fixed moves with the parent's scroll, so its screen position takes in the
    // huge scroll values. The results are not compared: the calls are there to run the conversion,
    // which is undefined behaviour in C++ when the float does not fit the int.
    row->fixed = false;
    row->GetScreenX();
    row->GetScreenY();
  }
}

// The window shows 100 of 300 pixels of rows, so the thumb is 100 * 100 / 300 = 33 long and can
// travel 100 - 33 = 67. The pointer is dragged 250 pixels down, far past the track, and the thumb
// stops at 67. Each track pixel stands for 3 row pixels, hence a scroll of -201; scrolling down is
// negative.
TEST_F(WidgetTest, ScrollBarThumbFollowsTheDragAndScrollsTheRows) {
  ListWindow* window = AddWindow(100, 100, 200, 100);
  window->Resize(-1, -1);
  AddRow(window, 0, 0, 150, 300);
  auto* bar = new ScrollBar(window);
  bar->visible = true;
  EXPECT_EQ(bar->thumbLength, 33);
  EXPECT_EQ(bar->height, 100);
  EXPECT_TRUE(bar->visible);
  // A frame with the button up comes first, so that the next one is a fresh press on the bar. The
  // third keeps the button down and moves, which makes it a drag.
  Frame(295, 150, false);
  Frame(295, 150, true);
  Frame(295, 400, true);
  EXPECT_EQ(bar->thumbPosition, 67);
  EXPECT_FLOAT_EQ(window->scrollY, -201.0f);
}

// With no rows the thumb takes the whole track and has nowhere to travel, so the scroll stays at
// 0. The bar is not shown either; unlike in the test above, nothing here sets its visible flag.
TEST_F(WidgetTest, ScrollBarWithNothingToScrollFillsItsTrack) {
  ListWindow window("w", "", 0, 0, 200, 100, nullptr);
  window.Resize(-1, -1);
  auto* bar = new ScrollBar(&window);
  EXPECT_EQ(bar->thumbLength, bar->height);
  EXPECT_FALSE(bar->visible);
  EXPECT_FLOAT_EQ(window.scrollY, 0.0f);
}

TEST_F(WidgetTest, FramedWindowDrawsNineQuadsInOrder) {
  WindowStyle style;
  style.cornerMaterial = engine->renderer->CreateMaterial("corner");
  style.edgeMaterial = engine->renderer->CreateMaterial("edge");
  style.fillMaterial = engine->renderer->CreateMaterial("fill");
  ListWindow* window = AddWindow(100, 100, 200, 100);
  window->windowStyle = &style;
  const auto items = Frame(0, 0, false);
  struct Quad {
    RenderMaterial* material;
    int orientation;
    float x, y, w, h;
  };
  RenderMaterial* c = style.cornerMaterial;
  RenderMaterial* e = style.edgeMaterial;
  // Corners come first, then edges, then the fill. Corners are 5 pixels square, so the edges of
  // this 200 x 100 window are 190 and 90 long and start 5 pixels in. Orientations count clockwise
  // from the top left corner or the top edge, but the left edge (3) is drawn before the bottom one
  // (2).
  const Quad expected[] = {
      {c, 0, 100, 100, 5, 5},  {c, 1, 295, 100, 5, 5},   {c, 2, 295, 195, 5, 5},
      {c, 3, 100, 195, 5, 5},  {e, 0, 105, 100, 190, 5}, {e, 1, 295, 105, 5, 90},
      {e, 3, 100, 105, 5, 90}, {e, 2, 105, 195, 190, 5}, {style.fillMaterial, 0, 105, 105, 190, 90},
  };
  // This must stop the test when it fails, since the loop indexes nine items. More items may
  // follow the frame's nine quads.
  ASSERT_GE(items.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].material, expected[i].material);
    EXPECT_EQ(items[i].orientation, expected[i].orientation);
    EXPECT_FLOAT_EQ(items[i].x, expected[i].x + 0.5f);
    EXPECT_FLOAT_EQ(items[i].y, expected[i].y + 0.5f);
    EXPECT_FLOAT_EQ(items[i].w, expected[i].w);
    EXPECT_FLOAT_EQ(items[i].h, expected[i].h);
  }
  // The style is a local of this test, while the window is not deleted here. Without this line the
  // window would keep a pointer to a style that no longer exists.
  window->windowStyle = nullptr;
}

TEST_F(WidgetTest, TextWindowLayout) {
  // Lines are 20 high and each character is 10 wide. "aaaaa bbbbb" is 11 characters, exactly 110,
  // and stays on one line; one character more wraps. At a width of 5 not even one character fits,
  // so a cut line still takes one, or the cutting would never get to the end of the word.
  FixedFont wide{20, 10.0f};
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
    bool cutLongWords = false;
  };
  const Case cases[] = {
      {"", 200, {}},
      {"aa bb <br> cc", 200, {"aa bb", "cc"}},
      {"<br> <br> dd", 200, {"", "", "dd"}},
      {"aaaaa bbbbb", 110, {"aaaaa bbbbb"}},
      {"aaaaa bbbbbb", 110, {"aaaaa", "bbbbbb"}},
      {"line\nbreak", 200, {"line break"}},
      // A word too wide for the window stands alone, with no empty line before it.
      {"wwwwwwwwwwwwwww xx", 100, {"wwwwwwwwwwwwwww", "xx"}},
      {"aa <br> wwwwwwwwwwwwwww", 100, {"aa", "wwwwwwwwwwwwwww"}},
      // Cut: the word fills lines of its own, the rest goes on with the next words; words that
      // fit are kept whole.
      {"wwwwwwwwwwwwwww xx", 100, {"wwwwwwwwww", "wwwww xx"}, true},
      {"aa wwwwwwwwwwwwwwwwwwwwwwwww", 100, {"aa", "wwwwwwwwww", "wwwwwwwwww", "wwwww"}, true},
      {"aaaaa bbbbbb", 110, {"aaaaa", "bbbbbb"}, true},
      {"wwwww", 5, {"w", "w", "w", "w", "w"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ListWindow parent("p", "", 0, 0, 300, 300, nullptr);
    auto* text = new TextWindow(&parent, c.text, &wide, 1.0f, 0, 0, c.width);
    // The flag is not a constructor argument, so the text has to be laid out again once it is set.
    text->cutLongWords = c.cutLongWords;
    text->LayoutText();
    EXPECT_EQ(text->lines, c.lines);
    // The widget's height counts 20 per line plus 21, and leaves out the gaps between lines that
    // the drawn height includes. Two lines give a height of 61 and a drawn height of 45; no lines
    // give 21 and 0.
    EXPECT_EQ(text->height, static_cast<int>(static_cast<int>(c.lines.size()) * 20 + 21.0f));
    // Drawn 5 pixels apart.
    const int count = static_cast<int>(c.lines.size());
    EXPECT_EQ(text->GetDrawnHeight(), count == 0 ? 0 : count * 20 + (count - 1) * 5);
  }
}

TEST_F(WidgetTest, TextWindowDrawsOnlyLinesInsideItsParentAndPassesTheMouseOn) {
  FixedFont wide{20, 10.0f};
  ListWindow* window = AddWindow(100, 100, 300, 50);
  Button* button = AddButton(window, "under", 0, 0);
  // The text is added after the button and lies over it, and it is enabled, so the click reaches
  // the button because the text window lets it through and not because it is disabled.
  auto* text = new TextWindow(window, "one <br> two <br> three", &wide, 1.0f, 0, 1, 300);
  text->visible = true;
  text->disabled = false;
  int clicks = 0;
  button->SetOnClick([&clicks](Button*) { ++clicks; });
  Frame(110, 105, false);
  Frame(110, 105, true);
  Frame(110, 105, false);
  EXPECT_EQ(clicks, 1);
  // Lines at 101 and 126 lie inside the 50 px high parent; the one at 151 does not.
  std::vector<std::string> printed;
  for (const auto& p : wide.printed) printed.push_back(p.text);
  ASSERT_GE(printed.size(), 2u);
  // Each of the three frames prints the lines again, so only the last two entries, those of the
  // final frame, are compared. Had "three" been drawn, it would be the last entry.
  EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()),
            (std::vector<std::string>{"one", "two"}));
}

// A widget that keeps the choice messages it is handed.
class ChoiceParent : public ListWindow {
 public:
  ChoiceParent() : ListWindow("parent", "", 0, 0, 600, 400, nullptr) {}
  // Takes only the code that the test below gives to its choice message. Everything else goes on
  // to ListWindow, so the parent still works as a window.
  void HandleEvent(Message* message) override {
    if (message->GetCode() == 800014) {
      texts.emplace_back(message->GetParamText1());
      return;
    }
    ListWindow::HandleEvent(message);
  }
  std::vector<std::string> texts;
};

TEST_F(WidgetTest, SelectWindowOpensChoosesClosesAndSendsItsChoice) {
  ChoiceParent parent;
  parent.SetVisible(true);
  auto* select = new SelectWindow("Volume", &font, 1.0f, 10, 10, 5);
  select->AddOption("0", "Off");
  select->AddOption("1", "Full");
  select->SetParent(&parent);
  // One message object serves every choice: the select window puts the chosen value into its first
  // text before sending it. SetSelectedText on the next line sends nothing, which is why the
  // parent has recorded just "0" after the first click.
  select->SetChoiceMessage(new CommandEvent(800014, select, 10, engine->GetId(), "", "", "", ""));
  select->SetSelectedText("1");
  EXPECT_STREQ(select->GetShownText(), "Full");

  select->GetOpenButton()->Click();
  ASSERT_NE(select->GetList(), nullptr);
  EXPECT_TRUE(select->GetList()->visible);
  EXPECT_FALSE(select->GetOpenButton()->visible);
  // Opening hands the option buttons to the list and hides the open button; a choice reverses the
  // visibility. The message carries the option's value ("0"), while the window shows its caption
  // ("Off").
  EXPECT_EQ(select->GetOptions()[0]->GetParent(), select->GetList());

  select->GetOptions()[0]->Click();
  EXPECT_FALSE(select->GetList()->visible);
  EXPECT_TRUE(select->GetOpenButton()->visible);
  EXPECT_STREQ(select->GetSelectedText(), "0");
  EXPECT_STREQ(select->GetShownText(), "Off");
  EXPECT_EQ(parent.texts, std::vector<std::string>{"0"});
  // The same message serves the next choice.
  select->GetOpenButton()->Click();
  select->GetOptions()[1]->Click();
  EXPECT_EQ(parent.texts, (std::vector<std::string>{"0", "1"}));
}

TEST_F(WidgetTest, OpenSelectWindowShowsItsListWithTheInitialTextAsCaption) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  auto* select = new SelectWindow("Volume", &font, 1.0f, 10, 10, 5);
  select->AddOption("0", "Off");
  select->AddOption("1", "Full");
  select->SetParent(window);
  select->SetSelectedText("1");
  // Opens the list by message instead of through the button. Though "1" is selected, the open
  // window is headed by its initial text, "Volume", and not by "Full"; the options follow in the
  // order they were added.
  select->SendMessage(select, SelectWindow::kOpen, 1, 0, 0, 0, 0);
  Frame(0, 0, false);
  std::vector<std::string> printed;
  for (const auto& p : font.printed) printed.push_back(p.text);
  EXPECT_EQ(printed, (std::vector<std::string>{"Volume", "Off", "Full"}));
}

// The initial text's length is the limit. A longer caption keeps that length less three characters
// and gets an ellipsis: with a limit of 10, 7 characters and "...". A caption of exactly 10 is
// left alone. Limits of 2 and 3 would keep -1 and 0 characters, so only the ellipsis is left, even
// where it is longer than the limit.
TEST_F(WidgetTest, SelectWindowCutsLongCaptionsToItsInitialText) {
  struct Case {
    const char* initial;
    const char* caption;
    const char* shown;
  };
  const Case cases[] = {
      {"0123456789", "abcdefghijklmno", "abcdefg..."},
      {"0123456789", "abcdefghi", "abcdefghi"},
      {"0123456789", "abcdefghij", "abcdefghij"},
      {"ab", "abcdef", "..."},  // fewer than one character kept: only the ellipsis
      {"abc", "abcdef", "..."},
      {"abcd", "abcdef", "a..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SelectWindow select(c.initial, &font, 1.0f, 0, 0, 5);
    select.AddOption("x", c.caption);
    // Stands in for a click on the option, which is named by its widget id. Only a choice made
    // this way cuts the caption.
    select.SendMessage(&select, 800007, 1, select.GetOptions()[0]->GetId(), 0, 0, 0);
    EXPECT_STREQ(select.GetShownText(), c.shown);
    // Set as a value, the caption shows whole.
    select.SetSelectedText("x");
    EXPECT_STREQ(select.GetShownText(), c.caption);
  }
}

TEST_F(WidgetTest, SelectWindowMatchesValuesWithLineBreaksAsBlanks) {
  SelectWindow select("Mode", &font, 1.0f, 0, 0, 5);
  select.AddOption("a b", "Both");
  select.SetSelectedText("a\nb");
  // What is kept is the option's own value, with the blank, not the text passed in. A text that
  // matches no option is shown as it is.
  EXPECT_STREQ(select.GetSelectedText(), "a b");
  EXPECT_STREQ(select.GetShownText(), "Both");
  select.SetSelectedText("other");
  EXPECT_STREQ(select.GetShownText(), "other");
}

// At y 90 the widget runs past the lower edge of its 100 pixel high parent and is left out whole,
// not clipped. The count of 1 at the end covers both frames, so it also shows that the first
// printed nothing.
TEST_F(WidgetTest, SelectWindowPartlyOutsideItsParentIsNotDrawn) {
  ListWindow* window = AddWindow(100, 100, 300, 100);
  auto* select = new SelectWindow("Value", &font, 1.0f, 10, 90, 5);
  select->SetParent(window);
  Frame(0, 0, false);
  EXPECT_TRUE(font.printed.empty());
  select->y = 10;
  Frame(0, 0, false);
  EXPECT_EQ(font.printed.size(), 1u);
}

TEST_F(WidgetTest, MenuPanelsAreScreensMadeOnFirstUse) {
  Menu menu(*engine, "main");
  // The menu's own panel, named at construction, can be shown without anything added to it and has
  // no screen, hence -1. The capital in "Main" makes it a different, unknown name, which is
  // refused.
  EXPECT_TRUE(menu.ShowPanel("main"));
  EXPECT_EQ(menu.GetCurrentScreen(), -1);
  EXPECT_FALSE(menu.ShowPanel("Main"));
  EXPECT_EQ(menu.GetScript(), nullptr);

  // The count taken beforehand is also the index the next screen will get, so it can be compared
  // with the menu's current screen later. Adding to a panel must leave the engine's current screen
  // alone; only ShowPanel switches, and the second window reuses the first one's screen.
  const std::int32_t screens = static_cast<std::int32_t>(engine->screens.size());
  const std::int32_t current = engine->GetCurrentScreen();
  menu.AddToPanel(new ListWindow("a", "", 0, 0, 10, 10, nullptr), "options");
  EXPECT_EQ(engine->GetCurrentScreen(), current);
  menu.AddToPanel(new ListWindow("b", "", 0, 0, 10, 10, nullptr), "options");
  EXPECT_EQ(engine->GetCurrentScreen(), current);
  EXPECT_EQ(static_cast<std::int32_t>(engine->screens.size()), screens + 1);
  EXPECT_TRUE(menu.ShowPanel("options"));
  EXPECT_EQ(menu.GetCurrentScreen(), screens);
  EXPECT_EQ(engine->windows.size(), 2u);

  menu.SetScript(new ScriptProgram());
  EXPECT_NE(menu.GetScript(), nullptr);
  EXPECT_EQ(menu.GetScript(), menu.GetScript());
}

TEST_F(WidgetTest, ListWindowDefaultsLeaveTheTypeCode) {
  ListWindow window;
  EXPECT_EQ(window.GetTypeCode(), UIWidget::kTypeCode);
  EXPECT_FLOAT_EQ(window.maximumHeight, 128.0f);
  EXPECT_STREQ(window.GetCaption(), "OK");
  EXPECT_EQ(window.width, 100);
  EXPECT_EQ(window.height, 20);
}

TEST_F(WidgetTest, ImageWidgetDrawsItsPictureTintedAndFaded) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  RenderTexture* texture = engine->renderer->CreateTexture(8, 8, 0);
  auto* image = new ImageWidget(10, 20, 64, 32, texture, nullptr);
  // The three channels differ, so a mix-up between them would show in the green value compared
  // below.
  image->normalColor = Color(0.5f, 0.25f, 1.0f);
  image->SetParent(window);
  ASSERT_NE(image->GetPicture(), nullptr);
  EXPECT_EQ(image->GetPicture()->GetTexture(), texture);
  auto items = Frame(0, 0, false);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].material, image->GetPicture());
  EXPECT_FLOAT_EQ(items[0].x, 110.5f);
  EXPECT_FLOAT_EQ(items[0].y, 120.5f);
  EXPECT_FLOAT_EQ(items[0].w, 64.0f);
  EXPECT_FLOAT_EQ(items[0].h, 32.0f);
  EXPECT_FLOAT_EQ(items[0].color.g, 0.25f);
  // Taken away with null: nothing of it is drawn, its children still are.
  image->SetImage(nullptr);
  Button* child = AddButton(image, "child", 0, 0);
  items = Frame(0, 0, false);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(font.printed.size(), 1u);
  delete child;  // only windows own their children
}

// A portrait shown, taken away and shown again (each radio line's speaker) reuses the picture it
// made: the renderer never frees a material.
TEST_F(WidgetTest, ImageWidgetShownAgainAfterNullReusesItsPicture) {
  const auto materials = [this] {
    int n = 0;
    auto* it = engine->renderer->GetMaterialIterator();
    for (; !it->AtEnd(); it->Next()) ++n;
    it->Delete(1);
    return n;
  };
  ListWindow* window = AddWindow(100, 100, 400, 300);
  auto* image = new ImageWidget(10, 20, 64, 32, nullptr, nullptr);
  image->SetParent(window);
  RenderTexture* first = engine->renderer->CreateTexture(8, 8, 0);
  RenderTexture* second = engine->renderer->CreateTexture(4, 4, 0);
  image->SetImage(first);
  RenderMaterial* picture = image->GetPicture();
  ASSERT_NE(picture, nullptr);
  // Counted once the first picture exists, so any growth must come from the swaps in the loop.
  // While the image is null GetPicture returns null, but the widget still holds the material and
  // gives it the next texture.
  const int made = materials();
  for (RenderTexture* texture : {second, first, second}) {
    image->SetImage(nullptr);
    EXPECT_EQ(image->GetPicture(), nullptr);
    image->SetImage(texture);
    EXPECT_EQ(image->GetPicture(), picture);
    EXPECT_EQ(picture->GetTexture(), texture);
  }
  EXPECT_EQ(materials(), made);
  auto items = Frame(0, 0, false);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].material, picture);
}

// The caption is centred on the icon: x is its middle, 100 + 10 + 32 = 142, printed with align 1.
// The font is 10 high, so y is 120 + (64 - 10) / 2 = 147.
TEST_F(WidgetTest, AnItemIconWithoutAPictureShowsItsCaptionCentred) {
  ListWindow* window = AddWindow(100, 100, 400, 300);
  auto* icon = new ItemIcon(10, 20, 64, 64, nullptr, &font);
  icon->caption = String("icon");
  icon->SetParent(window);
  font.printed.clear();
  EXPECT_TRUE(Frame(0, 0, false).empty());
  ASSERT_EQ(font.printed.size(), 1u);
  EXPECT_EQ(font.printed[0].text, "icon");
  EXPECT_EQ(font.printed[0].align, 1);
  EXPECT_EQ(font.printed[0].x, 100 + 10 + 32);
  EXPECT_EQ(font.printed[0].y, 100 + 20 + (64 - 10) / 2);
  // With a picture the caption is not drawn.
  icon->SetImage(engine->renderer->CreateTexture(8, 8, 0));
  font.printed.clear();
  EXPECT_EQ(Frame(0, 0, false).size(), 1u);
  EXPECT_TRUE(font.printed.empty());
}

TEST_F(WidgetTest, HoveredImageWithoutTheTooltipFontEndsTheGameWithAFailure) {
  // The block runs in a child process that is expected to exit, so the window it makes never
  // exists in this one. The image covers x 110 to 174 and y 120 to 152: the first frame keeps the
  // pointer off it, the second puts it on.
  EXPECT_EXIT(
      {
        ListWindow* window = AddWindow(100, 100, 400, 300);
        auto* image = new ImageWidget(10, 20, 64, 32, nullptr, nullptr);
        image->SetParent(window);
        Frame(0, 0, false);
        Frame(120, 130, false);
      },
      ::testing::ExitedWithCode(2), "could not find screen font \"smallfont\"");
}

TEST_F(WidgetTest, DrawingHelpers) {
  RenderScene* scene = engine->activeScene;
  // The builders return 0 when they refuse to make a list: here for too few segments, a tiny
  // radius, a grid too small for its spacing and a spacing of 1.
  EXPECT_EQ(BuildRingVertices(scene, 10.0f, 3, 1, 1, 1, Vector2D(0, 0)), 0);
  EXPECT_EQ(BuildRingVertices(scene, 0.0005f, 8, 1, 1, 1, Vector2D(0, 0)), 0);
  EXPECT_EQ(BuildGridVertices(scene, 0.5f, 100.0f, 2.0f, 2.0f, 1, 1, 1, Vector()), 0);
  EXPECT_EQ(BuildGridVertices(scene, 100.0f, 100.0f, 1.0f, 2.0f, 1, 1, 1, Vector()), 0);
  // Oversized requests are capped, not refused: 5000 segments give 2048 vertices, and the grid's
  // 1000 / 2 = 500 lines each way stop at 256, with two vertices to a line.
  const int ring = BuildRingVertices(scene, 10.0f, 5000, 1, 1, 1, Vector2D(0, 0));
  const int polygon = BuildRingVertices(scene, 10.0f, 6, 1, 1, 1, Vector2D(1, 0));
  const int grid = BuildGridVertices(scene, 1000.0f, 1000.0f, 2.0f, 2.0f, 1, 0, 0, Vector());
  RenderMaterial* material = engine->renderer->CreateMaterial("lines");
  const auto items = DrawnItems(scene, [&] {
    scene->DrawVertexList(ring, material, 0, 0);
    scene->DrawVertexList(polygon, material, 0, 0);
    scene->DrawVertexList(grid, material, 0, 0);
  });
  ASSERT_EQ(items.size(), 3u);
  // The items only refer to their vertices, which are looked up in the frame that drew them, so
  // the frame is fetched after the drawing. The items follow the order of the draw calls: ring,
  // polygon, grid.
  const plat::render::Frame& frame = *plat::render::LastFrame(engine->renderer);
  EXPECT_EQ(frame.VerticesOf(items[0]).size(), 2048u);
  const auto polygonVertices = frame.VerticesOf(items[1]);
  // The outline closes by repeating its first vertex at the end.
  EXPECT_EQ(polygonVertices.back().position.x, polygonVertices.front().position.x);
  EXPECT_EQ(polygonVertices.back().position.y, polygonVertices.front().position.y);
  EXPECT_EQ(frame.VerticesOf(items[2]).size(), 2u * (256 + 256));
  EXPECT_FLOAT_EQ(frame.VerticesOf(items[2])[2].position.x, 4.0f);

  const Color mixed = GetLevelColor(0.35f);
  EXPECT_FLOAT_EQ(mixed.r, 1.0f);
  EXPECT_NEAR(mixed.g, 0.5f, 1e-6);
  EXPECT_FLOAT_EQ(GetLevelColor(1.0f).b, 1.0f);
  EXPECT_FLOAT_EQ(GetLevelColorGreen(1.0f).r, 0.0f);
  EXPECT_FLOAT_EQ(GetLevelColor(0.1f).g, 0.0f);
  // An empty text still gets 1.5, 30 characters get 3.0, and a null argument counts as empty.
  EXPECT_DOUBLE_EQ(GetMessageDisplayTime(""), 1.5);
  EXPECT_DOUBLE_EQ(GetMessageDisplayTime(std::string(30, 'x').c_str()), 3.0);
  EXPECT_DOUBLE_EQ(GetMessageDisplayTimeOf(nullptr), 1.5);
  EXPECT_FLOAT_EQ(Clamp01(-2.0f), 0.0f);
  EXPECT_FLOAT_EQ(Clamp01(2.0f), 1.0f);
}

}  // namespace
