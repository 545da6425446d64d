// An affiliation's record of one star system: its own and hostile crafts there, kept up to
// date by the world, and the alert of the crafts there.
#include "ai/affiliation_record.h"

#include <algorithm>

#include "ai/affiliation.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "world/dimension.h"

namespace {

// The craft that a record lists: a craft that is not mounted on another object.
Craft* ListedCraft(WorldObject* object) {
  Craft* craft = AsCraftObject(object);
  return craft && !craft->GetParent() ? craft : nullptr;
}

void RemoveId(std::vector<ObjectHandle>& list, std::int32_t id) {
  std::erase_if(list, [id](const ObjectHandle& h) { return h.id == id; });
}

bool HasId(const std::vector<ObjectHandle>& list, std::int32_t id) {
  return std::any_of(list.begin(), list.end(), [id](const ObjectHandle& h) { return h.id == id; });
}

}  // namespace

AffiliationSystemRecord::AffiliationSystemRecord(Affiliation* ownerAffiliation,
                                                 Dimension* recordWorld)
    : world(recordWorld), owner(ownerAffiliation) {
  world->AddAffiliationRecord(this);
  // The crafts of the affiliation that are there already (the one whose arrival made the
  // record among them) are its own from the start.
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    Craft* craft = ListedCraft(world->GetObjectAt(i));
    if (craft && craft->GetAffiliation() == owner) own.push_back(ObjectHandle{craft->GetId(), i});
  }
}

AffiliationSystemRecord::~AffiliationSystemRecord() { world->RemoveAffiliationRecord(this); }

void AffiliationSystemRecord::RefreshHostiles() {
  hostile.clear();
  // Mounted crafts count with their carrier, as they do when crafts come and go (their own
  // affiliation is usually none, which would make a faction hostile by nature list the
  // turrets of its own ships).
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    Craft* craft = ListedCraft(world->GetObjectAt(i));
    if (!craft) continue;
    Affiliation* side = craft->GetAffiliation();
    if (side != owner && owner->IsEnemy(side)) hostile.push_back(ObjectHandle{craft->GetId(), i});
  }
}

void AffiliationSystemRecord::NoteCrafts(WorldObject* added, WorldObject* removed,
                                         WorldObject* changed) {
  // Enters a craft into the list of its side (none when it is neither hostile nor own).
  auto enter = [this](Craft* craft, bool ownOnce) {
    ObjectHandle handle;
    world->GetObjectHandle(craft, handle);
    if (owner->IsEnemy(craft->GetAffiliation())) {
      // A craft already listed is not listed twice (stepping would land on it twice).
      if (!HasId(hostile, handle.id)) hostile.push_back(handle);
    } else if (craft->GetAffiliation() == owner && !(ownOnce && HasId(own, handle.id))) {
      own.push_back(handle);
    }
  };
  if (Craft* craft = ListedCraft(added)) enter(craft, true);
  if (Craft* craft = ListedCraft(removed)) {
    RemoveId(hostile, craft->GetId());
    RemoveId(own, craft->GetId());
  }
  if (Craft* craft = ListedCraft(changed)) {
    RemoveId(hostile, craft->GetId());
    RemoveId(own, craft->GetId());
    enter(craft, false);
  }
}

void AffiliationSystemRecord::UpdateAlert() {
  const bool was = onAlert;
  onAlert = false;
  for (std::size_t i = 0; !onAlert && i < own.size(); ++i) {
    if (Craft* craft = AsCraftObject(world->ResolveHandle(own[i]))) onAlert = craft->alertOn;
  }
  if (onAlert == was) return;
  Engine* engine = ObjectEngine();
  if (!engine) return;
  engine->SetWorldSimSymbol("affiliation", owner->GetName());
  engine->SendObjectiveEvent(onAlert ? "affiliation_alert" : "affiliation_dealert");
}
