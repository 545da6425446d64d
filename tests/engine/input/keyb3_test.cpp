// The input library over scripted devices: key table, latches, mouse, joysticks, focus, timing.
#include "engine/input/keyb3.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/input/device_state.h"
#include "platform/input/input_layer.h"
#include "platform/input/scripted_input.h"
#include "platform/win/clock.h"
#include "platform/win/messagebox.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace {

using plat::win::GetWindow;

// Runs the input library against scripted devices and a manual clock, and checks its code table,
// once-only answers, mouse position, joystick axes, focus handling and waits. A test starts the
// library with Init, scripts events on in_, and polls to bring them into the tables that the
// queries read by code. The library, the devices, the window and the message queue are shared by
// the whole process, so Reset clears them before and after each test.
class Keyb3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a video driver already chosen in the environment. This comes
    // before the first use of the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Reset();
    plat::SetClock(&clock_);
    plat::win::SetMessageBoxHook([this](const char* caption, const char* text) {
      boxes_.push_back({caption, text});
    });
  }
  void TearDown() override {
    // The library stops while the clock and the hook are still in place; both lead into this
    // fixture and have to be gone before it is destroyed.
    Reset();
    plat::SetClock(nullptr);
    plat::win::SetMessageBoxHook({});
  }
  // Stops the library first, then the script and the window it works with. The SDL queue is
  // flushed after the window closes, so that events queued by the closing do not reach the next
  // test.
  static void Reset() {
    Keyb3Reset();
    plat::input::StopInputScript();
    GetWindow().GrabMouse(false);
    GetWindow().Close();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    plat::input::Devices().Reset();
    plat::win::ClearMessages();
  }

  // A failed ASSERT in a helper leaves only the helper; the test that called it runs on.
  void Init(int flags = KEYB3_KEYBOARD | KEYB3_MOUSE) {
    ASSERT_EQ(Keyb3Init(GetWindow().GetHandle(), flags), 1);
  }

  // Meant for queries that change nothing. The once-only ones set a latch for a code they are
  // asked about, so a sweep with them would use up their answers.
  static std::set<int> Codes(int (*query)(int)) {
    std::set<int> codes;
    for (int code = 0; code < 500; ++code) {
      if (query(code)) codes.insert(code);
    }
    return codes;
  }

  plat::ManualClock clock_{1000};
  plat::input::ScriptedInput in_;
  std::vector<std::pair<std::string, std::string>> boxes_;
};

struct Frame {
  const char* name;
  void (*act)(plat::input::ScriptedInput&);
  std::set<int> down;
  std::set<int> pressed;
  std::set<int> released;
};

// Motion and wheel have codes of their own that last for one poll: the move (5, -3) sets 259 for
// right and 256 for up, and the next still poll reports both as released. The buttons, 262 and
// 263, stay down until they are let up.
TEST_F(Keyb3Test, DeviceStatesOverFramesFillTheKeyTable) {
  Init();
  const Frame frames[] = {
      {"A goes down", [](auto& in) { in.KeyDown(30); }, {30}, {30}, {}},
      {"A held", [](auto&) {}, {30}, {}, {}},
      {"Up down, A up",
       [](auto& in) {
         in.KeyDown(200);
         in.KeyUp(30);
       },
       {200},
       {200},
       {30}},
      // A button's press is read where it was made: the motion before it comes with it.
      {"mouse right and up, left button",
       [](auto& in) {
         in.MouseMove(5, -3);
         in.Button(0, true);
       },
       {200, 262, 259, 256},
       {262, 259, 256},
       {}},
      {"no movement", [](auto&) {}, {200, 262}, {}, {259, 256}},
      {"wheel away, mouse left and down, right button",
       [](auto& in) {
         in.Wheel(1);
         in.MouseMove(-1, 1);
         in.Button(1, true);
       },
       {200, 262, 263, 261, 258, 257},
       {263, 261, 258, 257},
       {}},
      {"wheel towards the user, everything up",
       [](auto& in) {
         in.Wheel(-1);
         in.KeyUp(200);
         in.Button(0, false);
         in.Button(1, false);
       },
       {260},
       {260},
       {200, 262, 263, 261, 258, 257}},
      {"all still", [](auto&) {}, {}, {}, {260}},
  };
  // Whole sets are compared, so a stray code fails as well as a missing one. Pressed means down
  // now but not at the poll before, released the reverse.
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    f.act(in_);
    Keyb3Poll();
    EXPECT_EQ(Codes(&Keyb3IsDown), f.down);
    EXPECT_EQ(Codes(&Keyb3WasPressed), f.pressed);
    EXPECT_EQ(Codes(&Keyb3WasReleased), f.released);
  }
}

