#include "platform/input/input_device.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/input/scancodes.h"
#include "platform/win/event_hub.h"
#include "platform/win/window.h"

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE2)};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE)};

namespace plat::input {
namespace {

std::vector<InputDevice*>& LiveDevices() {
  static std::vector<InputDevice*> devices;
  return devices;
}

const DIDATAFORMAT& FormatOf(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Keyboard:
      return c_dfDIKeyboard;
    case DeviceKind::Mouse:
      return c_dfDIMouse2;
    case DeviceKind::Joystick:
      break;
  }
  return c_dfDIJoystick;
}

// Made with no motion between them.
bool SamePlace(const MouseButtonEvent& a, const MouseButtonEvent& b) {
  return a.totals.x == b.totals.x && a.totals.y == b.totals.y && a.pointer == b.pointer;
}

LONG ClampToLong(std::int64_t v) {
  return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

}  // namespace

void LoseFocusOnAllDevices() {
  for (InputDevice* device : LiveDevices()) device->LoseFocus();
}

void GainFocusOnAllDevices() {
  for (InputDevice* device : LiveDevices()) device->GainFocus();
}

InputDevice::InputDevice(DeviceKind kind, std::int32_t joystickId)
    : kind_(kind), joystickId_(joystickId) {
  LiveDevices().push_back(this);
}

InputDevice::~InputDevice() { std::erase(LiveDevices(), this); }

DWORD InputDevice::Release() {
  Drop(false);
  delete this;
  return 0;
}

HRESULT InputDevice::SetDataFormat(const DIDATAFORMAT* format) {
  if (format != &FormatOf(kind_)) return DIERR_INVALIDPARAM;
  format_ = format;
  return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  constexpr DWORD kKnown =
      DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
  const bool oneSharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
  const bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
  if ((flags & ~kKnown) != 0 || !oneSharing || !oneScope) return DIERR_INVALIDPARAM;
  if (!hwnd && (flags & (DISCL_EXCLUSIVE | DISCL_FOREGROUND)) != 0) return DIERR_INVALIDPARAM;
  cooperation_ = flags;
  return DI_OK;
}

HRESULT InputDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
  if (kind_ != DeviceKind::Joystick || !header || header->dwHeaderSize != sizeof(DIPROPHEADER)) {
    return DIERR_INVALIDPARAM;
  }
  // The axes the property applies to.
  std::size_t first = 0;
  std::size_t last = kJoystickAxes;
  if (header->dwHow == DIPH_BYOFFSET) {
    if (header->dwObj % 4 != 0 || header->dwObj / 4 >= kJoystickAxes) return DIERR_INVALIDPARAM;
    first = header->dwObj / 4;
    last = first + 1;
  } else if (header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
    return DIERR_INVALIDPARAM;
  }

  if (property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE)) {
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    if (range->lMin > range->lMax) return DIERR_INVALIDPARAM;
    for (std::size_t i = first; i < last; ++i) {
      axes_[i].min = range->lMin;
      axes_[i].max = range->lMax;
    }
    return DI_OK;
  }
  if (property == DIPROP_DEADZONE && header->dwSize == sizeof(DIPROPDWORD)) {
    const auto* value = reinterpret_cast<const DIPROPDWORD*>(header);
    if (value->dwData > 10000) return DIERR_INVALIDPARAM;
    for (std::size_t i = first; i < last; ++i) axes_[i].deadZone = value->dwData;
    return DI_OK;
  }
  return DIERR_INVALIDPARAM;
}

bool InputDevice::OtherExclusiveHolder() const {
  return std::any_of(LiveDevices().begin(), LiveDevices().end(), [this](const InputDevice* d) {
    return d != this && d->acquired_ && d->IsExclusive() && d->kind_ == kind_ &&
           d->joystickId_ == joystickId_;
  });
}

