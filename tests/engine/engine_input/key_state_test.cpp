// The Engine's key states, press flags and bindings over frames of scripted input; the mouse
// position and cursor.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_state.h"
#include "engine/input/key_bindings.h"
#include "tests/engine/engine_input/input_fixture.h"

namespace {

// Drives an Engine frame by frame with scripted keys, buttons and mouse moves, and checks what
// each UpdateInput makes of them. A key passes from the device into keyStates; its release
// completes a press in keyPressFlags, which a mode 1 binding or a WasKeyPressed call then takes.
// Bindings report through the Engine's action callback, which the KeyStateTest fixture records in
// a list. The scripted devices keep their state between frames, so a key stays down until the
// script lets it up. GameState is a global that decides whether the bindings may act.
constexpr int kKeyA = 30;
constexpr int kKeyB = 48;
// Mouse buttons share the code range of the keys, so button 0 of the scripted mouse is read from
// keyStates like any key.
constexpr int kLeftButton = 262;

using Action = std::tuple<int, int, int>;

class KeyStateTest : public EngineInputTest {
 protected:
  void SetUp() override {
    EngineInputTest::SetUp();
    engine->actionCallback = [this](int action, int v1, int v2) {
      actions.emplace_back(action, v1, v2);
    };
    // Spends the update that only starts the library, so that the first UpdateInput in a test
    // already reads its events.
    StartInput();
    // The flight: no text field has the keyboard.
    GameState = kStateGame;
  }
  void TearDown() override {
    // GameState outlives the fixture, so it is put back for tests that use EngineInputTest alone.
    GameState = kStateConsole;
    EngineInputTest::TearDown();
  }
  // Grows in the order of the calls; a test that checks one frame clears it before the update.
  std::vector<Action> actions;
};

struct KeyFrame {
  const char* name;
  std::function<void(plat::input::ScriptedInput&)> act;
  int down;       // the Engine's down state of A after the frame
  // -1 while the key is held, 1 once it has come up and the press waits for a reader.
  int pressFlag;  // its press flag after the frame
};

// The rows run on one Engine, each starting from the state the last one left. The second press
// overwrites the waiting 1 with -1, so two presses that nobody read in between end as a single
// one.
TEST_F(KeyStateTest, PressFlagsFollowTheKeyOverFrames) {
  const KeyFrame frames[] = {
      {"A goes down", [](auto& in) { in.KeyDown(kKeyA); }, 1, -1},
      {"A held", [](auto&) {}, 1, -1},
      {"A released: the press is complete", [](auto& in) { in.KeyUp(kKeyA); }, 0, 1},
      {"nobody asked: the press waits", [](auto&) {}, 0, 1},
      {"pressed again: held replaces the waiting press", [](auto& in) { in.KeyDown(kKeyA); }, 1,
       -1},
      {"released again", [](auto& in) { in.KeyUp(kKeyA); }, 0, 1},
  };
  for (const KeyFrame& frame : frames) {
    SCOPED_TRACE(frame.name);
    frame.act(input);
    engine->UpdateInput(0.0f);
    EXPECT_EQ(engine->keyStates[kKeyA], frame.down);
    EXPECT_EQ(engine->keyPressFlags[kKeyA], frame.pressFlag);
  }
  EXPECT_TRUE(engine->WasKeyPressed(kKeyA));
  EXPECT_FALSE(engine->WasKeyPressed(kKeyA)) << "each completed press is seen once";
}

// A held key has the flag -1, which must not count as a press although it is not zero.
TEST_F(KeyStateTest, WasKeyPressedIsFalseWhileHeldAndForCodesOutOfRange) {
  input.KeyDown(kKeyA);
  engine->UpdateInput(0.0f);
  EXPECT_FALSE(engine->WasKeyPressed(kKeyA));
  for (int code : {-1, 512, 100000}) EXPECT_FALSE(engine->WasKeyPressed(code)) << code;
}

// The press completes only when one update sees the key down and a later one sees it up. Without
// the clear, the query would return true.
TEST_F(KeyStateTest, ClearKeyPressesDropsCompletedPresses) {
  input.KeyDown(kKeyA);
  engine->UpdateInput(0.0f);
  input.KeyUp(kKeyA);
  engine->UpdateInput(0.0f);
  engine->ClearKeyPresses();
  EXPECT_FALSE(engine->WasKeyPressed(kKeyA));
}

// Uses the base fixture because KeyStateTest has already spent the first update. The key went down
// before the start and is still held, so the second update finds it: it is read a frame late, not
// lost.
TEST_F(EngineInputTest, TheFirstUpdateStartsTheLibraryWithoutReadingIt) {
  input.KeyDown(kKeyA);
  engine->UpdateInput(0.0f);
  EXPECT_TRUE(engine->inputStarted);
  EXPECT_EQ(engine->keyStates[kKeyA], 0);
  engine->UpdateInput(0.0f);
  EXPECT_EQ(engine->keyStates[kKeyA], 1);
}

struct BindingCase {
  const char* name;
  // The code that gets the binding; the script moves key A whatever stands here.
  int keyCode;
  int mode;
  // Key A down (true) or up (false) in each frame.
  std::vector<bool> keyDown;
  // Frames (0-based) in which the action is expected.
  std::vector<int> actingFrames;
};

// Keys typed while the console has the keyboard act on no binding, nor does a key held since
// before, then or after the console closes, until they are released; pressed again, they act.
TEST_F(KeyStateTest, KeysDownWhileTheConsoleHasTheKeyboardActOnNoBinding) {
  engine->SetBinding(kKeyA, 1, 0, 0, 0);  // held: acts every frame
  engine->SetBinding(kKeyB, 2, 1, 0, 0);  // pressed: acts on release
  // aDown and bDown are the levels for the whole frame. B's second press begins in the console and
  // ends in flight, and that release gives no action; the press made wholly in flight gives action
  // 2 when it ends.
  const struct {
    const char* name;
    std::int32_t state;
    bool aDown, bDown;
    std::vector<Action> acted;
  } frames[] = {
      {"A held in flight acts", kStateGame, true, false, {{1, 0, 0}}},
      {"the console opens with A held", kStateConsole, true, false, {}},
      {"B typed", kStateConsole, true, true, {}},
      {"B released in the console", kStateConsole, true, false, {}},
      {"B typed again", kStateConsole, true, true, {}},
      {"the console closes with A and B held", kStateGame, true, true, {}},
      {"both released after the close", kStateGame, false, false, {}},
      {"A pressed again in flight", kStateGame, true, false, {{1, 0, 0}}},
      {"B pressed again in flight", kStateGame, false, true, {}},
      {"and released", kStateGame, false, false, {{2, 0, 0}}},
  };
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.name);
    // Set before the update, since the bindings run inside UpdateInput and look at the state then.
    GameState = frame.state;
    frame.aDown ? input.KeyDown(kKeyA) : input.KeyUp(kKeyA);
    frame.bDown ? input.KeyDown(kKeyB) : input.KeyUp(kKeyB);
    actions.clear();
    engine->UpdateInput(0.0f);
    EXPECT_EQ(actions, frame.acted);
  }
}

