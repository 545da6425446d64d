// Keyboard and mouse devices: focus rules, exclusive mouse, motion sums, results of misuse.
#include "input_fixture.h"
#include "platform/win/event_hub.h"

namespace {

using plat::win::GetWindow;

void PushFocus(bool focused) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(InputTest, FocusLossFailsReadsUntilFocusReturnsAndRebuildsTheKeys) {
  IDirectInputDevice8A* keyboard = Keyboard();
  IDirectInputDevice8A* background = Keyboard(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  input_.KeyDown(30);
  EXPECT_EQ(DownKeys(keyboard), std::vector<int>{30});

  PushFocus(false);  // arrives with the read's own pump
  HRESULT hr = DI_OK;
  DownKeys(keyboard, &hr);
  EXPECT_EQ(hr, DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  // A background device goes on reading.
  EXPECT_EQ(DownKeys(background, &hr), std::vector<int>{30});
  EXPECT_EQ(hr, DI_OK);

  input_.KeyUp(30);
  input_.KeyDown(48);
  PushFocus(true);
  plat::win::PumpEvents();
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(DownKeys(keyboard, &hr), std::vector<int>{48});
  EXPECT_EQ(hr, DI_OK);
}

// Keys typed once the focus is back, before the game acquires the device again (its next frame,
// late after a modal box), are the player's: they are read, none lost. Keys pressed
// while the window had no focus are not.
TEST_F(InputTest, KeysTypedAfterTheFocusReturnsReachTheDeviceAcquiredLater) {
  IDirectInputDevice8A* keyboard = Keyboard();
  input_.Focus(false);
  HRESULT hr = DI_OK;
  DownKeys(keyboard, &hr);
  EXPECT_EQ(hr, DIERR_INPUTLOST);
  input_.KeyDown(16);  // typed elsewhere
  input_.KeyUp(16);
  input_.Focus(true);
  for (const int key : {18, 46}) {  // E, C
    input_.KeyDown(key);
    input_.KeyUp(key);
  }
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(DownKeys(keyboard), (std::vector<int>{18, 46}));
  EXPECT_EQ(DownKeys(keyboard), std::vector<int>{});
}

TEST_F(InputTest, ScriptedFocusLossAlsoLosesTheDevice) {
  IDirectInputDevice8A* keyboard = Keyboard();
  input_.Focus(false);
  HRESULT hr = DI_OK;
  DownKeys(keyboard, &hr);
  EXPECT_EQ(hr, DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
  DownKeys(keyboard, &hr);
  EXPECT_EQ(hr, DIERR_NOTACQUIRED);
}

DIMOUSESTATE2 ReadMouse(IDirectInputDevice8A* mouse, HRESULT expected = DI_OK) {
  DIMOUSESTATE2 s{};
  EXPECT_EQ(mouse->GetDeviceState(sizeof(s), &s), expected);
  return s;
}

void PushMotion(int xrel, int yrel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(InputTest, MouseMotionAddsUpBetweenReads) {
  IDirectInputDevice8A* mouse = Mouse();
  PushMotion(1, 2);
  PushMotion(3, 4);
  input_.MouseMove(10, -20);
  DIMOUSESTATE2 s = ReadMouse(mouse);
  EXPECT_EQ(s.lX, 14);
  EXPECT_EQ(s.lY, -14);
  EXPECT_EQ(s.lZ, 0);
  s = ReadMouse(mouse);
  EXPECT_EQ(s.lX, 0);
  EXPECT_EQ(s.lY, 0);

  // Motion while the device is not acquired is not reported after it is acquired again.
  mouse->Unacquire();
  input_.MouseMove(50, 50);
  mouse->Acquire();
  input_.MouseMove(1, 0);
  s = ReadMouse(mouse);
  EXPECT_EQ(s.lX, 1);
  EXPECT_EQ(s.lY, 0);
}

// Over a real window the motion takes the cursor (the sum of the motion, from 0) to the layout
// pixel under the pointer, from the first read with focus on, whatever moved in between.
TEST_F(InputTest, MouseOverAWindowFollowsThePointerInLayoutPixels) {
  plat::win::Window& window = plat::win::GetWindow();
  ASSERT_TRUE(window.Open(800, 600, "Mouse", false, false));
  IDirectInputDevice8A* mouse = Mouse();
  long x = 0, y = 0;
  auto read = [&](HRESULT expected = DI_OK) {
    const DIMOUSESTATE2 s = ReadMouse(mouse, expected);
    x += s.lX;
    y += s.lY;
  };
  auto pointerAt = [](int px, int py) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = px;
    e.motion.y = py;
    e.motion.xrel = 999;  // relative motion does not count over a window
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  pointerAt(300, 200);
  read();
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);

  plat::win::SetFocus(false);
  pointerAt(50, 40);
  read(DIERR_INPUTLOST);
  plat::win::SetFocus(true);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  read();
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 40);

  // A window twice the layout's size: twice as many window pixels per layout pixel.
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.data1 = 1600;
  resized.window.data2 = 1200;
  ASSERT_EQ(SDL_PushEvent(&resized), 1);
  pointerAt(1000, 700);
  read();
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 350);
}

TEST_F(InputTest, WheelAndButtons) {
  IDirectInputDevice8A* mouse = Mouse();
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  ASSERT_EQ(SDL_PushEvent(&wheel), 1);
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // the same turn reported the other way
  ASSERT_EQ(SDL_PushEvent(&wheel), 1);
  input_.Wheel(-3);
  EXPECT_EQ(ReadMouse(mouse).lZ, 120 * (2 - 1 - 3));

  struct ButtonCase {
    Uint8 sdl;
    int index;
  };
  const ButtonCase buttons[] = {{SDL_BUTTON_LEFT, 0},
                                {SDL_BUTTON_RIGHT, 1},
                                {SDL_BUTTON_MIDDLE, 2},
                                {SDL_BUTTON_X1, 3},
                                {SDL_BUTTON_X2, 4}};
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.index);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = b.sdl;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    DIMOUSESTATE2 s = ReadMouse(mouse);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.rgbButtons[i], i == b.index ? 0x80 : 0);
    e.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_EQ(ReadMouse(mouse).rgbButtons[b.index], 0);
  }
}

