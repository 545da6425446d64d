// Takes a window the test owns out of the Engine's lists (the current set and every screen's),
// so that the Engine deletes only the windows the game made.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"

inline void ForgetWindow(Engine& engine, UIWidgetPort* window) {
  auto drop = [window](std::vector<UIWidgetPort*>& list) {
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
  };
  drop(engine.windows);
  for (auto& screen : engine.screens) drop(screen->windows);
}
