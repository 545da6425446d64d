#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "core/named_hash_table.h"
#include "engine/console/text_panel.h"
#include "engine/input/keyb3.h"
#include "fake_presentation.h"
#include "object/message.h"
#include "platform/input/device_state.h"
#include "platform/input/scripted_input.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "platform/win/clock.h"

namespace {

// DirectInput scan codes.
constexpr int kV = 47, kA = 30, kR = 19, kS = 31, kK = 37, kE = 18, kY = 21;
constexpr int kEnter = 28, kBackspace = 14, kLeftShift = 42, kLeftAlt = 56;
constexpr int kUp = 200, kLeft = 203, kRight = 205, kDown = 208, k9 = 10;

class ConsoleWindowTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    Keyb3Init(engine->renderer->GetWindowHandle(), KEYB3_KEYBOARD | KEYB3_MOUSE);
  }
  void TearDown() override {
    delete engine->fontTable;
    engine->fontTable = nullptr;
    Keyb3Reset();
    plat::input::Devices().Reset();
    ConsoleFixture::TearDown();
  }

  // Defines the console font "arial18".
  void AddConsoleFont() {
    engine->fontTable = new NamedHashTable<FontPort>(5, false);
    engine->fontTable->Add(&font, "arial18");
  }

  // One pass of the command line with these keys held, after frame seconds dt. Keys not held
  // before are pressed in the order given (so a Shift given first shifts the keys after it) and
  // type what the US layout gives (read by the input library, which sets what keys type).
  void Keys(std::initializer_list<int> held, float dt = 0.04f) {
    for (int code = 0; code < plat::input::kKeyCount; ++code) {
      if (std::find(held.begin(), held.end(), code) == held.end()) keyboard.KeyUp(code);
    }
    for (int code : held) keyboard.KeyDown(code);
    Keyb3Poll();
    for (int& state : engine->keyStates) state = 0;
    for (int code : held) engine->keyStates[code] = 1;
    ++engine->keyStateRefreshes;
    engine->frameSeconds = dt;
    console->GetCommandLine().HandleKeyInput();
  }
  void Type(std::initializer_list<int> codes) {
    for (int code : codes) {
      Keys({code});
      Keys({});
    }
  }
  std::string CommandText() { return console->GetCommandLine().GetCommandText().GetText(); }

  FakeFont font{18};
  plat::input::ScriptedInput keyboard;
};

TEST_F(ConsoleWindowTest, LineMetricsFollowTheFontAndTheScreen) {
  // Before any font: line height 10 on a 768-pixel screen.
  EXPECT_FLOAT_EQ(console->GetLineHeight(), 10.0f);
  EXPECT_EQ(console->GetVisibleLineCount(), 74);
  AddConsoleFont();
  console->Draw();
  EXPECT_FLOAT_EQ(console->GetLineHeight(), 21.0f);
  EXPECT_EQ(console->GetVisibleLineCount(), 34);
}

// The view follows the newest line: the scroll offset grows once the lines pass the visible
// count, and the drawing starts at line (offset - 1).
TEST_F(ConsoleWindowTest, PrintingScrollsAndDrawShowsTheNewestLines) {
  AddConsoleFont();
  console->Draw();
  const std::int32_t before = console->GetLineCount();
  for (int i = 0; i < 40; ++i) console->Print(("line " + std::to_string(i)).c_str());
  EXPECT_EQ(console->GetScrollOffset(), before + 40 - 34);
  font.prints.clear();
  console->Draw();
  // 35 lines and the prompt.
  ASSERT_EQ(font.prints.size(), 36u);
  EXPECT_EQ(font.prints.front().y, 0);
  EXPECT_EQ(font.prints[34].text, "line 39");
  EXPECT_EQ(font.prints[34].y, 34 * 21);
  EXPECT_EQ(font.prints.back().text, "cmd:");
  EXPECT_EQ(font.prints.back().y, 35 * 21);
  EXPECT_EQ(font.prints.back().highlight, 3);
}

