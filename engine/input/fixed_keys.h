// The keys the game answers itself, apart from the key-binding file: the screens' keys (quit,
// menu, console, skipping a video) and the cockpit's. The code that reads a key takes its code
// from this table, and the controls list shows the player the same rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/bound_actions.h"

enum class KeyModifier : std::uint8_t { kNone, kCtrl, kLeftAlt };

// One row per key (with its modifier) and what it does. Rows with the same action text are
// one line of the controls list.
enum class FixedKeyId : std::uint8_t {
  kQuit,
  kMenu,
  kConsole,
  kSkipVideo,
  kSkipScene,
  kNextTarget,
  kPreviousTarget,
  kNearestTarget,
  kPickTarget,
  kTargetingMode,
  kBattleStations,
  kDockOrPickUp,
  kTargetBoards,
  kWingmenAttack,
  kWingmenHelp,
  kTargetBattleStations,
  kHideHud,
  kSelfDestruct,
  kVelocityAlignment,
  kFullThrottle,
  kPointerLook,
  kView1,
  kView2,
  kView3,
  kView4,
  kFreeCamera,
  kCameraFollow,
  kNormalTime,
  kFastTime,
  kCameraFlight,
  kRedrawTarget,
  kFog,
  kZoomIn,
  kZoomOut,
  kMoveToCamera,
  kTakeOverTarget,
  kLookFromTarget,
  kCount
};

struct FixedKey {
  FixedKeyId id;
  std::int32_t code;  // the input library's key code
  KeyModifier modifier;
  const char* keys;    // as the player reads it: "Ctrl+A"
  const char* action;  // what it does
  bool debug;          // acts only with the debug switch; not listed for the player
};

// clang-format off
inline constexpr std::array<FixedKey, static_cast<std::size_t>(FixedKeyId::kCount)> kFixedKeys{{
    {FixedKeyId::kQuit, 1, KeyModifier::kNone, "Escape", "Quit the game at once", false},
    {FixedKeyId::kMenu, 87, KeyModifier::kNone, "F11", "Menu (again: back to flight)", false},
    {FixedKeyId::kConsole, 68, KeyModifier::kNone, "F10", "Console (again: back)", false},
    {FixedKeyId::kSkipVideo, 28, KeyModifier::kNone, "Return", "Skip a video", false},
    {FixedKeyId::kSkipScene, 57, KeyModifier::kNone, "Space", "Skip a video or a scene", false},
    {FixedKeyId::kNextTarget, 20, KeyModifier::kNone, "T", "Next target", false},
    {FixedKeyId::kPreviousTarget, 21, KeyModifier::kNone, "Y", "Previous target, nav points too", false},
    {FixedKeyId::kNearestTarget, 22, KeyModifier::kNone, "U", "Nearest target", false},
    {FixedKeyId::kPickTarget, 262, KeyModifier::kNone, "Left click", "Target under the pointer", false},
    {FixedKeyId::kTargetingMode, 50, KeyModifier::kNone, "M", "Target all or hostiles only", false},
    {FixedKeyId::kBattleStations, 34, KeyModifier::kNone, "G", "Battle stations on or off", false},
    {FixedKeyId::kDockOrPickUp, 48, KeyModifier::kNone, "B", "Dock, or tractor the target in", false},
    {FixedKeyId::kTargetBoards, 181, KeyModifier::kNone, "Numpad /", "Target craft comes aboard", false},
    {FixedKeyId::kWingmenAttack, 30, KeyModifier::kCtrl, "Ctrl+A", "Wingmen: attack my target", false},
    {FixedKeyId::kWingmenHelp, 35, KeyModifier::kCtrl, "Ctrl+H", "Wingmen: help me", false},
    {FixedKeyId::kTargetBattleStations, 35, KeyModifier::kNone, "H", "Target's battle stations on or off", false},
    {FixedKeyId::kHideHud, 35, KeyModifier::kLeftAlt, "Left Alt+H", "Hide or show the HUD", false},
    {FixedKeyId::kSelfDestruct, 37, KeyModifier::kLeftAlt, "Left Alt+K", "Self-destruct", false},
    {FixedKeyId::kVelocityAlignment, 38, KeyModifier::kNone, "L", "Velocity alignment on or off", false},
    {FixedKeyId::kFullThrottle, 54, KeyModifier::kNone, "Right Shift", "Full throttle", false},
    {FixedKeyId::kPointerLook, 263, KeyModifier::kNone, "Right button", "Held: the pointer steers", false},
    {FixedKeyId::kView1, 59, KeyModifier::kNone, "F1", "Chase camera or craft camera 1", false},
    {FixedKeyId::kView2, 60, KeyModifier::kNone, "F2", "Craft cameras 2 to 4", false},
    {FixedKeyId::kView3, 61, KeyModifier::kNone, "F3", "Craft cameras 2 to 4", false},
    {FixedKeyId::kView4, 62, KeyModifier::kNone, "F4", "Craft cameras 2 to 4", false},
    {FixedKeyId::kFreeCamera, 63, KeyModifier::kNone, "F5", "Free camera on or off", false},
    {FixedKeyId::kCameraFollow, 64, KeyModifier::kNone, "F6", "Camera stays put or follows", false},
    {FixedKeyId::kNormalTime, 65, KeyModifier::kNone, "F7", "Normal time", false},
    {FixedKeyId::kFastTime, 66, KeyModifier::kNone, "F8", "Fast time (again: normal)", false},
    {FixedKeyId::kCameraFlight, 49, KeyModifier::kNone, "N", "Camera flight around you", false},
    {FixedKeyId::kRedrawTarget, 19, KeyModifier::kNone, "R", "Redraw the target", false},
    {FixedKeyId::kFog, 33, KeyModifier::kNone, "F", "Fog on or off", false},
    {FixedKeyId::kZoomIn, 78, KeyModifier::kNone, "Numpad +", "Zoom in, free camera faster", false},
    {FixedKeyId::kZoomOut, 74, KeyModifier::kNone, "Numpad -", "Zoom out, free camera slower", false},
    {FixedKeyId::kMoveToCamera, 67, KeyModifier::kNone, "F9", "Move your craft to the camera", true},
    {FixedKeyId::kTakeOverTarget, 24, KeyModifier::kNone, "O", "Fly the target craft", true},
    {FixedKeyId::kLookFromTarget, 37, KeyModifier::kNone, "K", "Look from the target", true},
}};
// clang-format on

constexpr const FixedKey& FixedKeyRow(FixedKeyId id) {
  return kFixedKeys[static_cast<std::size_t>(id)];
}

// The key code a row answers to.
constexpr std::int32_t FixedKeyCode(FixedKeyId id) { return FixedKeyRow(id).code; }

// Every row stands at its id's place, so that FixedKeyRow finds it.
constexpr bool FixedKeysInIdOrder() {
  for (std::size_t i = 0; i < kFixedKeys.size(); ++i) {
    if (static_cast<std::size_t>(kFixedKeys[i].id) != i) return false;
  }
  return true;
}
static_assert(FixedKeysInIdOrder());

// The row's key pressed since the last query (the input library answers the first query of a
// press only), or held down now.
bool FixedKeyPressedOnce(FixedKeyId id);
bool FixedKeyDown(FixedKeyId id);

// The rows the player is shown, one line per action text with its keys in table order.
std::vector<BoundAction> ListFixedKeys();
