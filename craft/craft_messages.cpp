// A craft's numbered messages (weapon-group fire, arming mounts, targets, tractor release,
// manual turning), its message objects, the fire order down the tree and aiming at the target.
#include <cmath>
#include <string>

#include "ai/affiliation.h"
#include "craft/autopilot_drive.h"
#include "craft/child_snapshot.h"
#include "craft/craft.h"
#include "craft/hyperdrive.h"
#include "craft/shield_generator.h"
#include "craft/tractor_beam.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "object/message.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "world/dimension.h"
#include "world/nav_point.h"

namespace {

// The target id of an event for the craft's wing commander.
constexpr std::int32_t kToWingCommander = -999003;
// How many wing commanders up a message for the wing commander may travel.
constexpr std::int32_t kMaxWingRelays = 32;
// The command event of a jump point that takes the craft through it.
constexpr std::int32_t kJumpThrough = 100401;

// Whether a selector below 0 picks an object of that mounted flag.
bool Selects(std::int32_t selector, bool mounted) {
  return selector == Craft::kSelectAll || (selector == Craft::kSelectUnmounted && !mounted) ||
         (selector == Craft::kSelectMounted && mounted);
}

}  // namespace

void Craft::SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                        std::int32_t b, std::int32_t c, std::int32_t d) {
  if (id == kFireGroup) {
    FireWeaponGroup(a, b);
    return;
  }
  if (id == kArmMounts) {
    const bool selected = Selects(b, mounted);
    if (selected) {
      mountedMode = a;
      if (a == 1) SetBattleStations(true, 1);
    }
    for (zObject* child : ChildSnapshot(children)) {
      if (!child) continue;
      if (Craft* craft = AsCraftObject(child)) {
        if (Selects(b, craft->mounted)) craft->SendMessage(this, kArmMounts, 1, a, b, 0, 0);
      } else if (child->GetTypeCode() == kTypeWeapon && selected) {
        child->SendMessage(this, kArmMounts, 1, a, b, 0, 0);
      }
    }
    return;
  }
  if (id == kTakeTarget) {
    Dimension* world = GetWorld();
    if (!world) return;
    // A bad or empty index clears the target.
    WorldObject* target = a >= 0 && a < world->GetTableCount() ? world->GetObjectAt(a) : nullptr;
    SetTarget(target, true);
  } else if (id == kDropTarget) {
    if (a == targetHandle.id) SetTarget(nullptr, true);
  } else if (id == kReleaseTractor) {
    if (!sender) return;
    WorldObject* held = tractorBeam ? tractorBeam->GetHeld() : nullptr;
    if (held && held->GetId() == sender->GetId()) {
      tractorBeam->SetTractoring(nullptr, Vector(0.0f, 0.0f, 0.0f), nullptr);
    }
  } else if (id >= 700001 && id <= 700011) {
    const float k = turnRate * 0.05f * mass_;
    switch (id) {
      case 700001:
        AddTorque(k, 0.0f, 0.0f);
        break;
      case 700002:
        AddTorque(-k, 0.0f, 0.0f);
        break;
      case 700003:
        AddTorque(0.0f, k, 0.0f);
        break;
      case 700004:
        AddTorque(0.0f, -k, 0.0f);
        break;
      case 700005:
        AddTorque(0.0f, 0.0f, k);
        break;
      case 700006:
        AddTorque(0.0f, 0.0f, -k);
        break;
      default:
        FireWeaponGroup(id - 700007, kSelectUnmounted);
    }
    return;
  }
  for (CraftComponent* unit : engines) unit->SendMessage(sender, id, hops, a, b, c, d);
  if (hyperdriveUnit) hyperdriveUnit->SendMessage(sender, id, hops, a, b, c, d);
  if (shieldGenerator) shieldGenerator->SendMessage(sender, id, hops, a, b, c, d);
  if (autopilotDrive) autopilotDrive->SendMessage(sender, id, hops, a, b, c, d);
  if (aiMind) aiMind->SendMessage(sender, id, hops, a, b, c, d);
  WorldObject::SendMessage(sender, id, hops, a, b, c, d);
}

