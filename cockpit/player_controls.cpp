// The bound key actions of the player-action dispatcher: weapons, throttle, turning, view
// cycle, afterburner, weapon groups, shield balance, speed matching and jumps.
#include <algorithm>

#include "cockpit/autopilot_engage.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/gauge_panel.h"
#include "cockpit/player_action.h"
#include "cockpit/player_action_rows.h"
#include "craft/craft.h"
#include "craft/shield_generator.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "world/dimension.h"
#include "world/nav_point.h"

namespace {

constexpr std::int32_t kNoWeaponMode = -1;
constexpr std::int32_t kJumpPointType = 1008;
constexpr std::int32_t kDeniedSound = 9803;
// Belongs to no object, so repeated denials share one channel.
constexpr std::int32_t kDenialOwner = 843986049;

// Held actions multiply their rates by this, so the change per second does not depend on the frame
// rate.
float FrameSeconds() { return gEngine->frameSeconds; }

// The craft takes the throttle and the speed dial's lit arc shows it.
void PushThrottle() {
  // Callers store the new ThrottleSetting first, because craft and dial both read it from there.
  // The dial may be absent, the craft may not: each caller has checked it.
  PlayerCraft->SetThrottle(ThrottleSetting);
  if (FunctionPanel) FunctionPanel->SetValue(ThrottleSetting);
}

void PlayDenial() {
  if (SoundDriver* sound = gEngine->activeSoundDriver) {
    sound->PlaySample(kDeniedSound, kDenialOwner, 0.5f, 1.0f, 1.0f);
  }
}

// Firing is blocked while the free camera is on, even with a player craft present.
bool WeaponsFree() { return PlayerCraft && !FreeCamera; }

// The player craft's target when it is a jump point and the craft has a hyperdrive.
JumpPoint* TargetGate() {
  if (!PlayerCraft || !PlayerCraft->hyperdriveUnit) return nullptr;
  WorldObject* target = PlayerCraft->GetTarget();
  // The type code is tested before the static_cast below, which does no check of its own.
  if (!target || target->GetTypeCode() != kJumpPointType) return nullptr;
  return static_cast<JumpPoint*>(target);
}

}  // namespace

