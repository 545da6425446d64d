// Each test starts with every key up, no motion, a focused window and no script; devices made
// through the fixture are released at its end.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/input/device_state.h"
#include "platform/input/dinput8.h"
#include "platform/input/input_layer.h"
#include "platform/input/scripted_input.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

// An SDL key event, read at the next pump.
inline void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = scancode;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Reset();
    void* out = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr),
              DI_OK);
    di_ = static_cast<IDirectInput8A*>(out);
  }

  void TearDown() override {
    for (IDirectInputDevice8A* d : devices_) d->Release();
    if (di_) di_->Release();
    Reset();
  }

  static void Reset() {
    plat::input::StopInputScript();
    plat::win::GetWindow().GrabMouse(false);
    plat::win::GetWindow().Close();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    plat::input::Devices().Reset();
    plat::win::ClearMessages();
    plat::SetClock(nullptr);
  }

  static HWND Hwnd() { return plat::win::GetWindow().GetHandle(); }

  // Created, formatted and set up; acquired when asked.
  IDirectInputDevice8A* Make(REFGUID guid, const DIDATAFORMAT* format, DWORD cooperation,
                             bool acquire = true) {
    IDirectInputDevice8A* d = nullptr;
    EXPECT_EQ(di_->CreateDevice(guid, &d, nullptr), DI_OK);
    if (!d) return nullptr;
    devices_.push_back(d);
    EXPECT_EQ(d->SetDataFormat(format), DI_OK);
    EXPECT_EQ(d->SetCooperativeLevel(Hwnd(), cooperation), DI_OK);
    if (acquire) {
      EXPECT_EQ(d->Acquire(), DI_OK);
    }
    return d;
  }

  IDirectInputDevice8A* Keyboard(DWORD cooperation = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) {
    return Make(GUID_SysKeyboard, &c_dfDIKeyboard, cooperation);
  }
  IDirectInputDevice8A* Mouse(DWORD cooperation = DISCL_EXCLUSIVE | DISCL_FOREGROUND) {
    return Make(GUID_SysMouse, &c_dfDIMouse2, cooperation);
  }

  static std::vector<int> DownKeys(IDirectInputDevice8A* keyboard, HRESULT* result = nullptr) {
    BYTE keys[256] = {};
    const HRESULT hr = keyboard->GetDeviceState(sizeof(keys), keys);
    if (result) *result = hr;
    std::vector<int> down;
    for (int i = 0; i < 256; ++i) {
      if (keys[i] == 0x80) down.push_back(i);
      EXPECT_TRUE(keys[i] == 0 || keys[i] == 0x80);
    }
    return down;
  }

  IDirectInput8A* di_ = nullptr;
  std::vector<IDirectInputDevice8A*> devices_;
  plat::input::ScriptedInput input_;
};
