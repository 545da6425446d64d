// The battle-level faction: its file, relations, speakers, chatter timer, star-system records
// and alert state.
#include "ai/affiliation.h"

#include <algorithm>

#include "ai/affiliation_record.h"
#include "core/config_block.h"
#include "core/math_text.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "platform/win/clock.h"
#include "world/craft_relations_epoch.h"
#include "world/dimension.h"

// Builds a faction from its configuration blocks and answers who is friend or foe, who speaks for
// it and whether it is on alert. The constructor and Reload both go through ReadConfig, while
// relations come in through separate calls; a changed enemy list makes the star-system records
// rebuild their hostile lists. Alerts run from a craft to the record of its world and from there
// into onAlert_, which also follows the allies' flags. The records and stored speakers are owned
// here, whereas enemies_ and allies_ hold plain pointers to other factions.
Affiliation::Affiliation(const char* name, const char* configText) : WorldObject(name, configText) {
  typeCode = kTypeAffiliation;
  if (ConfigBlock* own = GetConfig(); own && own->FindByName("fullname")) {
    SetFullName(GetConfigValue("fullname", own));
  }
  ReadConfig();
  Register();
}

// Each pass deletes the front record and shortens the list, which ends the loop. A record signs
// off from its world as it dies, so the worlds must still exist here.
Affiliation::~Affiliation() {
  NoteCraftRelationsChange();
  while (!records_.empty()) RemoveSystemRecord(records_.front()->world);
  if (Engine* engine = ObjectEngine()) {
    // The engine's list holds the port base, so the pointer is converted to that base before
    // comparing.
    std::erase(engine->affiliations, static_cast<AffiliationPort*>(this));
  }
}

void Affiliation::Register() {
  Engine* engine = ObjectEngine();
  if (!engine) return;
  const String key = String("affiliation-") + GetName();
  // The name resolves to this object from now on; the one registered before stays alive
  // (crafts may still point at it).
  if (zObject* old = engine->FindNamedEntry(key.GetText()); old && old != this) {
    engine->RemoveNamedEntry(old);
  }
  // Looked up again because the old entry may just have gone; an object already under the key is
  // not entered twice.
  if (engine->FindNamedEntry(key.GetText()) != this) engine->AddNamedEntry(this, key.GetText());
}

// Leaves records_, speakerStore_ and configBlocks alone. Dropping the person pointers frees
// nothing, since speakerStore_ owns the speakers.
void Affiliation::StartAfresh() {
  enemies_.clear();
  allies_.clear();
  NoteCraftRelationsChange();
  systemSpeaker_ = nullptr;
  persons_.clear();
  defaultPerson_ = nullptr;
  themeColor_ = Color(1.0f, 1.0f, 1.0f);
  hostileByNature_ = false;
  onAlert_ = false;
  lastChatter_ = 0.0f;
  chatterRate_ = kDefaultChatterRate;
  homeStarSystem = nullptr;
}

// StartAfresh must come before ReadConfig, which appends to persons_ and overwrites only the
// settings its blocks name. Without a "config" entry the blocks already held are read again.
void Affiliation::Reload(const char* configText) {
  StartAfresh();
  ConfigBlock line(true);
  ParseConfigLine(&line, String(configText ? configText : ""));
  Engine* engine = ObjectEngine();
  if (engine && line.FindByName("config")) {
    configBlocks = engine->LoadLabelledBlocks(GetConfigValue("config", &line));
  }
  ReadConfig();
  // Cleared directly rather than through UpdateAlert, so no dealert event is sent. The rebuild
  // that follows sees empty relations, which leaves only hostility by nature to fill the lists.
  for (AffiliationSystemRecord* record : records_) record->onAlert = false;
  ForEachSystemRecord();
}

