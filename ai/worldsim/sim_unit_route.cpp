// The travel state machine of a unit: each call looks at where the unit is and starts one leg
// (a timed stay in hyperspace, an autopilot flight, a jump) or ends the order with "arrive".
// An unmaterialised unit reaches any star system through one stay in hyperspace; a
// materialised one flies to the nearest jump point of its star system.
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_unit.h"
#include "craft/autopilot_drive.h"
#include "craft/craft.h"
#include "craft/hyperdrive.h"
#include "engine/core/engine.h"
#include "platform/random/random.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/nav_point.h"
#include "world/star_system.h"

namespace {

constexpr const char* kDefaultNavPoint = "jp1np";
constexpr const char* kHyperspace = "hyperspace";

Dimension* CurrentWorld() {
  Engine* engine = WorldSimObject::GetEngine();
  return engine ? AsDimension(engine->currentDimension) : nullptr;
}

Craft* CraftInWorld(Dimension* world, std::int32_t id) {
  return world ? AsCraftObject(world->FindObjectById(id, false)) : nullptr;
}

bool SameName(const String& a, const char* b) { return a == String(b ? b : ""); }

}  // namespace

void SimUnit::FlyTo(Craft& craft, const Position& destination) {
  craft.autopilotDrive->SetDestination(destination);
  craft.autopilotDrive->Engage();
  leg = std::make_unique<TravelOrder>();
  StarSystem* here = GetStarSystem();
  leg->target = String(here ? here->GetName() : "");
  leg->starSystem = here;
  leg->navPoint = order->navPoint;
  leg->length = craft.hyperdriveUnit->GetDuration();
}

void SimUnit::PlanRoute() {
  StarSystem* previous = nullptr;
  if (leg) {
    previous = FindStarSystem(leg->target.GetText());
    leg.reset();
  }
  if (!order) return;
  StarSystem* here = GetStarSystem();
  Dimension* world = CurrentWorld();

  if (SameName(order->target, here ? here->GetName() : "")) {
    if (craftId <= 0) {
      RaiseArrive();
      order.reset();
      return;
    }
    Craft* craft = CraftInWorld(world, craftId);
    if (!craft) {
      craftId = -1;
      return;
    }
    if (craft->inHyperspace) return;
    const char* navName =
        order->navPoint.GetLength() > 0 ? order->navPoint.GetText() : kDefaultNavPoint;
    WorldObject* nav = AsWorld(world->FindObjectByName(navName));
    const double distance = nav ? craft->GetDistanceTo(nav) : 0.0;
    if (distance < kArrivalRadius || !craft->autopilotDrive || !craft->hyperdriveUnit) {
      RaiseArrive();
      order.reset();
      return;
    }
    FlyTo(*craft, nav->GetPosition());
    return;
  }

  if (previous && previous->hyperspace) {
    // Out of hyperspace into the target; a target no star system bears ends the order.
    StarSystem* target = FindStarSystem(order->target.GetText());
    if (!target) {
      order.reset();
      return;
    }
    MoveToStarSystem(target);
    PlanRoute();
    return;
  }
  if (here && here->hyperspace) {
    // A unit that came into hyperspace through a jump point: a stay as long as the way to
    // the target, then out into it.
    leg = std::make_unique<TravelOrder>();
    leg->target = String(kHyperspace);
    leg->navPoint = order->target;
    leg->starSystem = FindStarSystem(kHyperspace);
    leg->length = TravelTime(order->target.GetText());
    return;
  }
  if (craftId > 0) {
    Craft* craft = CraftInWorld(world, craftId);
    if (!craft) {
      Expire();
      return;
    }
    if (craft->inHyperspace) return;
    JumpPoint* gate = AsJumpPoint(world->FindNearestJumpPoint(craft->GetPosition()));
    if (!gate) {
      order.reset();
      return;
    }
    if (craft->GetDistanceTo(gate) < kArrivalRadius) {
      const StarSystem* beyond = gate->destinationSystem;
      const char* beyondName = beyond ? beyond->GetName() : gate->destinationSystemName.GetText();
      if (SameName(order->target, beyondName)) {
        StarSystem* target = FindStarSystem(order->target.GetText());
        if (!target) {
          order.reset();
          return;
        }
        MoveToStarSystem(target);
        return;
      }
      gate->Jump(craft, world->GetHyperspaceLink(), world->GetName());
      return;
    }
    if (!craft->autopilotDrive || !craft->hyperdriveUnit) {
      order.reset();
      return;
    }
    FlyTo(*craft, gate->GetPosition());
    return;
  }
  leg = std::make_unique<TravelOrder>();
  leg->target = String(kHyperspace);
  leg->navPoint = order->target;
  leg->length = 20.0f + 20.0f * plat::RandFraction();
}
