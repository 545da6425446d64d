// The dimension's side of the affiliations: the records of the affiliations present here, the
// player-group flags of the crafts' minds, and the threat levels that drive the music and the
// player's automatic battle stations.
#include <algorithm>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "engine/sound/music_manager.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "world/dimension.h"

namespace {

// The share of a craft's mass that counts towards a threat level, and the levels' bounds.
constexpr float kWeightPerMass = 0.03f;
// The least nonzero action level: even one light hostile in detection range counts as this much.
constexpr float kLeastAction = 5.0f;
constexpr float kMostLevel = 10.0f;
// The share of frames that measure the threat.
constexpr double kThreatChance = 0.1;

}  // namespace

// The search keeps each record in the list at most once, so NotifyAffiliationRecords does not tell
// it of the same change twice. The list holds plain pointers that the lookups dereference, so a
// null must not be added.
void Dimension::AddAffiliationRecord(AffiliationSystemRecord* record) {
  if (std::find(affiliationRecords_.begin(), affiliationRecords_.end(), record) ==
      affiliationRecords_.end()) {
    affiliationRecords_.push_back(record);
  }
}

// Only unlinks the pointer and deletes nothing; a record that is not listed changes nothing. A
// record has to be taken out before it is destroyed, since the list would still be walked through
// it.
void Dimension::RemoveAffiliationRecord(AffiliationSystemRecord* record) {
  std::erase(affiliationRecords_, record);
}

AffiliationSystemRecord* Dimension::FindAffiliationRecord(const Affiliation* affiliation) const {
  for (AffiliationSystemRecord* record : affiliationRecords_) {
    if (record->owner == affiliation) return record;
  }
  return nullptr;
}

void Dimension::NotifyAffiliationRecords(WorldObject* added, WorldObject* removed,
                                         WorldObject* changed) {
  // NoteCrafts must not add or remove records of this dimension, as that would invalidate the
  // running iteration.
  for (AffiliationSystemRecord* record : affiliationRecords_) {
    record->NoteCrafts(added, removed, changed);
  }
}

void Dimension::UpdateCraftRelations() {
  Engine* engine = ObjectEngine();
  Craft* player = AsCraftObject(engine ? engine->playerCraft : nullptr);
  Affiliation* playerSide = player ? player->GetAffiliation() : nullptr;
  AIMindPort* playerMind = player ? player->aiMind : nullptr;
  for (std::int32_t i = 0; i < count_; ++i) {
    Craft* craft = AsCraftObject(table_[i]);
    if (!craft || craft->GetParent() || !craft->aiMind) continue;
    AIMindPort* mind = craft->aiMind;
    Affiliation* side = craft->GetAffiliation();
    // Without a player craft or a side this is false, which clears the flag below and keeps the
    // null player from being dereferenced there.
    const bool friendly = side && playerSide && playerSide->IsAlly(side);
    mind->SetPlayerGroup(
        friendly && (craft->wingCommander.id == player->GetId() || mind->GetLeader() == player ||
                     (playerMind && mind->GetLeader() == playerMind->GetLeader())));
  }
}

void Dimension::UpdateThreatLevels() {
  Engine* engine = ObjectEngine();
  Craft* player = AsCraftObject(engine ? engine->playerCraft : nullptr);
  if (!player || player->GetWorld() != this) return;
  // Draws from 0 to 3276 pass, about one call in ten; on the others the music levels and battle
  // stations stay as they are.
  if (plat::Rand() / 32767.0 >= kThreatChance) return;
  AffiliationSystemRecord* record = FindAffiliationRecord(player->GetAffiliation());
  if (!record) return;
  float hostileTotal = 0.0f, action = 0.0f, ownTotal = 0.0f;
  for (ObjectHandle& handle : record->hostile) {
    WorldObject* object = ResolveHandle(handle);
    if (!object) continue;
    const float weight = kWeightPerMass * object->GetMass();
    hostileTotal += weight;
    // Every resolved hostile weighs in hostileTotal, but only those the player detects add to
    // action.
    if (player->CanDetect(object, false)) action += weight;
  }
  // A detected mass of 100 weighs 3 and is lifted to 5, while zero stays zero, so it still means
  // that nothing is detected.
  if (action > 0.0f && action < kLeastAction) action = kLeastAction;
  for (ObjectHandle& handle : record->own) {
    if (WorldObject* object = ResolveHandle(handle)) ownTotal += kWeightPerMass * object->GetMass();
  }
  action = std::min(action, kMostLevel);
  // Hostiles of weight 30 against own craft of weight 10 give 2, and equal sides give 0. The zero
  // test avoids the division when no own craft has weight.
  const float desperation =
      ownTotal == 0.0f ? kMostLevel : std::min(hostileTotal / ownTotal - 1.0f, kMostLevel);
  if (engine->musicManager) {
    engine->musicManager->RaiseActionLevel(action);
    engine->musicManager->RaiseDesperationLevel(desperation);
  }
  if (action > 0.0f && !engine->battleStations) {
    engine->SetBattleStations();
  } else if (action <= 0.0f && engine->battleStations) {
    engine->LeaveBattleStations();
  }
}