// Printing without end (a script or command file in a loop) keeps the newest lines only: the
// fuzzed console ran out of memory after 62,000 inputs kept every line.
TEST_F(ConsoleWindowTest, OnlyTheNewestLinesAreKept) {
  AddConsoleFont();
  console->Draw();
  const int printed = static_cast<int>(Console::kMaxLines) + 50;
  for (int i = 0; i < printed; ++i) console->Print(("line " + std::to_string(i)).c_str());
  ASSERT_EQ(console->GetLineCount(), static_cast<std::int32_t>(Console::kMaxLines));
  EXPECT_STREQ(console->GetLine(0).text.GetText(), "line 50");
  EXPECT_EQ(std::string(console->GetLine(console->GetLineCount() - 1).text.GetText()),
            "line " + std::to_string(printed - 1));
  EXPECT_EQ(console->GetScrollOffset(), console->GetLineCount() - 34);
  font.prints.clear();
  console->Draw();
  ASSERT_EQ(font.prints.size(), 36u);
  EXPECT_EQ(font.prints[34].text, "line " + std::to_string(printed - 1));
}

// While loading, a printed line draws the console when 100 ms have passed since the last line
// drew it; the lines in between show with the next drawing.
TEST_F(ConsoleWindowTest, LinesPrintedInQuickSuccessionShareADrawing) {
  AddConsoleFont();
  plat::ManualClock clock(5000);
  plat::SetClock(&clock);
  delete engine->console;
  engine->console = console = new Console();
  console->liveRedraw = false;
  const auto drawnLines = [this] {
    int lines = 0;
    for (const FakeFont::PrintCall& call : font.prints) lines += call.text.rfind("step", 0) == 0;
    font.prints.clear();
    return lines;
  };
  struct Step {
    std::uint32_t advanceMs;
    int drawnLines;  // the lines a drawing showed, 0 when the line drew nothing
  };
  const Step steps[] = {{0, 1}, {0, 0}, {99, 0}, {1, 4}, {50, 0}, {60, 6}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    clock.Advance(steps[i].advanceMs);
    console->Print(("step " + std::to_string(i)).c_str());
    EXPECT_EQ(drawnLines(), steps[i].drawnLines) << i;
  }
  plat::SetClock(nullptr);
}

// Once the player has quit, lines printed while loading draw nothing more.
TEST_F(ConsoleWindowTest, AfterAQuitLoadingLinesDrawNothing) {
  AddConsoleFont();
  plat::ManualClock clock(5000);
  plat::SetClock(&clock);
  delete engine->console;
  engine->console = console = new Console();
  console->loading = true;
  console->Print("before the quit");
  EXPECT_FALSE(font.prints.empty());
  font.prints.clear();
  engine->quitRequested = true;
  for (int i = 0; i < 3; ++i) {
    clock.Advance(200);
    console->Print("after the quit");
  }
  EXPECT_TRUE(font.prints.empty());
  plat::SetClock(nullptr);
}

// Lines printed before the console had a font are drawn in its font, each on a row of its own.
TEST_F(ConsoleWindowTest, LinesPrintedBeforeAFontTakeTheirOwnRows) {
  const std::int32_t first = console->GetLineCount();
  console->Print("early one");
  console->Print("early two");
  EXPECT_EQ(console->GetLine(first).font, nullptr);
  AddConsoleFont();
  console->Print("late");
  console->Draw();
  std::vector<int> rows;
  for (const FakeFont::PrintCall& call : font.prints) rows.push_back(call.y);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 21) << i;
}

TEST_F(ConsoleWindowTest, EmptyConsoleDrawsOnlyThePromptOneRowDown) {
  AddConsoleFont();
  // A console of its own, without the lines start-up printed.
  delete engine->console;
  engine->console = console = new Console();
  console->liveRedraw = console->loading = false;
  console->Draw();
  ASSERT_EQ(font.prints.size(), 1u);
  EXPECT_EQ(font.prints[0].text, "cmd:");
  EXPECT_EQ(font.prints[0].y, 21);
}

