// Input scripts: text files of timed input, one event a line:
//   MS key CODE down|up     (DirectInput scan code)
//   MS mouse DX DY
//   MS wheel NOTCHES        (positive away from the user)
//   MS button N down|up     (0 left, 1 right, 2 middle, ...)
//   MS focus 0|1
//   MS quit
//   MS joy [J] axis A VALUE       (A 0..5: X Y Z Rx Ry Rz; VALUE -32768..32767, 0 centred)
//   MS joy [J] button N down|up   (N 0..31)
// MS is the time in milliseconds from the start of the playback. Blank lines and lines starting
// with "#" are skipped. A key press types what the US layout gives with the scripted Shift keys
// (42, 54) held. Joystick lines act on joystick J (0..15 in enumeration order, 0 when left out):
// where fewer are attached, scripted ones are added up to the highest J the script names as it
// starts, so the game finds them when it looks for joysticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/scripted_input.h"

namespace plat::input {

class InputScript {
 public:
  // Parses script text; each line in error is reported on stderr as
  // "input script: NAME:LINE: message" and skipped. Returns the number of lines in error.
  int Parse(const std::string& text, const std::string& name);
  // Applies, in time order, every event due at elapsedMs that was not applied yet.
  void PlayUntil(std::uint32_t elapsedMs, ScriptedInput& input);
  bool Finished() const { return next_ >= events_.size(); }
  // One more than the highest joystick index the script names; 0 when it names none.
  int JoysticksNamed() const { return joysticksNamed_; }

 private:
  enum class Kind { Key, Mouse, Wheel, Button, Focus, Quit, JoyAxis, JoyButton };
  struct Event {
    std::uint32_t timeMs;
    Kind kind;
    int a;
    int b;
    int joystick = 0;
  };

  std::vector<Event> events_;
  std::size_t next_ = 0;
  int joysticksNamed_ = 0;
};

}  // namespace plat::input
