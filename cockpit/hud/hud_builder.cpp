#include "cockpit/hud/hud_builder.h"

#include <algorithm>
#include <initializer_list>

#include "ai/affiliation.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/cargo_window.h"
#include "cockpit/hud/gauge_panel.h"
#include "cockpit/hud/message_window.h"
#include "cockpit/hud/message_window_text.h"
#include "cockpit/hud/objectives_list.h"
#include "cockpit/hud/popup_layout.h"
#include "cockpit/hud/status_frame.h"
#include "cockpit/hud/status_window.h"
#include "cockpit/hud/target_marker.h"
#include "cockpit/maps/map_handlers.h"
#include "cockpit/maps/star_map.h"
#include "cockpit/maps/system_map.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "object/message.h"
#include "platform/render/halcyx3d.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/ui_widget.h"
#include "world/dimension.h"

namespace {

// Above this radius a craft is large: view mode 4 and the fixed look of view 1.
constexpr float kLargeCraftRadius = 100.0f;
// Alignment modes.
constexpr std::int32_t kLeft = 0, kCentre = 1, kRight = 2;
constexpr std::int32_t kTop = 0, kBottom = 2;
// An alignment that leaves the coordinate as it is.
constexpr std::int32_t kNoAlignment = -1;
// The maps' buttons: "Exit" at the top left, the row under it, the room between buttons.
constexpr std::int32_t kMapButtonLeft = 10, kMapExitTop = 10, kMapRowTop = 30;
constexpr std::int32_t kMapButtonGap = 4;
// The message codes the status panels follow: the focused craft, and its target.
constexpr std::int32_t kFollowFocus = 100305;
constexpr std::int32_t kFollowTarget = 100303;
// The function-panel buttons stand at this point plus their own offset.
constexpr float kFunctionButtonsX = 57.0f, kFunctionButtonsY = 125.0f;
// A pop-up window opens (and comes to the front) on this message and closes on the widgets'
// disable message.
constexpr std::int32_t kOpenWindow = 800015;
// The function buttons' message climbs from the panel to the Engine within these hops.
constexpr std::int32_t kOpenWindowHops = 20;
constexpr std::int32_t kCloseWindowHops = 2;
// Where a pop-up is built; the HUD builder then puts each in its own place.
constexpr std::int32_t kPopupX = 10, kPopupY = kPopupTop;
const Color kCloseTextColor(0.25f, 0.5f, 1.0f);
constexpr std::int32_t kCloseSize = 30;

// The pop-up windows the function panel opens.
struct PopupWindows {
  ListWindow* hyperdrive = nullptr;
  ListWindow* cargo = nullptr;
  ListWindow* objectives = nullptr;
};

// The built HUD follows the current player craft.
void RebindHud() {
  CameraShake = 0.0f;
  if (!PlayerCraft) return;
  gEngine->SetFocus(PlayerCraft);
  if (CurrentDimension) CurrentDimension->SetCameraTarget(PlayerCraft, 1, 1);
  PlayerCraft->GetHandleInto(PlayerHandle);
  PlayerCraft->recentDamage = 0.0f;
  if (HudTargetMarker) {
    HudTargetMarker->world = CurrentDimension;
    PlayerCraft->GetHandleInto(HudTargetMarker->owner);
  }
  if (FuelGauge) FuelGauge->SetMaximum(PlayerCraft->hydrogenMax);
}

// The window in which radio messages show: speaker name, text and picture.
void BuildRadioFrame(Engine& engine) {
  auto* frame = new ListWindow("msgwnd", "", 1, 1, kRadioFrameWidth, 75, SmallFont);
  frame->SetWindowStyle(&engine, "messagewindow");
  frame->tileFill = true;
  frame->SetDisabled(true);
  engine.SetMessageFrame(frame);
  FontPort* nameFont = engine.GetFont("arial18");
  // The texts wrap at the frame's inner right edge; a long line makes the frame taller.
  engine.SetSpeakerTextWindow(new MessageWindowText(frame, "spkr-txt-area", nameFont, 100, 15));
  engine.SetMessageTextWindow(new MessageWindowText(frame, "msg-txt-area", nameFont, 100, 35));
  auto* picture = new ImageWidget(8, 7, 72, 67, nullptr, SmallFont);
  picture->tooltipText = "asd";
  picture->SetParent(frame);
  RenderMaterial* icon = engine.FindMaterial("icon-default", 0);
  picture->SetImage(icon ? icon->GetTexture() : nullptr);
  picture->SetDisabled(false);
  engine.SetSpeakerPicture(picture);
  engine.AddWindow(frame);
}

// The crosshair and scanner in the top right corner.
void BuildTargetMarker(Engine& engine) {
  HudTargetMarker = new TargetMarker();
  HudTargetMarker->width = HudTargetMarker->height = 256;  // the scanner's square
  HudTargetMarker->Setup(&engine, CurrentDimension, "default-scanner", "default-scanner-mask",
                         "default-scanner-icon", "xhair1");
  engine.AddWindow(HudTargetMarker);
  HudTargetMarker->SetAlignment(&engine, kRight, kTop);
}

// The fuel bar and the speed dial that holds the function buttons, bottom centre.
void BuildGauges(Engine& engine) {
  FuelGauge = new GaugePanel(-80.0f, 1.0f, 128.0f, 128.0f, 110, 10, 64);
  engine.AddWindow(FuelGauge);
  FuelGauge->SetAlignment(&engine, kCentre, kBottom);
  FuelGauge->SetMaximum(PlayerCraft ? PlayerCraft->hydrogenMax : 0.0f);
  FuelGauge->SetValue(0.0f);
  FunctionPanel = new GaugePanel("m/s", 1.0f, 1.0f, 128.0f, 31);
  FunctionPanel->SetFont(SmallFont);
  engine.AddWindow(FunctionPanel);
  FunctionPanel->SetAlignment(&engine, kCentre, kBottom);
  FunctionPanel->SetMaximum(MaxThrottle);
}

// A status window in a bottom corner with its panel, which shows the object of the message
// code it follows.
StatusWindow* BuildStatusWindow(Engine& engine, const char* title, const char* style,
                                std::int32_t horizontal, std::int32_t followedCode) {
  auto* frame = new StatusFrame(title, 250, 150, HudFont);
  frame->SetWindowStyle(&engine, style);
  frame->tileFill = true;
  frame->movable = false;
  engine.AddWindow(frame);
  auto* panel = new StatusWindow(&engine, SmallFont, 5, 5, 260, 140);
  panel->SetContext(&engine, CurrentDimension, "", "");
  panel->SetMessageCode(followedCode);
  // Narrowed, a panel stands a row taller: the target panel's measures one under the other, the
  // player's wrapped heading and weapon group.
  frame->SetNarrowGrowth(panel->RowStep());
  frame->Hold(panel);
  // Fitted to its panel, in its corner and clear of the gauges.
  frame->SetAlignment(&engine, horizontal, kBottom);
  return panel;
}

// A map screen's button: its caption, place and click.
Button* AddMapButton(Engine& engine, const char* caption, std::int32_t x, std::int32_t y,
                     void (*click)(Button*)) {
  auto* button = new Button("cg", caption, x, y, SmallFont);
  button->SetStyle(&engine, "button-rounded");
  button->SetOnClick(click);
  engine.AddWindow(button);
  return button;
}

struct MapButton {
  const char* caption;
  std::int32_t x;  // where it stands unless the button before it reaches there
  void (*click)(Button*);
};

// "Exit" at the top left and the row of the other buttons under it. A caption wider than its
// place pushes the buttons after it along, so no button covers another.
void AddMapButtons(Engine& engine, std::initializer_list<MapButton> row) {
  const Button* exit = AddMapButton(engine, "Exit", kMapButtonLeft, kMapExitTop, CloseMapScreen);
  const std::int32_t y = std::max(kMapRowTop, exit->y + exit->height + kMapButtonGap);
  std::int32_t free = kMapButtonLeft;
  for (const MapButton& entry : row) {
    const Button* button =
        AddMapButton(engine, entry.caption, std::max(entry.x, free), y, entry.click);
    free = button->x + button->width + kMapButtonGap;
  }
}

// The two maps, made while the game screen is current (each stands there hidden), and the
// buttons on each map's own screen.
void BuildMapScreens(Engine& engine) {
  TheSystemMap = new SystemMap(&engine);
  TheStarMap = new StarMap(&engine);
  engine.SelectScreen(TheSystemMap->GetScreenIndex());
  AddMapButtons(engine, {{"View player", 10, SystemMapViewPlayer},
                         {"View star system", 110, SystemMapViewSystem},
                         {"Engage autopilot", 300, SystemMapEngageAutopilot}});
  engine.SelectScreen(TheStarMap->GetScreenIndex());
  AddMapButtons(engine, {{"View player", 10, StarMapViewPlayer},
                         {"View cluster", 110, StarMapViewCluster},
                         {"Engage autopilot", 300, StarMapEngageAutopilot},
                         {"Tactical", 450, OpenSystemMap}});
  engine.SelectScreen(gStartup.gameScreen);
}

// A pop-up window, movable, closed until a function button opens it.
ListWindow* NewPopupWindow(Engine& engine, const char* title, const char* caption,
                           std::int32_t width, std::int32_t height) {
  auto* window = new ListWindow(title, "", kPopupX, kPopupY, width, height, SmallFont);
  window->SetWindowStyle(&engine, "smallwindow");
  window->movable = true;
  window->SetTitle(caption, SmallFont);
  window->SetDisabled(true);
  return window;
}

// A close button sends its window the closing message at every click.
void AttachCloseButton(Button& button, ListWindow& window) {
  button.SetMessage(new Message(UIWidget::kDisable, kCloseWindowHops));
  button.SetParent(&window);
}

// The "x" at the right end of the caption strip: above the contents, so it covers neither a
// destination nor an objective, and fixed, so it does not scroll with them. Only its x follows
// the window (right alignment, also after a change of screen size); its y stays in the strip.
void AddCaptionCloseButton(Engine& engine, ListWindow& window) {
  auto* close = new Button("close", "x", window.width - 10, 0, SmallFont);
  close->SetTextColor(kCloseTextColor);
  close->SetStyle(&engine, "menu");
  AttachCloseButton(*close, window);
  close->SetAlignment(&engine, kRight, kNoAlignment);
  close->width = kCloseSize;
  close->height = std::max(1, static_cast<std::int32_t>(window.marginTop));
  close->y = -close->height;
  close->fixed = true;
}

// The destinations window; the frame step fills it. It goes on the screen last but one.
ListWindow* BuildHyperdriveWindow(Engine& engine) {
  ListWindow* window = NewPopupWindow(engine, "w1", "Hyperdrive", 350, 500);
  AddCaptionCloseButton(engine, *window);
  HyperdriveWindow = window;
  return window;
}

// The objectives window with its list, on the screen at once.
ListWindow* BuildObjectivesWindow(Engine& engine) {
  ListWindow* window = NewPopupWindow(engine, "ow", "Objectives", 350, 400);
  engine.AddWindow(window);
  HudObjectivesList = new ObjectivesList(window);
  AddCaptionCloseButton(engine, *window);
  return window;
}

// A function-panel button, fixed in place, with its picture.
Button* AddFunctionButton(Engine& engine, const char* name, const char* style, float dx, float dy) {
  auto* button = new Button(name, "", static_cast<std::int32_t>(kFunctionButtonsX + dx),
                            static_cast<std::int32_t>(kFunctionButtonsY + dy), SmallFont);
  button->fixed = true;
  button->SetStyle(&engine, style);
  button->SetParent(FunctionPanel);
  return button;
}

// A function-panel button that opens a pop-up window: the window's own opening message climbs
// to the Engine, which hands it to the window with that id.
void AddOpeningButton(Engine& engine, const char* name, const char* style, float dx, float dy,
                      ListWindow* window) {
  Button* button = AddFunctionButton(engine, name, style, dx, dy);
  if (window) {
    button->SetMessage(
        window->NewMessage(kOpenWindow, nullptr, kOpenWindowHops, "", "", "", "").release());
  }
}

// The function panel's buttons: the three pop-up windows and the system map.
void BuildFunctionButtons(Engine& engine, const PopupWindows& popups) {
  AddOpeningButton(engine, "ap", "button-fp-hyperspace", 40.0f, 41.0f, popups.hyperdrive);
  AddOpeningButton(engine, "cg", "button-fp-cargo", 69.0f, 71.0f, popups.cargo);
  AddOpeningButton(engine, "cg", "button-fp-objectives", 68.0f, 42.0f, popups.objectives);
  AddFunctionButton(engine, "cg", "button-fp-tactical", 40.0f, 69.0f)->SetOnClick(OpenSystemMap);
}

// Every in-flight window on the game screen, which ends selected as it was before.
void BuildWindows(Engine& engine) {
  const std::int32_t previousScreen = engine.GetCurrentScreen();
  engine.SelectScreen(gStartup.gameScreen);
  BuildRadioFrame(engine);
  BuildTargetMarker(engine);
  BuildGauges(engine);
  PlayerStatusPanel = BuildStatusWindow(engine, "sstatw", "statuswindow-left", kLeft, kFollowFocus);
  TargetStatusPanel =
      BuildStatusWindow(engine, "statw", "statuswindow-right", kRight, kFollowTarget);
  PopupWindows popups;
  popups.hyperdrive = BuildHyperdriveWindow(engine);
  popups.cargo = BuildCargoWindow(engine);
  popups.objectives = BuildObjectivesWindow(engine);
  BuildConversationWindow(engine);
  // The maps switch screens: without a selected game screen the windows above would be lost.
  if (engine.GetCurrentScreen() >= 0) BuildMapScreens(engine);
  if (FunctionPanel) BuildFunctionButtons(engine, popups);
  // Drawn last, over the rest.
  engine.AddWindow(popups.hyperdrive);
  engine.AddWindow(popups.cargo);
  PutPopupsInPlace(engine);
  if (CurrentDimension) CurrentDimension->RebuildObjectLists();
  engine.SelectScreen(previousScreen);
  RefreshCargoWindow();
}

}  // namespace

void BuildHud(Craft* craft) {
  if (!craft) return;
  Affiliation* affiliation = craft->GetAffiliation();
  PlayerSystemRecord = affiliation ? affiliation->FindSystemRecord(CurrentDimension) : nullptr;
  PlayerIsLarge = craft->GetRadius() > kLargeCraftRadius;
  HyperdriveListDirty = true;
  if (FunctionPanel) {
    RebindHud();
    if (PlayerCraft) return;
  }
  BuildWindows(*gEngine);
}
