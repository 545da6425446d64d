/*
 * Keeps one world's objects in an indexed table and takes the world from construction through
 * activation to clearing. Objects join at the end of the table and leave null holes, which are
 * squeezed out once more than 50 have gathered and no walk is under way, so a walk can rely on its
 * indices. Handles and the name index rest on those indices and are checked or rebuilt when they
 * may be stale. Leaving the table frees nothing: deletion is a separate, later step. Objects may
 * join before the world has scenes and are then noted for attaching.
 */
#include "world/dimension.h"

#include <algorithm>
#include <cstdio>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "core/config_block.h"
#include "core/error_box.h"
#include "craft/craft.h"
#include "craft/shot.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "object/message.h"
#include "object/name_changes.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "script/deferred_release.h"
#include "script/script_thread.h"
#include "world/animator.h"
#include "world/craft_relations_epoch.h"
#include "world/placement_epoch.h"
#include "world/spatial_grid.h"

namespace {

RenderMaterial* gMarkerMaterial = nullptr;
RenderMaterial* gLineMaterial = nullptr;

template <class T>
void EraseAll(std::vector<T*>& list, const T* value) {
  // Compares pointers without reading what they point to, and removes each occurrence. The object
  // itself is not deleted, and a value that is not in the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// The type code is tested before the cast, so a null port or another kind of port gives null. Init
// sets that code as its last step, so a world under construction is not recognised yet.
Dimension* AsDimension(DimensionPort* port) {
  return port && port->GetTypeCode() == kTypeDimension ? static_cast<Dimension*>(port) : nullptr;
}

Dimension::Dimension(const char* name, const char* configText, std::int32_t particleCount)
    : Dimension(name, configText, particleCount, true) {}

Dimension::Dimension(const char* name, const char* configText, std::int32_t particleCount,
                     bool makeScenes) {
  if (makeScenes) CreateScenes();
  Init(name, configText, particleCount);
}

// The caller receives a raw pointer. Marking the world's own pair as adopted distinguishes it from
// a world built with the public constructor, whose flag stays false until its first update.
Dimension* Dimension::DimensionNamed(const char* name, const char* configText, bool noScenes) {
  auto* dimension = new Dimension(name, configText, 5000, !noScenes);
  if (!noScenes) dimension->scenesAdopted_ = true;
  return dimension;
}

// A missing engine, a missing renderer and a failed creation all leave scene_ null and end the
// program in the same way. Past that check the renderer is known to exist, because scene_ came
// from it.
void Dimension::CreateScenes() {
  Engine* engine = ObjectEngine();
  IHalcyx3D* renderer = engine ? engine->renderer : nullptr;
  scene_ = renderer ? renderer->CreateScene() : nullptr;
  if (!scene_) {
    // A start-up failure, not a data error: the start-up box and exit code.
    MessageBoxA(nullptr, "Internal error: failed to create scene", "OV:V Error", MB_OK);
    plat::Exit(plat::kExitStartupFailure, plat::ExitKind::Fatal);
  }
  scene2_ = renderer->CreateScene();
  scene_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
  scene2_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
}

void Dimension::Init(const char* name, const char* configText, std::int32_t particleCount) {
  // A null configuration text counts as an empty one, both here and for the parsed block.
  Configure(name, configText ? configText : "");
  config = std::make_unique<ConfigBlock>(true);
  ParseConfigLine(config.get(), String(configText ? configText : ""));
  // The table starts with 100 empty slots while count_ is 0: the vector's size is the capacity,
  // and slots from count_ on are not entries. traits_ must have the same length, since both are
  // read with the same index.
  table_.assign(kTableStart, nullptr);
  traits_.assign(kTableStart, EntryTraits());
  tableEntries_.clear();
  count_ = holes_ = 0;
  NoteTableChange();
  NoteCraftRelationsChange();
  // A negative particle count becomes 0, which leaves the pools empty instead of turning into a
  // huge unsigned size.
  const std::size_t n = static_cast<std::size_t>(std::max(particleCount, 0));
  recordStore_.resize(n);
  records_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    recordStore_[i] = std::make_unique<ParticleRecord>();
    // recordStore_ owns the records and records_ only points at them, so the pointers can be
    // reordered without touching ownership.
    records_[i] = recordStore_[i].get();
  }
  sim_.assign(n, SimParticle());
  spin_.assign(n, 0.0f);
  passList_.assign(n, nullptr);
  drawList_.assign(n, nullptr);
  drawOrder_.assign(n, 0);
  drawDepth_.assign(n, 0.0f);
  typeCode = kTypeDimension;
}

Dimension::~Dimension() {
  // The objects still held go with the world; the scenes may be gone already (the end of the
  // game releases the renderer first), so nothing is detached from them: a part that leaves
  // the world while its craft goes (a tractor beam's) must not reach a freed scene.
  scene_ = nullptr;
  scene2_ = nullptr;
  // This comes while the table can still tell whether it holds the flare. A flare that is in the
  // table is deleted with the held objects below.
  delete TakeUnplacedFlare();
  // Each removal takes the record out of the list.
  while (!affiliationRecords_.empty()) {
    AffiliationSystemRecord* record = affiliationRecords_.front();
    // The owner is read before the record is given up. The erase that follows only compares the
    // pointer, and it guarantees that the list shrinks, so the loop ends.
    record->owner->RemoveSystemRecord(this);
    // A record that its affiliation no longer knows goes from the list all the same.
    EraseAll(affiliationRecords_, record);
  }
  // Every object learns that it stands nowhere before any goes: a part that its owner deletes
  // unless the world holds it (a tractor beam's effect) is then left to this world.
  const std::vector<WorldObject*> held = HeldObjects();
  for (WorldObject* object : held) object->SetDimension(nullptr);
  for (WorldObject* object : held) delete object;
  delete hyperspaceBackground_;
  ClearAnimators();
  for (ScriptThread* thread : threads_) delete thread;
  for (Shot* shot : shots_) delete shot;
  delete backgroundModel_;
  if (Engine* engine = ObjectEngine()) engine->RemoveNamedEntry(this);
}

// Collects into a separate vector, so callers can empty or change the lists while they work
// through the result. The order is by address, not by table index.
std::vector<WorldObject*> Dimension::HeldObjects() const {
  std::vector<WorldObject*> held;
  for (std::int32_t i = 0; i < count_; ++i) {
    if (table_[i] && table_[i]->IsWorldObject()) held.push_back(table_[i]);
  }
  for (const auto* list : {&suspended_, &suspendQueue_, &deleteQueue_}) {
    held.insert(held.end(), list->begin(), list->end());
  }
  std::sort(held.begin(), held.end());
  // unique drops only neighbouring repeats, hence the sort before it. An object entered twice in
  // the table and also waiting in deleteQueue_ is collected three times and comes out once, which
  // keeps the callers from deleting it again.
  held.erase(std::unique(held.begin(), held.end()), held.end());
  return held;
}

// ---- Object table ----------------------------------------------------------------------------

void Dimension::AddObject(WorldObject* object) {
  // Children that are not in the table are asked to join before the parent takes its own entry. A
  // null or detached object is ignored.
  if (!object || object->IsDetached()) return;
  for (std::int32_t i = 0; i < object->GetChildCount(); ++i) {
    WorldObject* child = AsWorld(object->GetChildren()[i]);
    if (child && !IsInTable(child)) child->JoinDimension(this);
  }
  if (object->IsWorldObject()) {
    // A world without scenes notes the object in attachList_, at most once, instead of attaching
    // it. RemoveObject takes it off that list again, so no pointer to a departed object stays
    // there.
    if (!scene_) {
      if (std::find(attachList_.begin(), attachList_.end(), object) == attachList_.end()) {
        attachList_.push_back(object);
      }
    } else {
      AttachToScene(object);
    }
  }
  // Holes are not reused: a new entry goes at count_. With 100 slots in use the table grows to
  // 150, and traits_ grows with it to keep the two in step.
  if (count_ >= GetTableCapacity()) {
    table_.resize(table_.size() + kTableGrowth, nullptr);
    traits_.resize(table_.size());
  }
  // An object already in the table keeps the index of its first entry.
  const std::int32_t noted = object->tableIndex;
  // A leftover index, for example from another world, fails this test because the slot does not
  // name this object, and is replaced by the new entry's index.
  if (noted < 0 || noted >= count_ || table_[noted] != object) object->tableIndex = count_;
  const WorldObject::FrameLines lines = object->GetFrameLines();
  // The whole traits entry is overwritten, so nothing of an earlier occupant remains. The resting
  // flag starts clear, which means that the object is updated until it settles.
  traits_[count_] =
      EntryTraits{.lineSet = LineSetOf(LineSet{lines.update, lines.late, lines.any, lines.parts}),
                  .flags = object->IsPlain() ? kPlainEntry : std::uint8_t{0}};
  table_[count_++] = object;
  ++tableEntries_[object];
  NoteTableChange();
  NotePlacementChange();
  if (object->isPlanet) RebuildPlanetList();
  // The records are told once the craft is in the table, so that they can find it there.
  if (Craft* craft = AsCraftObject(object); craft && craft->currentAffiliation) {
    NotifyAffiliationRecords(craft, nullptr, nullptr);
  }
}

// Takes the object out of the table and the scene but does not delete it. The attach list is
// cleaned before the table test, so that an object known only there is forgotten too.
void Dimension::RemoveObject(WorldObject* object) {
  if (!object) return;
  EraseAll(attachList_, object);
  if (!IsInTable(object)) return;
  // The records hear of the departure while the craft still has its table entry.
  if (Craft* craft = AsCraftObject(object); craft && craft->currentAffiliation) {
    NotifyAffiliationRecords(nullptr, craft, nullptr);
  }
  for (std::int32_t i = 0; i < object->GetChildCount(); ++i) {
    WorldObject* child = AsWorld(object->GetChildren()[i]);
    if (child && IsInTable(child)) child->JoinDimension(nullptr);
  }
  if (object->IsWorldObject()) DetachFromScene(object);
  // Every entry of the object leaves (the removals above may have compacted the table).
  if (const auto entries = tableEntries_.find(object); entries != tableEntries_.end()) {
    const std::int32_t noted = object->tableIndex;
    // A single entry whose noted index still holds is emptied directly. An object entered twice,
    // or one with a stale index, needs the walk. Slots become null instead of closing up, so the
    // indices of other objects stay valid.
    if (entries->second == 1 && noted >= 0 && noted < count_ && table_[noted] == object) {
      table_[noted] = nullptr;
    } else {
      for (std::int32_t i = 0; i < count_; ++i) {
        if (table_[i] == object) table_[i] = nullptr;
      }
    }
    // An object entered twice leaves two holes, so the number of its entries is added, not 1.
    holes_ += entries->second;
    tableEntries_.erase(entries);
  }
  NoteTableChange();
  if (object->GetTypeCode() == kTypeCraft) NoteCraftRelationsChange();
  // Fifty holes are tolerated and the 51st brings on the compaction: 200 entries with 51 holes
  // become 149.
  if (holes_ > kCompactHoles) {
    // A walk over the table keeps its indices: the compaction waits for its end.
    if (walkDepth_ > 0)
      compactPending_ = true;
    else
      Compact();
  }
  if (object->isPlanet) RebuildPlanetList();
}

// Flags are set on each entry of the object, since a pass that meets its second entry reads the
// traits there and not those of the first. An object outside the table is ignored.
void Dimension::MarkEntries(const WorldObject& object, std::uint8_t flag, bool value) {
  const auto entries = tableEntries_.find(&object);
  if (entries == tableEntries_.end()) return;
  const std::int32_t noted = object.tableIndex;
  if (entries->second == 1 && noted >= 0 && noted < count_ && table_[noted] == &object) {
    traits_[static_cast<std::size_t>(noted)].Set(flag, value);
    return;
  }
  for (std::int32_t i = 0; i < count_; ++i) {
    if (table_[i] == &object) traits_[static_cast<std::size_t>(i)].Set(flag, value);
  }
}

// Equal sets share one index. The cap of 8192 keeps the highest index at 8191, the largest value
// that the 13 bits of EntryTraits::lineSet can hold. Beyond the cap the answer is 0, the set that
// names no line.
std::uint16_t Dimension::LineSetOf(const LineSet& lines) {
  const auto found = std::find(lineSets_.begin(), lineSets_.end(), lines);
  if (found != lineSets_.end()) return static_cast<std::uint16_t>(found - lineSets_.begin());
  if (lineSets_.size() >= kMaxLineSets) return 0;
  lineSets_.push_back(lines);
  return static_cast<std::uint16_t>(lineSets_.size() - 1);
}

void Dimension::NoteStirred(const WorldObject& object) {
  MarkEntries(object, kRestingEntry, false);
}

void Dimension::NotePlaceCached(const WorldObject& object) {
  MarkEntries(object, kPlaceCached, true);
}

// Closes the holes and keeps the order. For example, A, null, B, A becomes A, B, A; numbering from
// the back gives A index 2, B index 1 and then A index 0, so A notes its first entry. The new
// capacity is 3 + 50 = 53. Must not run during a walk, because indices shift.
void Dimension::Compact() {
  compactPending_ = false;
  std::vector<WorldObject*> live;
  std::vector<EntryTraits> liveTraits;
  live.reserve(static_cast<std::size_t>(count_ - holes_));
  liveTraits.reserve(live.capacity());
  for (std::int32_t i = 0; i < count_; ++i) {
    if (!table_[i]) continue;
    live.push_back(table_[i]);
    liveTraits.push_back(traits_[i]);
  }
  count_ = static_cast<std::int32_t>(live.size());
  // Backwards, so that an object entered twice notes its first entry.
  for (std::int32_t i = count_ - 1; i >= 0; --i) live[static_cast<std::size_t>(i)]->tableIndex = i;
  live.resize(live.size() + kTableGrowth, nullptr);
  liveTraits.resize(live.size());
  table_ = std::move(live);
  traits_ = std::move(liveTraits);
  holes_ = 0;
  // The grid files objects by table index, and those indices have just changed.
  nearGridBuilt_ = false;
  NoteTableChange();
  NotePlacementChange();
}

// Walks may nest, so a depth is counted instead of a flag being set. The table can still gain
// entries and holes during a walk, but no entry moves to another index.
Dimension::TableWalk::TableWalk(Dimension& dimension) : dimension_(dimension) {
  ++dimension_.walkDepth_;
}

// Only the end of the outermost walk runs a compaction that was put off; an inner walk ending
// leaves the depth above 0.
Dimension::TableWalk::~TableWalk() {
  if (--dimension_.walkDepth_ == 0 && dimension_.compactPending_) dimension_.Compact();
}

// Takes the object out now and leaves its deletion for later, so code still holding the pointer
// during this step does not meet freed memory. The camera lets go of it first.
void Dimension::RemoveWorldObject(WorldObject* object) {
  if (!object) return;
  if (cameraTarget_ == object) ResetCamera();
  RemoveObject(object);
  // Queued at most once, because a second entry could lead to a second deletion.
  if (std::find(deleteQueue_.begin(), deleteQueue_.end(), object) == deleteQueue_.end()) {
    deleteQueue_.push_back(object);
  }
}

bool Dimension::IsQueuedForDeletion(const WorldObject* object) const {
  return std::find(deleteQueue_.begin(), deleteQueue_.end(), object) != deleteQueue_.end();
}

// An object whose root is a craft keeps its table entry and is only hidden and taken off the
// scene. Other objects leave the table and wait in suspendQueue_. Resuming has to undo the
// matching way, so both branches test the same root.
void Dimension::SuspendObject(WorldObject* object, bool suspend) {
  if (!object) return;
  zObject* root = object->GetRoot();
  const bool craftRoot = root && root->GetTypeCode() == kTypeCraft;
  if (suspend) {
    // Also stops a second suspension from queueing an object that has already left the table.
    if (!IsInTable(object)) return;
    if (craftRoot) {
      DetachFromScene(object);
      object->SetVisible(false, false);
    } else {
      suspendQueue_.push_back(object);
      RemoveObject(object);
    }
    object->SetSuspended(true);
    return;
  }
  if (craftRoot) {
    object->SetSuspended(false);
    object->RefreshVisibility();
    // Detached first, so that an object still on the scene is not attached twice.
    DetachFromScene(object);
    AttachToScene(object);
  } else if (object->IsSuspended() || !IsInTable(object)) {
    // The object may be in either list, depending on how far its suspension has got, so both are
    // cleared before it joins the table again.
    EraseAll(suspended_, object);
    EraseAll(suspendQueue_, object);
    object->SetSuspended(false);
    DetachFromScene(object);
    AddObject(object);
  }
}

// Compares pointers only: the object asked about may be gone already.
bool Dimension::IsInTable(const WorldObject* object) const {
  return object && tableEntries_.contains(object);
}

// Unlike IsInTable, this reads the object, so it must still exist. The walk finds the first entry
// when the noted index is stale; -1 means null or not in the table.
std::int32_t Dimension::IndexOfObject(const WorldObject* object) const {
  if (!object) return -1;
  // The index noted when the object joined or the table was compacted, when it still holds.
  const std::int32_t noted = object->tableIndex;
  if (noted >= 0 && noted < count_ && table_[noted] == object) return noted;
  for (std::int32_t i = 0; i < count_; ++i) {
    if (table_[i] == object) return i;
  }
  return -1;
}

void Dimension::GetObjectHandle(WorldObject* object, ObjectHandle& handle) {
  if (!object) {
    handle = ObjectHandle();
    return;
  }
  handle.id = object->GetId();
  // An object outside the table gets index -1. ResolveHandle answers such a handle with null
  // without searching for its id.
  handle.index = IndexOfObject(object);
}

// The slot must still hold the same id, since another object may stand there now. If not, the
// table is searched and the handle corrected: a handle with index 120 whose object moved to 80 in
// a compaction leaves with index 80. When the id is not found, the handle is reset.
WorldObject* Dimension::ResolveHandle(ObjectHandle& handle) {
  if (handle.id < 0 || handle.index < 0) return nullptr;
  if (handle.index < count_ && table_[handle.index] && table_[handle.index]->GetId() == handle.id) {
    return table_[handle.index];
  }
  for (std::int32_t i = 0; i < count_; ++i) {
    if (table_[i] && table_[i]->GetId() == handle.id) {
      handle.index = i;
      return table_[i];
    }
  }
  handle = ObjectHandle();
  return nullptr;
}

zObject* Dimension::GetObjectByHandle(ObjectHandle& handle) { return ResolveHandle(handle); }

// ---- Lookups -----------------------------------------------------------------------------------

// Matches object ids, never a weapon's fire group (its GetId); an unset id (-1, 0) names nothing.
zObject* Dimension::FindObjectById(std::int32_t id, bool alsoAnimators) {
  if (id <= 0) return nullptr;
  for (std::int32_t i = 0; i < count_; ++i) {
    if (table_[i] && table_[i]->ObjectId() == id) return table_[i];
  }
  if (alsoAnimators) {
    for (Animator* animator : animators_) {
      if (animator && animator->ObjectId() == id) return animator;
    }
  }
  return nullptr;
}

// Rebuilt on demand when either change counter differs from the value noted at the last build.
// tableChanges_ starts at 1 and its noted copy at 0, so the first call builds. try_emplace keeps
// the earliest entry: a name at indices 3 and 9 gives 3.
const std::unordered_map<std::string, std::int32_t>& Dimension::NameIndex() {
  if (nameIndexTable_ != tableChanges_ || nameIndexNames_ != gTableNameChanges) {
    nameIndex_.clear();
    for (std::int32_t i = 0; i < count_; ++i) {
      if (table_[i]) nameIndex_.try_emplace(std::string(table_[i]->name.GetText()), i);
    }
    nameIndexTable_ = tableChanges_;
    nameIndexNames_ = gTableNameChanges;
  }
  return nameIndex_;
}

// The first object of the table with the name, through the name index.
zObject* Dimension::FindObjectByName(const char* name) {
  const auto& index = NameIndex();
  const auto found = index.find(name ? name : "");
  // The slot cannot be a hole, because a removal raises the change counter and the index was
  // brought up to date just above.
  return found == index.end() ? nullptr : table_[static_cast<std::size_t>(found->second)];
}

WorldObject* Dimension::FindObjectByNodeKey(std::intptr_t key) {
  if (!key) return nullptr;
  for (std::int32_t i = 0; i < count_; ++i) {
    WorldObject* object = table_[i];
    if (object && object->IsWorldObject() && object->GetLookupKey() == key) return object;
  }
  return nullptr;
}

namespace {

// The first of the candidates strictly nearest to the position.
template <class Candidates, class Accept>
WorldObject* Nearest(const Candidates& candidates, std::int32_t count, const Position& position,
                     Accept accept) {
  // Stays null when no candidate is accepted. The comparison is strict, so ties go to the earlier
  // one: distances 40, 25, 25 give the second candidate.
  WorldObject* best = nullptr;
  float bestDistance = 0.0f;
  for (std::int32_t i = 0; i < count; ++i) {
    WorldObject* object = candidates[i];
    if (!object || !accept(*object)) continue;
    const float d = static_cast<float>(object->GetDistanceToPosition(position));
    if (!best || d < bestDistance) {
      best = object;
      bestDistance = d;
    }
  }
  return best;
}

// The table's entries at the indices of its places, in table order.
struct PlaceEntries {
  // Holds references, so it is valid only while the table and the index list stand unchanged; the
  // searches below build it for one call. With indices 4, 9 and 30, element 1 is table entry 9.
  const std::vector<WorldObject*>& table;
  const std::vector<std::int32_t>& indices;
  WorldObject* operator[](std::int32_t k) const {
    return table[static_cast<std::size_t>(indices[static_cast<std::size_t>(k)])];
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(indices.size()); }
};

}  // namespace

WorldObject* Dimension::FindNearestObject(const Position& position, bool all) {
  // This branch reads the list that RebuildObjectLists fills. AddObject does not extend it, so an
  // object that joined later is not considered until a rebuild.
  if (!all) {
    return Nearest(navigation_, static_cast<std::int32_t>(navigation_.size()), position,
                   [](WorldObject&) { return true; });
  }
  const PlaceEntries places{table_, PlaceIndices()};
  // The places include jump points as well, so the kind is tested again here.
  return Nearest(places, places.Count(), position, [](WorldObject& o) {
    return o.IsWorldObject() && (o.IsNavigable() || o.IsPlanet());
  });
}

WorldObject* Dimension::FindNearestJumpPoint(const Position& position) {
  const PlaceEntries places{table_, PlaceIndices()};
  return Nearest(places, places.Count(), position, [](WorldObject& o) {
    return o.IsWorldObject() && o.GetTypeCode() == kTypeJumpPoint;
  });
}

// ---- Derived lists -----------------------------------------------------------------------------

void Dimension::RebuildObjectLists() {
  bodies_.clear();
  navigation_.clear();
  for (std::int32_t i = 0; i < count_; ++i) {
    WorldObject* object = table_[i];
    if (!object || !object->IsWorldObject()) continue;
    if (object->IsPlanet()) bodies_.push_back(object);
    if (object->IsNavigable()) navigation_.push_back(object);
  }
  Engine* engine = ObjectEngine();
  if (engine && !gMarkerMaterial) gMarkerMaterial = engine->FindMaterial("default-marker");
  if (engine && !gLineMaterial) gLineMaterial = engine->FindMaterial("default-line");
}

void Dimension::RebuildPlanetList() {
  // AddObject and RemoveObject call this whenever a planet comes or goes, so planets_ follows the
  // table, while bodies_ waits for RebuildObjectLists.
  planets_.clear();
  for (std::int32_t i = 0; i < count_; ++i) {
    if (table_[i] && table_[i]->isPlanet) planets_.push_back(table_[i]);
  }
}

// ---- Script threads and animators ------------------------------------------------------------

void Dimension::AddScriptThread(const char* scriptName, bool skippable) {
  Engine* engine = ObjectEngine();
  ScriptProgram* program = engine ? engine->LoadScriptObject(scriptName, "") : nullptr;
  // A script that cannot be loaded starts no thread, and the caller is not told.
  if (!program) return;
  auto* thread = new ScriptThread(this, this, program);
  if (skippable) thread->SetStopPredicate([](ScriptThread&) { return IsSkipKeyPressed(); });
  threads_.push_back(thread);
}

// The world takes ownership: ClearAnimators deletes what is queued here.
void Dimension::QueueAnimator(Animator* animator) {
  if (animator) animators_.push_back(animator);
}

void Dimension::ClearAnimators() {
  while (!animators_.empty()) {
    Animator* first = animators_.front();
    // Taken off the list before it is deleted, so the list never holds a freed animator. All its
    // occurrences go at once, so one queued twice is deleted once.
    EraseAll(animators_, first);
    delete first;
  }
}

// ---- Messages and activation -------------------------------------------------------------------

void Dimension::HandleEvent(Message* message) {
  if (!message) return;
  if (!message->IsPlainMessage()) {
    // A message with a target goes to that object alone and is dropped when the id is not found;
    // one without a target falls to the base handler.
    if (message->GetTargetId() >= 1) {
      if (zObject* target = FindObjectById(message->GetTargetId(), false)) {
        target->HandleEvent(message);
      }
      return;
    }
    zObject::HandleEvent(message);
    return;
  }
  // The handle is a local copy, so a corrected index is not written back to the message. A sender
  // no longer in the table is passed on as null.
  ObjectHandle handle{message->GetSenderId(), message->GetSenderIndex()};
  zObject* sender = ResolveHandle(handle);
  // The hop count limits how deep a plain message travels: with 2 the children receive it with 1,
  // and with 0 it stops here.
  if (message->GetHops() <= 0) return;
  for (zObject* child : children) {
    if (child) {
      child->SendMessage(sender, message->GetCode(), message->GetHops() - 1, message->GetParam1(),
                         message->GetParam2(), message->GetParam3(), message->GetParam4());
    }
  }
}

void Dimension::Activate() {
  RebuildObjectLists();
  Engine* engine = ObjectEngine();
  if (engine) {
    // A world without scenes leaves the engine's active scene and camera as they were, though it
    // still becomes the current dimension.
    if (scene_) engine->SetActiveScene(scene_);
    if (scene_) engine->currentCamera = scene_->GetCamera()->GetTransform();
    engine->currentDimension = this;
    if (engine->activeSoundDriver) engine->activeSoundDriver->world = this;
  }
  cameraValid_ = false;
  if (backgroundName_ != "") LoadBackground(backgroundName_.GetText());
  // Passes the world's own fog state again, so that it is applied to the scene now active.
  SetFogActive(fogActive_);
  // Registered only if the name is free; the destructor takes the entry out again.
  if (engine && !engine->FindNamedEntry(GetName())) engine->AddNamedEntry(this, GetName());
}

void Dimension::Clear() {
  // The world's sounds end with it: an engine hum at its lowest pitch would otherwise play on
  // for many seconds after the game it belonged to.
  Engine* engine = ObjectEngine();
  SoundDriver* sound = engine ? engine->activeSoundDriver : nullptr;
  // The driver may be playing for another world, whose sounds must go on.
  if (sound && sound->world == this) sound->StopWorldSounds();
  SetCameraTarget(nullptr, 1, 0);
  SetSceneBackground(nullptr);
  if (scene_) {
    // Newest first: each removal takes the scene's last item.
    const std::vector<RenderItem*> items = scene_->Items();
    // The loop runs over a copy, since each removal changes the scene's own list.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      scene_->RemoveItem(*item);
      if (scene2_) scene2_->RemoveItem(*item);
    }
  }
  for (Shot* shot : shots_) {
    // Shots go back to the pool for reuse; the destructor is what deletes them.
    if (shot) ReleaseShot(shot);
  }
  activeShots_ = 0;
  // Every object the dimension holds goes: the table, the suspended list and both queues.
  delete TakeUnplacedFlare();
  // Gathered before the table and lists are emptied, as they are its source. They are emptied
  // before the objects hear that they have left, so RemoveObject finds no entry for them and
  // returns early.
  const std::vector<WorldObject*> doomed = HeldObjects();
  std::fill(table_.begin(), table_.end(), nullptr);
  tableEntries_.clear();
  count_ = holes_ = 0;
  nearGridBuilt_ = false;
  NoteTableChange();
  NoteCraftRelationsChange();
  NotePlacementChange();
  suspended_.clear();
  suspendQueue_.clear();
  deleteQueue_.clear();
  attachList_.clear();
  for (WorldObject* object : doomed) object->SetDimension(nullptr);
  // A parent deletes nothing of its children, so each object is deleted once. A script that
  // cleared the world (a console line it ran) keeps its owner and itself until its run is over.
  for (WorldObject* object : doomed) DeleteAfterScriptRuns(object);
  lensFlare_ = nullptr;
  planets_.clear();
  bodies_.clear();
  navigation_.clear();
  for (ScriptThread* thread : threads_) DeleteAfterScriptRuns(thread);
  threads_.clear();
  ClearAnimators();
}

void Dimension::HideAllObjects() {
  for (std::int32_t i = 0; i < count_; ++i) {
    if (table_[i]) table_[i]->SetVisible(false, false);
  }
  // Suspended objects have left the table, so the loop above does not reach them.
  for (WorldObject* object : suspended_) object->SetVisible(false, false);
  cameraValid_ = false;
}

void Dimension::ShowAllObjects() {
  for (std::int32_t i = 0; i < count_; ++i) {
    WorldObject* object = table_[i];
    if (!object) continue;
    object->RefreshVisibility();
    // Parts of a craft stay in the table while suspended, so they are met here and must be kept
    // off the scene.
    if (!object->IsSuspended()) {
      DetachFromScene(object);
      AttachToScene(object);
    }
  }
  for (WorldObject* object : suspended_) object->RefreshVisibility();
  cameraValid_ = false;
}