TEST_F(Keyb3Test, OnceOnlyQueriesAnswerTheFirstCallerOfAPoll) {
  Init();
  in_.KeyDown(68);
  Keyb3Poll();
  EXPECT_EQ(Keyb3PressedOnce(68), 1);
  EXPECT_EQ(Keyb3PressedOnce(68), 0);
  // This query looks only at the change since the last poll and has no latch, so the once-only
  // calls before it do not use it up.
  EXPECT_EQ(Keyb3WasPressed(68), 1);
  Keyb3Poll();  // still held
  EXPECT_EQ(Keyb3WasPressed(68), 0);
  EXPECT_EQ(Keyb3PressedOnce(68), 0);

  // Asking about a key that is up sets its latch; the next poll clears it again.
  EXPECT_EQ(Keyb3PressedOnce(87), 0);
  in_.KeyDown(87);
  Keyb3Poll();
  EXPECT_EQ(Keyb3PressedOnce(87), 1);

  in_.KeyUp(68);
  Keyb3Poll();
  EXPECT_EQ(Keyb3PressedOnce(68), 0);
  // Presses and releases are latched apart: asking about the press just before does not spend this
  // answer.
  EXPECT_EQ(Keyb3ReleasedOnce(68), 1);
  EXPECT_EQ(Keyb3ReleasedOnce(68), 0);
  EXPECT_EQ(Keyb3ReleasedOnce(87), 0);  // down now
  Keyb3Poll();
  EXPECT_EQ(Keyb3ReleasedOnce(68), 0);
}

TEST_F(Keyb3Test, CodesOutsideTheTableReadUp) {
  Init();
  in_.KeyDown(1);
  Keyb3Poll();
  // 500 is the first code past the table. The once-only queries write a latch as well as read the
  // key, so their range check has to come before both.
  for (int code : {-1, 500, 511, 100000, INT_MIN}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Keyb3IsDown(code), 0);
    EXPECT_EQ(Keyb3WasPressed(code), 0);
    EXPECT_EQ(Keyb3WasReleased(code), 0);
    EXPECT_EQ(Keyb3PressedOnce(code), 0);
    EXPECT_EQ(Keyb3ReleasedOnce(code), 0);
  }
}

struct MouseStep {
  int dx;
  int dy;
  int x;  // accumulated position after the poll
  int y;
};

// Each poll scales the move by the whole part of the factor left by the poll before, then works
// out the next one as (length * 0.4 + old factor) * 0.4. The move (30, 40) has length 50, so the
// factor becomes (20 + 1) * 0.4 = 8.4, and the next move of 1 counts as 8. Keyb3GetMouse still
// reports the raw movement.
TEST_F(Keyb3Test, MouseAccelerationAndClamp) {
  Init();
  Keyb3SetMouseBounds(1000, 1000);
  Keyb3SetMouse(500, 500);
  const MouseStep steps[] = {
      {1, 1, 501, 501},        // slow: factor stays 1
      {30, 40, 531, 541},      // fast, scaled by the old factor 1; factor becomes 8.4
      {1, 0, 539, 541},        // scaled by 8; a slow move puts the factor back to 1
      {10, 0, 549, 541},       // factor becomes (4 + 1) * 0.4 = 2
      {-10, 0, 529, 541},      // scaled by 2; factor (4 + 2) * 0.4 = 2.4
      {3, 0, 535, 541},        // scaled by 2; factor (1.2 + 2.4) * 0.4 = 1.44
      {3, 0, 538, 541},        // scaled by 1
      {2000, -2000, 1000, 0},  // clamped to the bounds
  };
  for (const MouseStep& s : steps) {
    SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy));
    in_.MouseMove(s.dx, s.dy);
    Keyb3Poll();
    int x = -1, y = -1, dx = 0, dy = 0;
    Keyb3GetMouse(&x, &y, &dx, &dy);
    EXPECT_EQ(x, s.x);
    EXPECT_EQ(y, s.y);
    EXPECT_EQ(dx, s.dx);
    EXPECT_EQ(dy, s.dy);
  }
  // Each output may be null when the caller does not want it.
  Keyb3GetMouse(nullptr, nullptr, nullptr, nullptr);
}

