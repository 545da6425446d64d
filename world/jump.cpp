// A craft's jump through a jump point into another star system's world.
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_unit.h"
#include "core/error_box.h"
#include "craft/craft.h"
#include "craft/hyperdrive.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/nav_point.h"

namespace {

// A hop of the craft's hyperdrive still under way (its last slide onto the gate, when the player
// jumps as soon as the gate is near) ends at the jump: the slide would go on placing the craft by
// the old world's coordinates in the new one, far out in empty space.
void EndHyperdriveHop(Craft& craft) {
  Hyperdrive* drive = craft.hyperdriveUnit;
  if (drive && drive->GetState() != Hyperdrive::kIdle) drive->ExitHyperspace();
}

}  // namespace

void JumpPoint::ResolveDestination() {
  Dimension* destination = StarSystemDimension(destinationSystemName.GetText());
  destinationDimension = destination;
  destinationJumpPoint = ObjectHandle{};
  if (!destination) return;
  zObject* gate = destination->FindObjectByName(destinationJumpPointName.GetText());
  if (!gate) gate = destination->FindObjectByName("jp1");
  if (JumpPoint* jumpPoint = AsJumpPoint(gate)) {
    destination->GetObjectHandle(jumpPoint, destinationJumpPoint);
  }
}

bool JumpPoint::Jump(WorldObject* craft, Dimension* given, const char* jumpPointName) {
  if (!craft) return false;
  Engine* engine = ObjectEngine();
  Dimension* destination = destinationDimension;
  JumpPoint* gate = GetDestinationJumpPoint();
  if (given) {
    destination = given;
    if (jumpPointName && *jumpPointName) {
      if (JumpPoint* named = AsJumpPoint(given->FindObjectByName(jumpPointName))) {
        gate = named;
      } else {
        ShowError((String("Warning: no jumppoint '") + jumpPointName + "' in dimension '" +
                   given->GetName() + "'")
                      .GetText());
      }
    }
  }
  const bool isPlayer = engine && engine->playerCraft == craft;
  Craft* jumper = AsCraftObject(craft);
  if (!isPlayer && jumper && jumper->simUnit) {
    // A unit's craft turns back into data; the unit moves on to its side's fleet beyond. A gate
    // to a star system the galaxy lacks takes no unit: it would be lost on the way.
    if (MoveUnitThrough(*jumper) && destination) TellWingmen(*jumper, *destination);
    return true;
  }
  if (isPlayer && !destination && destinationSystemName.GetLength() > 0 &&
      !StarSystemExists(destinationSystemName.GetText())) {
    // Loading it would leave the player in an empty world with no way back.
    if (engine) {
      ConsoleColorScope(engine->console, kConsoleOrange)
          .Print((String("Jump refused: ") + GetFullName() + " leads to the star system '" +
                  destinationSystemName + "', which does not exist")
                     .GetText());
    }
    return false;
  }
  if (jumper) EndHyperdriveHop(*jumper);
  if (isPlayer && !destination && destinationSystemName.GetLength() > 0) {
    ResolveDestination();
    destination = destinationDimension;
    gate = GetDestinationJumpPoint();
  } else if (destination) {
    // A craft bound for a known world only leaves its own; it is placed there below.
    craft->JoinDimension(nullptr);
  } else if (!isPlayer) {
    // Nowhere to go: the craft leaves the game, deleted by its world's late update (it must
    // not leave the world first, or nobody would delete it).
    craft->RemoveFromWorld(true);
  }
  if (destination && gate) {
    const float radius = craft->GetRadius();
    const Vector forward = craft->GetForwardAxis();
    const Position exit = Position::AddVector(gate->GetPosition(), forward * (2.0f * radius));
    Position placed;
    destination->FindFreePosition(placed, exit, 2.0f * radius, craft);
    craft->SetPosition(placed);
    craft->JoinDimension(destination);
    craft->SetVelocity(forward * (radius * 0.5f));
  } else if (destination) {
    craft->JoinDimension(destination);
  }
  if (!destination) return true;
  if (jumper) TellWingmen(*jumper, *destination);
  if (isPlayer) {
    engine->pendingDimension = destination;
    engine->SetWorldSimSymbol("player_jump_to", destination->GetName());
    engine->SendObjectiveEvent("player_jump");
  }
  return true;
}

bool JumpPoint::MoveUnitThrough(Craft& craft) {
  SimUnit* unit = craft.simUnit;
  StarSystem* beyond =
      destinationSystem ? destinationSystem : FindStarSystem(destinationSystemName.GetText());
  if (!beyond || !unit->fleet || !unit->fleet->affiliation) return false;
  unit->Dematerialize(GetWorld());
  // Its side's fleet there, made when the side has none there yet.
  unit->MoveToStarSystem(beyond);
  return true;
}

void JumpPoint::TellWingmen(Craft& commander, Dimension& destination) {
  Dimension* here = GetWorld();
  if (!here) return;
  for (std::int32_t i = 0; i < here->GetTableCount(); ++i) {
    Craft* wingman = AsCraftObject(here->GetObjectAt(i));
    if (!wingman || wingman->GetParent() || wingman->wingCommander.id != commander.GetId())
      continue;
    wingman->SetTextOrAdd("wingcommander_dest_dim", destination.GetName());
  }
}
