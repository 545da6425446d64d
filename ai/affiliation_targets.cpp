// What an affiliation's records answer: target searches (nearest object, best hostile craft),
// stepping through targets, a witness among the own crafts, and the relay of radio messages.
#include <cstdint>
#include <limits>
#include <vector>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "craft/craft.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "object/message.h"
#include "objects/position_units.h"
#include "world/dimension.h"

namespace {

// How near an own craft must be to the craft it may witness.
constexpr double kWitnessRange = 500000.0;

// The handle of no target.
void ClearHandle(ObjectHandle& handle) { handle = ObjectHandle{0, -1}; }

// The distance of two places: the length of their cell difference x 10000.
double CellDistance(const Position& a, const Position& b) {
  // A length of 5 gives 50000. FindTarget compares this with the visual range and Relay divides it
  // by 1000, so changing the factor shifts both.
  return static_cast<double>(CellUnitsBetween(a, b).GetLength()) * 10000.0;
}

// The energy of the craft's weapons' shots, which makes a hostile craft a better target.
float WeaponEnergy(WorldObject* object) {
  Craft* craft = AsCraftObject(object);
  if (!craft) return 0.0f;
  float sum = 0.0f;
  for (Weapon* weapon : craft->weapons) {
    // Empty weapon slots and weapons without a shot type add nothing; an object that is no craft
    // counts as 0.
    if (weapon && weapon->shotType) sum += weapon->shotType->energyAmount;
  }
  return sum;
}

// Whether the detecting craft (when there is one) sees the candidate and is not part of it.
bool SeenBy(Craft* detector, WorldObject* candidate, bool ignoreNavigable) {
  // The root test rules out the detector itself and whatever is mounted on it. With no detector
  // every candidate passes.
  return !detector ||
         (detector->CanDetect(candidate, ignoreNavigable) && candidate->GetRoot() != detector);
}

// Takes the first candidate for a handle of no object, the one after the handle's object
// (the first after the last), and clears the handle when its object is not a candidate.
void Step(const std::vector<WorldObject*>& candidates, ObjectHandle& handle) {
  if (candidates.empty()) {
    ClearHandle(handle);
    return;
  }
  // Ids below 1 mean no object, which is also what ClearHandle leaves, so the step after a cleared
  // handle starts at the front.
  if (handle.id < 1) {
    candidates.front()->GetHandleInto(handle);
    return;
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i]->GetId() != handle.id) continue;
    // The remainder wraps the end: of three candidates, index 2 leads to 3 % 3 = 0. A lone
    // candidate leads back to itself.
    candidates[(i + 1) % candidates.size()]->GetHandleInto(handle);
    return;
  }
  ClearHandle(handle);
}

}  // namespace

// ---- The affiliation's side ------------------------------------------------------------------

void Affiliation::FindTarget(WorldObject* searcher, ObjectHandle& handle, std::int32_t mode,
                             std::int32_t selector, std::int32_t excludedId) {
  // The record's search uses the searcher without checking it, so null has to be stopped here.
  AffiliationSystemRecord* record = searcher ? FindSystemRecord(searcher->GetWorld()) : nullptr;
  if (record) record->FindTarget(searcher, handle, mode, selector, excludedId);
}

void Affiliation::NextTarget(WorldObject* searcher, ObjectHandle& handle, std::int32_t mode,
                             bool includeParented) {
  AffiliationSystemRecord* record = searcher ? FindSystemRecord(searcher->GetWorld()) : nullptr;
  // A searcher that is no craft arrives as a null detector, and the visibility test then lets
  // everything through.
  if (record) record->NextTarget(handle, mode, includeParented, AsCraftObject(searcher));
}

void Affiliation::PreviousTarget(WorldObject* searcher, ObjectHandle& handle, std::int32_t mode,
                                 bool includeParented) {
  AffiliationSystemRecord* record = searcher ? FindSystemRecord(searcher->GetWorld()) : nullptr;
  if (record) record->PreviousTarget(handle, mode, includeParented, AsCraftObject(searcher));
}

std::int32_t Affiliation::IsCraftDetected(Craft* craft, std::int32_t selector,
                                          WorldObject* target) {
  if (!craft || !craft->GetWorld()) return 0;
  AffiliationSystemRecord* record = FindSystemRecord(craft->GetWorld());
  if (!record || record->own.empty()) return 0;
  return record->FindWitness(craft, selector, target);
}

