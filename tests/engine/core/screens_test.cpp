// Screens and window sets: creation and selection, the mouse pass (hover, takes-mouse, drags,
// bring to front), drawing with tooltips, and the window searches.
#include <algorithm>

#include "engine_fixture.h"

namespace {

class ScreensTest : public EngineTest {
 protected:
  // A top-level window at (x, y), size 100 x 100, added to the current screen.
  TestWidget* Window(const char* title, int x, int y) {
    auto* window = new TestWidget(title);
    window->x = x;
    window->y = y;
    engine->AddWindow(window);
    return window;
  }
  // A child widget of a window (deleted with the test, not by the Engine).
  TestWidget* Child(TestWidget* parent, const char* title, int x, int y, int w, int h) {
    children.push_back(std::make_unique<TestWidget>(title));
    TestWidget* child = children.back().get();
    child->x = x;
    child->y = y;
    child->width = w;
    child->height = h;
    child->SetParent(parent);
    return child;
  }
  void MouseAt(float x, float y) { engine->mousePosition = Vector2D(x, y); }

  void TearDown() override {
    for (auto& child : children) child->SetParent(nullptr);
    EngineTest::TearDown();
  }
  std::vector<std::unique_ptr<TestWidget>> children;
};

TEST_F(ScreensTest, FirstScreenIsSelectedLaterOnesAreNot) {
  const char* names[] = {"console", "game", "empty", "killed"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(engine->CreateScreen(names[i]), i);
  EXPECT_EQ(engine->GetCurrentScreen(), 0);
  EXPECT_STREQ(engine->screens[3]->name.GetText(), "killed");
}

TEST_F(ScreensTest, SelectingStoresAndLoadsWindowSets) {
  engine->CreateScreen("a");
  engine->CreateScreen("b");
  TestWidget* onA = Window("onA", 0, 0);
  engine->SelectScreen(1);
  EXPECT_TRUE(engine->windows.empty());
  TestWidget* onB = Window("onB", 0, 0);
  engine->SelectScreen(0);
  EXPECT_EQ(engine->windows, std::vector<UIWidgetPort*>{onA});
  EXPECT_EQ(onA->log, std::vector<std::string>{"change"});  // the change hook of a loaded set
  // The current index or one out of range only stores the set.
  engine->SelectScreen(0);
  engine->SelectScreen(2);
  engine->SelectScreen(-1);
  EXPECT_EQ(engine->GetCurrentScreen(), 0);
  EXPECT_EQ(onA->log.size(), 1u);
  EXPECT_EQ(engine->screens[1]->windows, std::vector<UIWidgetPort*>{onB});
  EXPECT_EQ(onA->GetParent(), engine);  // top-level windows are children of the Engine
}

TEST_F(ScreensTest, TheWindowDrawnOnTopTakesTheMouse) {
  engine->CreateScreen("s");
  TestWidget* back = Window("back", 0, 0);
  TestWidget* front = Window("front", 50, 50);
  MouseAt(60, 60);
  engine->UpdateWindows();
  EXPECT_EQ(engine->hoveredWidget, front);
  EXPECT_TRUE(front->hovered);
  EXPECT_EQ(front->log.back(), "input");
  EXPECT_TRUE(back->log.empty());

  // Without the takes-mouse flag nobody gets it, not even a parent that would.
  TestWidget* label = Child(front, "label", 55, 55, 10, 10);
  label->takesMouse = false;
  engine->UpdateWindows();
  EXPECT_EQ(engine->hoveredWidget, nullptr);

  // A hidden or disabled widget is not hit; the search goes down to the child that is.
  label->visible = false;
  TestWidget* button = Child(front, "button", 55, 55, 10, 10);
  engine->UpdateWindows();
  EXPECT_EQ(engine->hoveredWidget, button);
}

TEST_F(ScreensTest, HeldButtonKeepsTheHoverAndRaisesMovableWindows) {
  engine->CreateScreen("s");
  TestWidget* a = Window("a", 0, 0);
  TestWidget* b = Window("b", 200, 0);
  a->movable = true;
  MouseAt(10, 10);
  engine->UpdateWindows();
  ASSERT_EQ(engine->hoveredWidget, a);

  engine->keyStates[262] = 1;  // primary button pressed on a, then held
  engine->UpdateWindows();
  MouseAt(210, 10);  // over b now
  engine->UpdateWindows();
  EXPECT_EQ(engine->hoveredWidget, a);
  EXPECT_EQ(engine->windows, (std::vector<UIWidgetPort*>{b, a}));
  EXPECT_EQ(engine->screens[0]->windows, engine->windows);

  // A drag keeps the mouse even when the button is up.
  engine->keyStates[262] = 0;
  a->dragging = true;
  engine->UpdateWindows();
  EXPECT_EQ(engine->hoveredWidget, a);

  // A disabled hovered widget is dropped at the next pass, also while the button is held.
  a->dragging = false;
  MouseAt(10, 10);
  engine->keyStates[262] = 1;
  engine->UpdateWindows();
  ASSERT_EQ(engine->hoveredWidget, a);
  a->disabled = true;
  engine->UpdateWindows();
  EXPECT_EQ(engine->hoveredWidget, nullptr);
}

// A slow frame reads the pointer's move onto a widget and the press together: the press is the
// widget's under the pointer, not the one the pointer left.
TEST_F(ScreensTest, APressReadWithThePointersMoveGoesToTheWidgetUnderThePointer) {
  engine->CreateScreen("s");
  TestWidget* a = Window("a", 0, 0);
  TestWidget* b = Window("b", 200, 0);
  MouseAt(10, 10);
  engine->UpdateWindows();
  ASSERT_EQ(engine->hoveredWidget, a);

  engine->keyStates[262] = 1;
  MouseAt(210, 10);
  engine->UpdateWindows();
  EXPECT_EQ(engine->hoveredWidget, b);
  EXPECT_TRUE(b->hovered);
  EXPECT_EQ(b->log.back(), "input");
  EXPECT_FALSE(a->hovered);
}

TEST_F(ScreensTest, BringToFrontMovesTheTopLevelWindowAndTheWidget) {
  engine->CreateScreen("s");
  TestWidget* a = Window("a", 0, 0);
  TestWidget* b = Window("b", 0, 0);
  TestWidget* first = Child(a, "first", 0, 0, 5, 5);
  TestWidget* second = Child(a, "second", 0, 0, 5, 5);
  engine->BringToFront(first);
  EXPECT_EQ(engine->windows, (std::vector<UIWidgetPort*>{b, a}));
  ASSERT_EQ(a->GetChildCount(), 2);
  EXPECT_EQ(a->GetChildren()[0], second);
  EXPECT_EQ(a->GetChildren()[1], first);
  engine->BringToFront(nullptr);
  TestWidget stray("stray");
  engine->BringToFront(&stray);  // not in the set: the order stays
  EXPECT_EQ(engine->windows, (std::vector<UIWidgetPort*>{b, a}));
}

TEST_F(ScreensTest, DrawingUpdatesAllThenDrawsAllThenTheTooltip) {
  engine->SetActiveScene(engine->renderer->CreateScene());
  TestFont font;
  engine->tooltipFont = &font;
  engine->tooltipText = "tip";
  engine->DrawWindows(nullptr);  // no screen, no windows: nothing, the tooltip stays pending
  EXPECT_EQ(engine->tooltipFont, &font);

  engine->CreateScreen("s");
  TestWidget* a = Window("a", 0, 0);
  TestWidget* b = Window("b", 0, 0);
  engine->DrawWindows(nullptr);
  EXPECT_EQ(a->log, (std::vector<std::string>{"update", "draw"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"update", "draw"}));
  ASSERT_EQ(font.printed.size(), 1u);
  EXPECT_EQ(engine->tooltipFont, nullptr);

  a->log.clear();
  b->log.clear();
  engine->DrawWindows(b);  // one window only
  EXPECT_TRUE(a->log.empty());
  EXPECT_EQ(b->log.size(), 2u);
  TestWidget stray("stray");
  engine->DrawWindows(&stray);  // not in the set: nothing
  EXPECT_TRUE(stray.log.empty());
}

TEST_F(ScreensTest, TooltipStaysInsideTheScreen) {
  RenderScene* scene = engine->renderer->CreateScene();
  engine->SetActiveScene(scene);
  TestFont font;  // 8 pixels per character, 16 high
  struct Case {
    int x, y;
    const char* text;
    int boxX, boxY;
  };
  const Case cases[] = {
      {100, 100, "tip", 100, 100},
      {1010, 100, "tip", 1024 - 4 - 24, 100},  // moved left to end at the right edge
      {100, 760, "tip", 100, 768 - 4 - 16},    // moved up
      {-30, -5, "tip", 0, 0},
  };
  for (const Case& c : cases) {
    font.printed.clear();
    const auto items = DrawnItems(scene, [&] { engine->DrawTooltip(&font, c.x, c.y, c.text); });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].x, c.boxX + 0.5f) << c.x;
    EXPECT_FLOAT_EQ(items[0].y, c.boxY + 0.5f) << c.y;
    EXPECT_FLOAT_EQ(items[0].w, 28.0f);
    ASSERT_EQ(font.printed.size(), 1u);
    EXPECT_EQ(font.printed[0].x, c.boxX + 2);
  }
  font.printed.clear();
  engine->DrawTooltip(&font, 0, 0, "");
  engine->DrawTooltip(nullptr, 0, 0, "tip");
  engine->DrawTooltip(&font, 0, 0, nullptr);
  EXPECT_TRUE(font.printed.empty());
}

