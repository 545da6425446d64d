// An affiliation's record of one star system: its own and hostile crafts there, kept up to
// date by the world, and the alert of the crafts there.
#include "ai/affiliation_record.h"

#include <unordered_set>
#include <vector>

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

// Takes the id out of the list when its set holds it.
void RemoveListed(std::vector<ObjectHandle>& list, std::unordered_set<std::int32_t>& ids,
                  std::int32_t id) {
  if (ids.erase(id) == 0) return;
  std::erase_if(list, [id](const ObjectHandle& h) { return h.id == id; });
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
    if (craft && craft->GetAffiliation() == owner) ListOwn(ObjectHandle{craft->GetId(), i});
  }
}

AffiliationSystemRecord::~AffiliationSystemRecord() { world->RemoveAffiliationRecord(this); }

void AffiliationSystemRecord::ClearHostiles() {
  hostile.clear();
  hostileIds_.clear();
}

void AffiliationSystemRecord::ListHostile(const ObjectHandle& handle) {
  // A craft already listed is not listed twice (stepping would land on it twice).
  if (hostileIds_.insert(handle.id).second) hostile.push_back(handle);
}

void AffiliationSystemRecord::ListOwn(const ObjectHandle& handle) {
  if (ownIds_.insert(handle.id).second) own.push_back(handle);
}

void AffiliationSystemRecord::Unlist(std::int32_t id) {
  RemoveListed(hostile, hostileIds_, id);
  RemoveListed(own, ownIds_, id);
}

void AffiliationSystemRecord::RefreshHostiles() {
  ClearHostiles();
  // Mounted crafts count with their carrier, as they do when crafts come and go (their own
  // affiliation is usually none, which would make a faction hostile by nature list the
  // turrets of its own ships).
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    Craft* craft = ListedCraft(world->GetObjectAt(i));
    if (!craft) continue;
    Affiliation* side = craft->GetAffiliation();
    if (side != owner && owner->IsEnemy(side)) ListHostile(ObjectHandle{craft->GetId(), i});
  }
}

void AffiliationSystemRecord::NoteCrafts(WorldObject* added, WorldObject* removed,
                                         WorldObject* changed) {
  // Enters a craft into the list of its side (none when it is neither hostile nor own).
  auto enter = [this](Craft* craft) {
    ObjectHandle handle;
    world->GetObjectHandle(craft, handle);
    if (owner->IsEnemy(craft->GetAffiliation())) {
      ListHostile(handle);
    } else if (craft->GetAffiliation() == owner) {
      ListOwn(handle);
    }
  };
  if (Craft* craft = ListedCraft(added)) enter(craft);
  if (Craft* craft = ListedCraft(removed)) Unlist(craft->GetId());
  if (Craft* craft = ListedCraft(changed)) {
    Unlist(craft->GetId());
    enter(craft);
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
