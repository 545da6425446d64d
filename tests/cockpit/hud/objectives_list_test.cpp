// The "Objectives" window's lines: the open objectives of the tree indented by depth, coloured
// and marked by status, wrapped lines pushing the next one down, the lazy first build, a
// missing font, the refresh that every objective change asks for, and the lines scrolled up to
// the current objectives when they reach below the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/objectives_list.h"
#include "cockpit/player_action.h"
#include "core/config_block.h"
#include "mission/objective.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/hud/recording_font.h"
#include "ui/link/engine_interface_host.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/text_window.h"

namespace {

bool SameLineColour(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

class ObjectivesListTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    window = new ListWindow("ow", "", 10, 10, 350, 400, nullptr);
    window->marginLeft = 8.0f;
    window->marginTop = 24.0f;
    window->marginRight = 8.0f;
  }

  void TearDown() override {
    engine->actionCallback = nullptr;
    delete window;
    engine->DestroyObjectives();
    CockpitTest::TearDown();
  }

  void AddFont() { EngineInterfaceHost(*engine).GetFontTable().Add(new RecordingFont(), "arial"); }

  // An objective from its block's lines; one without a known parent joins the Engine's list.
  Objective* Make(const std::string& lines) {
    std::string text;
    for (char c : lines) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ConfigBlock block(true);
    ParseConfigBlock(&block, String(("type=objective\r\n" + text + "\r\n").c_str()));
    auto* objective = new Objective(&block, "");
    if (!objective->GetParentObjective()) engine->AddObjective(objective);
    return objective;
  }

  struct Line {
    std::string text;
    int x, y, width;
  };
  std::vector<Line> Lines(const ObjectivesList& list) const {
    std::vector<Line> lines;
    for (const TextWindow* line : list.GetLines()) {
      lines.push_back({line->text.GetText(), line->x, line->y, line->width});
    }
    return lines;
  }

  ListWindow* window = nullptr;
};

TEST_F(ObjectivesListTest, OpenObjectivesIndentedByDepthAndColouredByStatus) {
  AddFont();
  Make("name=p\ndescription=Parent\nopen=1");
  Make("name=a\nparent=p\ndescription=Alpha\nopen=1\ncompleted=1");
  Make("name=a1\nparent=a\ndescription=Deep\nopen=1");
  Objective* b = Make("name=b\nparent=p\ndescription=Beta\nopen=1");
  Make("name=c\nparent=p\ndescription=Hidden");
  Make("name=c1\nparent=c\ndescription=Under the hidden one\nopen=1");
  Objective* d = Make("name=d\ndescription=Delta\nopen=1\ncompleted=1");
  Make("name=e\ndescription=Closed\n");
  b->Fail("");
  d->Fail("");  // completed wins
  auto* list = new ObjectivesList(window);
  EXPECT_EQ(list->width, 350);
  EXPECT_EQ(list->height, 400);
  list->Refresh();

  // x = 20 per level + the left margin; y from the top margin, 15 (font + 5) a line; the width
  // is what is left inside the right margin.
  const std::vector<Line> lines = Lines(*list);
  ASSERT_EQ(lines.size(), 5u);
  struct Expected {
    const char* text;
    int x, y;
    Color normal, hover;
  };
  const Color grey(0.8f, 0.8f, 0.8f), white(1, 1, 1), green(0, 1, 0), yellow(1, 1, 0);
  const Color red(1, 0, 0), orange(1, 0.5f, 0);
  const Expected expected[] = {{"Parent", 28, 24, grey, white},
                               {"Alpha (completed)", 48, 39, green, yellow},
                               {"Deep", 68, 54, grey, white},
                               {"Beta (failed)", 48, 69, red, orange},
                               {"Delta (completed)", 28, 84, green, yellow}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(lines[i].text, expected[i].text);
    EXPECT_EQ(lines[i].x, expected[i].x);
    EXPECT_EQ(lines[i].y, expected[i].y);
    EXPECT_EQ(lines[i].width, 350 - (8 + 8 + expected[i].x));
    const TextWindow& line = *list->GetLines()[i];
    EXPECT_EQ(line.GetParent(), window);
    EXPECT_TRUE(line.fixed);
    EXPECT_TRUE(SameLineColour(line.normalColor, expected[i].normal));
    EXPECT_TRUE(SameLineColour(line.textColor, expected[i].normal));
    EXPECT_TRUE(SameLineColour(line.hoverColor, expected[i].hover));
    EXPECT_TRUE(SameLineColour(line.clickColor, expected[i].hover));
  }
}

TEST_F(ObjectivesListTest, AWrappedDescriptionPushesTheNextLineDownByItsLines) {
  AddFont();
  // 8 pixels a character in a 306 pixel line: this one takes two lines.
  Make("name=long\ndescription=Escort the freighters past the minefield and then dock\nopen=1");
  Make("name=next\ndescription=Next\nopen=1");
  auto* list = new ObjectivesList(window);
  list->Refresh();
  ASSERT_EQ(list->GetLines().size(), 2u);
  EXPECT_EQ(list->GetLines()[0]->GetLineCount(), 2);
  EXPECT_EQ(list->GetLines()[1]->y, 24 + 2 * 15);
}

