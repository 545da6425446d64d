// The automatic battle stations of the player's craft, which the world's threat check switches
// when a threat begins or ends.
#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"

namespace {

// The message that switches the weapons of mounted crafts to auto mode and back, sent to
// mounted crafts only, and the player action that tells the cockpit.
constexpr std::int32_t kArmMounts = 100102;
constexpr std::int32_t kSelectMounted = -3;
constexpr std::int32_t kBattleStationsChanged = -5;

// Switches the focus craft and tells its mounted crafts.
void SwitchFocusCraft(Engine& engine, bool on) {
  CraftPort* craft = AsCraft(engine.playerCraft);
  if (!craft) return;
  craft->SetBattleStations(on, 1);
  engine.playerCraft->SendMessage(nullptr, kArmMounts, 3, craft->IsAtBattleStations() ? 1 : 0,
                                  kSelectMounted, 0, 0);
}

}  // namespace

void Engine::SetBattleStations() {
  if (battleStations) return;
  battleStations = true;
  PrintMenuText("Battlestations", Color(1.0f, 0.0f, 0.0f));
  SwitchFocusCraft(*this, true);
  PerformAction(kBattleStationsChanged, 0, 0);
}

void Engine::LeaveBattleStations() {
  if (!battleStations) return;
  battleStations = false;
  SwitchFocusCraft(*this, false);
}