void Affiliation::QuerySystemRecord(Dimension* world, const Position& origin, Message* event,
                                    std::int32_t targetId, double range) {
  // A null world finds no record, since AddSystemRecord never makes one for it, and the message is
  // then dropped.
  if (AffiliationSystemRecord* record = FindSystemRecord(world)) {
    record->Relay(origin, event, targetId, range);
  }
}

// ---- The record's side ---------------------------------------------------------------------

void AffiliationSystemRecord::FindTarget(WorldObject* searcher, ObjectHandle& handle,
                                         std::int32_t mode, std::int32_t selector,
                                         std::int32_t excludedId) {
  Craft* searcherCraft = AsCraftObject(searcher);
  WorldObject* best = nullptr;
  if (mode == Affiliation::kModeAny) {
    // Detection is asked of the searching craft, so any other searcher ends with no target.
    if (!searcherCraft) {
      ClearHandle(handle);
      return;
    }
    const Position at = searcher->GetPosition();
    zObject* root = searcher->GetRoot();
    double nearest = std::numeric_limits<double>::max();
    for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
      WorldObject* object = world->GetObjectAt(i);
      // Passing over the root keeps a mounted craft from targeting its own carrier. Mounted
      // objects are skipped, and both sides must share the same suspended state.
      if (!object || !object->IsWorldObject() || object == searcher || object == root ||
          object->GetParent() || object->IsSuspended() != searcher->IsSuspended() ||
          !searcherCraft->CanDetect(object, false)) {
        continue;
      }
      const double d = object->GetDistanceToPosition(at);
      // The strict comparison keeps the earlier table entry when two are equally near.
      if (!best || d < nearest) {
        best = object;
        nearest = d;
      }
    }
  } else if (mode == Affiliation::kModeHostile) {
    // The limit starts at the visual range and drops to the best score so far, so one comparison
    // checks both reach and rank. A searcher that is no craft starts at 0 and accepts only a
    // candidate whose energy term exceeds its distance.
    double limit = searcherCraft ? static_cast<double>(searcherCraft->visualRange) : 0.0;
    const Position at = searcher->GetPosition();
    for (ObjectHandle& entry : hostile) {
      WorldObject* candidate = world->ResolveHandle(entry);
      if (!candidate || candidate->IsSuspended() != searcher->IsSuspended() ||
          (selector == 1 && candidate->GetId() == excludedId)) {
        continue;
      }
      // Lower is better, and each unit of shot energy is worth 10 of distance. A craft at 50000
      // with energy 200 scores 48000 and beats an unarmed one at 49000. Energy can thus also bring
      // in a craft somewhat beyond the visual range.
      const double score = CellDistance(candidate->GetPosition(), at) -
                           10.0 * static_cast<double>(WeaponEnergy(candidate));
      if (score < limit) {
        best = candidate;
        limit = score;
      }
    }
    // The handle receives what PickTargetPart returns for the chosen craft, which need not be the
    // craft itself.
    if (Craft* craft = AsCraftObject(best)) {
      best = craft->PickTargetPart(searcherCraft);
      if (!best) best = craft->PickTargetPart(searcherCraft);
    }
    // With selector 1 a fruitless search leaves the handle as it was; with other selectors it is
    // cleared below.
    if (!best && selector == 1) return;
  } else {
    // Friendly mode has no search here and ends with no target; an unknown mode leaves the handle
    // untouched.
    if (mode == Affiliation::kModeFriendly) ClearHandle(handle);
    return;
  }
  if (best)
    best->GetHandleInto(handle);
  else
    ClearHandle(handle);
}

