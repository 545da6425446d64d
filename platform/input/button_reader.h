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

  bool Read(const ButtonState& button) {
    if (!readDown_ && button.presses != seenPresses_) {
      // The oldest press not yet reported; later ones follow after an up read each.
      ++seenPresses_;
      readDown_ = true;
    } else {
      // Held since the last read; a new press since then was a release first.
      readDown_ = button.down && button.presses == seenPresses_;
    }
    return readDown_;
  }

 private:
  std::uint32_t seenPresses_ = 0;
  bool readDown_ = false;
};

}  // namespace plat::input