// With no bounds set, the position is clamped to 0 on both axes, while the raw movement is still
// reported.
TEST_F(Keyb3Test, WithoutBoundsThePositionStaysAtTheOrigin) {
  Init();
  for (int i = 0; i < 3; ++i) {
    in_.MouseMove(25, 7);
    Keyb3Poll();
    int x = -1, y = -1, dx = 0, dy = 0;
    Keyb3GetMouse(&x, &y, &dx, &dy);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(dx, 25);
    EXPECT_EQ(dy, 7);
  }
}

// The first move would bring x to 3000000000, past INT_MAX. It also leaves a huge factor, so the
// second move takes y from 0 past the limit in one poll. With the bounds at INT_MAX themselves,
// the sums must be limited before they are turned back into an int.
TEST_F(Keyb3Test, HugeMovesSaturateInsteadOfOverflowing) {
  Init();
  Keyb3SetMouseBounds(INT_MAX, INT_MAX);
  Keyb3SetMouse(2000000000, 0);
  in_.MouseMove(1000000000, 0);
  Keyb3Poll();
  in_.MouseMove(1000000000, 1000000000);
  Keyb3Poll();
  int x = 0, y = 0;
  Keyb3GetMouse(&x, &y, nullptr, nullptr);
  EXPECT_EQ(x, INT_MAX);
  EXPECT_EQ(y, INT_MAX);
}

