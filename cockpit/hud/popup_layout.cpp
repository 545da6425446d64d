#include "cockpit/hud/popup_layout.h"

#include <algorithm>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/message_window.h"
#include "cockpit/hud/objectives_list.h"
#include "engine/core/engine.h"
#include "engine/core/label_rect.h"
#include "ui/widgets/list_window.h"

namespace {

// The Hyperdrive list's own most height, and the room it leaves under itself.
constexpr float kHyperdriveHeight = 500.0f;
constexpr std::int32_t kBottomMargin = 3;
// Below this the list would have no row (one row of 20 pixels).
constexpr float kLeastListHeight = 20.0f;

void KeepBelow(const std::vector<UIWidgetPort*>& frames, UIWidget* popup, const Engine& engine) {
  if (!popup) return;
  const float top = KeepLabelOffWindows(
      frames, static_cast<float>(popup->GetScreenX()), static_cast<float>(popup->GetScreenY()),
      static_cast<float>(popup->width), static_cast<float>(popup->height), engine.screenHeightF);
  popup->y += static_cast<std::int32_t>(top) - popup->GetScreenY();
}

void FitHyperdriveList(const Engine& engine) {
  if (!HyperdriveWindow || HyperdriveWindow->GetTypeCode() != ListWindow::kTypeCode) return;
  auto* window = static_cast<ListWindow*>(HyperdriveWindow);
  const float room = static_cast<float>(engine.screenHeight - window->y - kBottomMargin);
  const float height = std::max(kLeastListHeight, std::min(kHyperdriveHeight, room));
  if (height == window->maximumHeight) return;
  window->maximumHeight = height;
  HyperdriveListDirty = true;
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
  FitHyperdriveList(engine);
}
