// The factions, the AI and the world simulation of the game.
//
// This folder holds the battle-level affiliations: one per affiliation file, each deciding
// friend and foe for the crafts that point at it, keeping per star system a record of its own
// crafts and of the hostile crafts there (affiliation_record.h), and answering target searches,
// witnesses and radio relays from those records (affiliation_targets.cpp). The reset of every
// affiliation from the files and the script hooks of world objects are registered with the
// engine by affiliation_factories.h. The waypoint paths of AI orders live in ai_path.h.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ports/factions.h"
#include "engine/ports/object_handle.h"
#include "objects/world_object.h"

class Craft;
class Message;
class Dimension;
class ObjectInfo;
class SpeakerInfo;
class StarSystem;
struct AffiliationSystemRecord;

class Affiliation : public WorldObject, public AffiliationPort {
 public:
  static constexpr float kDefaultChatterRate = 0.2f;

  // The faction of that name from its configuration text ("config=affiliations." + name),
  // registered in the Engine's named table under "affiliation-" + name.
  Affiliation(const char* name, const char* configText);
  ~Affiliation() override;

  // Reads the configuration text again in place: relations, speakers, alert and chatter timer
  // start afresh; the star-system records stay and their hostile lists are rebuilt. Crafts,
  // prototypes and the world simulation keep pointing at this object.
  void Reload(const char* configText);

  // ---- Ports -------------------------------------------------------------------------------
  zObject* AsObject() override { return this; }
  AffiliationPort* AsAffiliation() override { return this; }

  // ---- Relations ---------------------------------------------------------------------------
  // None: false; itself: true; else whether it is an ally.
  bool IsAlly(const Affiliation* other) const;
  // None: whether crafts of no affiliation are hostile; itself: false; else whether an enemy.
  bool IsEnemy(const Affiliation* other) const;
  void SetAlly(Affiliation* other);
  void SetEnemy(Affiliation* other);
  // Applies the head block's "enemy" and "ally" lines in order, each naming another side by its
  // registered (file) name; a name that is no side is skipped, a side already so is not listed
  // again.
  void ApplyRelationLines(ConfigBlock& head);
  // The same for the head blocks of the side's own file: a reload starts the relations afresh,
  // so once every side is registered again their files' relations hold again.
  void ApplyOwnRelations();

  // ---- Speakers and chatter ----------------------------------------------------------------
  // The first person of that name; else the system speaker with fallback; else null.
  ObjectInfo* GetPerson(const char* personName, bool fallback) const;
  SpeakerInfo* GetDefaultPerson() const { return defaultPerson_; }
  ObjectInfo* GetSystemSpeaker() const { return systemSpeaker_; }
  // Whether a phrase may be spoken now (at most chatter rate per second); restarts the timer
  // when it answers true.
  bool ChatterDue();

  // ---- Star-system records -----------------------------------------------------------------
  void AddSystemRecord(Dimension* world);
  void RemoveSystemRecord(Dimension* world);
  AffiliationSystemRecord* FindSystemRecord(const Dimension* world) const;
  // Rebuilds every record's hostile list.
  void ForEachSystemRecord();
  std::int32_t GetRecordCount() const { return static_cast<std::int32_t>(records_.size()); }

  // ---- Alert -------------------------------------------------------------------------------
  // The craft of this affiliation raised (ended) its own alert: its star system follows.
  void Alert(Craft* craft);
  void Dealert(Craft* craft);
  void UpdateAlertState();
  bool IsOnAlert() const { return onAlert_; }

  // ---- Searches and radio (affiliation_targets.cpp) ----------------------------------------
  // Modes of the target searches: the nearest object, a hostile craft, an own craft.
  static constexpr std::int32_t kModeAny = 1;
  static constexpr std::int32_t kModeHostile = 2;
  static constexpr std::int32_t kModeFriendly = 5;
  // Without a record for the searcher's world the handle stays as it is.
  void FindTarget(WorldObject* searcher, ObjectHandle& handle, std::int32_t mode,
                  std::int32_t selector, std::int32_t excludedId);
  void NextTarget(WorldObject* searcher, ObjectHandle& handle, std::int32_t mode,
                  bool includeParented);
  void PreviousTarget(WorldObject* searcher, ObjectHandle& handle, std::int32_t mode,
                      bool includeParented);
  // The id of an own craft near the craft that is aware of it (selector -2: one that sees a
  // hostile craft), or 0.
  std::int32_t IsCraftDetected(Craft* craft, std::int32_t selector, WorldObject* target);
  // Hands a radio message to the craft of that id (or every own craft for an id of 0 or
  // below) in the world's record, within the range.
  void QuerySystemRecord(Dimension* world, const Position& origin, Message* event,
                         std::int32_t targetId, double range);

  const Color& GetThemeColor() const { return themeColor_; }
  bool IsHostileByNature() const { return hostileByNature_; }
  float GetChatterRate() const { return chatterRate_; }
  std::int32_t GetPersonCount() const { return static_cast<std::int32_t>(persons_.size()); }
  const std::vector<Affiliation*>& GetEnemies() const { return enemies_; }
  const std::vector<Affiliation*>& GetAllies() const { return allies_; }

  // The star system of the world simulation's home fleet of this side (none until the world
  // simulation sets it; a reload clears it).
  StarSystem* homeStarSystem = nullptr;

 private:
  // Registration and the fields that a reload starts afresh.
  void Register();
  void StartAfresh();
  // The "systemspeaker", "person" and "head" blocks.
  void ReadConfig();
  // The speaker record read from the block, read when it is first asked for.
  template <class Info>
  Info* StoredSpeaker(ConfigBlock* block);

  std::vector<Affiliation*> enemies_;              // not owned; may hold an entry twice
  std::vector<Affiliation*> allies_;               // not owned
  std::vector<AffiliationSystemRecord*> records_;  // owned
  ObjectInfo* systemSpeaker_ = nullptr;
  std::vector<SpeakerInfo*> persons_;
  SpeakerInfo* defaultPerson_ = nullptr;
  // Every speaker record this faction read, by its block (the Engine keeps a file's blocks for
  // its life): a reload takes the records read before, so that crafts keep pointing at them and
  // a new game does not add a set.
  std::unordered_map<const ConfigBlock*, std::unique_ptr<ObjectInfo>> speakerStore_;
  Color themeColor_{1.0f, 1.0f, 1.0f};
  bool hostileByNature_ = false;
  bool onAlert_ = false;
  float lastChatter_ = 0.0f;
  float chatterRate_ = kDefaultChatterRate;
};

// The faction of a craft's affiliation port (the game's only implementation), or null.
inline Affiliation* AsAffiliationObject(AffiliationPort* port) {
  return static_cast<Affiliation*>(port);
}
