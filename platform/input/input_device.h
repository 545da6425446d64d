// One DirectInput-shaped device (keyboard, mouse or joystick) over the device state.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input/axis.h"
#include "platform/input/button_reader.h"
#include "platform/input/device_state.h"
#include "platform/input/dinput8.h"

namespace plat::input {

enum class DeviceKind { Keyboard, Mouse, Joystick };

class InputDevice final : public IDirectInputDevice8A {
 public:
  // joystickId names the joystick of a Joystick device (see Joystick::id).
  InputDevice(DeviceKind kind, std::int32_t joystickId);
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
  HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT Poll() override;
  HRESULT GetDeviceState(DWORD size, void* data) override;
  DWORD Release() override;

  // The window lost focus: a foreground device is unacquired and its reads fail with
  // DIERR_INPUTLOST until it is acquired again.
  void LoseFocus();
  // The window has the focus again: presses made from now on are the player's in this window,
  // and the device reports them once it is acquired again (the game acquires at its next
  // frame, which can come late after a modal box).
  void GainFocus();

 private:
  ~InputDevice();
  bool IsExclusive() const { return (cooperation_ & DISCL_EXCLUSIVE) != 0; }
  bool IsForeground() const { return (cooperation_ & DISCL_FOREGROUND) != 0; }
  bool OtherExclusiveHolder() const;
  void Drop(bool lost);
  // The keys and buttons of this device as they stand now; from then on they are read as seen.
  void SyncButtons();
  void ReadKeyboard(BYTE* keys);
  void ReadMouse(DIMOUSESTATE2* state);
  // The button events a mouse read reports: the oldest not yet reported, with the ones after it
  // made at its place on other buttons; the last of them, or null when none wait.
  const MouseButtonEvent* TakeButtonEvents();
  void ReadJoystick(const Joystick& joystick, DIJOYSTATE* state);

  DeviceKind kind_;
  std::int32_t joystickId_;
  const DIDATAFORMAT* format_ = nullptr;
  DWORD cooperation_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool acquired_ = false;
  bool lost_ = false;
  bool syncedAtFocus_ = false;  // its keys synced when the focus came back, not acquired since
  MouseTotals lastRead_;
  // The sum of the motion this mouse has reported: the game's cursor, which starts at 0 and
  // adds the motion up. Over a real window the motion brings it to the layout pixel under the
  // pointer.
  MouseTotals reported_;
  std::array<AxisSettings, kJoystickAxes> axes_{};
  // Keys for the keyboard, buttons for the mouse and joysticks.
  std::array<ButtonReader, kKeyCount> buttons_{};
  std::uint64_t nextPress_ = 0;        // the keyboard's next press to report
  std::uint64_t nextButtonEvent_ = 0;  // the mouse's next button event to report
};

// Called by the event hub's input side when the window loses or gains the focus.
void LoseFocusOnAllDevices();
void GainFocusOnAllDevices();

}  // namespace plat::input
