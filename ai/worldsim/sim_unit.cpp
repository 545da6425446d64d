/*
 * Carries a simulated unit from its making, out of a configuration, a craft or another unit,
 * through timed travel legs between fleets. It is materialised on entering a fleet that is present
 * and dematerialised on leaving one. The link to a craft runs both ways and is made and undone as
 * a pair, while craftId is a plain number kept beside it.
 */
#include "ai/worldsim/sim_unit.h"

#include <cmath>

#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_group.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/ports/missions.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/star_system.h"

SimUnit::SimUnit(Fleet* owner, const char* configName) : fleet(owner) {
  typeCode = kTypeSimUnit;
  unitConfig = String(configName ? configName : "");
  // A blank unit keeps the default attributes until CopyFrom fills it.
  if (unitConfig.GetLength() == 0) return;
  Engine* engine = GetEngine();
  if (engine) ReadWorldsimBlocks(engine->LoadLabelledBlocks(configName), attributes, enc);
}

SimUnit::SimUnit(Fleet* owner, Craft* craft) : fleet(owner) {
  typeCode = kTypeSimUnit;
  if (!craft) return;
  craftId = craft->GetId();
  LinkCraft(craft);
  unitConfig = craft->configName;
  speaker = craft->GetSpeaker();
  SetName(craft->GetName());
  SetFullName(craft->GetFullName());
  ReadWorldsimBlocks(craft->configBlocks, attributes, enc);
}

SimUnit::~SimUnit() {
  UnlinkCraft();
  ReleaseConversation();
  if (group) group->RemoveUnit(this);
}

void SimUnit::LinkCraft(Craft* craft) {
  UnlinkCraft();
  craft_ = craft;
  craft->simUnit = this;
  // The key is this unit's address, so UnlinkCraft has to clear it before the unit goes away.
  craft->SetLookupKey(reinterpret_cast<std::intptr_t>(this));
}

void SimUnit::UnlinkCraft() {
  if (!craft_) return;
  ForgetSpeakerOf(*craft_);
  // The craft may have been linked to another unit since, and that newer link must stay.
  if (craft_->simUnit == this) {
    craft_->simUnit = nullptr;
    craft_->SetLookupKey(0);
  }
  craft_ = nullptr;
}

// Drops the unit's half of the link and leaves the craft's own fields alone, unlike UnlinkCraft.
void SimUnit::ForgetCraft(const Craft* craft) {
  if (craft_ != craft) return;
  ForgetSpeakerOf(*craft);
  craft_ = nullptr;
}

// A speaker record the craft owns goes with the craft; the next craft hands over its own.
void SimUnit::ForgetSpeakerOf(const Craft& craft) {
  if (speaker && speaker == craft.GetSpeaker() && craft.OwnsSpeaker()) speaker = nullptr;
}

// Fleet, group, craft link, speaker and travel order are not copied; the copy gets its fleet and
// group from the code that makes it.
void SimUnit::CopyFrom(const SimUnit* other) {
  if (!other) return;
  SetName(other->GetName());
  SetFullName(other->GetFullName());
  attributes = other->attributes;
  enc = other->enc;
  unitConfig = other->unitConfig;
}

void SimUnit::SetDestination(const char* target, const char* navPoint) {
  order = std::make_unique<TravelOrder>();
  order->target = String(target ? target : "");
  order->navPoint = String(navPoint ? navPoint : "");
  PlanRoute();
}

void SimUnit::Update(float dt) {
  WorldSimObject::Update(dt);
  if (order && !leg) PlanRoute();
  // Planning may yield no leg; while the order stands, the next update tries again.
  if (!leg) return;
  leg->elapsed += dt;
  if (leg->elapsed >= leg->length) PlanRoute();
}

StarSystem* SimUnit::GetStarSystem() const { return fleet ? fleet->starSystem : nullptr; }

void SimUnit::SetStarSystem(Fleet* owner) {
  // A unit already in this fleet must not be taken out and put back, nor report a jump.
  if (owner == fleet) return;
  Fleet* old = fleet;
  fleet = owner;
  // The leader takes the group along, but moveUnits is false, so the other units keep their own
  // fleets. This comes before Materialize, so the group already belongs to the new fleet by then.
  if (group && owner != group->fleet && group->leader == this) group->SetFleet(owner, false);
  Engine* engine = GetEngine();
  Dimension* current = engine ? AsDimension(engine->currentDimension) : nullptr;
  if (old && old->present) Dematerialize(current);
  if (!owner) return;
  if (owner->present) Materialize(current);
  if (!engine) return;
  // The values go in before the event is sent, so that whatever it triggers can read them.
  engine->SetWorldSimNumber("jump_who", static_cast<float>(craftId));
  engine->SetWorldSimSymbol("jump_who_name", GetName());
  engine->SetWorldSimSymbol("jump_to", owner->GetName());
  engine->SendObjectiveEvent("jump");
}

void SimUnit::MoveToStarSystem(StarSystem* system) {
  if (!fleet || !fleet->affiliation) return;
  SetStarSystem(fleet->affiliation->GetOrCreateFleet(system));
}

void SimUnit::RaiseArrive() {
  Engine* engine = GetEngine();
  if (!order) return;
  if (engine) {
    engine->SetWorldSimSymbol("arrive_starsystem", order->target.GetText());
    engine->SetWorldSimSymbol("arrive_to", "");
    engine->SetWorldSimSymbol("arrive_to_name", order->navPoint.GetText());
    engine->SetWorldSimNumber("arrive_who", static_cast<float>(craftId));
    engine->SetWorldSimSymbol("arrive_who_name", GetName());
    engine->SendObjectiveEvent("arrive");
  }
  locationTag = order->navPoint;
}

void SimUnit::SetGroup(SimGroup* newGroup) {
  // AddUnit does not look for an earlier group, so without this step the unit would stand in two
  // lists.
  if (group) group->RemoveUnit(this);
  group = newGroup;
  if (group) group->AddUnit(this);
}

ConversationPort* SimUnit::GetConversation() {
  if (conversation) return conversation;
  return fleet ? fleet->GetConversation() : nullptr;
}

void SimUnit::Expire() {
  if (group) {
    SimGroup* old = group;
    // Cleared first, so the destructor does not remove the unit a second time. SimGroup::Update
    // counts on an expired unit having left the list.
    group = nullptr;
    old->RemoveUnit(this);
  }
  WorldSimObject::Expire();
}

float SimUnit::TravelTime(const char* systemName) const {
  const StarSystem* here = GetStarSystem();
  const StarSystem* there = FindStarSystem(systemName);
  if (!here || !there) return 60.0f;
  const Vector& a = here->galaxyPosition;
  const Vector& b = there->galaxyPosition;
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  // Systems 3 apart in x and 4 in y take 5 + 20 = 25. The same system takes 20, and an unknown one
  // gives 60 above.
  return std::sqrt(x * x + y * y + z * z) + 20.0f;
}