TEST_F(InputTest, ExclusiveMouseGrabsThePointerUntilUnacquiredOrUnfocused) {
  IDirectInputDevice8A* mouse = Mouse();
  EXPECT_TRUE(GetWindow().IsMouseGrabbed());
  mouse->Unacquire();
  EXPECT_FALSE(GetWindow().IsMouseGrabbed());
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_TRUE(GetWindow().IsMouseGrabbed());

  input_.Focus(false);
  EXPECT_FALSE(GetWindow().IsMouseGrabbed());
  ReadMouse(mouse, DIERR_INPUTLOST);
}

TEST_F(InputTest, OnlyOneExclusiveHolderAtATime) {
  IDirectInputDevice8A* first = Mouse();
  IDirectInputDevice8A* second =
      Make(GUID_SysMouse, &c_dfDIMouse2, DISCL_EXCLUSIVE | DISCL_FOREGROUND, false);
  EXPECT_EQ(second->Acquire(), DIERR_OTHERAPPHASPRIO);
  first->Unacquire();
  EXPECT_EQ(second->Acquire(), DI_OK);
  // A non-exclusive reader does not compete.
  IDirectInputDevice8A* shared = Mouse(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  EXPECT_NE(shared, nullptr);
}

TEST_F(InputTest, MisuseIsRefused) {
  void* out = nullptr;
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &out, nullptr),
            DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0900, IID_IDirectInput8A, &out, nullptr),
            DIERR_BETADIRECTINPUTVERSION);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0800, GUID_SysMouse, &out, nullptr), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  IDirectInputDevice8A* d = nullptr;
  EXPECT_EQ(di_->CreateDevice(DIPROP_RANGE, &d, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(d, nullptr);

  IDirectInputDevice8A* keyboard =
      Make(GUID_SysKeyboard, &c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, false);
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetCooperativeLevel(Hwnd(),
                                          DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
            DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetCooperativeLevel(Hwnd(), DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
            DIERR_INVALIDPARAM);

  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Poll(), DI_NOEFFECT);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), nullptr), DIERR_INVALIDPARAM);

  IDirectInputDevice8A* unformatted = nullptr;
  ASSERT_EQ(di_->CreateDevice(GUID_SysKeyboard, &unformatted, nullptr), DI_OK);
  devices_.push_back(unformatted);
  EXPECT_EQ(unformatted->Acquire(), DIERR_INVALIDPARAM);
}

}  // namespace
