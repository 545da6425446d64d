// The key bindings grouped by action and named as the key-binding file names them: what the
// menu's controls list and the README's key table show.
#pragma once

#include <string>
#include <vector>

class Engine;

struct BoundAction {
  std::string action;             // the action's name; "action N" for a code without one
  std::vector<std::string> keys;  // the bound keys' names, in binding order
};

// Every bound action once, in the order of its first binding.
std::vector<BoundAction> ListBoundActions(const Engine& engine);

// The same as lines of text, one action a line: "action: KEY, KEY".
std::vector<std::string> DescribeBoundActions(const Engine& engine);