// Collects the candidates anew on each call and lets Step choose, so a current target that no
// longer qualifies clears the handle instead of being stepped from.
void AffiliationSystemRecord::NextTarget(ObjectHandle& handle, std::int32_t mode,
                                         bool includeParented, Craft* detector) {
  std::vector<WorldObject*> candidates;
  auto consider = [&](WorldObject* object) {
    if (!object || object->GetTargetable() != 1 || !object->IsIndependent() ||
        (object->GetParent() && !includeParented) || object->GetModelCount() < 1 ||
        !SeenBy(detector, object, mode == Affiliation::kModeAny)) {
      return;
    }
    candidates.push_back(object);
  };
  if (mode == Affiliation::kModeAny) {
    for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
      WorldObject* object = world->GetObjectAt(i);
      if (object && object->IsWorldObject()) consider(object);
    }
  } else if (mode == Affiliation::kModeHostile || mode == Affiliation::kModeFriendly) {
    // These lists keep the order in which crafts were listed, which becomes the stepping order.
    for (ObjectHandle& entry : mode == Affiliation::kModeHostile ? hostile : own) {
      if (entry.id >= 0) consider(world->ResolveHandle(entry));
    }
  } else {
    ClearHandle(handle);
    return;
  }
  Step(candidates, handle);
}

void AffiliationSystemRecord::PreviousTarget(ObjectHandle& handle, std::int32_t mode,
                                             bool includeParented, Craft* detector) {
  // Stepping back works over the world table only, so the other modes end with no target.
  if (mode != Affiliation::kModeAny) {
    ClearHandle(handle);
    return;
  }
  std::vector<WorldObject*> candidates;
  // Walking the table backwards turns Step's next into the previous one. A table of A, B, C is
  // collected as C, B, A: from B it goes to A, from A it wraps to C, and an empty handle starts at
  // C.
  for (std::int32_t i = world->GetTableCount() - 1; i >= 0; --i) {
    WorldObject* object = world->GetObjectAt(i);
    if (!object || !object->IsWorldObject() || object->GetTargetable() != 1 ||
        object->GetModelCount() < 1 || (object->GetParent() && !includeParented) ||
        !SeenBy(detector, object, false)) {
      continue;
    }
    candidates.push_back(object);
  }
  Step(candidates, handle);
}

std::int32_t AffiliationSystemRecord::FindWitness(Craft* craft, std::int32_t selector,
                                                  WorldObject* target) {
  if (!craft || craft->GetWorld() != world) return 0;
  std::int32_t kind = 0;  // any
  // A target or a positive selector only has to exist in this world; after that any own craft in
  // range will do. Otherwise the negated selector is the kind, so -2 becomes 2 and 0 stays 0.
  if (target) {
    if (target->GetWorld() != world) return 0;
  } else if (selector > 0) {
    if (!world->FindObjectById(selector, false)) return 0;
  } else {
    kind = -selector;
  }
  const Position at = craft->GetPosition();
  for (ObjectHandle& entry : own) {
    Craft* member = AsCraftObject(world->ResolveHandle(entry));
    if (!member || member->GetDistanceToPosition(at) > kWitnessRange) continue;
    // Answers with the first match in list order, not the nearest. Only kind 2 goes on to require
    // that the member detects at least one listed hostile.
    if (kind != 2) return member->GetId();
    for (ObjectHandle& seen : hostile) {
      WorldObject* object = world->ResolveHandle(seen);
      if (object && member->CanDetect(object, false)) return member->GetId();
    }
  }
  return 0;
}

void AffiliationSystemRecord::Relay(const Position& origin, Message* event, std::int32_t targetId,
                                    double range) {
  if (!event) return;
  if (targetId <= 0) {
    // Walk a copy: a craft that takes the message may change the list.
    for (ObjectHandle entry : std::vector<ObjectHandle>(own)) {
      if (WorldObject* craft = world->ResolveHandle(entry)) craft->HandleEvent(event);
    }
    return;
  }
  // The receiver is looked up in the whole world, not in the own list.
  WorldObject* receiver = AsWorld(world->FindObjectById(targetId, false));
  if (!receiver) return;
  // Puts the distance into the unit of range: 30000 becomes 30.
  const double d = CellDistance(receiver->GetPosition(), origin) / 1000.0;
  if (d < range * 0.5) {
    event->SetParam4(0);
  } else if (d < range) {
    // With a range of 40, a distance of 15 sets 0, 20 sets 200, 30 sets 133, and 40 or more
    // delivers nothing. The distance cannot be 0 in this division, because it is at least half of
    // a positive range; a range of 0 or below ends in the return.
    event->SetParam4(static_cast<std::int32_t>(range / d * 100.0));
  } else {
    return;
  }
  // The value was written into the caller's own message and stays there after delivery.
  receiver->HandleEvent(event);
}
