/*
 * Holds one side's groups in one star system and materialises or dematerialises their units as the
 * current world changes. Groups join through AddGroup and leave through RemoveGroup, and those
 * still listed are deleted with the fleet. Updates, notifications and finds run down through the
 * groups; for kWorldChanged the fleet first sets its presence and moves the units, then tells the
 * groups. Links to neighbouring fleets carry a weight that falls with distance, and a list of
 * destinations limits the autopilot.
 */
#include "ai/worldsim/fleet.h"

#include <algorithm>

#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_group.h"
#include "ai/worldsim/sim_unit.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "world/dimension.h"
#include "world/star_system.h"

Fleet::Fleet(SimAffiliation* owner, StarSystem* system) : affiliation(owner), starSystem(system) {
  SetName(system ? system->GetName() : "");
  // A fleet made while the player is in its star system (a unit arriving where no fleet of its
  // side was) is present at once, or its units would never stand there.
  Engine* engine = GetEngine();
  const Dimension* current = engine ? AsDimension(engine->currentDimension) : nullptr;
  present = system && current && AsStarSystem(current->GetStarSystem()) == system;
}

Fleet::~Fleet() {
  std::vector<SimGroup*> owned;
  owned.swap(groups);
  for (SimGroup* group : owned) {
    // The back pointer is cut before the delete, so the group's destructor has no fleet to reach
    // back to.
    group->fleet = nullptr;
    delete group;
  }
}

ConversationPort* Fleet::GetConversation() {
  if (conversation) return conversation;
  return affiliation ? affiliation->GetConversation() : nullptr;
}

void Fleet::PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                     std::intptr_t p4) {
  if (code == kWorldChanged) {
    Dimension* entered = WorldParameter(p1);
    Dimension* left = WorldParameter(p2);
    // Leaving is handled before entering: when both worlds belong to this star system, present
    // must end true, with the units taken out of the old world before they enter the new one.
    if (left && AsStarSystem(left->GetStarSystem()) == starSystem) {
      present = false;
      LeaveStarSystem(left);
    }
    if (entered && AsStarSystem(entered->GetStarSystem()) == starSystem) {
      present = true;
      EnterStarSystem(entered);
    }
  }
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->PassDown(code, p1, p2, p3, p4);
  WorldSimObject::PassDown(code, p1, p2, p3, p4);
}

void Fleet::Update(float dt) {
  WorldSimObject::Update(dt);
  // A group whose leader changes star system leaves this list during its own update; the
  // next group then takes its place.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    SimGroup* group = groups[i];
    group->Update(dt);
    // With groups A, B, C and A gone at i = 0, B now stands at 0; --i wraps the unsigned index and
    // ++i brings it back to 0. The old pointer is only compared here, not followed.
    if (i < groups.size() && groups[i] != group) --i;
  }
}

void Fleet::AddNeighbour(Fleet* fleet) {
  if (fleet) neighbours.push_back(fleet);
}

void Fleet::SpreadWeight(std::int32_t depth) {
  // A positive weight marks a fleet as visited, which ends the walk on cycles, so weights must be
  // back at 0 before a new spread. Depths 0, 1, 2 and 4 give 1, 1, 0.5 and 0.25.
  if (weight > 0.0f) return;
  weight = depth == 0 ? 1.0f : 1.0f / static_cast<float>(depth);
  for (Fleet* neighbour : neighbours) neighbour->SpreadWeight(depth + 1);
}

void Fleet::AddCraft(Craft* craft, const char* unitName) {
  if (!craft) return;
  const String wanted(unitName ? unitName : "");
  SimGroup* named = nullptr;
  for (SimGroup* group : groups) {
    for (SimUnit* unit : group->units) {
      // The scan goes on after a name match, because the craft may already stand in a later group
      // and must not be added twice.
      if (unit->craftId == craft->GetId()) return;
      if (group->name == wanted) named = group;
    }
  }
  SimGroup* group = named;
  if (!group || wanted.GetLength() == 0) group = new SimGroup(this);
  if (wanted.GetLength() > 0) group->SetName(wanted.GetText());
  group->AddCraft(craft);
}

void Fleet::EnterStarSystem(Dimension* world) {
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->MaterializeAll(world);
}

void Fleet::LeaveStarSystem(Dimension* world) {
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->DematerializeAll(world);
  std::vector<SimGroup*> kept;
  std::vector<SimGroup*> empty;
  for (SimGroup* group : groups) {
    if (!group) continue;
    (group->units.empty() ? empty : kept).push_back(group);
  }
  // The list is replaced before the deletes, so no destructor runs while it is being walked.
  groups = std::move(kept);
  for (SimGroup* group : empty) {
    group->fleet = nullptr;
    delete group;
  }
}

void Fleet::AddGroup(SimGroup* group) {
  if (group) groups.push_back(group);
}

void Fleet::RemoveGroup(SimGroup* group) { std::erase(groups, group); }

WorldSimObject* Fleet::FindById(std::int32_t id) {
  if (GetId() == id) return this;
  for (SimGroup* group : groups) {
    if (WorldSimObject* found = group->FindById(id)) return found;
    if (group->GetId() == id) return group;
  }
  return nullptr;
}

WorldSimObject* Fleet::FindByName(const char* text) {
  const String wanted(text ? text : "");
  if (name == wanted) return this;
  for (SimGroup* group : groups) {
    if (WorldSimObject* found = group->FindByName(text)) return found;
    if (group->name == wanted) return group;
  }
  return nullptr;
}

bool Fleet::IsAutopilotAllowed(const char* destination) const {
  // An empty list means no restriction, so the first AllowAutopilotTo narrows the choice from
  // everywhere to that one destination.
  if (allowedDestinations.empty()) return true;
  const String wanted(destination ? destination : "");
  return std::find(allowedDestinations.begin(), allowedDestinations.end(), wanted) !=
         allowedDestinations.end();
}

void Fleet::AllowAutopilotTo(const char* destination) {
  const String wanted(destination ? destination : "");
  if (std::find(allowedDestinations.begin(), allowedDestinations.end(), wanted) ==
      allowedDestinations.end()) {
    allowedDestinations.push_back(wanted);
  }
}

void Fleet::DenyAutopilotTo(const char* destination) {
  const String wanted(destination ? destination : "");
  const auto last = std::find(allowedDestinations.rbegin(), allowedDestinations.rend(), wanted);
  // The base of a reverse iterator lies one element further on, hence the step: in the list A, B
  // with A matched, last.base() is B and next(last).base() is A.
  if (last != allowedDestinations.rend()) allowedDestinations.erase(std::next(last).base());
  if (wanted == "*") allowedDestinations.clear();
}
