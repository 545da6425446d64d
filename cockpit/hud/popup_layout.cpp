#include "cockpit/hud/popup_layout.h"

#include <algorithm>
#include <utility>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/cargo_window.h"
#include "cockpit/hud/objectives_list.h"
#include "cockpit/hud/status_window.h"
#include "engine/core/engine.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/text_window.h"

namespace {

// The pop-ups' own most heights.
constexpr float kHyperdriveHeight = 500.0f;
constexpr float kObjectivesHeight = 400.0f;
// The width the Hyperdrive and Objectives windows are given.
constexpr std::int32_t kListWidth = 350;
// The Cargo window, at the right, stands below the scanner's disc in the top right corner.
constexpr std::int32_t kBelowScanner = 152;
// The room at the screen's left edge, between two pop-ups and above the status panels.
constexpr std::int32_t kMargin = 10;
constexpr std::int32_t kGap = 8;
// On a narrow screen the Hyperdrive list's share of the left column's height, and the least
// height of the column that is shared: on a lower one each takes the whole column.
constexpr float kHyperdriveShare = 0.4f;
constexpr std::int32_t kLeastSharedHeight = 280;
// The Objectives window is never narrower: its lines wrap in what is left of it.
constexpr std::int32_t kLeastListWidth = 180;
// Below this a window would have no row (one row of 20 pixels).
constexpr float kLeastHeight = 20.0f;
// The room under the Objectives window's last line.
constexpr float kLinesGap = 10.0f;

// The top of the status panels standing at the screen's bottom.
std::int32_t PanelsTop(const Engine& engine) {
  std::int32_t top = engine.screenHeight;
  for (const StatusWindow* panel : {PlayerStatusPanel, TargetStatusPanel}) {
    const UIWidget* frame = panel ? panel->ParentWidget() : nullptr;
    if (frame) top = std::min(top, engine.screenHeight - frame->height);
  }
  return top;
}

ListWindow* AsListWindow(UIWidget* widget) {
  return widget && widget->GetTypeCode() == ListWindow::kTypeCode ? static_cast<ListWindow*>(widget)
                                                                  : nullptr;
}

ListWindow* ObjectivesWindow() {
  return AsListWindow(HudObjectivesList ? HudObjectivesList->ParentWidget() : nullptr);
}

// Cuts the window (which fits itself to its contents) to its place's height, or gives it back
// its own. True when its most height changed.
bool FitToPlace(ListWindow* window, float ownHeight, float placeHeight) {
  if (!window) return false;
  const float height = std::max(kLeastHeight, std::min(ownHeight, placeHeight));
  if (height == window->maximumHeight) return false;
  window->maximumHeight = height;
  window->height = std::min(window->height, static_cast<std::int32_t>(height));
  // The frame's picture and the client rows follow the new height.
  window->Resize(-1, -1);
  return true;
}

// The Objectives window as tall as its lines, at most its own height or its place's.
void FitObjectivesWindow(ListWindow& window, float placeHeight) {
  const float most = std::max(kLeastHeight, std::min(kObjectivesHeight, placeHeight));
  float height = most;
  if (!HudObjectivesList->GetLines().empty()) {
    // Where the lines end unscrolled.
    std::int32_t linesBottom = 0;
    for (const TextWindow* line : HudObjectivesList->GetLines()) {
      linesBottom = std::max(linesBottom, line->y + line->height);
    }
    linesBottom += HudObjectivesList->GetScroll();
    // The lines stand below the list's top, which stands below the window's caption strip.
    height = std::min(
        most, window.marginTop + static_cast<float>(linesBottom) + window.marginBottom + kLinesGap);
  }
  const auto fitted = static_cast<std::int32_t>(height);
  if (most == window.maximumHeight && fitted == window.height) return;
  window.maximumHeight = most;
  window.height = fitted;
  window.Resize(-1, -1);
  HudObjectivesList->height = window.height;
  HudObjectivesList->ScrollToCurrent();
}

// A pop-up's place: its top-left corner, the width it is given and its most height; whether it
// depends on the other pop-ups open (and the window's own width).
struct PopupPlace {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool followsOthers = false;
};

enum class Popup { kHyperdrive, kObjectives, kCargo };

// The pop-up's place on a screen of that size whose status panels begin at panelsTop, with a
// Cargo window of that width and whole height and a Hyperdrive list of that width. A wide
// screen holds the three side by side; a narrower one holds the Hyperdrive list over the
// Objectives on the left and the Cargo window on the right. On a screen too low to share the
// left column the Hyperdrive list and the Objectives (as narrow as the Cargo window beside them
// needs) each open at the left edge, beside the Cargo window, or at the right edge while the
// other stands open at the left: any two stand apart where the screen is wide enough for them.
PopupPlace PlaceOfPopup(Popup popup, std::int32_t screenWidth, std::int32_t screenHeight,
                        std::int32_t panelsTop, std::int32_t cargoWidth, std::int32_t cargoHeight,
                        std::int32_t ownWidth, bool leftTaken) {
  const std::int32_t bottom = std::min(panelsTop, screenHeight) - kGap;
  const auto least = static_cast<std::int32_t>(kLeastHeight);
  const std::int32_t height = std::max(bottom - kPopupTop, least);
  const bool wide = kMargin + 2 * (kListWidth + kGap) + cargoWidth + kMargin <= screenWidth;
  if (popup == Popup::kCargo) {
    // Right of the other two, else at the right edge (at the left one on a screen too narrow).
    const std::int32_t x = wide ? kMargin + 2 * (kListWidth + kGap)
                                : std::max(kMargin, screenWidth - kMargin - cargoWidth);
    // Below the scanner's disc; a little higher where its whole height then fits.
    const std::int32_t y = std::clamp(bottom - cargoHeight, kPopupTop, kBelowScanner);
    return {x, y, cargoWidth, std::max(bottom - y, least)};
  }
  if (wide) {
    const std::int32_t x = popup == Popup::kHyperdrive ? kMargin : kMargin + kListWidth + kGap;
    return {x, kPopupTop, kListWidth, height};
  }
  if (height < kLeastSharedHeight) {
    const std::int32_t width =
        popup == Popup::kObjectives
            ? std::clamp(screenWidth - 2 * kMargin - kGap - cargoWidth, kLeastListWidth, kListWidth)
            : ownWidth;
    const std::int32_t x = leftTaken ? std::max(kMargin, screenWidth - kMargin - width) : kMargin;
    return {x, kPopupTop, width, height, true};
  }
  // One column: the Hyperdrive list over the Objectives.
  const auto upper = static_cast<std::int32_t>(static_cast<float>(height) * kHyperdriveShare);
  if (popup == Popup::kHyperdrive) return {kMargin, kPopupTop, kListWidth, upper};
  return {kMargin, kPopupTop + upper + kGap, kListWidth, height - upper - kGap};
}

// The screen size the pop-ups were last put in place for, the Hyperdrive list's width then (its
// place at the right edge follows it) and whether the two lists were open.
std::int32_t placedWidth = 0, placedHeight = 0, placedHyperdriveWidth = 0;
bool hyperdriveWasOpen = false, objectivesWereOpen = false;
// The Objectives window's width before a narrow place cut it, which a wider place gives back.
std::int32_t objectivesWideWidth = 0;

bool IsOpen(const UIWidget* window) { return window && !window->IsDisabled(); }

PopupPlace PlaceOn(const Engine& engine, Popup popup) {
  const ListWindow* cargo = AsListWindow(CargoWindow);
  UIWidget* own = popup == Popup::kHyperdrive ? HyperdriveWindow : ObjectivesWindow();
  // The other list, open at the left edge.
  const UIWidget* other = popup == Popup::kHyperdrive ? ObjectivesWindow() : HyperdriveWindow;
  const bool leftTaken = popup != Popup::kCargo && IsOpen(other) && other->x == kMargin;
  return PlaceOfPopup(popup, engine.screenWidth, engine.screenHeight, PanelsTop(engine),
                      cargo ? cargo->width : 0, CargoWindowFullHeight(), own ? own->width : 0,
                      leftTaken);
}

// The list goes to its place as it opens where that depends on the other list.
void PlaceOnOpening(const Engine& engine, UIWidget* window, Popup popup, bool& wasOpen) {
  const bool open = IsOpen(window);
  if (open && !wasOpen) {
    const PopupPlace at = PlaceOn(engine, popup);
    if (at.followsOthers) window->x = at.x;
  }
  wasOpen = open;
}

// The Objectives window as wide as its place allows, its lines wrapped again when that changed.
void FitObjectivesWidth(ListWindow& window, std::int32_t placeWidth) {
  std::int32_t width = window.width;
  if (placeWidth < kListWidth) {
    if (window.width >= kListWidth) objectivesWideWidth = window.width;
    width = placeWidth;
  } else if (window.width < kListWidth) {
    width = std::max(objectivesWideWidth, kListWidth);
  }
  if (width == window.width) return;
  window.width = width;
  window.Resize(-1, -1);
  HudObjectivesList->width = window.width;
  HudObjectivesList->Refresh();
}

}  // namespace