TEST_F(ConsoleWindowTest, WithoutAFontNothingIsDrawn) {
  console->Print("still kept");
  console->Draw();
  EXPECT_TRUE(font.prints.empty());
  EXPECT_EQ(console->GetLine(console->GetLineCount() - 1).text, "still kept");
}

// The loading flag holds the camera still and covers the screen with the loading picture; the
// default picture stands in the top right corner, 4 pixels from the right edge.
TEST_F(ConsoleWindowTest, LoadingHoldsTheCameraAndShowsTheLoadingPicture) {
  AddConsoleFont();
  engine->activeScene = console->scene;
  RenderMaterial* loadingPicture = engine->renderer->CreateMaterial("console-loading");
  loadingPicture->SetTexture(engine->renderer->CreateTexture(4, 4));
  RenderMaterial* defaultPicture = engine->renderer->CreateMaterial("console-default");
  RenderCamera* camera = console->scene->GetCamera();
  const auto find = [this](RenderImage* image) -> const plat::render::Item2D* {
    for (const auto& item : plat::render::LastFrame(engine->renderer)->items) {
      if (item.image == image) return &item;
    }
    return nullptr;
  };

  console->loading = true;
  const Vector before = camera->GetViewDirection();
  console->Draw();
  EXPECT_EQ(camera->GetViewDirection().x, before.x);
  EXPECT_EQ(camera->GetViewDirection().y, before.y);
  EXPECT_EQ(camera->GetViewDirection().z, before.z);
  const plat::render::Item2D* cover = find(loadingPicture);
  ASSERT_NE(cover, nullptr);
  EXPECT_FLOAT_EQ(cover->x, 0.0f);
  EXPECT_FLOAT_EQ(cover->y, 0.0f);
  EXPECT_FLOAT_EQ(cover->w, 1024.0f);
  EXPECT_FLOAT_EQ(cover->h, 768.0f);
  const plat::render::Item2D* corner = find(defaultPicture);
  ASSERT_NE(corner, nullptr);
  EXPECT_FLOAT_EQ(corner->x, 764.5f);
  EXPECT_FLOAT_EQ(corner->w, 256.0f);
  EXPECT_FLOAT_EQ(corner->h, 256.0f);

  console->loading = false;
  console->Draw();
  EXPECT_NE(camera->GetViewDirection().x, before.x) << "the camera turns once loading ends";
  EXPECT_EQ(find(loadingPicture), nullptr);
  EXPECT_NE(find(defaultPicture), nullptr);
}

// While loading, the still scene is drawn once into a picture that stands in for it on the
// following loading frames; a changed view makes a new picture, and the end of loading brings
// the scene's own pass back.
TEST_F(ConsoleWindowTest, LoadingFramesReuseOnePictureOfTheStillScene) {
  AddConsoleFont();
  IHalcyx3D* renderer = engine->renderer;
  RenderCamera* camera = console->scene->GetCamera();
  const auto targetPasses = [renderer] {
    return plat::render::GetFrameLog(renderer).renderTargetPasses;
  };
  const auto backdrop = [renderer]() -> RenderImage* {
    const plat::render::Frame* frame = plat::render::LastFrame(renderer);
    if (!frame || !frame->passes.empty() || frame->items.empty()) return nullptr;
    return frame->items.front().image;
  };

  console->loading = true;
  const std::uint64_t before = targetPasses();
  console->Print("one");
  RenderImage* picture = backdrop();
  ASSERT_NE(picture, nullptr);
  console->Print("two");
  console->Draw();
  EXPECT_EQ(targetPasses(), before + 1);
  EXPECT_EQ(backdrop(), picture);
  const plat::render::Item2D& item = plat::render::LastFrame(renderer)->items.front();
  EXPECT_FLOAT_EQ(item.w, 1024.0f);
  EXPECT_FLOAT_EQ(item.h, 768.0f);

  camera->SetPosition(camera->GetPosition() + Vector(1.0f, 0.0f, 0.0f));
  console->Draw();
  EXPECT_EQ(targetPasses(), before + 2) << "a moved camera needs a new picture";
  console->Draw();
  EXPECT_EQ(targetPasses(), before + 2);

  console->loading = false;
  console->Draw();
  EXPECT_EQ(targetPasses(), before + 2);
  ASSERT_EQ(plat::render::LastFrame(renderer)->passes.size(), 1u);
  EXPECT_EQ(plat::render::LastFrame(renderer)->passes[0].scene, console->scene);
}

