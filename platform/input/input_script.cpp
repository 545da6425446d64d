#include "platform/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/input/device_state.h"

namespace plat::input {
namespace {

bool ToInt(const std::string& token, int& out) {
  const char* end = token.data() + token.size();
  const auto [ptr, ec] = std::from_chars(token.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ToUpDown(const std::string& token, int& out) {
  if (token != "down" && token != "up") return false;
  out = token == "down" ? 1 : 0;
  return true;
}

// The joystick lines' words after "joy": an optional index J, then "axis A VALUE" or
// "button N down|up". False when they do not read so.
bool ReadJoystickEvent(const std::vector<std::string>& t, int& joystick, bool& isAxis, int& a,
                       int& b) {
  std::size_t at = 2;
  joystick = 0;
  if (at < t.size() && ToInt(t[at], joystick)) {
    if (joystick < 0 || joystick >= kMaxJoysticks) return false;
    ++at;
  }
  if (at + 3 != t.size()) return false;
  isAxis = t[at] == "axis";
  if (isAxis) {
    return ToInt(t[at + 1], a) && a >= 0 && a < kJoystickAxes && ToInt(t[at + 2], b) &&
           b >= -32768 && b <= 32767;
  }
  return t[at] == "button" && ToInt(t[at + 1], a) && a >= 0 && a < kJoystickButtons &&
         ToUpDown(t[at + 2], b);
}

}  // namespace

int InputScript::Parse(const std::string& text, const std::string& name) {
  int errors = 0;
  std::istringstream lines(text);
  std::string line;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    std::istringstream in(line);
    std::vector<std::string> t;
    for (std::string token; in >> token;) t.push_back(token);
    if (t.empty() || t[0][0] == '#') continue;

    auto fail = [&](const std::string& message) {
      std::fprintf(stderr, "input script: %s:%d: %s\n", name.c_str(), lineNumber, message.c_str());
      ++errors;
    };
    int time = 0;
    if (!ToInt(t[0], time) || time < 0) {
      fail("a line starts with its time in milliseconds");
      continue;
    }
    if (t.size() < 2) {
      fail("an event is missing after the time");
      continue;
    }
    const std::string& what = t[1];
    Event e{static_cast<std::uint32_t>(time), Kind::Quit, 0, 0};
    bool ok = false;
    if (what == "key") {
      e.kind = Kind::Key;
      ok = t.size() == 4 && ToInt(t[2], e.a) && e.a >= 0 && e.a <= 255 && ToUpDown(t[3], e.b);
      if (!ok) fail("expected \"MS key CODE down|up\" with CODE 0..255");
    } else if (what == "mouse") {
      e.kind = Kind::Mouse;
      ok = t.size() == 4 && ToInt(t[2], e.a) && ToInt(t[3], e.b);
      if (!ok) fail("expected \"MS mouse DX DY\"");
    } else if (what == "wheel") {
      e.kind = Kind::Wheel;
      ok = t.size() == 3 && ToInt(t[2], e.a);
      if (!ok) fail("expected \"MS wheel NOTCHES\"");
    } else if (what == "button") {
      e.kind = Kind::Button;
      ok = t.size() == 4 && ToInt(t[2], e.a) && e.a >= 0 && e.a <= 7 && ToUpDown(t[3], e.b);
      if (!ok) fail("expected \"MS button N down|up\" with N 0..7");
    } else if (what == "focus") {
      e.kind = Kind::Focus;
      ok = t.size() == 3 && (t[2] == "0" || t[2] == "1");
      e.a = ok && t[2] == "1";
      if (!ok) fail("expected \"MS focus 0|1\"");
    } else if (what == "joy") {
      bool isAxis = false;
      ok = ReadJoystickEvent(t, e.joystick, isAxis, e.a, e.b);
      e.kind = isAxis ? Kind::JoyAxis : Kind::JoyButton;
      if (ok) {
        joysticksNamed_ = std::max(joysticksNamed_, e.joystick + 1);
      } else {
        fail(
            "expected \"MS joy [J] axis A VALUE\" (J 0..15, A 0..5, VALUE -32768..32767) or "
            "\"MS joy [J] button N down|up\" (N 0..31)");
      }
    } else if (what == "quit") {
      ok = t.size() == 2;
      if (!ok) fail("expected \"MS quit\"");
    } else {
      fail("unknown event '" + what + "'");
    }
    if (ok) events_.push_back(e);
  }
  // Lines may come in any order; events of one time keep theirs.
  std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                   [](const Event& x, const Event& y) { return x.timeMs < y.timeMs; });
  return errors;
}

void InputScript::PlayUntil(std::uint32_t elapsedMs, ScriptedInput& input) {
  while (next_ < events_.size() && events_[next_].timeMs <= elapsedMs) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::Key:
        if (e.b) {
          input.KeyDown(e.a);
        } else {
          input.KeyUp(e.a);
        }
        break;
      case Kind::Mouse:
        input.MouseMove(e.a, e.b);
        break;
      case Kind::Wheel:
        input.Wheel(e.a);
        break;
      case Kind::Button:
        input.Button(e.a, e.b != 0);
        break;
      case Kind::Focus:
        input.Focus(e.a != 0);
        break;
      case Kind::Quit:
        input.Quit();
        break;
      case Kind::JoyAxis:
        input.JoyAxis(e.joystick, e.a, e.b);
        break;
      case Kind::JoyButton:
        input.JoyButton(e.joystick, e.a, e.b != 0);
        break;
    }
  }
}

}  // namespace plat::input