void PutPopupsInPlace(const Engine& engine) {
  placedWidth = engine.screenWidth;
  placedHeight = engine.screenHeight;
  placedHyperdriveWidth = HyperdriveWindow ? HyperdriveWindow->width : 0;
  for (const auto& [window, popup] : {std::pair{AsListWindow(HyperdriveWindow), Popup::kHyperdrive},
                                      std::pair{ObjectivesWindow(), Popup::kObjectives},
                                      std::pair{AsListWindow(CargoWindow), Popup::kCargo}}) {
    if (!window) continue;
    const PopupPlace at = PlaceOn(engine, popup);
    window->x = at.x;
    window->y = at.y;
    if (popup == Popup::kObjectives) FitObjectivesWidth(*window, at.width);
  }
}

void PlacePopups(Engine& engine) {
  if (placedWidth != engine.screenWidth || placedHeight != engine.screenHeight) {
    PutPopupsInPlace(engine);
  }
  // On a low screen the two lists go to their places as they open, and the Hyperdrive list at
  // the right edge keeps to it when rebuilt to another width (its rows new).
  PlaceOnOpening(engine, HyperdriveWindow, Popup::kHyperdrive, hyperdriveWasOpen);
  PlaceOnOpening(engine, ObjectivesWindow(), Popup::kObjectives, objectivesWereOpen);
  if (HyperdriveWindow && HyperdriveWindow->width != placedHyperdriveWidth) {
    placedHyperdriveWidth = HyperdriveWindow->width;
    if (PlaceOn(engine, Popup::kHyperdrive).followsOthers && HyperdriveWindow->x != kMargin) {
      HyperdriveWindow->x =
          std::max(kMargin, engine.screenWidth - kMargin - HyperdriveWindow->width);
    }
  }
  // A changed height asks for the Hyperdrive list to be rebuilt in columns that fit; the Cargo
  // window shows the rows of its grid that fit.
  if (FitToPlace(AsListWindow(HyperdriveWindow), kHyperdriveHeight,
                 static_cast<float>(PlaceOn(engine, Popup::kHyperdrive).height))) {
    HyperdriveListDirty = true;
  }
  FitCargoWindow(static_cast<float>(PlaceOn(engine, Popup::kCargo).height));
  if (ListWindow* objectives = ObjectivesWindow()) {
    FitObjectivesWindow(*objectives,
                        static_cast<float>(PlaceOn(engine, Popup::kObjectives).height));
  }
}
