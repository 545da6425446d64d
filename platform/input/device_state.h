// What the keyboard, the mouse and the joysticks are doing now, built only from events (SDL's
// through the event hub, or scripted ones): SDL's own state functions do not see pushed events
// and do not work under the offscreen video driver.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/scancodes.h"

union SDL_Event;

namespace plat::input {

inline constexpr int kKeyCount = 256;
inline constexpr int kMouseButtons = 8;
inline constexpr int kJoystickAxes = 6;  // X, Y, Z, Rx, Ry, Rz
inline constexpr int kJoystickButtons = 32;
inline constexpr int kMaxJoysticks = 16;
inline constexpr int kWheelUnitsPerNotch = 120;

// A key or button: held now, and how often it has gone down so far, so that a reader polling
// between events still sees a press that was released before the read.
struct ButtonState {
  bool down = false;
  std::uint32_t presses = 0;

  void Set(bool nowDown) {
    if (nowDown && !down) ++presses;
    down = nowDown;
  }
};

// A press of a key other than the modifiers, with the text it typed (the game's 8-bit
// characters, Latin-1; empty when it typed none) and the modifiers held as it went down.
struct KeyPress {
  int code = 0;
  std::string text;
  ModifierSet modifiers;
};

struct Joystick {
  std::int32_t id = 0;  // SDL instance id; scripted joysticks have negative ids
  std::string name;
  std::array<std::int32_t, kJoystickAxes> axes{};  // raw, -32768..32767
  std::array<ButtonState, kJoystickButtons> buttons{};
};

// Mouse motion and wheel added up since the start; each reader keeps the totals it last read.
struct MouseTotals {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t z = 0;
};

// A point of the window in window pixels.
struct WindowPoint {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPoint&) const = default;
};

// A mouse button going down or up, with where the pointer was: the totals then and, when known,
// the pointer's place over the window; and every button just after it.
struct MouseButtonEvent {
  int button = 0;
  MouseTotals totals;
  std::optional<WindowPoint> pointer;
  std::array<ButtonState, kMouseButtons> buttons{};
};

class DeviceState {
 public:
  // Keyboard, by DirectInput scan code (0..255; others are ignored or read up).
  void SetKey(int code, bool down);
  bool IsKeyDown(int code) const { return Key(code).down; }
  // An up key that was never pressed for codes out of range.
  const ButtonState& Key(int code) const;

  // Adds text to the newest press when it is the last key event (SDL sends a press's text right
  // after it; a modifier's press or an auto-repeat in between takes it elsewhere).
  void AddTextToLastPress(const std::string& latin1);
  // The modifier keys held now.
  ModifierSet HeldModifiers() const;

  // Presses of keys other than the modifiers in the order made, numbered from 0 on; the newest
  // kKeptPresses are kept. Keyboard devices read them in order.
  static constexpr std::size_t kKeptPresses = 256;
  std::uint64_t FirstKeptPress() const { return firstKeptPress_; }
  std::uint64_t EndOfPresses() const { return firstKeptPress_ + presses_.size(); }
  const KeyPress& PressAt(std::uint64_t number) const {
    return presses_[static_cast<std::size_t>(number - firstKeptPress_)];
  }

  // What a key types: the text of its press that a keyboard device last read as new, set by
  // that device, so a key pressed again before the game read its first press still types the
  // first press's text first.
  void SetKeyText(int code, const std::string& text);
  const std::string& GetKeyText(int code) const;

  void MoveMouse(std::int64_t dx, std::int64_t dy);
  void TurnWheel(std::int64_t units);  // 120 per notch, positive away from the user
  // `pointer`: where the pointer is over the window as the button goes down or up, when known.
  void SetMouseButton(int index, bool down, std::optional<WindowPoint> pointer);
  bool IsMouseButtonDown(int index) const { return MouseButton(index).down; }
  const ButtonState& MouseButton(int index) const;
  const MouseTotals& GetMouseTotals() const { return mouse_; }

  // The mouse buttons' changes in the order made, numbered from 0 on; the newest
  // kKeptButtonEvents are kept. Mouse devices read them in order, each where it was made.
  static constexpr std::size_t kKeptButtonEvents = 64;
  std::uint64_t FirstKeptButtonEvent() const { return endOfButtonEvents_ - keptButtonEvents_; }
  std::uint64_t EndOfButtonEvents() const { return endOfButtonEvents_; }
  const MouseButtonEvent& ButtonEventAt(std::uint64_t number) const {
    return buttonEvents_[static_cast<std::size_t>(number % kKeptButtonEvents)];
  }

  // Attached joysticks in enumeration order: SDL's, then scripted ones.
  const std::vector<Joystick>& GetJoysticks() const { return joysticks_; }
  const Joystick* FindJoystick(std::int32_t id) const;
  // The joystick at enumeration index `index` (0..kMaxJoysticks-1), attaching scripted ones up
  // to it when fewer are attached; null for an index out of range.
  Joystick* ScriptedJoystick(int index);

  // Opens every SDL joystick attached now (the joystick subsystem must run).
  void OpenAttachedJoysticks();
  // Keyboard (text input included), mouse and joystick events.
  void OnSDLEvent(const SDL_Event& event);

  // Every key and button up, texts, kept presses and button events gone, totals zero, scripted
  // joysticks gone, SDL joysticks centred. Press counts and numbers go on: readers compare them
  // with the ones they last saw.
  void Reset();

 private:
  void OpenSDLJoystick(int deviceIndex);
  void CloseSDLJoystick(std::int32_t instanceId);
  Joystick* FindMutableJoystick(std::int32_t id);

  std::array<ButtonState, kKeyCount> keys_{};
  std::array<std::string, kKeyCount> keyTexts_;
  std::deque<KeyPress> presses_;
  std::uint64_t firstKeptPress_ = 0;
  bool textGoesToLastPress_ = false;
  std::array<ButtonState, kMouseButtons> buttons_{};
  MouseTotals mouse_;
  // A ring: the newest keptButtonEvents_ events end at endOfButtonEvents_.
  std::array<MouseButtonEvent, kKeptButtonEvents> buttonEvents_{};
  std::uint64_t endOfButtonEvents_ = 0;
  std::size_t keptButtonEvents_ = 0;
  std::vector<Joystick> joysticks_;
};

// The one device state of the process.
DeviceState& Devices();

}  // namespace plat::input
