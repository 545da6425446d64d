/*
 * Keeps a group's units and the values derived from them in step. The methods that add or remove
 * units end in UpdateStats, which rebuilds the attributes and picks the leader; the destructor
 * alone bypasses it. Group and fleet refer to each other, as do unit and group, so moves go
 * through SetFleet and SimUnit::SetGroup, which change both sides.
 */
#include "ai/worldsim/sim_group.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_unit.h"
#include "core/named_list.h"
#include "core/text_number.h"

// A key that a block lacks keeps its earlier value. Blocks with tu 20 and then tu 30 leave 30, and
// a later "enc" of 0 switches the flag off again.
void ReadWorldsimBlocks(NamedList<ConfigBlock>* blocks, SimAttributes& attributes, bool& enc) {
  struct Key {
    const char* key;
    float SimAttributes::*field;
  };
  static constexpr Key kKeys[] = {{"tu", &SimAttributes::tu},
                                  {"pu", &SimAttributes::pu},
                                  {"tl", &SimAttributes::tl},
                                  {"mu", &SimAttributes::mu}};
  for (auto* node = blocks ? blocks->FirstNode() : nullptr; node; node = node->next) {
    if (!node->value) continue;
    ConfigBlock& block = *node->value;
    if (!(GetBlockType(&block) == "worldsim")) continue;
    for (const Key& key : kKeys) {
      if (const String* value = block.FindByName(key.key)) {
        attributes.*key.field = static_cast<float>(TextToFloat(value->GetText()));
      }
    }
    if (const String* value = block.FindByName("enc")) enc = value->ToInt() > 0;
  }
}

SimGroup::SimGroup(Fleet* owner) {
  typeCode = kTypeSimGroup;
  SetFleet(owner, true);
}

SimGroup::~SimGroup() {
  if (fleet) fleet->RemoveGroup(this);
  // Emptying the list and clearing each unit's group keeps the units' destructors from calling
  // RemoveUnit on a group that is going away.
  std::vector<SimUnit*> owned;
  owned.swap(units);
  for (SimUnit* unit : owned) {
    unit->group = nullptr;
    delete unit;
  }
}

void SimGroup::SetFleet(Fleet* owner, bool moveUnits) {
  if (fleet) fleet->RemoveGroup(this);
  // Set before the units move: SimUnit::SetStarSystem calls back into this method when the
  // leader's new fleet differs from the group's.
  fleet = owner;
  if (fleet) fleet->AddGroup(this);
  if (!moveUnits) return;
  for (std::size_t i = 0; i < units.size(); ++i) units[i]->SetStarSystem(owner);
}

namespace {
String MemberName(const SimGroup& group, std::size_t number) {
  return group.name + "-" + std::to_string(number).c_str();
}
}  // namespace

void SimGroup::CreateUnits(const char* configName, std::int32_t count) {
  auto* first = new SimUnit(fleet, configName);
  first->group = this;
  units.push_back(first);
  SimAffiliation* affiliation = fleet ? fleet->affiliation : nullptr;
  for (std::int32_t i = 1; i < count; ++i) {
    // An empty configuration name loads nothing; the copy takes its values from the first unit, so
    // the configuration is read once per call.
    auto* unit = new SimUnit(fleet, "");
    unit->CopyFrom(first);
    unit->group = this;
    unit->SetName(MemberName(*this, static_cast<std::size_t>(i)).GetText());
    if (affiliation) unit->SetFullName(affiliation->PickName().GetText());
    unit->needsPlacement = !placed;
    units.push_back(unit);
  }
  UpdateStats();
}

void SimGroup::CopyUnitsFrom(const SimGroup& other) {
  SimAffiliation* affiliation = fleet ? fleet->affiliation : nullptr;
  for (std::size_t i = 0; i < other.units.size(); ++i) {
    auto* unit = new SimUnit(fleet, "");
    unit->CopyFrom(other.units[i]);
    unit->group = this;
    // Replaces the name CopyFrom has just brought over. The numbers start at 1 whatever the group
    // already holds, so they are distinct only if it was empty.
    unit->SetName(MemberName(*this, i + 1).GetText());
    unit->SetFullName(affiliation ? affiliation->PickName().GetText() : "Unknown");
    units.push_back(unit);
  }
  UpdateStats();
}

