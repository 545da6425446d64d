#include "cockpit/autopilot_engage.h"

#include "ai/worldsim/fleet.h"
#include "cockpit/cockpit_state.h"
#include "craft/autopilot_drive.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "object/message.h"
#include "objects/position_units.h"
#include "ui/widgets/ui_widget.h"
#include "world/dimension.h"
#include "world/nav_point.h"

namespace {

constexpr std::int32_t kDenialSound = 9803;
constexpr std::int32_t kAutopilotSound = 9802;
constexpr float kArrivalRadii = 1.3f;
constexpr float kArrivalClearanceRadii = 10.0f;

// The object to fly to: the destination, or when it is not navigable the last of its active
// navigable children within twice its distance.
WorldObject* NavigableCandidate(WorldObject& destination, Craft& player) {
  if (destination.IsNavigable()) return &destination;
  WorldObject* candidate = &destination;
  const double reach = 2.0 * destination.GetDistanceTo(&player);
  for (zObject* child : destination.children) {
    WorldObject* object = AsWorld(child);
    if (object && object->active && object->IsNavigable() &&
        object->GetDistanceTo(&player) < reach) {
      candidate = object;
    }
  }
  return candidate;
}

// 1.3 radii from the candidate's centre on the player's side, moved clear of other objects.
Position ArrivalPoint(WorldObject& candidate, Craft& player, Dimension& world) {
  Vector side = WorldUnitsBetween(player.GetPosition(), candidate.GetPosition()).GetNormalized();
  // The player at the candidate's centre has no side: it arrives behind itself.
  if (side.GetSquareLength() == 0.0f) side = -player.GetForwardAxis();
  const Position wanted =
      Position::AddVector(candidate.GetPosition(), side, candidate.GetRadius() * kArrivalRadii);
  Position free;
  world.FindFreePosition(free, wanted, player.GetRadius() * kArrivalClearanceRadii, &player);
  return free;
}

}  // namespace

void PlayOwnedSound(std::int32_t sample, const zObject& owner) {
  if (gEngine && gEngine->activeSoundDriver) {
    gEngine->activeSoundDriver->PlaySample(sample, owner.GetId(), 0.5f, UiSoundVolume, 1.0f);
  }
}

void EngageAutopilot(zObject* destination) {
  Craft* player = AsCraftObject(PlayerCraft);
  if (!player) return;
  AutopilotDrive* drive = player->autopilotDrive;
  const zObject& soundOwner = drive ? static_cast<const zObject&>(*drive) : *player;
  if (!destination) {
    if (drive) drive->Disengage();
    PlayOwnedSound(kDenialSound, soundOwner);
    return;
  }
  // The world simulation may close destinations to the player's side in this star system.
  if (Fleet* fleet = player->FindFleetRecord();
      fleet && !fleet->IsAutopilotAllowed(destination->GetName())) {
    PlayOwnedSound(kDenialSound, soundOwner);
    return;
  }
  WorldObject* target = AsWorld(destination);
  Dimension* world = target ? target->GetWorld() : nullptr;
  if (!world) return;
  if (!player->hyperdriveUnit) {
    PlayOwnedSound(kDenialSound, soundOwner);
    return;
  }
  WorldObject* candidate = NavigableCandidate(*target, *player);
  if (!candidate->IsNavigable() || !drive) {
    PlayOwnedSound(kDenialSound, soundOwner);
    return;
  }
  if (drive->GetState() != AutopilotDrive::kIdle) {
    drive->Disengage();
    PlayOwnedSound(kAutopilotSound, *drive);
    return;
  }
  drive->SetDestination(ArrivalPoint(*candidate, *player, *world));
  if (gEngine) gEngine->PlaySound(kAutopilotSound, UiSoundVolume, 0.5f);
  JumpPoint* gate = AsJumpPoint(target);
  // From a star system towards a gate seen in hyperspace: the drive routes out of the system.
  if (gate && world->hyperspace && CurrentDimension && !CurrentDimension->hyperspace) {
    drive->EngageTowards(gate->destinationSystem);
  } else {
    drive->Engage();
  }
  if (HyperdriveWindow && !HyperdriveWindow->IsDisabled()) {
    Message close(UIWidget::kDisable, 1);
    HyperdriveWindow->HandleEvent(&close);
  }
}
