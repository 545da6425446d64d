#include "engine/input/fixed_keys.h"

#include <algorithm>

#include "engine/input/keyb3.h"

bool FixedKeyPressedOnce(FixedKeyId id) { return Keyb3PressedOnce(FixedKeyCode(id)) != 0; }

bool FixedKeyDown(FixedKeyId id) { return Keyb3IsDown(FixedKeyCode(id)) != 0; }

std::vector<BoundAction> ListFixedKeys() {
  std::vector<BoundAction> list;
  for (const FixedKey& key : kFixedKeys) {
    if (key.debug) continue;
    auto line = std::find_if(list.begin(), list.end(), [&key](const BoundAction& shown) {
      return shown.title == key.action;
    });
    if (line == list.end()) line = list.insert(list.end(), BoundAction{"", key.action, {}});
    line->keys.emplace_back(key.keys);
  }
  return list;
}
