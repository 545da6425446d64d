// What one reader (one device) reports of one key or button. A press reads down in at least one
// read, and two presses have an up read between them, so a tap that went down and up between two
// reads is seen once instead of lost; a key held across reads reads down throughout.
#pragma once

#include <cstdint>

#include "platform/input/device_state.h"

namespace plat::input {

class ButtonReader {
 public:
  // From now on: a key held now reads down, and presses made so far count as seen.
  void Sync(const ButtonState& button) {
    seenPresses_ = button.presses;
    readDown_ = button.down;
  }

  // One read: the oldest press not yet reported, else the button as held since the last read.
  bool Read(const ButtonState& button) {
    if (!readDown_ && button.presses != seenPresses_) {
      ReportPress();
    } else {
      KeepHeld(button);
    }
    return readDown_;
  }

  // The two halves of a read, for readers that choose which presses to report.
  // Down only when it read down last time and is still held with no press since (a new press
  // was a release first).
  void KeepHeld(const ButtonState& button) {
    readDown_ = readDown_ && button.down && button.presses == seenPresses_;
  }
  void ReportPress() {
    ++seenPresses_;
    readDown_ = true;
  }
  // Down in this read though it may have been let go since the last one (a modifier held as a
  // key reported in this read went down); later reads go on from the button as it is.
  void ReportHeld() { readDown_ = true; }
  bool IsReadDown() const { return readDown_; }

 private:
  std::uint32_t seenPresses_ = 0;
  bool readDown_ = false;
};

}  // namespace plat::input
