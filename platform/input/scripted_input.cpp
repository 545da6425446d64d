#include "platform/input/scripted_input.h"

#include <algorithm>
#include <optional>

#include "platform/input/device_state.h"
#include "platform/win/event_hub.h"
#include "platform/win/keyboard_text.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::input {

namespace {
constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;
}  // namespace

void ScriptedInput::KeyDown(int code) {
  const bool shift = Devices().IsKeyDown(kLeftShift) || Devices().IsKeyDown(kRightShift);
  KeyDown(code, code < 0 ? "" : win::UsLayoutText(static_cast<UINT>(code), shift));
}

void ScriptedInput::KeyDown(int code, const std::string& text) {
  // A key already down is not pressed again and keeps its text.
  if (Devices().IsKeyDown(code)) return;
  Devices().SetKey(code, true);
  Devices().AddTextToLastPress(text);
}

void ScriptedInput::KeyUp(int code) { Devices().SetKey(code, false); }

void ScriptedInput::MouseMove(int dx, int dy) { Devices().MoveMouse(dx, dy); }

void ScriptedInput::Wheel(int notches) {
  Devices().TurnWheel(std::int64_t{notches} * kWheelUnitsPerNotch);
}

void ScriptedInput::Button(int index, bool down) {
  // Over a window whose pointer is known, the button goes down or up where the pointer is.
  const win::Window& window = win::GetWindow();
  std::optional<WindowPoint> pointer;
  if (window.IsPointerKnown()) pointer = WindowPoint{window.GetPointerX(), window.GetPointerY()};
  Devices().SetMouseButton(index, down, pointer);
}

void ScriptedInput::JoyAxis(int joystick, int axis, int raw) {
  Joystick* j = Devices().ScriptedJoystick(joystick);
  if (j && axis >= 0 && axis < kJoystickAxes) {
    j->axes[static_cast<std::size_t>(axis)] = std::clamp(raw, -32768, 32767);
  }
}

void ScriptedInput::JoyButton(int joystick, int button, bool down) {
  Joystick* j = Devices().ScriptedJoystick(joystick);
  if (j && button >= 0 && button < kJoystickButtons) {
    j->buttons[static_cast<std::size_t>(button)].Set(down);
  }
}

void ScriptedInput::Focus(bool focused) { win::SetFocus(focused); }

void ScriptedInput::Quit() { PostQuitMessage(0); }

}  // namespace plat::input