TEST_F(KeyStateTest, BindingsActEveryFrameOrOncePerCompletedPress) {
  const BindingCase cases[] = {
      {"mode 0 acts in every frame the key is down, the first included",
       kKeyA,
       0,
       {true, true, true, false, true},
       {0, 1, 2, 4}},
      {"mode 1 acts when the key comes up, once per press",
       kKeyA,
       1,
       {true, true, false, false, true, false},
       {2, 5}},
      {"another mode never acts", kKeyA, 2, {true, false, true, false}, {}},
      {"a code the Engine does not refresh never acts", 400, 0, {true, false}, {}},
  };
  for (const BindingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The callback must get 77, 5 and -6 back unchanged, as the action and its two values.
    engine->SetBinding(c.keyCode, 77, c.mode, 5, -6);
    std::vector<int> acted;
    for (std::size_t frame = 0; frame < c.keyDown.size(); ++frame) {
      c.keyDown[frame] ? input.KeyDown(kKeyA) : input.KeyUp(kKeyA);
      actions.clear();
      engine->UpdateInput(0.0f);
      // Notes the frame once per action, so a binding that acts twice in a frame puts its index in
      // the list twice and fails the comparison.
      for (const Action& action : actions) {
        EXPECT_EQ(action, Action(77, 5, -6));
        acted.push_back(static_cast<int>(frame));
      }
    }
    EXPECT_EQ(acted, c.actingFrames);
    // The cases share one Engine. The key is let up and any press it completes is dropped, or the
    // next case could start with a press that a mode 1 binding would act on in frame 0.
    input.KeyUp(kKeyA);
    engine->UpdateInput(0.0f);
    engine->ClearKeyPresses();
    // The list holds plain pointers, so they are deleted here; the clear after it keeps the next
    // update from using freed bindings.
    for (KeyBinding* binding : engine->bindings) delete binding;
    engine->bindings.clear();
  }
}