// Paging moves the view by a quarter of the visible lines on a fresh press of Up or Down while
// Left Alt is held, and stays within the lines.
class ConsolePagingTest : public ConsoleWindowTest {
 protected:
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    AddConsoleFont();
    // A console of its own, without the lines start-up printed: 34 lines fit, a page is 8.
    delete engine->console;
    engine->console = console = new Console();
    console->liveRedraw = console->loading = false;
  }

  void PrintLines(int count) {
    for (int i = 0; i < count; ++i) console->Print(("line " + std::to_string(i)).c_str());
  }
  // Draws once with the key freshly pressed (or held since the last poll) and Left Alt as given.
  void Page(int code, bool alt, bool fresh = true) {
    if (fresh) {
      input.KeyUp(code);
      Keyb3Poll();
    }
    input.KeyDown(code);
    Keyb3Poll();
    engine->keyStates[kLeftAlt] = alt ? 1 : 0;
    console->Draw();
  }
  plat::input::ScriptedInput input;
};

TEST_F(ConsolePagingTest, AltWithAFreshUpOrDownPagesWithinTheLines) {
  PrintLines(100);
  ASSERT_EQ(console->GetScrollOffset(), 66);
  struct Step {
    const char* name;
    int code;
    bool alt;
    bool fresh;
    std::int32_t offset;
  };
  const Step steps[] = {
      {"Alt and Up: a page back", kUp, true, true, 58},
      {"Up held: no repeat", kUp, true, false, 58},
      {"Up without Alt: no paging", kUp, false, true, 58},
      {"Alt and Down: a page forward", kDown, true, true, 66},
      {"Down at the newest lines: stays", kDown, true, true, 66},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Page(step.code, step.alt, step.fresh);
    EXPECT_EQ(console->GetScrollOffset(), step.offset);
  }
  for (int i = 0; i < 10; ++i) Page(kUp, true);
  EXPECT_EQ(console->GetScrollOffset(), 0) << "paging back stops at the oldest line";
  font.prints.clear();
  console->Draw();
  ASSERT_FALSE(font.prints.empty());
  EXPECT_EQ(font.prints.front().text, "line 0");
}

TEST_F(ConsolePagingTest, FewLinesOrATinyScreenDoNotPage) {
  PrintLines(10);
  Page(kDown, true);
  EXPECT_EQ(console->GetScrollOffset(), 0);

  // 100 pixels hold 2 lines of 21: a quarter page is 0.
  engine->screenHeight = 100;
  console->RecalcLines();
  ASSERT_EQ(console->GetVisibleLineCount(), 2);
  ASSERT_EQ(console->GetScrollOffset(), 8);
  Page(kUp, true);
  EXPECT_EQ(console->GetScrollOffset(), 8);
}

// Offsets 0 and 1 both start the drawing at the oldest line.
TEST_F(ConsolePagingTest, TheFirstLineBelowTheOffsetIsDrawnFirst) {
  for (int lines : {34, 35}) {
    SCOPED_TRACE(lines);
    delete engine->console;
    engine->console = console = new Console();
    console->liveRedraw = console->loading = false;
    PrintLines(lines);
    ASSERT_EQ(console->GetScrollOffset(), lines - 34);
    font.prints.clear();
    console->Draw();
    ASSERT_FALSE(font.prints.empty());
    EXPECT_EQ(font.prints.front().text, "line 0");
    EXPECT_EQ(font.prints.front().y, 0);
  }
}

