// Input scripts: text files of timed input, one event a line:
//   MS key CODE down|up     (DirectInput scan code)
//   MS mouse DX DY
//   MS wheel NOTCHES        (positive away from the user)
//   MS button N down|up     (0 left, 1 right, 2 middle, ...)
//   MS focus 0|1
//   MS quit
// MS is the time in milliseconds from the start of the playback. Blank lines and lines starting
// with "#" are skipped. A key press types what the US layout gives with the scripted Shift keys
// (42, 54) held.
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

 private:
  enum class Kind { Key, Mouse, Wheel, Button, Focus, Quit };
  struct Event {
    std::uint32_t timeMs;
    Kind kind;
    int a;
    int b;
  };

  std::vector<Event> events_;
  std::size_t next_ = 0;
};

}  // namespace plat::input