TEST_F(KeyStateTest, AModeOneBindingConsumesItsPressAndOtherKeysKeepTheirs) {
  engine->SetBinding(kKeyA, 10, 1, 0, 0);
  input.KeyDown(kKeyA);
  input.KeyDown(kKeyB);
  engine->UpdateInput(0.0f);
  input.KeyUp(kKeyA);
  input.KeyUp(kKeyB);
  // Both presses complete in this update. The binding on A runs in the same update and takes its
  // flag, while B's flag stays through one more update until it is read.
  engine->UpdateInput(0.0f);
  EXPECT_EQ(actions, std::vector<Action>{Action(10, 0, 0)});
  EXPECT_FALSE(engine->WasKeyPressed(kKeyA)) << "the binding took the press";
  engine->UpdateInput(0.0f);
  EXPECT_TRUE(engine->WasKeyPressed(kKeyB)) << "an unbound key keeps its press for a reader";
}

TEST_F(KeyStateTest, WithoutAnActionCallbackBindingsDoNotRunNorTakePresses) {
  // Removes the recorder set by the fixture. A press is taken only as part of running a binding,
  // so it stays for WasKeyPressed.
  engine->actionCallback = nullptr;
  engine->SetBinding(kKeyA, 10, 1, 0, 0);
  input.KeyDown(kKeyA);
  engine->UpdateInput(0.0f);
  input.KeyUp(kKeyA);
  engine->UpdateInput(0.0f);
  EXPECT_TRUE(engine->WasKeyPressed(kKeyA));
}

TEST_F(KeyStateTest, AnActionMayBindKeysWhileTheBindingsRun) {
  engine->SetBinding(kKeyA, 10, 0, 0, 0);
  engine->actionCallback = [this](int action, int, int) {
    actions.emplace_back(action, 0, 0);
    // Adds 40 bindings while UpdateInput is going through the list, which may move the list's
    // storage; the walk must survive that. Codes 100 to 139 are up, so none of the new bindings
    // acts, and the list ends at 1 + 40 = 41.
    for (int code = 100; code < 140; ++code) engine->SetBinding(code, 11, 0, 0, 0);
  };
  input.KeyDown(kKeyA);
  engine->UpdateInput(0.0f);
  EXPECT_EQ(actions, std::vector<Action>{Action(10, 0, 0)});
  EXPECT_EQ(engine->bindings.size(), 41u);
}

struct MouseStep {
  const char* name;
  int dx, dy;
  float x, y;  // the Engine's position after the frame
};

// The position is held to 0..1024 by 0..768, both ends included, with y growing downwards. From
// (161, 181) the move (-5000, 5000) gives (0, 768), yet mouseMoveX and mouseMoveY still report the
// raw -5000 and 5000.
TEST_F(KeyStateTest, TheMousePositionAddsTheRawMovementAndStaysOnTheScreen) {
  engine->SetMousePosition(100, 100);
  engine->UpdateInput(0.0f);
  const MouseStep steps[] = {
      {"a slow move", 1, 1, 101.0f, 101.0f},
      {"a fast move: no acceleration here", 30, 40, 131.0f, 141.0f},
      {"another fast move", 30, 40, 161.0f, 181.0f},
      {"past the bottom-left corner", -5000, 5000, 0.0f, 768.0f},
      {"past the top-right corner", 9000, -9000, 1024.0f, 0.0f},
  };
  for (const MouseStep& step : steps) {
    SCOPED_TRACE(step.name);
    // Cleared by hand in each step, so that a true flag afterwards can only come from this step's
    // movement.
    engine->mouseMoved = false;
    engine->gameMouseMoved = false;
    input.MouseMove(step.dx, step.dy);
    engine->UpdateInput(0.0f);
    EXPECT_EQ(engine->mouseMoveX, step.dx);
    EXPECT_EQ(engine->mouseMoveY, step.dy);
    EXPECT_FLOAT_EQ(engine->mousePosition.x, step.x);
    EXPECT_FLOAT_EQ(engine->mousePosition.y, step.y);
    EXPECT_FLOAT_EQ(engine->cursorPosition.x, step.x);
    EXPECT_FLOAT_EQ(engine->cursorPosition.y, step.y);
    EXPECT_TRUE(engine->mouseMoved);
    EXPECT_TRUE(engine->gameMouseMoved);
  }
  engine->mouseMoved = false;
  engine->UpdateInput(0.0f);
  EXPECT_FALSE(engine->mouseMoved) << "a frame without movement leaves the flag alone";
}

