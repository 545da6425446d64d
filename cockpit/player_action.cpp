/*
 * Turns a numeric code into one handler call by searching a constant table. A row's fixed argument
 * lets one handler serve several codes, while the caller's two arguments are handed on unchanged.
 * The handlers act on the shared cockpit state and may call back into this code, either to print a
 * radio line or to issue a further request by its number.
 */
#include "cockpit/player_action.h"

#include "ai/affiliation.h"
#include "cockpit/cockpit_keys.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/player_action_rows.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/object_info.h"

namespace {

using namespace player_action;

// Has to stay equal to the code of the SetPlayerCraft row below, since ReselectPlayer reaches that
// handler through the table.
constexpr std::int32_t kSetPlayerCraft = -2;

struct ActionRow {
  std::int32_t code;
  Handler handler;
  std::int32_t value;  // the handler's fixed argument: a weapon group or a message id
};

// One row per code that acts.
// clang-format off
constexpr ActionRow kRows[] = {
    {1, FireSelectedGroup, 0},
    {2, FireGroup, 0},
    {3, FireGroup, 1},
    {4, FireGroup, 2},
    {5, FireGroup, 3},
    {6, ThrottleUp, 0},
    {7, ThrottleDown, 0},
    {8, SendTurn, 700005},   // roll +
    {9, SendTurn, 700006},   // roll -
    {10, SendTurn, 700003},  // pitch +
    {11, SendTurn, 700004},  // pitch -
    {12, SendTurn, 700001},  // yaw +
    {13, SendTurn, 700002},  // yaw -
    {14, CycleViewMode, 0},
    {15, Afterburner, 0},
    {21, SelectWeaponGroup, 0},
    {22, SelectWeaponGroup, 1},
    {23, SelectWeaponGroup, 2},
    {24, SelectWeaponGroup, 3},
    {25, SelectWeaponGroup, 4},
    {26, SelectWeaponGroup, 5},
    {30, CycleShieldBalance, 0},
    {31, EngageAutopilotOnTarget, 0},
    {32, MatchTargetSpeed, 0},
    {33, JumpThroughTarget, 0},
    {34, JumpToLinkedWorld, 0},
    {-1, SetGameState, 0},
    {-2, SetPlayerCraft, 0},
    {-3, MarkDestinationsChanged, 0},
    {-4, ResetCameraView, 0},
    {-5, NormalTime, 0},
    {-6, CargoSelectionChanged, 0},
    {-8, RefreshObjectives, 0},
    {-9, SetTarget, 0},
    {-10, DropPlayer, 0},
    {-11, FadeIn, 0},
    {-12, SetUpCockpit, 0},
};
// clang-format on

}  // namespace

// Codes are unique in the table, so the search stops at the first match; code 4, for example, ends
// in FireGroup(2, argument1, argument2).
void PerformPlayerAction(std::int32_t code, std::int32_t argument1, std::int32_t argument2) {
  if (code > 0 && CtrlHeld()) return;
  for (const ActionRow& row : kRows) {
    if (row.code == code) {
      row.handler(row.value, argument1, argument2);
      return;
    }
  }
}

void ShowActionMessage(const char* text) {
  Affiliation* affiliation = PlayerCraft ? PlayerCraft->GetAffiliation() : nullptr;
  if (!affiliation) return;
  ObjectInfo* speaker = affiliation->GetSystemSpeaker();
  // An affiliation without a system speaker still gets its text printed, with a null speaker port.
  gEngine->PrintText(text, speaker ? speaker->AsPort() : nullptr, nullptr);
}

void ReselectPlayer() {
  // The id travels as argument1, which SetPlayerCraft takes as its object id. Without a craft the
  // request is skipped, yet the HUD is still shown.
  if (PlayerCraft) PerformPlayerAction(kSetPlayerCraft, PlayerCraft->GetId(), 0);
  HudVisible = true;
}
