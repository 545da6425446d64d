// The Engine's key tables: bindings of key codes to player actions, and the action and
// item-action names read from a key-binding file.
#pragma once

#include <cstdint>

#include "core/string.h"

// One bound key. Mode 0 acts in every frame while the key is down, mode 1 once for each
// completed press (down, then up again); other modes never act.
struct KeyBinding {
  std::int32_t keyCode = 0;
  std::int32_t actionCode = 0;
  std::int32_t mode = 0;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
};

// A named action code of the player-action dispatcher (":ACTIONS" of a binding file), with the
// readable title the controls list shows (empty when the line gives none).
struct ActionEntry {
  std::int32_t code = 0;
  String name;
  String title{""};
};

// An action offered as a button for selected objects (":ITEMACTIONS"): the button's label and
// the text after the bar of its line.
struct ItemActionEntry {
  std::int32_t code = 0;
  String label;
  String secondText;
};