TEST_F(Keyb3Test, JoysticksFillTheirCodesAndAxes) {
  // Has to come before Init, because only controllers attached at the start are used.
  in_.JoyAxis(1, 0, 0);  // two controllers attached
  Init(KEYB3_KEYBOARD | KEYB3_JOYSTICK1 | KEYB3_JOYSTICK2);
  EXPECT_TRUE(Codes(&Keyb3IsDown).empty());

  in_.JoyAxis(0, 1, 2000);  // inside the dead zone: no direction
  in_.JoyAxis(0, 0, 32767);
  in_.JoyAxis(0, 2, 32767);   // Z
  in_.JoyAxis(0, 3, -32768);  // Rx
  in_.JoyButton(0, 0, true);
  in_.JoyButton(0, 15, true);
  in_.JoyButton(0, 16, true);  // beyond the buttons that have codes
  in_.JoyAxis(1, 1, -32768);
  in_.JoyButton(1, 3, true);
  Keyb3Poll();
  // Controller 0 gives 273 for X to the right and 274 + 0 and 274 + 15 = 289 for its buttons;
  // controller 1 gives 290 for Y up and 294 + 3 = 297 for button 3. Button 16 must be left out, as
  // 274 + 16 would run into the codes of controller 1. Z and Rx set no code.
  EXPECT_EQ(Codes(&Keyb3IsDown), (std::set<int>{273, 274, 289, 290, 297}));

  // The 9s show that a centred axis is really written as 0. Full deflection reads as 10 or -10.
  int x = 0, y = 9, rx = 0, ry = 9, z = 0, rz = 9;
  Keyb3GetJoystick(0, &x, &y, &rx, &ry, &z, &rz);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(rx, -10);
  EXPECT_EQ(ry, 0);
  EXPECT_EQ(z, 10);
  EXPECT_EQ(rz, 0);
  Keyb3GetJoystick(1, nullptr, &y, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(y, -10);
  // There is no controller 2, so the output must keep what the caller put in it.
  x = 77;
  Keyb3GetJoystick(2, &x, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(x, 77);
}

TEST_F(Keyb3Test, JoysticksAskedForButNotAttachedStayOff) {
  Init(KEYB3_KEYBOARD | KEYB3_JOYSTICK1);
  in_.JoyButton(0, 0, true);  // attached only after the start
  in_.KeyDown(57);
  Keyb3Poll();
  EXPECT_EQ(Codes(&Keyb3IsDown), std::set<int>{57});
}

TEST_F(Keyb3Test, FocusLossKeepsTheKeyStatesUntilFocusReturns) {
  Init();
  EXPECT_TRUE(GetWindow().IsMouseGrabbed());
  in_.KeyDown(30);
  in_.Button(0, true);
  Keyb3Poll();
  EXPECT_EQ(Codes(&Keyb3IsDown), (std::set<int>{30, 262}));

  // The mouse is let go at once, without waiting for a poll.
  in_.Focus(false);
  EXPECT_FALSE(GetWindow().IsMouseGrabbed());
  in_.KeyUp(30);
  in_.Button(0, false);
  in_.KeyDown(48);
  // The changes made while away stay unread. The first of these polls also ends the press seen
  // earlier, so nothing counts as pressed or released.
  for (int frame = 0; frame < 3; ++frame) {
    Keyb3Acquire(1);
    Keyb3Poll();
    EXPECT_EQ(Codes(&Keyb3IsDown), (std::set<int>{30, 262}));
    EXPECT_TRUE(Codes(&Keyb3WasPressed).empty());
    EXPECT_TRUE(Codes(&Keyb3WasReleased).empty());
  }

  in_.Focus(true);
  Keyb3Acquire(1);
  Keyb3Poll();
  // One poll catches up with all that changed while away: 30 and 262 come up together and 48 is
  // found down.
  EXPECT_EQ(Codes(&Keyb3IsDown), std::set<int>{48});
  EXPECT_EQ(Codes(&Keyb3WasReleased), (std::set<int>{30, 262}));
  EXPECT_TRUE(GetWindow().IsMouseGrabbed());
}

TEST_F(Keyb3Test, ASecondStartReplacesTheFirstDevices) {
  Init();
  // No Keyb3Shutdown comes between, and the single one below must still free the mouse.
  Init();
  in_.MouseMove(3, 0);
  Keyb3Poll();
  EXPECT_EQ(Keyb3IsDown(259), 1);
  Keyb3Shutdown();
  EXPECT_FALSE(GetWindow().IsMouseGrabbed());
  // The tables keep their contents; polls read nothing.
  Keyb3Poll();
  // 259 is a motion code, which a working poll without movement would have released.
  EXPECT_EQ(Keyb3IsDown(259), 1);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(Keyb3Test, TimedPollWaitsForTheMinimum) {
  Init();
  in_.KeyDown(16);
  Keyb3Update(100);  // the first timed poll happens at once
  EXPECT_EQ(Keyb3IsDown(16), 1);
  in_.KeyUp(16);
  // The wait must be longer than the minimum: at exactly 100 the call does not poll, at 101 it
  // does.
  clock_.Advance(100);
  Keyb3Update(100);
  EXPECT_EQ(Keyb3IsDown(16), 1);
  clock_.Advance(1);
  Keyb3Update(100);
  EXPECT_EQ(Keyb3IsDown(16), 0);
}

TEST_F(Keyb3Test, WaitKeyReturnsTheHighestNewKeyAndIgnoresHeldOnes) {
  Init();
  in_.KeyDown(30);  // held at the call
  // Started before the call, which does not return until a key arrives. Both keys go down at the
  // same moment, so the answer has to be the higher code, 57.
  plat::input::PlayInputScriptText("50 key 28 down\n50 key 57 down\n", "wait");
  // The test never advances the clock itself, so the time measured is what passes inside
  // Keyb3WaitKey.
  const std::uint32_t start = timeGetTime();
  EXPECT_EQ(Keyb3WaitKey(), 57);
  EXPECT_GE(timeGetTime() - start, 50u);
}

TEST_F(Keyb3Test, WaitKeyGivesUp) {
  EXPECT_EQ(Keyb3WaitKey(), 0);  // no device at all
  Init();
  // With devices but no key, the same 0 comes only after at least 30 seconds on the fixture's
  // clock.
  const std::uint32_t start = timeGetTime();
  EXPECT_EQ(Keyb3WaitKey(), 0);
  EXPECT_GE(timeGetTime() - start, 30000u);
}

}  // namespace
