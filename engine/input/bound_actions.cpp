#include "engine/input/bound_actions.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/input/key_bindings.h"

namespace {

// The last entry for the code wins, as it does when a key is bound by name; without a title
// the player reads the name.
BoundAction NamedAction(const Engine& engine, std::int32_t code) {
  const ActionEntry* last = nullptr;
  for (const ActionEntry* action : engine.actions) {
    if (action && action->code == code) last = action;
  }
  if (!last) {
    const std::string name = "action " + std::to_string(code);
    return {name, name, {}};
  }
  const std::string name = last->name.GetText();
  return {name, last->title.GetLength() > 0 ? last->title.GetText() : name, {}};
}

}  // namespace

std::vector<BoundAction> ListBoundActions(const Engine& engine) {
  std::vector<BoundAction> list;
  for (const KeyBinding* binding : engine.bindings) {
    if (!binding || binding->keyCode < 0 || binding->keyCode >= Engine::kKeyCount) continue;
    BoundAction action = NamedAction(engine, binding->actionCode);
    auto entry = std::find_if(list.begin(), list.end(), [&action](const BoundAction& bound) {
      return bound.action == action.action;
    });
    if (entry == list.end()) entry = list.insert(list.end(), std::move(action));
    entry->keys.emplace_back(engine.keyNames[binding->keyCode].GetText());
  }
  return list;
}

std::vector<std::string> DescribeActions(const std::vector<BoundAction>& actions) {
  std::vector<std::string> lines;
  for (const BoundAction& bound : actions) {
    std::string line = bound.title + ":";
    for (std::size_t i = 0; i < bound.keys.size(); ++i) {
      line += (i == 0 ? " " : ", ") + bound.keys[i];
    }
    lines.push_back(line);
  }
  return lines;
}
