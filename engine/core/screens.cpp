// Named screens (window sets), the current window set, the per-frame mouse pass over it, its
// drawing with tooltips and the speaker-picture static, and the searches for a window.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"
#include "engine/input/key_codes.h"
#include "engine/ports/world.h"
#include "platform/math/float_to_int.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"

namespace {

// The top-level window of a widget: parent links followed while the parent is a widget.
UIWidgetPort* TopLevelOf(UIWidgetPort* widget) {
  while (widget->IsParentWidget() && widget->GetParent()) {
    widget = static_cast<UIWidgetPort*>(widget->GetParent());
  }
  return widget;
}

// The widget children of an object, in order (holes and other objects skipped).
template <class Visit>
void ForEachWidgetChild(zObject* parent, Visit visit) {
  zObject** children = parent->GetChildren();
  const std::int32_t count = parent->GetChildCount();
  for (std::int32_t i = 0; children && i < count; ++i) {
    if (UIWidgetPort* child = AsWidget(children[i])) {
      if (visit(child)) return;
    }
  }
}

}  // namespace

std::int32_t Engine::CreateScreen(const char* name) {
  auto screen = std::make_unique<Screen>();
  screen->name = name;
  screens.push_back(std::move(screen));
  const auto index = static_cast<std::int32_t>(screens.size()) - 1;
  if (index == 0) SelectScreen(0);
  return index;
}

void Engine::SelectScreen(std::int32_t index) {
  if (!screens.empty() && currentScreen >= 0) {
    Screen& record = *screens[static_cast<std::size_t>(currentScreen)];
    record.windows = windows;
    record.hovered = hoveredWidget;
  }
  if (index < 0 || index == currentScreen || index >= static_cast<std::int32_t>(screens.size())) {
    return;
  }
  const Screen& record = *screens[static_cast<std::size_t>(index)];
  windows = record.windows;
  hoveredWidget = record.hovered;
  currentScreen = index;
  const std::vector<UIWidgetPort*> loaded = windows;
  for (UIWidgetPort* window : loaded) {
    if (window) window->OnChange();
  }
}

void Engine::AddWindow(UIWidgetPort* window) {
  if (!window) return;
  windows.push_back(window);
  if (currentScreen >= 0) screens[static_cast<std::size_t>(currentScreen)]->windows = windows;
  window->SetParent(this);
}

void Engine::BringToFront(UIWidgetPort* widget) {
  if (!widget) return;
  UIWidgetPort* top = TopLevelOf(widget);
  const std::vector<UIWidgetPort*> old = windows;
  std::vector<UIWidgetPort*> reordered;
  reordered.reserve(old.size());
  bool found = false;
  for (UIWidgetPort* window : old) {
    if (window == top) {
      found = true;
    } else {
      reordered.push_back(window);
    }
  }
  if (found) reordered.push_back(top);
  // The widget also moves to the end of its parent's children, so it is drawn after its
  // siblings.
  for (UIWidgetPort* window : old) {
    if (window) window->MoveChildToEnd(widget);
  }
  windows = found ? reordered : old;
  if (currentScreen >= 0) screens[static_cast<std::size_t>(currentScreen)]->windows = windows;
}

UIWidgetPort* Engine::FindWidgetAt(UIWidgetPort* level) {
  const auto x = plat::ToIntClamped(mousePosition.x);
  const auto y = plat::ToIntClamped(mousePosition.y);
  UIWidgetPort* result = level;
  auto test = [&](UIWidgetPort* candidate) {
    if (candidate->IsVisible() && !candidate->IsDisabled() && candidate->HitTest(x, y)) {
      result = candidate;
    }
    return false;
  };
  if (level) {
    ForEachWidgetChild(level, test);
  } else {
    const std::vector<UIWidgetPort*> candidates = windows;
    for (UIWidgetPort* window : candidates) {
      if (IsWidget(window)) test(window);
    }
  }
  if (result) {
    result->SetHovered(result->IsInteractive());
    if (result != level && result->GetChildCount() >= 1) return FindWidgetAt(result);
    if (!result->TakesMouse()) result = nullptr;
  }
  return result;
}

