// The key bindings grouped by action, with the names and titles the key-binding file gives
// them: what the menu's controls list and the README's key table show.
#pragma once

#include <string>
#include <vector>

class Engine;

struct BoundAction {
  std::string action;             // the action's name; "action N" for a code without one
  std::string title;              // what the player reads: the action's title, else its name
  std::vector<std::string> keys;  // the bound keys' names, in binding order
};

// Every bound action once, in the order of its first binding.
std::vector<BoundAction> ListBoundActions(const Engine& engine);

// Actions as lines of text, one a line: "Title: KEY, KEY".
std::vector<std::string> DescribeActions(const std::vector<BoundAction>& actions);