TEST_F(KeyStateTest, SetMousePositionHoldsUntilTheNextPollClampsIt) {
  engine->mouseMoved = false;
  engine->SetMousePosition(-20, 2000);
  EXPECT_TRUE(engine->mouseMoved);
  EXPECT_FLOAT_EQ(engine->mousePosition.x, -20.0f);
  EXPECT_FLOAT_EQ(engine->mousePosition.y, 2000.0f);
  EXPECT_FLOAT_EQ(engine->cursorPosition.x, 0.0f) << "the cursor waits for the poll";
  engine->UpdateInput(0.0f);
  EXPECT_FLOAT_EQ(engine->mousePosition.x, 0.0f);
  EXPECT_FLOAT_EQ(engine->mousePosition.y, 768.0f);
  // The y value shows that the poll moved the cursor: the clamped x is 0, the same as before the
  // poll.
  EXPECT_FLOAT_EQ(engine->cursorPosition.y, 768.0f);
}

TEST_F(KeyStateTest, TheCursorIsDrawnAtTheMouseLessItsHotSpotUnlessTheLeftButtonIsHeld) {
  RenderMaterial* arrow = engine->renderer->CreateMaterial("arrow");
  auto cursor = std::make_unique<MouseCursor>();
  cursor->size = Vector2D(24.0f, 32.0f);
  cursor->hotSpot = Vector2D(4.0f, 2.0f);
  cursor->image = arrow;
  engine->cursors.push_back(std::move(cursor));
  engine->SetMousePosition(300, 200);

  EXPECT_TRUE(DrawFrame([&] { engine->DrawMouseCursor(); }).items.empty()) << "no cursor selected";

  engine->SelectCursor(0);
  // The reference leads into the renderer's last frame, so it is read before another frame is
  // drawn.
  const auto& items = DrawFrame([&] { engine->DrawMouseCursor(); }).items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].image, arrow);
  // No poll has run since SetMousePosition, so the drawing must start from mousePosition and not
  // from cursorPosition, which waits for a poll: 300 - 4 = 296 and 200 - 2 = 198.
  EXPECT_FLOAT_EQ(items[0].x, 296.0f);
  EXPECT_FLOAT_EQ(items[0].y, 198.0f);
  EXPECT_FLOAT_EQ(items[0].w, 24.0f);
  EXPECT_FLOAT_EQ(items[0].h, 32.0f);

  input.Button(0, true);
  engine->UpdateInput(0.0f);
  // Stops here if the button was not read, since the empty frame below is meant to come from the
  // held button alone.
  ASSERT_EQ(engine->keyStates[kLeftButton], 1);
  EXPECT_TRUE(DrawFrame([&] { engine->DrawMouseCursor(); }).items.empty());
}

// The names in the commands end up as numbers: A as key 30 with action 10, SPACE as key 57 with
// action 11. HOLD acts in the update that sees the key down, PRESS in the one that sees it up, and
// values left out of the command arrive as 0.
TEST_F(KeyStateTest, ABindingMadeFromTheConsoleReachesTheActionCallback) {
  engine->ExecuteConsoleCommand("loadcodes(bindings_crlf.ini)");
  engine->ExecuteConsoleCommand("bind(A,fire,PRESS,2,3)");
  engine->ExecuteConsoleCommand("bind(SPACE,target_next,HOLD)");
  input.KeyDown(kKeyA);
  input.KeyDown(57);
  engine->UpdateInput(0.0f);
  EXPECT_EQ(actions, std::vector<Action>{Action(11, 0, 0)});
  actions.clear();
  input.KeyUp(kKeyA);
  input.KeyUp(57);
  engine->UpdateInput(0.0f);
  EXPECT_EQ(actions, std::vector<Action>{Action(10, 2, 3)});
}

}  // namespace