void Engine::ClearHoverFlags(UIWidgetPort* widget) {
  if (!widget) return;
  widget->SetHovered(false);
  ForEachWidgetChild(widget, [this](UIWidgetPort* child) {
    ClearHoverFlags(child);
    return false;
  });
}

void Engine::ForgetWidget(const UIWidgetPort* widget) {
  if (!widget) return;
  if (hoveredWidget == widget) hoveredWidget = nullptr;
  if (std::erase(windows, widget) > 0) ++windowsForgotten;
  for (const auto& screen : screens) {
    if (std::erase(screen->windows, widget) > 0) ++windowsForgotten;
    if (screen->hovered == widget) screen->hovered = nullptr;
  }
  for (UIWidgetPort** kept : {&hudMessageWindow, &hudTextWindow, &hudSpeakerNameWindow,
                              &hudSpeakerPicture, &inventoryView}) {
    if (*kept == widget) *kept = nullptr;
  }
}

void Engine::UpdateWindows() {
  for (UIWidgetPort* window : windows) {
    if (!window) continue;
    window->SetHovered(false);
    ForEachWidgetChild(window, [this](UIWidgetPort* child) {
      ClearHoverFlags(child);
      return false;
    });
  }
  if (hoveredWidget && (hoveredWidget->IsDisabled() || !hoveredWidget->IsVisible())) {
    hoveredWidget = nullptr;
  }
  const bool held = keyStates[key_code::kLeftMouseButton] != 0;
  const bool pressStarts = held && !windowsButtonHeld;
  windowsButtonHeld = held;
  // A drag keeps the mouse until it ends, whatever lies under the cursor.
  if (hoveredWidget && hoveredWidget->IsDragging() && hoveredWidget->TakesMouse()) {
    hoveredWidget->ProcessInput(this);
    return;
  }
  // A held button keeps the widget it went down on; a new press goes to the widget under the
  // pointer as this pass reads it (a slow frame reads the move onto a button and the press on it
  // together).
  if (!held || pressStarts) hoveredWidget = FindWidgetAt(nullptr);
  if (held && hoveredWidget && !hoveredWidget->IsDragging() && hoveredWidget->IsMovable()) {
    BringToFront(TopLevelOf(hoveredWidget));
  }
  if (hoveredWidget && hoveredWidget->TakesMouse()) {
    hoveredWidget->SetHovered(hoveredWidget->IsInteractive());
    hoveredWidget->ProcessInput(this);
  }
}

void Engine::DrawWindows(UIWidgetPort* window) {
  if (windows.empty()) return;
  const std::vector<UIWidgetPort*> drawn = windows;
  // A window's update may close others (a button's script): the windows that went are skipped.
  const std::uint32_t forgotten = windowsForgotten;
  auto listed = [&](const UIWidgetPort* entry) {
    return entry &&
           (windowsForgotten == forgotten || std::ranges::find(windows, entry) != windows.end());
  };
  if (window) {
    for (UIWidgetPort* entry : drawn) {
      if (entry != window || !listed(entry)) continue;
      entry->Update(this);
      if (listed(entry)) entry->Draw(this);
    }
    return;
  }
  for (UIWidgetPort* entry : drawn) {
    if (listed(entry)) entry->Update(this);
  }
  UIWidgetPort* pictureParent = hudSpeakerPicture ? hudSpeakerPicture->GetParentWidget() : nullptr;
  const bool overlayShown =
      pictureParent && pictureParent->IsVisible() && !pictureParent->IsDisabled();
  UIWidgetPort* conversationPicture =
      conversationWindow ? conversationWindow->GetSpeakerPicture() : nullptr;
  for (UIWidgetPort* entry : drawn) {
    if (!listed(entry)) continue;
    entry->Draw(this);
    if (overlayShown && (entry == pictureParent || entry == conversationPicture)) {
      DrawSpeakerStatic();
    }
  }
  if (tooltipFont) {
    DrawTooltip(tooltipFont, tooltipX, tooltipY, tooltipText);
    tooltipFont = nullptr;
    tooltipText = nullptr;
  }
}

