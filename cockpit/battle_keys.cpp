#include "cockpit/battle_keys.h"

#include <string>

#include "ai/affiliation.h"
#include "ai/ai_action_dock.h"
#include "ai/ai_mind.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/hud_builder.h"
#include "cockpit/player_messages.h"
#include "cockpit/target_change.h"
#include "cockpit/wingmen.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "engine/input/fixed_keys.h"
#include "world/dimension.h"

namespace {

// G: battle stations on or off, and the weapons told (they pass it on to their children).
void ToggleBattleStations(Craft& player) {
  player.SetBattleStations(!player.IsAtBattleStations(), 1);
  player.SendMessage(&player, Craft::kArmMounts, 3, player.IsAtBattleStations() ? 1 : 0, -3, 0, 0);
}

// B on a carrier that takes the player: it is asked to pick the player up, and the player's
// wingmen it can see are told to follow the player aboard.
void DockWithCarrier(Craft& player, Craft& carrier) {
  if (carrier.autopilotOn) {
    carrier.SayPhrase("dock-busy", true);
    return;
  }
  carrier.RequestDocking(&player, false);
  ForEachWingman(player, [&](Craft& wingman) {
    if (!carrier.CanDetect(&wingman, false)) return;
    wingman.SetNumberOrAdd("is_slave", 1.0);
    wingman.SetNumberOrAdd("master_id", carrier.GetId());
  });
  carrier.SayPhrase("dock-ok", true);
}

// The radio line for a pick-up request's result; none for the results without one.
const char* PickUpSuffix(std::int32_t result) {
  switch (result) {
    case Craft::kPickupAccepted:
      return "";
    case Craft::kPickupNoBeam:
      return ": no tractor beams available";
    case Craft::kPickupOutOfRange:
      return ": tractor beams out of range";
    case Craft::kPickupNoInput:
      return ": no cargo input points available";
    case Craft::kPickupNoRoom:
      return ": not enough room in cargo bay";
    default:
      return nullptr;
  }
}

// Whether the player may take the target craft: an enemy is taken without asking, any other
// craft only when it agrees to board. A player craft without an affiliation takes none.
bool MayTakeCraft(Craft& player, Craft& target) {
  Affiliation* own = player.GetAffiliation();
  if (!own) return false;
  return own->IsEnemy(target.GetAffiliation()) || target.HandleBoardingRequest(&player, true);
}

// B without a carrier: the tractor pick-up of the target, and its result on the radio.
void PickUp(Craft& player, WorldObject& target) {
  if (Craft* craft = AsCraftObject(&target); craft && !MayTakeCraft(player, *craft)) return;
  const char* suffix = PickUpSuffix(player.RequestDocking(&target, false));
  if (!suffix) return;
  const std::string names =
      std::string(target.GetTypeName().GetText()) + " " + target.GetFullName();
  const std::string line = *suffix ? "Unable to pick up " + names + suffix : "Picking up " + names;
  PrintPlayerMessage(line.c_str());
}

void DockOrPickUp(Craft& player) {
  WorldObject* target = player.GetTarget();
  Craft* carrier = AsCraftObject(target);
  if (player.playerControllable && carrier && carrier->playerDockable) {
    DockWithCarrier(player, *carrier);
  } else if (player.autopilotOn) {
    player.RequestDocking(nullptr, false);
    player.autopilotOn = false;
    PrintPlayerMessage("Not picking up anything");
  } else if (target) {
    PickUp(player, *target);
  }
}

// Numpad slash: the target craft's mind drops what it does and comes aboard the player craft.
void OrderAboard(Craft& player) {
  Craft* target = AsCraftObject(player.GetTarget());
  if (AIMind* mind = target ? AsAIMind(target->GetAIMind()) : nullptr) {
    mind->SubmitAction(new AIActionDock(&player, true), true);
  }
}

// O (debug): the target craft becomes the player craft.
void TakeOverTarget(Craft& player) {
  Craft* target = AsCraftObject(player.GetTarget());
  if (!target || !CurrentDimension) return;
  CameraShake = 0.0f;
  PlayerCraft = target;
  gEngine->SetFocus(target);
  CurrentDimension->SetCameraTarget(target, 1, 1);
  target->GetHandleInto(PlayerHandle);
  target->recentDamage = 0.0f;
  SetPlayerTarget(target->GetTarget());
  BuildHud(target);
}

// K (debug): the camera sits at the centre of the active target.
void LookFromTarget(Craft& player) {
  WorldObject* target = player.GetTarget();
  if (!target || !target->active || !CurrentDimension) return;
  CameraShake = 0.0f;
  CurrentDimension->SetCameraTarget(target, 1, 1);
  CurrentDimension->SetCameraOffset(Position());
}

}  // namespace

void ReadBattleKeys() {
  Craft* player = AsCraftObject(PlayerCraft);
  if (!player || !gEngine) return;
  if (FixedKeyPressedOnce(FixedKeyId::kBattleStations)) ToggleBattleStations(*player);
  if (FixedKeyPressedOnce(FixedKeyId::kDockOrPickUp)) DockOrPickUp(*player);
  if (FixedKeyPressedOnce(FixedKeyId::kTargetBoards)) OrderAboard(*player);
  // The Engine's presses are taken every frame, so one made without the debug switch does not
  // act once it is set.
  const bool takeOver = gEngine->WasKeyPressed(FixedKeyCode(FixedKeyId::kTakeOverTarget));
  const bool lookFrom = gEngine->WasKeyPressed(FixedKeyCode(FixedKeyId::kLookFromTarget));
  if (gStartup.debugSwitch == 0) return;
  if (takeOver) TakeOverTarget(*player);
  if (lookFrom) LookFromTarget(*player);
}