TEST_F(ObjectivesListTest, BuiltOnTheFirstDrawAndReplacedByEachRefresh) {
  AddFont();
  Make("name=o\ndescription=Patrol\nopen=1");
  auto* list = new ObjectivesList(window);
  EXPECT_TRUE(list->GetLines().empty());
  window->Draw(engine);
  ASSERT_EQ(list->GetLines().size(), 1u);
  const std::int32_t children = window->GetChildCount();
  list->Refresh();
  list->Refresh();
  EXPECT_EQ(list->GetLines().size(), 1u);
  EXPECT_EQ(window->GetChildCount(), children);
  // An empty objective list leaves the window with the list alone.
  engine->DestroyObjectives();
  list->Refresh();
  EXPECT_TRUE(list->GetLines().empty());
  EXPECT_EQ(std::count(window->children.begin(), window->children.end(), list), 1);
  EXPECT_EQ(std::count(window->children.begin(), window->children.end(), nullptr) + 1,
            window->GetChildCount());
}

TEST_F(ObjectivesListTest, WithoutTheFontNothingIsBuiltUntilItExists) {
  Make("name=o\ndescription=Patrol\nopen=1");
  auto* list = new ObjectivesList(window);
  list->Refresh();
  window->Draw(engine);
  EXPECT_TRUE(list->GetLines().empty());
  AddFont();
  list->Refresh();
  EXPECT_EQ(list->GetLines().size(), 1u);
}

TEST_F(ObjectivesListTest, AnObjectiveChangeRefreshesTheList) {
  AddFont();
  Objective* o = Make("name=o\ndescription=Patrol\nopen=1");
  HudObjectivesList = new ObjectivesList(window);
  HudObjectivesList->Refresh();
  engine->actionCallback = PerformPlayerAction;
  o->Complete("");
  ASSERT_EQ(HudObjectivesList->GetLines().size(), 1u);
  EXPECT_STREQ(HudObjectivesList->GetLines()[0]->text.GetText(), "Patrol (completed)");
}

// With the window's 400 pixels and its top margin of 24, the lines have 352 pixels below the
// list's own top margin: 23 lines of 15 pixels show. Longer lists scroll up to the first line of
// an objective still to do (a step left open under a finished objective is not one), or less far
// when the last line fits all the same, or, with nothing left to do, as far as shows the last
// line; the lines scrolled past the top are hidden.
TEST_F(ObjectivesListTest, LinesReachingBelowTheWindowScrollUpToTheCurrentObjectives) {
  AddFont();
  struct Case {
    const char* name;
    int finished;      // finished top-level objectives first, the first with an open step
    int currentSteps;  // then a current objective with that many open steps (-1: none)
    const char* firstShown;
  };
  const Case cases[] = {
      {"all fit", 5, 2, "Old 0 (completed)"},
      {"earlier mission above", 30, 1, "Old 9 (completed)"},
      {"current one's steps taller than the window", 30, 30, "Current"},
      {"nothing left to do", 40, -1, "Old 17 (completed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* listWindow = new ListWindow("ow", "", 10, 10, 350, 400, nullptr);
    listWindow->marginTop = 24.0f;
    listWindow->visible = true;
    for (int i = 0; i < c.finished; ++i) {
      const std::string number = std::to_string(i);
      Make("name=old" + number + "\ndescription=Old " + number + "\nopen=1\ncompleted=1");
      if (i == 0) Make("name=left\nparent=old0\ndescription=Left open\nopen=1");
    }
    if (c.currentSteps >= 0) Make("name=now\ndescription=Current\nopen=1");
    for (int i = 0; i < c.currentSteps; ++i) {
      Make("name=step" + std::to_string(i) + "\nparent=now\ndescription=Step\nopen=1");
    }
    auto* list = new ObjectivesList(listWindow);
    list->Refresh();

    std::vector<std::string> shown;
    for (const TextWindow* line : list->GetLines()) {
      if (!line->visible) {
        EXPECT_TRUE(shown.empty()) << "a hidden line below a shown one";
        continue;
      }
      shown.push_back(line->text.GetText());
      // The current objective and, when they fit, the lines after it are drawn: their text ends
      // above the window's bottom edge.
      if (shown.size() == 1 || c.currentSteps < 30) {
        EXPECT_LT(line->y + 24 + line->GetDrawnHeight(), 400) << line->text.GetText();
      }
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), c.firstShown);
    EXPECT_EQ(list->GetLines()[list->GetLines().size() - shown.size()]->y, 24);
    delete listWindow;
    engine->DestroyObjectives();
  }
}

}  // namespace
