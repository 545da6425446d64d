// Mouse buttons are read where the pointer was as they went down or up: a read with button
// events to report takes the cursor only as far as they were made, and the motion made since
// comes in the next read. So a reader judging a press or a release at the cursor it read judges
// it at its place, however the moves and the buttons fall between its reads.
#include <functional>
#include <string>

#include "input_fixture.h"

namespace {

struct Step {
  enum Kind { kMove, kDown, kUp } kind;
  int a = 0;  // the button, or the move's x
  int b = 0;  // the move's y
};
Step Move(int dx, int dy) { return {Step::kMove, dx, dy}; }
Step Down(int button) { return {Step::kDown, button, 0}; }
Step Up(int button) { return {Step::kUp, button, 0}; }

// The steps made before a read, then what it reads: the cursor (the motion summed over the
// reads, from the case's start) and the buttons down (bit 0 left, bit 1 right).
struct Read {
  std::vector<Step> before;
  int x;
  int y;
  unsigned down;
};

struct Case {
  const char* name;
  std::vector<Read> reads;
};

// How the steps reach the layer: scripted input (motion totals), or SDL's events over a window
// (the pointer's place in window pixels, which equal layout pixels here).
struct Source {
  std::string name;
  std::function<void()> start;  // at a known place, everything up
  std::function<void(const Step&)> make;
};

class ButtonPlaceTest : public InputTest {
 protected:
  std::vector<Source> Sources() {
    return {
        {"scripted input", [] {},
         [this](const Step& s) {
           if (s.kind == Step::kMove) {
             input_.MouseMove(s.a, s.b);
           } else {
             input_.Button(s.a, s.kind == Step::kDown);
           }
         }},
        {"SDL events over a window",
         [this] {
           plat::win::Window& window = plat::win::GetWindow();
           if (!window.IsOpen()) {
             ASSERT_TRUE(window.Open(800, 600, "Buttons", false, false));
           }
           pointerX_ = pointerY_ = 100;
           PushMotion();
         },
         [this](const Step& s) {
           if (s.kind == Step::kMove) {
             pointerX_ += s.a;
             pointerY_ += s.b;
             PushMotion();
             return;
           }
           SDL_Event e{};
           e.type = s.kind == Step::kDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
           e.button.button = s.a == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
           e.button.x = pointerX_;
           e.button.y = pointerY_;
           ASSERT_EQ(SDL_PushEvent(&e), 1);
         }},
    };
  }

  void PushMotion() {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = pointerX_;
    e.motion.y = pointerY_;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  // One read: the cursor moved by its motion; the buttons down.
  unsigned ReadMouse(IDirectInputDevice8A* mouse) {
    DIMOUSESTATE2 s{};
    EXPECT_EQ(mouse->GetDeviceState(sizeof(s), &s), DI_OK);
    cursorX_ += s.lX;
    cursorY_ += s.lY;
    unsigned down = 0;
    for (unsigned i = 0; i < 8; ++i) {
      if (s.rgbButtons[i] & 0x80) down |= 1u << i;
    }
    return down;
  }

  int pointerX_ = 0, pointerY_ = 0;
  long cursorX_ = 0, cursorY_ = 0;
};

TEST_F(ButtonPlaceTest, EachPressAndReleaseIsReadWhereItWasMade) {
  const Case cases[] = {
      {"move, press, release, move on within one read",
       {{{Move(100, 20), Down(0), Up(0), Move(50, 5)}, 100, 20, 1},
        {{}, 100, 20, 0},
        {{}, 150, 25, 0}}},
      {"press, move away, release within one read (a drag)",
       {{{Down(0), Move(100, 0), Up(0)}, 0, 0, 1}, {{}, 100, 0, 0}, {{}, 100, 0, 0}}},
      {"moved and pressed in one read, released after a move in the next",
       {{{Move(100, 0), Down(0)}, 100, 0, 1},
        {{Move(30, 0), Up(0), Move(20, 0)}, 130, 0, 0},
        {{}, 150, 0, 0}}},
      {"a tap without motion", {{{Down(0), Up(0)}, 0, 0, 1}, {{}, 0, 0, 0}}},
      {"two clicks at two places within one read",
       {{{Move(10, 0), Down(0), Up(0), Move(10, 0), Down(0), Up(0), Move(10, 0)}, 10, 0, 1},
        {{}, 10, 0, 0},
        {{}, 20, 0, 1},
        {{}, 20, 0, 0},
        {{}, 30, 0, 0}}},
      {"two buttons pressed at one place read down together",
       {{{Move(10, 0), Down(0), Down(1), Move(5, 0)}, 10, 0, 3},
        {{}, 15, 0, 3},
        {{Up(1), Up(0)}, 15, 0, 0}}},
      {"held across reads, the motion reads as made",
       {{{Down(0)}, 0, 0, 1},
        {{Move(10, 0)}, 10, 0, 1},
        {{Move(10, 0), Up(0)}, 20, 0, 0},
        {{Move(5, 0)}, 25, 0, 0}}},
      {"a press while the other button is held",
       {{{Down(1), Move(10, 0), Down(0), Move(10, 0)}, 0, 0, 2},
        {{}, 10, 0, 3},
        {{}, 20, 0, 3},
        {{Up(0), Up(1)}, 20, 0, 0}}},
  };
  IDirectInputDevice8A* mouse = Mouse();
  for (const Source& source : Sources()) {
    source.start();
    for (const Case& c : cases) {
      SCOPED_TRACE(source.name + ": " + c.name);
      ReadMouse(mouse);  // the start's motion read
      const long startX = cursorX_, startY = cursorY_;
      int index = 0;
      for (const Read& r : c.reads) {
        for (const Step& step : r.before) source.make(step);
        EXPECT_EQ(ReadMouse(mouse), r.down) << "read " << index;
        EXPECT_EQ(cursorX_ - startX, r.x) << "read " << index;
        EXPECT_EQ(cursorY_ - startY, r.y) << "read " << index;
        ++index;
      }
      ASSERT_EQ(ReadMouse(mouse), 0u) << "every case ends with the buttons up and read";
      source.start();
    }
  }
}

TEST_F(ButtonPlaceTest, AMouseFarBehindStartsFromTheButtonsAsTheyAre) {
  IDirectInputDevice8A* mouse = Mouse();
  // More button events than the layer keeps, none of them read.
  for (std::size_t i = 0; i <= plat::input::DeviceState::kKeptButtonEvents; ++i) {
    input_.MouseMove(1, 0);
    input_.Button(0, true);
    input_.Button(0, false);
  }
  input_.Button(1, true);
  EXPECT_EQ(ReadMouse(mouse), 2u);
  EXPECT_EQ(cursorX_, static_cast<long>(plat::input::DeviceState::kKeptButtonEvents) + 1);
  input_.Button(1, false);
  EXPECT_EQ(ReadMouse(mouse), 0u);
}

}  // namespace