void Affiliation::ReadConfig() {
  systemSpeaker_ = nullptr;
  NamedList<ConfigBlock>* blocks = configBlocks;
  if (!blocks) return;
  for (blocks->Rewind(); !blocks->IsAtEnd(); blocks->Advance()) {
    ConfigBlock* block = blocks->GetCurrent();
    if (!block || !block->FindByName("type")) continue;
    const String type = GetBlockType(block);
    if (type == "systemspeaker") {
      systemSpeaker_ = StoredSpeaker<ObjectInfo>(block);
    } else if (type == "person") {
      auto* person = StoredSpeaker<SpeakerInfo>(block);
      // The fallback is the default person read so far, so block order matters. The default itself
      // gets null here because StartAfresh cleared the pointer, which keeps a reload from making
      // it its own fallback.
      person->SetFallback(defaultPerson_);
      persons_.push_back(person);
      if (String(person->GetName()) == "default") defaultPerson_ = person;
    } else if (type == "head") {
      if (block->FindByName("theme-color")) {
        themeColor_ = ParseColorOrWhite(GetConfigValue("theme-color", block));
      }
      if (const String* value = block->FindByName("hostile-by-nature")) {
        hostileByNature_ = value->ToInt() > 0;
      }
      if (const String* value = block->FindByName("chatter-rate")) {
        chatterRate_ = value->ToFloat();
      }
    }
  }
  SpeakerInfo* own = speaker_ ? speaker_->GetSpeakerReference() : nullptr;
  // A speaker that is itself the default is left out, or it would fall back to itself.
  if (own && defaultPerson_ && own != defaultPerson_) own->SetFallback(defaultPerson_);
}

template <class Info>
Info* Affiliation::StoredSpeaker(ConfigBlock* block) {
  std::unique_ptr<ObjectInfo>& stored = speakerStore_[block];
  if (!stored) {
    auto speaker = std::make_unique<Info>();
    speaker->Load(block);
    stored = std::move(speaker);
  }
  return static_cast<Info*>(stored.get());
}

// ---- Relations ---------------------------------------------------------------------------------

bool Affiliation::IsAlly(const Affiliation* other) const {
  if (!other) return false;
  return other == this || std::find(allies_.begin(), allies_.end(), other) != allies_.end();
}

// Reads this side's list only: one faction listing another as enemy does not make the reverse
// true.
bool Affiliation::IsEnemy(const Affiliation* other) const {
  if (!other) return hostileByNature_;
  return other != this && std::find(enemies_.begin(), enemies_.end(), other) != enemies_.end();
}

void Affiliation::SetAlly(Affiliation* other) {
  if (!other) return;
  allies_.push_back(other);
  NoteCraftRelationsChange();
  // The hostile lists depend on enemies_, so they are rebuilt only if the new ally was an enemy.
  // The erase takes out duplicate entries too.
  if (std::erase(enemies_, other) > 0) ForEachSystemRecord();
}

// Adds without looking for an existing entry; ApplyRelationLines checks first. The rebuild comes
// last because it asks IsEnemy, which must see the new list.
void Affiliation::SetEnemy(Affiliation* other) {
  if (!other) return;
  enemies_.push_back(other);
  std::erase(allies_, other);
  NoteCraftRelationsChange();
  ForEachSystemRecord();
}

void Affiliation::ApplyRelationLines(ConfigBlock& head) {
  Engine* engine = ObjectEngine();
  if (!engine) return;
  // Later lines win: "enemy" and then "ally" for the same side leaves it an ally.
  for (const auto* entry = head.FirstNode(); entry; entry = entry->next) {
    const bool enemy = entry->key == "enemy";
    if ((!enemy && entry->key != "ally") || !entry->value) continue;
    zObject* named = engine->FindNamedEntry((String("affiliation-") + *entry->value).GetText());
    // The named table is shared with other kinds of object, so the type is checked before the
    // cast.
    if (!named || named->GetTypeCode() != kTypeAffiliation) continue;
    auto* other = static_cast<Affiliation*>(named);
    if (enemy && !IsEnemy(other)) SetEnemy(other);
    if (!enemy && !IsAlly(other)) SetAlly(other);
  }
}