TEST_F(ScreensTest, SpeakerStaticOverThePictureWindow) {
  RenderScene* scene = engine->renderer->CreateScene();
  engine->SetActiveScene(scene);
  engine->renderer->CreateMaterial("videograin-add");
  engine->renderer->CreateMaterial("videograin-mul");
  engine->LoadVideoGrain();
  engine->CreateScreen("hud");
  TestWidget* panel = Window("panel", 10, 20);
  TestWidget* picture = Child(panel, "picture", 30, 40, 64, 48);
  engine->hudSpeakerPicture = picture;
  const auto items = DrawnItems(scene, [&] { engine->DrawWindows(nullptr); });
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].material, engine->grainAdditiveMaterial);
  EXPECT_FLOAT_EQ(items[0].x, 30.0f);
  EXPECT_FLOAT_EQ(items[0].w, 64.0f);

  panel->disabled = true;  // the picture's window is off: no static
  EXPECT_TRUE(DrawnItems(scene, [&] { engine->DrawWindows(nullptr); }).empty());
}

TEST_F(ScreensTest, WindowsAreFoundByTitleOrIdOneLevelDown) {
  engine->CreateScreen("one");
  TestWidget* panel = Window("menuwin-main", 0, 0);
  TestWidget* item = Child(panel, "start", 0, 0, 5, 5);
  TestWidget* deep = Child(item, "deep", 0, 0, 5, 5);
  engine->CreateScreen("two");
  engine->SelectScreen(1);
  TestWidget* other = Window("other", 0, 0);

  EXPECT_EQ(engine->FindWindowByName("menuwin-main", nullptr), panel);
  EXPECT_EQ(engine->FindWindowByName("start", nullptr), item);
  EXPECT_EQ(engine->FindWindowByName("other", nullptr), other);
  EXPECT_EQ(engine->FindWindowByName("deep", nullptr), nullptr);
  EXPECT_EQ(engine->FindWindowByName("start", panel), item);
  EXPECT_EQ(engine->FindWindowByName("menuwin-main", panel), nullptr);
  EXPECT_EQ(engine->FindWindowById(item->GetId(), nullptr), item);
  EXPECT_EQ(engine->FindWindowById(deep->GetId(), item), deep);
  EXPECT_EQ(engine->FindWindowById(-5, nullptr), nullptr);
}

TEST_F(ScreensTest, DirectionKeys) {
  struct Case {
    int key;
    int direction;
    bool active;
  };
  const Case cases[] = {{42, 1, true},   {54, 1, true},  {56, -1, true}, {184, -1, true},
                        {42, -1, false}, {56, 1, false}, {42, 0, false}, {56, 2, false}};
  for (const Case& c : cases) {
    std::fill(std::begin(engine->keyStates), std::end(engine->keyStates), 0);
    engine->keyStates[c.key] = 1;
    EXPECT_EQ(engine->IsDirectionActive(c.direction), c.active) << c.key << " " << c.direction;
  }
}

}  // namespace