void Engine::DrawSpeakerStatic() {
  // A damaged speaker shows more static; without one it flickers slowly with the game time.
  float strength = 0.1f * std::fabs(std::sin(0.1f * gameTime));
  if (currentSpeaker.id > 0 && currentDimension) {
    ObjectHandle handle = currentSpeaker;
    if (WorldObjectPort* speaker = AsWorldObject(currentDimension->GetObjectByHandle(handle))) {
      if (speaker->GetMaxHitpoints() > 0.0f) {
        strength = 1.0f - speaker->GetHitpoints() / speaker->GetMaxHitpoints();
      }
    }
  }
  const float random = plat::RandFraction();
  const float transparency = std::clamp(1.0f - random * strength, 0.0f, 1.0f);
  if (!grainAdditiveMaterial || !activeScene) return;
  grainAdditiveMaterial->SetTransparency(transparency);
  activeScene->DrawSprite(grainAdditiveMaterial,
                          Vector2D(static_cast<float>(hudSpeakerPicture->GetScreenX()),
                                   static_cast<float>(hudSpeakerPicture->GetScreenY())),
                          Vector2D(static_cast<float>(hudSpeakerPicture->GetWidth()),
                                   static_cast<float>(hudSpeakerPicture->GetHeight())));
}

void Engine::DrawTooltip(FontPort* font, std::int32_t x, std::int32_t y, const char* text) {
  if (!font || !text || !*text) return;
  const std::int32_t w = plat::ToIntClamped(font->GetTextWidth(text, 1.0f));
  const std::int32_t h = font->GetHeight();
  if (x + w + 4 > screenWidth) {
    x = screenWidth - 4 - w;
  } else if (x < 0) {
    x = 0;
  }
  if (y + h > screenHeight - 4) {
    y = screenHeight - 4 - h;
  } else if (y < 0) {
    y = 0;
  }
  DrawQuad2D(x, y, x + w + 4, y + h + 4, Color(0.0f, 0.0f, 0.0f), 0.0f);
  font->Print(x + 2, y + 2, 1.0f, Color(1.0f, 1.0f, 1.0f), text, 0.0f, 0, -999);
}

UIWidgetPort* Engine::FindWindow(const std::function<bool(UIWidgetPort*)>& matches,
                                 UIWidgetPort* parent) {
  UIWidgetPort* found = nullptr;
  auto searchChildren = [&](zObject* owner) {
    ForEachWidgetChild(owner, [&](UIWidgetPort* child) {
      if (matches(child)) found = child;
      return found != nullptr;
    });
    return found;
  };
  if (parent) return searchChildren(parent);
  auto searchSet = [&](const std::vector<UIWidgetPort*>& set) {
    for (UIWidgetPort* window : set) {
      if (!window) continue;
      if (matches(window)) return window;
      if (UIWidgetPort* child = searchChildren(window)) return child;
    }
    return static_cast<UIWidgetPort*>(nullptr);
  };
  for (const auto& screen : screens) {
    if (UIWidgetPort* hit = searchSet(screen->windows)) return hit;
  }
  return searchSet(windows);
}

UIWidgetPort* Engine::FindWindowByName(const char* title, UIWidgetPort* parent) {
  const char* wanted = title ? title : "";
  return FindWindow(
      [wanted](UIWidgetPort* w) { return std::strcmp(w->GetTitleText(), wanted) == 0; }, parent);
}

UIWidgetPort* Engine::FindWindowById(std::int32_t id, UIWidgetPort* parent) {
  return FindWindow([id](UIWidgetPort* w) { return w->GetId() == id; }, parent);
}

bool Engine::IsDirectionActive(std::int32_t direction) const {
  if (direction == 1)
    return keyStates[key_code::kLeftShift] != 0 || keyStates[key_code::kRightShift] != 0;
  if (direction == -1)
    return keyStates[key_code::kLeftAlt] != 0 || keyStates[key_code::kRightAlt] != 0;
  return false;
}
