// The player's battle stations, which the world's threat check switches when a threat begins
// or ends.
#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"

namespace {

// The weapons-state message passed on to the craft's weapons (group selector: mounted only),
// and the player action that puts time back to normal.
constexpr std::int32_t kArmMounts = 100102;
constexpr std::int32_t kSelectMounted = -3;
constexpr std::int32_t kNormalTime = -5;

// Switches the player's craft and tells its weapons.
void SwitchPlayerCraft(zObject* object, CraftPort& craft, bool on) {
  craft.SetBattleStations(on, 1);
  object->SendMessage(object, kArmMounts, 3, craft.IsAtBattleStations() ? 1 : 0, kSelectMounted, 0,
                      0);
}

}  // namespace

void Engine::SetBattleStations() {
  if (battleStations) return;
  battleStations = true;
  if (CraftPort* craft = AsCraft(playerCraft)) {
    if (craft->GetAlarmSound() != 0) PlaySound(craft->GetAlarmSound(), 1.0f, 0.5f);
    PrintMenuText("Battlestations", Color(1.0f, 0.0f, 0.0f));
    SwitchPlayerCraft(playerCraft, *craft, true);
  }
  PerformAction(kNormalTime, 0, 0);
}

void Engine::LeaveBattleStations() {
  if (!battleStations) return;
  battleStations = false;
  if (CraftPort* craft = AsCraft(playerCraft)) SwitchPlayerCraft(playerCraft, *craft, false);
}
