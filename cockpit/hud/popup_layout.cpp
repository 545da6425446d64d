#include "cockpit/hud/popup_layout.h"

#include <algorithm>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/cargo_window.h"
#include "cockpit/hud/message_window.h"
#include "cockpit/hud/objectives_list.h"
#include "engine/core/engine.h"
#include "engine/core/label_rect.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/text_window.h"

namespace {

// The pop-ups' own most heights, and the room they leave under themselves.
constexpr float kHyperdriveHeight = 500.0f;
constexpr float kObjectivesHeight = 400.0f;
constexpr std::int32_t kBottomMargin = 3;
// Below this a window would have no row (one row of 20 pixels).
constexpr float kLeastHeight = 20.0f;
// The room under the Objectives window's last line.
constexpr float kLinesGap = 10.0f;

// A pop-up under the pointer is in use: it stays where it is (a click meant for one of its rows
// would otherwise land on whatever moved there), and moves once the pointer has left it.
void KeepBelow(const std::vector<UIWidgetPort*>& frames, UIWidget* popup, const Engine& engine) {
  if (!popup) return;
  if (!popup->IsDisabled() &&
      popup->ContainsPoint(static_cast<std::int32_t>(engine.mousePosition.x),
                           static_cast<std::int32_t>(engine.mousePosition.y))) {
    return;
  }
  const float top = KeepLabelOffWindows(
      frames, static_cast<float>(popup->GetScreenX()), static_cast<float>(popup->GetScreenY()),
      static_cast<float>(popup->width), static_cast<float>(popup->height), engine.screenHeightF);
  popup->y += static_cast<std::int32_t>(top) - popup->GetScreenY();
}

// A pop-up's own height, or the room from its top to the screen's bottom when that is less.
float MostHeight(const ListWindow& window, float ownHeight, const Engine& engine) {
  const float room = static_cast<float>(engine.screenHeight - window.y - kBottomMargin);
  return std::max(kLeastHeight, std::min(ownHeight, room));
}

// Sets the window's most height as above. A window that fits itself to its contents (the
// Hyperdrive list) is only cut to it; the Cargo window takes it. True when it changed.
bool FitToScreen(UIWidget* popup, float ownHeight, bool fitsContents, const Engine& engine) {
  if (!popup || popup->GetTypeCode() != ListWindow::kTypeCode) return false;
  auto* window = static_cast<ListWindow*>(popup);
  const float height = MostHeight(*window, ownHeight, engine);
  if (height == window->maximumHeight) return false;
  window->maximumHeight = height;
  const auto most = static_cast<std::int32_t>(height);
  window->height = fitsContents ? std::min(window->height, most) : most;
  // The frame's picture and the client rows follow the new height.
  window->Resize(-1, -1);
  return true;
}

// The Objectives window as tall as its lines (so that at small screen sizes it leaves the
// function panel's buttons free), at most its own height or the room to the screen's bottom.
void FitObjectivesWindow(const Engine& engine) {
  UIWidget* parent = HudObjectivesList ? HudObjectivesList->ParentWidget() : nullptr;
  if (!parent || parent->GetTypeCode() != ListWindow::kTypeCode) return;
  auto* window = static_cast<ListWindow*>(parent);
  const float most = MostHeight(*window, kObjectivesHeight, engine);
  float height = most;
  if (!HudObjectivesList->GetLines().empty()) {
    // Where the lines end unscrolled.
    std::int32_t linesBottom = 0;
    for (const TextWindow* line : HudObjectivesList->GetLines()) {
      linesBottom = std::max(linesBottom, line->y + line->height);
    }
    linesBottom += HudObjectivesList->GetScroll();
    // The lines stand below the list's top, which stands below the window's caption strip.
    height = std::min(most, window->marginTop + static_cast<float>(linesBottom) +
                                window->marginBottom + kLinesGap);
  }
  const auto fitted = static_cast<std::int32_t>(height);
  if (most == window->maximumHeight && fitted == window->height) return;
  window->maximumHeight = most;
  window->height = fitted;
  window->Resize(-1, -1);
  HudObjectivesList->height = window->height;
  HudObjectivesList->ScrollToCurrent();
}

}  // namespace

void KeepPopupsClearOfMessageFrames(Engine& engine) {
  static std::vector<UIWidgetPort*> frames(2);
  frames[0] = engine.GetMessageFrame();
  auto* conversation = static_cast<MessageWindow*>(engine.conversationWindow);
  frames[1] = conversation ? conversation->GetFrame() : nullptr;
  KeepBelow(frames, HyperdriveWindow, engine);
  KeepBelow(frames, CargoWindow, engine);
  KeepBelow(frames, HudObjectivesList ? HudObjectivesList->ParentWidget() : nullptr, engine);
  // A changed height asks for the Hyperdrive list to be rebuilt in columns that fit; the Cargo
  // window scrolls its grid.
  if (FitToScreen(HyperdriveWindow, kHyperdriveHeight, true, engine)) HyperdriveListDirty = true;
  if (CargoWindow) {
    FitToScreen(CargoWindow, static_cast<float>(CargoWindowFullHeight()), false, engine);
  }
  FitObjectivesWindow(engine);
}