void Affiliation::ApplyOwnRelations() {
  NamedList<ConfigBlock>* blocks = configBlocks;
  for (auto* node = blocks ? blocks->FirstNode() : nullptr; node; node = node->next) {
    if (node->value && node->value->FindByName("type") && GetBlockType(node->value) == "head") {
      ApplyRelationLines(*node->value);
    }
  }
}

// ---- Speakers and chatter ----------------------------------------------------------------------

ObjectInfo* Affiliation::GetPerson(const char* personName, bool fallback) const {
  const String wanted(personName ? personName : "");
  for (SpeakerInfo* person : persons_) {
    if (wanted == person->GetName()) return person;
  }
  return fallback ? systemSpeaker_ : nullptr;
}

bool Affiliation::ChatterDue() {
  const float now = static_cast<float>(timeGetTime()) / 1000.0f;
  // At the default rate of 0.2, 4 seconds give 0.8 and are refused, while 5 seconds give 1.0 and
  // pass. A rate of 0 never passes. A refusal leaves the timer running.
  if ((now - lastChatter_) * chatterRate_ < 1.0f) return false;
  lastChatter_ = now;
  return true;
}

// ---- Star-system records -----------------------------------------------------------------------

void Affiliation::AddSystemRecord(Dimension* world) {
  // Keeps at most one record per world and none for null, which FindSystemRecord and
  // RemoveSystemRecord rely on.
  if (!world || FindSystemRecord(world)) return;
  records_.push_back(new AffiliationSystemRecord(this, world));
}

void Affiliation::RemoveSystemRecord(Dimension* world) {
  const auto found =
      std::find_if(records_.begin(), records_.end(),
                   [world](AffiliationSystemRecord* r) { return r->world == world; });
  if (found == records_.end()) return;
  // The pointer is saved before the erase invalidates the iterator, and the record leaves the list
  // before it is deleted, so no lookup can find a dying one.
  AffiliationSystemRecord* record = *found;
  records_.erase(found);
  delete record;
}

AffiliationSystemRecord* Affiliation::FindSystemRecord(const Dimension* world) const {
  for (AffiliationSystemRecord* record : records_) {
    if (record->world == world) return record;
  }
  return nullptr;
}

void Affiliation::ForEachSystemRecord() {
  for (AffiliationSystemRecord* record : records_) record->RefreshHostiles();
}

// ---- Alert -------------------------------------------------------------------------------------

void Affiliation::Alert(Craft* craft) {
  if (!craft || craft->GetAffiliation() != this) return;
  AffiliationSystemRecord* record = FindSystemRecord(craft->GetWorld());
  if (!record) return;
  // Raising an alert can change the lists (through the crafts' minds): walk a copy.
  for (ObjectHandle handle : std::vector<ObjectHandle>(record->own)) {
    if (handle.id < 0) continue;
    Craft* member = AsCraftObject(record->world->ResolveHandle(handle));
    // The craft that raised the alert is not told about itself.
    if (member && member != craft) member->RaiseAlert(craft);
  }
  if (!onAlert_) UpdateAlertState();
}

void Affiliation::Dealert(Craft* craft) {
  if (!craft || craft->GetAffiliation() != this || !FindSystemRecord(craft->GetWorld())) return;
  // One craft standing down does not end the alert by itself; another craft or an ally may still
  // hold it.
  if (onAlert_) UpdateAlertState();
}

// Reads the allies' stored flags without recomputing them, so sides allied to each other do not
// recurse. Both loops stop at the first alert found: with an ally on alert no record is updated,
// and records after the first alerted one keep their earlier flag.
void Affiliation::UpdateAlertState() {
  onAlert_ = false;
  for (std::size_t i = 0; !onAlert_ && i < allies_.size(); ++i) onAlert_ = allies_[i]->onAlert_;
  for (std::size_t i = 0; !onAlert_ && i < records_.size(); ++i) {
    records_[i]->UpdateAlert();
    onAlert_ = records_[i]->onAlert;
  }
}
