#include "cockpit/hud/hyperdrive_list.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ai/worldsim/fleet.h"
#include "cockpit/autopilot_engage.h"
#include "cockpit/cockpit_state.h"
#include "core/text_number.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "ui/widgets/button.h"
#include "ui/widgets/list_window.h"
#include "world/dimension.h"

namespace {

constexpr std::int32_t kListStart = 5;
constexpr std::int32_t kColumnWidth = 120;
constexpr std::int32_t kRowGap = 5;
constexpr float kRowsPerHeight = 20.0f;
constexpr std::int32_t kWindowExtraHeight = 70;
const Color kRefusedColor(1.0f, 0.5f, 0.0f);
const Color kRefusedClickColor(1.0f, 0.0f, 0.0f);

// Rows per column: the window's maximum height over 20, at least one so that the column break
// stays defined in a low window.
std::int32_t RowsPerColumn(const UIWidget& window) {
  const float maximum = window.GetTypeCode() == ListWindow::kTypeCode
                            ? static_cast<const ListWindow&>(window).maximumHeight
                            : static_cast<float>(window.height);
  return std::max(static_cast<std::int32_t>(maximum / kRowsPerHeight), 1);
}

void DeleteDestinationButtons() {
  for (UIWidget* button : HyperdriveButtons) {
    button->SetParent(nullptr);
    delete button;
  }
  HyperdriveButtons.clear();
}

// Orange, red when clicked: a destination the player's fleet may not fly to.
void MarkRefused(Button& button) {
  button.normalColor = button.hoverColor = button.textColor = kRefusedColor;
  button.currentColor = kRefusedColor;
  button.clickColor = kRefusedClickColor;
}

// The caption starts at the button's left edge (a caption centred at the style's 0.47 of the
// button's width starts further left the longer it is), so the destinations line up.
void AlignCaptionLeft(Button& button) {
  if (!button.font) return;
  const auto captionWidth =
      static_cast<std::int32_t>(button.font->GetTextWidth(button.GetText(), 1.0f));
  // The font centres a caption on its point: half its whole width to the left.
  button.textX = static_cast<float>(captionWidth / 2);
}

}  // namespace

void RebuildHyperdriveList() {
  if (!HyperdriveWindow) return;
  UIWidget& window = *HyperdriveWindow;
  DeleteDestinationButtons();
  const std::vector<WorldObject*>* destinations = nullptr;
  if (CurrentDimension) {
    CurrentDimension->RebuildObjectLists();
    destinations = &CurrentDimension->GetNavigationList();
  }
  const std::int32_t rows = RowsPerColumn(window);
  std::int32_t x = kListStart, y = kListStart, lowest = 0;
  window.width = kColumnWidth;
  FontPort* font = gEngine ? gEngine->GetFont("arial") : nullptr;
  const std::int32_t lineHeight = font ? font->GetHeight() : 0;
  const Fleet* fleet = PlayerCraft ? PlayerCraft->FindFleetRecord() : nullptr;
  const std::size_t count = destinations ? destinations->size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    WorldObject* object = (*destinations)[i];
    auto* button = new Button("apd", object->GetFullName(), x, y, font);
    button->SetStyle(gEngine, "menu");
    AlignCaptionLeft(*button);
    if (fleet && !fleet->IsAutopilotAllowed(object->GetName())) MarkRefused(*button);
    button->SetValueText(std::to_string(object->GetId()).c_str());
    button->SetOnClick(HyperdriveListClick);
    // Placed beside the buttons already there as it joins; later ones are not moved for it.
    button->SetParent(&window);
    button->fixed = true;
    y += lineHeight + kRowGap;
    lowest = std::max(lowest, y);
    HyperdriveButtons.push_back(button);
    if (i > 0 && static_cast<std::int32_t>(i) % rows == 0) {
      y = kListStart;
      x += kColumnWidth;
    }
  }
  window.height = lowest + kWindowExtraHeight;
  window.Resize(-1, -1);
  HyperdriveListDirty = false;
}

void HyperdriveListClick(Button* button) {
  if (!button || !PlayerCraft) return;
  const std::int32_t id = TextToInt(button->GetValueText());
  EngageAutopilot(CurrentDimension ? CurrentDimension->FindObjectById(id, false) : nullptr);
}