HRESULT InputDevice::Acquire() {
  if (!format_) return DIERR_INVALIDPARAM;
  if (acquired_) return DI_NOEFFECT;
  if (IsForeground() && !win::GetWindow().HasFocus()) return DIERR_OTHERAPPHASPRIO;
  if (kind_ == DeviceKind::Joystick && !Devices().FindJoystick(joystickId_)) {
    return DIERR_INPUTLOST;
  }
  if (IsExclusive() && OtherExclusiveHolder()) return DIERR_OTHERAPPHASPRIO;
  acquired_ = true;
  lost_ = false;
  if (!syncedAtFocus_) SyncButtons();
  syncedAtFocus_ = false;
  if (kind_ == DeviceKind::Mouse) {
    // Motion made while the device was not acquired is not reported.
    lastRead_ = Devices().GetMouseTotals();
    if (IsExclusive()) win::GetWindow().GrabMouse(true);
  }
  return DI_OK;
}

void InputDevice::SyncButtons() {
  // Presses made so far are not reported: they were made while the device was not acquired, or
  // before the window had the focus again.
  const DeviceState& devices = Devices();
  switch (kind_) {
    case DeviceKind::Keyboard:
      for (int code = 0; code < kKeyCount; ++code) buttons_[code].Sync(devices.Key(code));
      nextPress_ = devices.EndOfPresses();
      break;
    case DeviceKind::Mouse:
      for (int i = 0; i < kMouseButtons; ++i) buttons_[i].Sync(devices.MouseButton(i));
      nextButtonEvent_ = devices.EndOfButtonEvents();
      break;
    case DeviceKind::Joystick:
      if (const Joystick* joystick = devices.FindJoystick(joystickId_)) {
        for (int i = 0; i < kJoystickButtons; ++i) buttons_[i].Sync(joystick->buttons[i]);
      }
      break;
  }
}

void InputDevice::Drop(bool lost) {
  if (!acquired_) return;
  acquired_ = false;
  lost_ = lost;
  if (kind_ == DeviceKind::Mouse && IsExclusive()) win::GetWindow().GrabMouse(false);
}

HRESULT InputDevice::Unacquire() {
  if (!acquired_) {
    lost_ = false;
    return DI_NOEFFECT;
  }
  Drop(false);
  return DI_OK;
}

void InputDevice::LoseFocus() {
  if (!IsForeground()) return;
  Drop(true);
  syncedAtFocus_ = false;
}

void InputDevice::GainFocus() {
  if (!IsForeground() || acquired_) return;
  SyncButtons();
  syncedAtFocus_ = true;
}

HRESULT InputDevice::Poll() {
  // Keyboard and mouse are fed by events and need no polling.
  if (kind_ != DeviceKind::Joystick) return DI_NOEFFECT;
  if (!acquired_) return lost_ ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
  return DI_OK;
}

HRESULT InputDevice::GetDeviceState(DWORD size, void* data) {
  if (!data || !format_ || size != format_->dwDataSize) return DIERR_INVALIDPARAM;
  // Events pending now (focus changes included) count for this read.
  win::PumpEvents();
  if (!acquired_) return lost_ ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
  switch (kind_) {
    case DeviceKind::Keyboard:
      ReadKeyboard(static_cast<BYTE*>(data));
      break;
    case DeviceKind::Mouse:
      ReadMouse(static_cast<DIMOUSESTATE2*>(data));
      break;
    case DeviceKind::Joystick: {
      const Joystick* joystick = Devices().FindJoystick(joystickId_);
      if (!joystick) {
        Drop(true);
        return DIERR_INPUTLOST;
      }
      ReadJoystick(*joystick, static_cast<DIJOYSTATE*>(data));
      break;
    }
  }
  return DI_OK;
}

void InputDevice::ReadKeyboard(BYTE* keys) {
  DeviceState& devices = Devices();
  if (nextPress_ < devices.FirstKeptPress()) {
    // Too far behind to read every press in order: start from the keys as they are.
    SyncButtons();
  }
  // Modifiers read as held (taps included); other keys stay down while held since last time.
  std::array<bool, kKeyCount> wasDown{};
  for (int code = 0; code < kKeyCount; ++code) {
    ButtonReader& key = buttons_[code];
    wasDown[code] = key.IsReadDown();
    if (IsModifierKey(code)) {
      key.Read(devices.Key(code));
    } else {
      key.KeepHeld(devices.Key(code));
    }
  }
  // New presses, oldest first, while they act in the order made: keys that go down in one read
  // act in scan-code order, and a key reads up between two of its presses. The rest wait for
  // the next reads, so keys typed faster than the game reads them still type in order.
  int lastCode = -1;
  ModifierSet chord;
  for (; nextPress_ < devices.EndOfPresses(); ++nextPress_) {
    const KeyPress& press = devices.PressAt(nextPress_);
    if (press.code < lastCode || wasDown[press.code] || buttons_[press.code].IsReadDown()) break;
    buttons_[press.code].ReportPress();
    devices.SetKeyText(press.code, press.text);
    chord |= press.modifiers;
    lastCode = press.code;
  }
  // A modifier held as a key reported now went down, and read held in the last read, stays held
  // through this one though let go since: Alt down, K down, Alt up, K up reads as Alt+K wherever
  // the reads fall among them. One that read up since is not pressed anew.
  for (std::size_t i = 0; i < kModifierKeys.size(); ++i) {
    const int code = kModifierKeys[i];
    if (chord[i] && wasDown[code]) buttons_[code].ReportHeld();
  }
  for (int code = 0; code < kKeyCount; ++code) keys[code] = buttons_[code].IsReadDown() ? 0x80 : 0;
}