void Craft::HandleEvent(Message* event) {
  if (!event) return;
  Dimension* world = GetWorld();
  const std::int32_t code = event->GetCode();
  if (event->IsPlainMessage()) {
    ObjectHandle handle{event->GetSenderId(), event->GetSenderIndex()};
    zObject* sender = world ? world->GetObjectByHandle(handle) : nullptr;
    SendMessage(sender, code, event->GetHops(), event->GetParam1(), event->GetParam2(),
                event->GetParam3(), event->GetParam4());
  } else if (code == kArmMounts) {
    SetTarget(world ? world->FindObjectByName(event->GetParamText1()) : nullptr, true);
  } else if (code == 800004) {
    SetTextOrAdd(event->GetParamText1(), event->GetParamText2());
  } else if (code == kJumpThrough) {
    // Sent by a jump point: the craft jumps through it.
    ObjectHandle handle{event->GetSenderId(), event->GetSenderIndex()};
    if (JumpPoint* gate = AsJumpPoint(world ? world->GetObjectByHandle(handle) : nullptr)) {
      gate->Jump(this, nullptr, "");
    }
  } else if (code >= 100000 && code <= 100099) {
    // The player's own codes are the cockpit's.
  } else {
    PrintConsoleWarning(
        ("No message " + std::to_string(code) + " with parameters (const *char) defined").c_str());
  }
  // A message for the wing commander goes to it instead of down the tree: by radio through
  // the affiliation (within the transmitter's power), straight without one.
  if (event->GetTargetId() == kToWingCommander && wingCommander.id >= 1 && world &&
      transmitterPower > 0.0f) {
    if (Craft* commander = AsCraftObject(world->ResolveHandle(wingCommander))) {
      // Commanders that command each other (bad data) would pass the message round for ever:
      // it goes up at most kMaxWingRelays commanders.
      static std::int32_t relays = 0;
      if (relays >= kMaxWingRelays) return;
      ++relays;
      if (Affiliation* side = GetAffiliation()) {
        side->QuerySystemRecord(world, GetPosition(), event, wingCommander.id, transmitterPower);
      } else {
        commander->HandleEvent(event);
      }
      --relays;
      return;
    }
  }
  for (CraftComponent* unit : engines) unit->HandleEvent(event);
  if (hyperdriveUnit) hyperdriveUnit->HandleEvent(event);
  if (shieldGenerator) shieldGenerator->HandleEvent(event);
  if (autopilotDrive) autopilotDrive->HandleEvent(event);
  if (aiMind) aiMind->HandleEvent(event);
  WorldObject::HandleEvent(event);
}

void Craft::FireWeaponGroup(std::int32_t group, std::int32_t mode) {
  for (zObject* child : ChildSnapshot(children)) {
    if (!child) continue;
    if (group >= 0) {
      child->SendMessage(this, kFireGroup, 1, group, mode, 0, 0);
    } else if (Craft* craft = AsCraftObject(child)) {
      if (Selects(group, craft->mounted))
        craft->SendMessage(this, kFireGroup, 1, group, mode, 0, 0);
    } else if (child->GetTypeCode() == kTypeWeapon && Selects(group, mounted)) {
      child->SendMessage(this, kFireGroup, 1, group, mode, 0, 0);
    }
  }
}

void Craft::AimAtTarget(float turnScale, bool fire) {
  Dimension* world = GetWorld();
  // No target (an id of 0 or less), or one that no longer resolves: nothing to aim at.
  if (!world || targetHandle.id <= 0) return;
  WorldObject* target = world->ResolveHandle(targetHandle);
  if (!target) return;
  const Vector d = WorldUnitsBetween(target->GetPosition(), GetPosition());
  if (fire && d.GetAngleTo(GetForwardAxis()) < 0.05f) {
    for (std::int32_t group = 0; group < 4; ++group) FireWeaponGroup(group, kSelectUnmounted);
  }
  TurnNoseTowards(d, turnScale * turnRate);
}

void Craft::TurnNoseTowards(const Vector& direction, float angle) {
  const Vector right = GetRightAxis();
  if (std::fabs(direction.GetDotWith(right)) < 0.9999f) {
    TurnTowards(direction, direction.GetCrossWith(right), angle);
  } else {
    TurnTowards(direction, direction.GetCrossWith(GetUpAxis()).GetCrossWith(direction), angle);
  }
}
