#include "platform/input/device_state.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/scancodes.h"

namespace plat::input {
namespace {

// SDL numbers buttons left 1, middle 2, right 3, X1 4, X2 5; DirectInput left, right, middle,
// X1, X2, then the rest.
int MouseButtonIndex(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return sdlButton - 1;
  }
}

// SDL's text is UTF-8; the game's characters are bytes of Latin-1. Characters beyond it are
// left out.
std::string Latin1FromUtf8(const char* text) {
  std::string out;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
      continue;
    }
    // A lead byte 110xxxxx with its continuation byte is U+0080..U+07FF.
    const bool twoBytes = (p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80;
    if (twoBytes) {
      const unsigned code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      if (code <= 0xFF) out += static_cast<char>(code);
    }
    // Skip the rest of this character: continuation bytes.
    ++p;
    while ((*p & 0xC0) == 0x80) ++p;
  }
  return out;
}

const ButtonState kNeverPressed;

}  // namespace

DeviceState& Devices() {
  static DeviceState state;
  return state;
}

void DeviceState::SetKey(int code, bool down) {
  if (code < 0 || code >= kKeyCount) return;
  ButtonState& key = keys_[static_cast<std::size_t>(code)];
  if (down && !key.down) {
    textGoesToLastPress_ = !IsModifierKey(code);
    if (textGoesToLastPress_) {
      presses_.push_back(KeyPress{code, "", HeldModifiers()});
      if (presses_.size() > kKeptPresses) {
        presses_.pop_front();
        ++firstKeptPress_;
      }
    }
  }
  key.Set(down);
}

const ButtonState& DeviceState::Key(int code) const {
  return code >= 0 && code < kKeyCount ? keys_[static_cast<std::size_t>(code)] : kNeverPressed;
}

void DeviceState::AddTextToLastPress(const std::string& latin1) {
  if (textGoesToLastPress_ && !presses_.empty()) presses_.back().text += latin1;
}

ModifierSet DeviceState::HeldModifiers() const {
  ModifierSet held;
  for (std::size_t i = 0; i < kModifierKeys.size(); ++i) held[i] = IsKeyDown(kModifierKeys[i]);
  return held;
}

void DeviceState::SetKeyText(int code, const std::string& text) {
  if (code >= 0 && code < kKeyCount) keyTexts_[static_cast<std::size_t>(code)] = text;
}

const std::string& DeviceState::GetKeyText(int code) const {
  static const std::string kNone;
  return code >= 0 && code < kKeyCount ? keyTexts_[static_cast<std::size_t>(code)] : kNone;
}

void DeviceState::MoveMouse(std::int64_t dx, std::int64_t dy) {
  mouse_.x += dx;
  mouse_.y += dy;
}

void DeviceState::TurnWheel(std::int64_t units) { mouse_.z += units; }

void DeviceState::SetMouseButton(int index, bool down, std::optional<WindowPoint> pointer) {
  if (index < 0 || index >= kMouseButtons) return;
  ButtonState& button = buttons_[static_cast<std::size_t>(index)];
  if (button.down == down) return;
  button.Set(down);
  MouseButtonEvent& event =
      buttonEvents_[static_cast<std::size_t>(endOfButtonEvents_ % kKeptButtonEvents)];
  event = MouseButtonEvent{index, mouse_, pointer, buttons_};
  ++endOfButtonEvents_;
  keptButtonEvents_ = std::min(keptButtonEvents_ + 1, kKeptButtonEvents);
}

const ButtonState& DeviceState::MouseButton(int index) const {
  return index >= 0 && index < kMouseButtons ? buttons_[static_cast<std::size_t>(index)]
                                             : kNeverPressed;
}

const Joystick* DeviceState::FindJoystick(std::int32_t id) const {
  for (const Joystick& j : joysticks_) {
    if (j.id == id) return &j;
  }
  return nullptr;
}

Joystick* DeviceState::FindMutableJoystick(std::int32_t id) {
  return const_cast<Joystick*>(FindJoystick(id));
}

Joystick* DeviceState::ScriptedJoystick(int index) {
  if (index < 0 || index >= kMaxJoysticks) return nullptr;
  while (static_cast<int>(joysticks_.size()) <= index) {
    Joystick j;
    std::int32_t id = -1;
    while (FindJoystick(id)) --id;
    j.id = id;
    j.name = "Scripted joystick " + std::to_string(-id);
    joysticks_.push_back(j);
  }
  return &joysticks_[static_cast<std::size_t>(index)];
}

void DeviceState::OpenAttachedJoysticks() {
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) OpenSDLJoystick(i);
}

void DeviceState::OpenSDLJoystick(int deviceIndex) {
  if (FindJoystick(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_Joystick* handle = SDL_JoystickOpen(deviceIndex);
  if (!handle) return;
  Joystick j;
  j.id = SDL_JoystickInstanceID(handle);
  const char* name = SDL_JoystickName(handle);
  j.name = name ? name : "Joystick";
  // SDL joysticks come before scripted ones.
  const auto firstScripted = std::find_if(joysticks_.begin(), joysticks_.end(),
                                          [](const Joystick& other) { return other.id < 0; });
  joysticks_.insert(firstScripted, j);
}

void DeviceState::CloseSDLJoystick(std::int32_t instanceId) {
  if (SDL_Joystick* handle = SDL_JoystickFromInstanceID(instanceId)) SDL_JoystickClose(handle);
  std::erase_if(joysticks_, [&](const Joystick& j) { return j.id == instanceId; });
}

void DeviceState::OnSDLEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const int code = ScanCodeFromSDL(e.key.keysym.scancode); code != 0) {
        if (!e.key.repeat) {
          SetKey(code, e.type == SDL_KEYDOWN);
        } else {
          // The game repeats held keys itself; the text of SDL's repeats is not a press's.
          textGoesToLastPress_ = false;
        }
      }
      break;
    case SDL_TEXTINPUT:
      AddTextToLastPress(Latin1FromUtf8(e.text.text));
      break;
    case SDL_MOUSEMOTION:
      MoveMouse(e.motion.xrel, e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      SetMouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                     WindowPoint{e.button.x, e.button.y});
      break;
    case SDL_MOUSEWHEEL: {
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      TurnWheel(std::int64_t{notches} * kWheelUnitsPerNotch);
      break;
    }
    case SDL_JOYAXISMOTION:
      if (Joystick* j = FindMutableJoystick(e.jaxis.which); j && e.jaxis.axis < kJoystickAxes) {
        j->axes[e.jaxis.axis] = e.jaxis.value;
      }
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (Joystick* j = FindMutableJoystick(e.jbutton.which);
          j && e.jbutton.button < kJoystickButtons) {
        j->buttons[e.jbutton.button].Set(e.jbutton.state == SDL_PRESSED);
      }
      break;
    case SDL_JOYDEVICEADDED:
      OpenSDLJoystick(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      CloseSDLJoystick(e.jdevice.which);
      break;
    default:
      break;
  }
}

void DeviceState::Reset() {
  for (ButtonState& key : keys_) key.Set(false);
  for (std::string& text : keyTexts_) text.clear();
  firstKeptPress_ = EndOfPresses();
  presses_.clear();
  textGoesToLastPress_ = false;
  for (ButtonState& button : buttons_) button.Set(false);
  keptButtonEvents_ = 0;
  mouse_ = MouseTotals{};
  std::erase_if(joysticks_, [](const Joystick& j) { return j.id < 0; });
  for (Joystick& j : joysticks_) {
    j.axes.fill(0);
    for (ButtonState& button : j.buttons) button.Set(false);
  }
}

}  // namespace plat::input