namespace player_action {

void FireSelectedGroup(std::int32_t, std::int32_t, std::int32_t) {
  if (WeaponsFree()) PlayerCraft->FireWeaponGroup(PlayerCraft->selectedWeaponGroup, kNoWeaponMode);
}

void FireGroup(std::int32_t group, std::int32_t, std::int32_t) {
  if (WeaponsFree()) PlayerCraft->FireWeaponGroup(group, kNoWeaponMode);
}

void ThrottleUp(std::int32_t, std::int32_t, std::int32_t) {
  if (!PlayerCraft) return;
  // Half the maximum per second: with MaxThrottle 1 and a frame of 0.02 s the step is 0.01, so
  // zero to full takes two seconds. The clamp after it trims the last step's overshoot.
  if (ThrottleSetting < MaxThrottle) ThrottleSetting += MaxThrottle * FrameSeconds() * 0.5f;
  ThrottleSetting = std::min(ThrottleSetting, MaxThrottle);
  PushThrottle();
}

void ThrottleDown(std::int32_t, std::int32_t, std::int32_t) {
  if (!PlayerCraft) return;
  // Falls at the same rate as ThrottleUp rises; the clamp stops the last step from going below
  // zero.
  if (ThrottleSetting > 0.0f) ThrottleSetting -= MaxThrottle * FrameSeconds() * 0.5f;
  ThrottleSetting = std::max(ThrottleSetting, 0.0f);
  PushThrottle();
}

void SendTurn(std::int32_t messageId, std::int32_t, std::int32_t) {
  if (PlayerCraft) PlayerCraft->SendMessage(nullptr, messageId, 1, 0, 0, 0, 0);
}

// From mode 1 the cycle goes to 3, or to 4 for a large player craft, and then back to 1. Mode 2
// leads into the cycle but is not returned to. Other modes stay as they are, though the free
// camera still ends and the change flag is still set.
void CycleViewMode(std::int32_t, std::int32_t, std::int32_t) {
  FreeCamera = false;
  ViewModeChanged = true;
  switch (ViewMode) {
    case 1:
      ViewMode = PlayerIsLarge ? 4 : 3;
      break;
    case 2:
      ViewMode = 3;
      break;
    case 3:
    case 4:
      ViewMode = 1;
      break;
    default:
      break;
  }
}

void Afterburner(std::int32_t, std::int32_t, std::int32_t) {
  Craft* craft = PlayerCraft;
  if (!craft || !craft->afterburnerAvailable || craft->inHyperspace || craft->hydrogen <= 0.0f) {
    return;
  }
  // Builds up by 2 per second, so from zero the full level of 1 takes half a second of frames.
  craft->afterburnerLevel = std::min(craft->afterburnerLevel + 2.0f * FrameSeconds(), 1.0f);
  if (Dimension* world = AsDimension(craft->GetDimension())) {
    // Taking the maximum keeps a stronger shake already present; the afterburner alone raises it
    // to 0.5 at most.
    world->shakeSum = std::max(world->shakeSum, 0.5f * craft->afterburnerLevel);
  }
}

void SelectWeaponGroup(std::int32_t group, std::int32_t, std::int32_t) {
  if (PlayerCraft) PlayerCraft->SelectWeaponById(group);
}

void CycleShieldBalance(std::int32_t, std::int32_t, std::int32_t) {
  ShieldGenerator* shield = PlayerCraft ? PlayerCraft->GetShieldGenerator() : nullptr;
  if (!shield) return;
  // Steps through 0.5, 0.25, 0.75 and back to 0.5. All three are exact in binary floating point,
  // so the equality test needs no tolerance for them; a value in between is sorted by the side of
  // 0.5 it lies on.
  const float balance = shield->GetBalance();
  if (balance == 0.5f) {
    shield->SetBalance(0.25f);
    ShowActionMessage("Shields balanced towards bow");
  } else if (balance < 0.5f) {
    shield->SetBalance(0.75f);
    ShowActionMessage("Shields balanced towards rear");
  } else {
    shield->SetBalance(0.5f);
    ShowActionMessage("Shield energy distributed equally");
  }
}

// A craft without a target passes none, which switches the autopilot off.
void EngageAutopilotOnTarget(std::int32_t, std::int32_t, std::int32_t) {
  if (PlayerCraft) EngageAutopilot(PlayerCraft->GetTarget());
}

void MatchTargetSpeed(std::int32_t, std::int32_t, std::int32_t) {
  WorldObject* target = PlayerCraft ? PlayerCraft->GetTarget() : nullptr;
  // A target implies a player craft, so the dereference needs no second test. The speed check
  // keeps the division below from dividing by zero.
  if (!target || PlayerCraft->maxSublightVelocity <= 0.0f) return;
  // A target at 150 against a top speed of 200 gives a throttle of 0.75. One at 300 gives 1.5,
  // which is cut to 1 with the denial sound, as the craft can't keep up. Only speed is matched,
  // not direction.
  const float ratio = target->GetWorldVelocity().GetLength() / PlayerCraft->maxSublightVelocity;
  if (ratio > 1.0f) {
    ThrottleSetting = 1.0f;
    PlayDenial();
  } else {
    ThrottleSetting = ratio;
  }
  PushThrottle();
}

void JumpThroughTarget(std::int32_t, std::int32_t, std::int32_t) {
  JumpPoint* gate = TargetGate();
  // The sound marks a jump that the gate refused; having no suitable target or no hyperdrive stays
  // silent.
  if (gate && !gate->Jump(PlayerCraft, nullptr, "")) PlayDenial();
}

void JumpToLinkedWorld(std::int32_t, std::int32_t, std::int32_t) {
  JumpPoint* gate = TargetGate();
  // Needs both dimensions, as the link is the destination and the current one supplies the name
  // passed along. The result of the jump is not used, so a refusal gives no sound here.
  if (gate && HyperspaceLinkDimension && CurrentDimension) {
    gate->Jump(PlayerCraft, HyperspaceLinkDimension, CurrentDimension->GetName());
  }
}

}  // namespace player_action