void InputDevice::ReadMouse(DIMOUSESTATE2* state) {
  // A read with button events to report goes only as far as they were made, so that a press or
  // release is read where the pointer was: the motion made since waits for the next read.
  const MouseButtonEvent* upTo = TakeButtonEvents();
  const MouseTotals& now = upTo ? upTo->totals : Devices().GetMouseTotals();
  const win::Window& window = win::GetWindow();
  int pointerX = 0, pointerY = 0;
  const bool overWindow =
      upTo ? upTo->pointer &&
                 window.WindowPointInLayout(upTo->pointer->x, upTo->pointer->y, pointerX, pointerY)
           : window.GetPointerInLayout(pointerX, pointerY);
  if (overWindow) {
    // Also after motion made while not acquired: the cursor is under the pointer from the
    // first read with focus on.
    state->lX = ClampToLong(pointerX - reported_.x);
    state->lY = ClampToLong(pointerY - reported_.y);
  } else {
    state->lX = ClampToLong(now.x - lastRead_.x);
    state->lY = ClampToLong(now.y - lastRead_.y);
  }
  state->lZ = ClampToLong(now.z - lastRead_.z);
  reported_.x += state->lX;
  reported_.y += state->lY;
  lastRead_ = now;
  for (int i = 0; i < kMouseButtons; ++i) {
    const ButtonState& button = upTo ? upTo->buttons[i] : Devices().MouseButton(i);
    state->rgbButtons[i] = buttons_[i].Read(button) ? 0x80 : 0;
  }
}

const MouseButtonEvent* InputDevice::TakeButtonEvents() {
  const DeviceState& devices = Devices();
  if (nextButtonEvent_ < devices.FirstKeptButtonEvent()) {
    // Too far behind to read every event in order: start from the buttons as they are.
    SyncButtons();
  }
  if (nextButtonEvent_ == devices.EndOfButtonEvents()) return nullptr;
  const MouseButtonEvent& first = devices.ButtonEventAt(nextButtonEvent_);
  const MouseButtonEvent* last = &first;
  unsigned changed = 1u << first.button;
  for (++nextButtonEvent_; nextButtonEvent_ < devices.EndOfButtonEvents(); ++nextButtonEvent_) {
    // A button that goes down and up again reads down in one read and up in the next, so its
    // second event is left for the next read, with the place it was made.
    const MouseButtonEvent& next = devices.ButtonEventAt(nextButtonEvent_);
    if ((changed & (1u << next.button)) != 0 || !SamePlace(next, first)) break;
    changed |= 1u << next.button;
    last = &next;
  }
  return last;
}

void InputDevice::ReadJoystick(const Joystick& joystick, DIJOYSTATE* state) {
  std::memset(state, 0, sizeof(*state));
  LONG* axes[kJoystickAxes] = {&state->lX,  &state->lY,  &state->lZ,
                               &state->lRx, &state->lRy, &state->lRz};
  for (std::size_t i = 0; i < kJoystickAxes; ++i) *axes[i] = MapAxis(joystick.axes[i], axes_[i]);
  for (DWORD& pov : state->rgdwPOV) pov = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < kJoystickButtons; ++i) {
    state->rgbButtons[i] = buttons_[i].Read(joystick.buttons[i]) ? 0x80 : 0;
  }
}

}  // namespace plat::input
