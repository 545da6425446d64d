#include "engine/input/bound_actions.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/key_bindings.h"

namespace {

// The last name given to the code wins, as it does when a key is bound by name.
std::string ActionName(const Engine& engine, std::int32_t code) {
  std::string name;
  for (const ActionEntry* action : engine.actions) {
    if (action && action->code == code) name = action->name.GetText();
  }
  return name.empty() ? "action " + std::to_string(code) : name;
}

}  // namespace

std::vector<BoundAction> ListBoundActions(const Engine& engine) {
  std::vector<BoundAction> list;
  for (const KeyBinding* binding : engine.bindings) {
    if (!binding || binding->keyCode < 0 || binding->keyCode >= Engine::kKeyCount) continue;
    const std::string action = ActionName(engine, binding->actionCode);
    auto entry = std::find_if(list.begin(), list.end(), [&action](const BoundAction& bound) {
      return bound.action == action;
    });
    if (entry == list.end()) entry = list.insert(list.end(), BoundAction{action, {}});
    entry->keys.emplace_back(engine.keyNames[binding->keyCode].GetText());
  }
  return list;
}

std::vector<std::string> DescribeBoundActions(const Engine& engine) {
  std::vector<std::string> lines;
  for (const BoundAction& bound : ListBoundActions(engine)) {
    std::string line = bound.action + ":";
    for (std::size_t i = 0; i < bound.keys.size(); ++i) {
      line += (i == 0 ? " " : ", ") + bound.keys[i];
    }
    lines.push_back(line);
  }
  return lines;
}
