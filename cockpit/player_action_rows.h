// The handlers behind the dispatcher's table: the bound key actions (player_controls.cpp) and
// the internal requests (player_requests.cpp). Each takes the row's value and the call's two
// arguments.
#pragma once

#include <cstdint>

namespace player_action {

using Handler = void (*)(std::int32_t value, std::int32_t argument1, std::int32_t argument2);

// Bound key actions.
void FireSelectedGroup(std::int32_t, std::int32_t, std::int32_t);
// The table passes groups 0 to 3 for codes 2 to 5, so the group is the code less two.
void FireGroup(std::int32_t group, std::int32_t, std::int32_t);
void ThrottleUp(std::int32_t, std::int32_t, std::int32_t);
void ThrottleDown(std::int32_t, std::int32_t, std::int32_t);
// The message id alone tells the six turn directions apart; it comes from the table row, not from
// the caller.
void SendTurn(std::int32_t messageId, std::int32_t, std::int32_t);
void CycleViewMode(std::int32_t, std::int32_t, std::int32_t);
void Afterburner(std::int32_t, std::int32_t, std::int32_t);
// Codes 21 to 26 give groups 0 to 5, two more than FireGroup has codes for; those are fired
// through FireSelectedGroup once selected.
void SelectWeaponGroup(std::int32_t group, std::int32_t, std::int32_t);
void CycleShieldBalance(std::int32_t, std::int32_t, std::int32_t);
void EngageAutopilotOnTarget(std::int32_t, std::int32_t, std::int32_t);
void MatchTargetSpeed(std::int32_t, std::int32_t, std::int32_t);
// Shares its conditions with JumpToLinkedWorld, a hyperdrive and a jump point as target, but names
// no destination dimension.
void JumpThroughTarget(std::int32_t, std::int32_t, std::int32_t);
void JumpToLinkedWorld(std::int32_t, std::int32_t, std::int32_t);

// Internal requests.
void SetGameState(std::int32_t, std::int32_t state, std::int32_t screen);
// Takes the object id from the caller's first argument, as SetTarget does; the row's value is 0
// for both.
void SetPlayerCraft(std::int32_t, std::int32_t objectId, std::int32_t);
void MarkDestinationsChanged(std::int32_t, std::int32_t, std::int32_t);
void CargoSelectionChanged(std::int32_t, std::int32_t, std::int32_t);
void ResetCameraView(std::int32_t, std::int32_t, std::int32_t);
void NormalTime(std::int32_t, std::int32_t, std::int32_t);
void RefreshObjectives(std::int32_t, std::int32_t, std::int32_t);
void SetTarget(std::int32_t, std::int32_t objectId, std::int32_t);
void DropPlayer(std::int32_t, std::int32_t, std::int32_t);
void FadeIn(std::int32_t, std::int32_t, std::int32_t);
void SetUpCockpit(std::int32_t, std::int32_t, std::int32_t);

}  // namespace player_action