// The command event of a typed line is echoed in the current colour, clears the command line
// and runs the line once.
TEST_F(ConsoleWindowTest, CommandEventEchoesAndRunsTheLine) {
  console->SetColor(kYellow);
  const std::int32_t first = console->GetLineCount();
  CommandEvent event(800011, nullptr, 1, 0, "echo hi", nullptr, nullptr, nullptr);
  console->HandleEvent(&event);
  const std::vector<PrintedLine> lines = LinesFrom(first);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "echo hi");
  EXPECT_TRUE(SameColor(lines[0].color, kYellow));
  EXPECT_EQ(lines[1].text, "hi");
  EXPECT_EQ(event.GetHops(), 0);

  CommandEvent other(800012, nullptr, 1, 0, "echo no", nullptr, nullptr, nullptr);
  console->HandleEvent(&other);
  EXPECT_EQ(console->GetLineCount(), first + 2);
}

TEST_F(ConsoleWindowTest, TypingEditsTheLineAtTheCursor) {
  Type({kV, kR, kS});
  EXPECT_EQ(CommandText(), "vrs");
  Type({kLeft, kLeft, kA});
  EXPECT_EQ(CommandText(), "vars");
  EXPECT_EQ(console->GetCommandLine().GetCursor(), 2);
  Type({kRight, kRight, kRight, kBackspace});
  EXPECT_EQ(CommandText(), "var");
  Type({kLeft, kLeft, kLeft, kLeft, kBackspace});
  EXPECT_EQ(CommandText(), "var");
  Keys({kLeftShift, kK});
  Keys({});
  Keys({kLeftShift, k9});
  EXPECT_EQ(CommandText(), "K(var") << "keys type what the layout gives with Shift";
}

TEST_F(ConsoleWindowTest, EnterSendsTheLineAndHistoryRecallsIt) {
  Type({kV, kA, kR, kS, kLeft, kLeft});
  Type({kUp});
  EXPECT_EQ(CommandText(), "vars") << "an empty history leaves the line";
  EXPECT_EQ(console->GetCommandLine().GetCursor(), 4) << "and puts the cursor at its end";
  const std::int32_t first = console->GetLineCount();
  Type({kEnter});
  const std::vector<PrintedLine> lines = LinesFrom(first);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "vars");
  EXPECT_EQ(lines[1].text, "vid_xres: '1024'");
  EXPECT_EQ(CommandText(), "");
  Type({kK, kE, kY, kS, kEnter});
  // Up recalls the entry before the newest, Down the newest.
  Type({kUp});
  EXPECT_EQ(CommandText(), "vars");
  EXPECT_EQ(console->GetCommandLine().GetCursor(), 4);
  Type({kDown});
  EXPECT_EQ(CommandText(), "keys");
  Keys({kLeftAlt, kUp});
  EXPECT_EQ(CommandText(), "keys");
}

// A held key acts at once, again after 0.69 s more of frame time, then in every pass; Enter
// held sends once and holds back for a second beyond the delay.
TEST_F(ConsoleWindowTest, HeldKeysRepeatAfterTheDelay) {
  Keys({kA}, 0.1f);
  EXPECT_EQ(CommandText(), "a");
  for (int i = 0; i < 6; ++i) Keys({kA}, 0.1f);  // 0.61 s
  EXPECT_EQ(CommandText(), "a");
  Keys({kA}, 0.1f);  // 0.71 s
  EXPECT_EQ(CommandText(), "aa");
  Keys({kA}, 0.1f);
  EXPECT_EQ(CommandText(), "aaa");
  Keys({});

  const std::int32_t history = console->GetCommandLine().GetHistoryCount();
  Keys({kEnter}, 0.3f);
  EXPECT_EQ(console->GetCommandLine().GetHistoryCount(), history + 1);
  for (int i = 0; i < 5; ++i) Keys({kEnter}, 0.3f);  // 1.5 s: still held back
  EXPECT_EQ(console->GetCommandLine().GetHistoryCount(), history + 1);
  Keys({kEnter}, 0.3f);
  EXPECT_EQ(console->GetCommandLine().GetHistoryCount(), history + 2);
}

}  // namespace
