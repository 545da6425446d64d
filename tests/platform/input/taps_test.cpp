// Keys and buttons pressed and released between two reads: every device reads such a tap as
// down once, then up; held keys read as they are.
#include <functional>
#include <string>

#include "input_fixture.h"

namespace {

// One key or button of one device kind, as the tests press it and read it.
struct Control {
  std::string name;
  std::function<void(bool)> set;
  std::function<bool()> read;
};

class TapTest : public InputTest {
 protected:
  std::vector<Control> Controls() {
    IDirectInputDevice8A* keyboard = Keyboard();
    IDirectInputDevice8A* mouse = Mouse();
    input_.JoyButton(0, 3, false);  // attaches a scripted joystick
    std::vector<DIDEVICEINSTANCEA> found;
    EXPECT_EQ(di_->EnumDevices(
                  DI8DEVCLASS_GAMECTRL,
                  [](const DIDEVICEINSTANCEA* d, void* ref) -> BOOL {
                    static_cast<std::vector<DIDEVICEINSTANCEA>*>(ref)->push_back(*d);
                    return DIENUM_CONTINUE;
                  },
                  &found, DIEDFL_ATTACHEDONLY),
              DI_OK);
    EXPECT_EQ(found.size(), 1u);
    IDirectInputDevice8A* stick =
        Make(found.at(0).guidInstance, &c_dfDIJoystick, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    return {
        {"keyboard", [this](bool down) { down ? input_.KeyDown(30) : input_.KeyUp(30); },
         [keyboard] { return DownKeys(keyboard) == std::vector<int>{30}; }},
        {"mouse button", [this](bool down) { input_.Button(1, down); },
         [mouse] {
           DIMOUSESTATE2 s{};
           EXPECT_EQ(mouse->GetDeviceState(sizeof(s), &s), DI_OK);
           return s.rgbButtons[1] == 0x80;
         }},
        {"joystick button", [this](bool down) { input_.JoyButton(0, 3, down); },
         [stick] {
           DIJOYSTATE s{};
           EXPECT_EQ(stick->Poll(), DI_OK);
           EXPECT_EQ(stick->GetDeviceState(sizeof(s), &s), DI_OK);
           return s.rgbButtons[3] == 0x80;
         }},
    };
  }
};

TEST_F(TapTest, TapsBetweenReadsAreReadOnceAndHeldOnesAsTheyAre) {
  // Before each read, the presses (true) and releases (false) made since the previous one.
  struct Read {
    std::vector<bool> changes;
    bool down;
  };
  struct Case {
    const char* name;
    std::vector<Read> reads;
  };
  const Case cases[] = {
      {"tap between two reads", {{{true, false}, true}, {{}, false}, {{}, false}}},
      {"held across reads", {{{true}, true}, {{}, true}, {{}, true}, {{false}, false}}},
      {"let go and pressed again while held reads a release first",
       {{{true}, true}, {{false, true}, false}, {{}, true}, {{false}, false}}},
      {"two taps between two reads are two presses",
       {{{true, false, true, false}, true}, {{}, false}, {{}, true}, {{}, false}}},
      {"a tap in each interval", {{{true, false}, true}, {{true, false}, false}, {{}, true}}},
  };
  for (const Control& control : Controls()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(control.name + ": " + c.name);
      control.read();  // starts from a read with everything up
      int index = 0;
      for (const Read& r : c.reads) {
        for (bool down : r.changes) control.set(down);
        EXPECT_EQ(control.read(), r.down) << "read " << index++;
      }
      control.set(false);
      while (control.read()) {
      }
    }
  }
}

TEST_F(TapTest, PressesBeforeTheDeviceIsAcquiredAreNotReported) {
  IDirectInputDevice8A* keyboard = Keyboard();
  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  input_.KeyDown(30);
  input_.KeyUp(30);
  input_.KeyDown(48);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(DownKeys(keyboard), std::vector<int>{48}) << "the held key reads down";
  // A second device made after the tap does not see it either, and both read on their own.
  input_.KeyDown(31);
  input_.KeyUp(31);
  IDirectInputDevice8A* second = Keyboard();
  EXPECT_EQ(DownKeys(second), std::vector<int>{48});
  EXPECT_EQ(DownKeys(keyboard), (std::vector<int>{31, 48}));
  EXPECT_EQ(DownKeys(keyboard), std::vector<int>{48});
}

TEST_F(TapTest, AKeyboardFarBehindStartsFromTheKeysAsTheyAre) {
  IDirectInputDevice8A* keyboard = Keyboard();
  // More presses than the layer keeps, none of them read.
  for (std::size_t i = 0; i <= plat::input::DeviceState::kKeptPresses; ++i) {
    input_.KeyDown(30);
    input_.KeyUp(30);
  }
  input_.KeyDown(48);
  EXPECT_EQ(DownKeys(keyboard), std::vector<int>{48});
  input_.KeyUp(48);
  EXPECT_TRUE(DownKeys(keyboard).empty());
}

}  // namespace