SimUnit* SimGroup::AddCraft(Craft* craft) {
  auto* unit = new SimUnit(fleet, craft);
  unit->group = this;
  units.push_back(unit);
  UpdateStats();
  return unit;
}

void SimGroup::AddUnit(SimUnit* unit) {
  if (!unit) return;
  unit->group = this;
  units.push_back(unit);
  UpdateStats();
}

// Only takes the unit off the list: it is not deleted and its group pointer stays, so the caller
// settles both.
void SimGroup::RemoveUnit(SimUnit* unit) {
  std::erase(units, unit);
  UpdateStats();
}

void SimGroup::UpdateStats() {
  if (units.empty()) {
    leader = nullptr;
    return;
  }
  // Sums start at 0, minima at 99999, and tl never falls below 1. Two units with tu 10 and 15, tl
  // 1 and 3, mu 2 and 0.5 give tu 25, tl 3 and mu 0.5, and the second leads.
  SimAttributes sum{0.0f, 0.0f, 1.0f, 99999.0f, 0.0f, 99999.0f, 0.0f};
  // The leader is the first unit of the largest tu (above 0): 10.5 after 10.2 takes the
  // lead, 10.2 after 10.5 does not.
  float best = 0.0f;
  SimUnit* chosen = nullptr;
  for (SimUnit* unit : units) {
    const SimAttributes& a = unit->attributes;
    if (a.tu > best) {
      chosen = unit;
      best = a.tu;
    }
    sum.tu += a.tu;
    sum.pu += a.pu;
    sum.tl = std::max(sum.tl, a.tl);
    sum.mu = std::min(sum.mu, a.mu);
    sum.fifth = std::max(sum.fifth, a.fifth);
    sum.sixth = std::min(sum.sixth, a.sixth);
    sum.seventh = std::max(sum.seventh, a.seventh);
  }
  attributes = sum;
  // With no tu above 0 the old leader stays if it is still listed. Its pointer is only compared,
  // never followed, as the unit may be gone.
  if (chosen) {
    leader = chosen;
  } else if (std::find(units.begin(), units.end(), leader) == units.end()) {
    leader = nullptr;
  }
}

void SimGroup::SetDestination(const char* target, const char* navPoint) {
  for (std::size_t i = 0; i < units.size(); ++i) units[i]->SetDestination(target, navPoint);
}

WorldSimObject* SimGroup::FindById(std::int32_t id) {
  if (id == 0) return nullptr;
  for (SimUnit* unit : units) {
    if (unit->GetId() == id || unit->craftId == id) return unit;
  }
  return GetId() == id ? this : nullptr;
}

WorldSimObject* SimGroup::FindByName(const char* text) {
  const String wanted(text ? text : "");
  if (wanted.GetLength() == 0) return nullptr;
  for (SimUnit* unit : units) {
    if (unit->name == wanted) return unit;
  }
  return name == wanted ? this : nullptr;
}

void SimGroup::Update(float dt) {
  WorldSimObject::Update(dt);
  attributes.sixth += dt;
  // sixth counts up and restarts once it passes 1 / mu; with mu 2 that is beyond 0.5.
  if (attributes.sixth * attributes.mu > 1.0f) attributes.sixth = 0.0f;
  // A unit that expires leaves this list during its own update; the next takes its place.
  for (std::size_t i = 0; i < units.size(); ++i) {
    SimUnit* unit = units[i];
    unit->Update(dt);
    // At index 0 the decrement wraps around and the loop's increment brings it back to 0, which is
    // well defined for unsigned numbers.
    if (i < units.size() && units[i] != unit) --i;
  }
}

void SimGroup::PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                        std::intptr_t p4) {
  if (code == kWorldChanged) placed = false;
  for (std::size_t i = 0; i < units.size(); ++i) units[i]->PassDown(code, p1, p2, p3, p4);
  WorldSimObject::PassDown(code, p1, p2, p3, p4);
}
