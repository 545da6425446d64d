// One loaded world: the object table with its handles, the queues of objects leaving it, the
// suspended objects, script threads and animators, the camera, the renderer scene pair with
// the environment, the shot and particle pools and the per-frame passes. The Engine's current
// dimension is the one the game step updates and draws.
//
// Its operations live in several files: dimension.cpp (life, table, lookups, lists, threads,
// messages), dimension_camera.cpp, dimension_scenes.cpp, dimension_pools.cpp,
// dimension_spatial.cpp (the ray and path tests and their broad phase) and
// dimension_update.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/position.h"
#include "core/string.h"
#include "engine/ports/object_handle.h"
#include "engine/ports/world.h"
#include "platform/math/math.h"
#include "world/epoch_entry_list.h"

class WorldObject;
class Light;
class ModelObject;
class Animator;
class Shot;
class ScriptThread;
class RenderScene;
class RenderLight;
class RenderItem;
class RenderModel;
class RenderMaterial;
class SpatialGrid;
struct ParticleRecord;
struct RayHit;
struct AIPath;
struct AffiliationSystemRecord;
class Affiliation;

// The simulation side of one particle of the pool.
// Blocks written in another file (a campaign's) that a star system's load adds after its own.
struct ExtraBlocks {
  String file;  // as the data author finds it: "scripts\campaigns\demo.ini"
  std::vector<String> texts;
};

struct SimParticle {
  Position position;
  Vector previousCameraSpace;
  float remainingLife = 0.0f;
  float inverseLifetime = 0.0f;
  float lifetime = 0.0f;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  float expansion = 0.0f;
  float startSize = 0.0f;
  float sizeFactor = 1.0f;
  float maxSize = 0.0f;
  float baseAlpha = 1.0f;
  float currentAlpha = 1.0f;
  float wrapRadius = 0.0f;
  float growthRate = 1.0f;
  float streakSmoothing = 0.4f;
  bool wrap = false;
  bool additive = false;
  Vector velocity;
  Vector drift;
};

// What SpawnParticle is given, in the emitter's order.
struct ParticleSpawn {
  Position position;
  Vector velocity;
  Vector drift;
  float size = 1.0f;
  float maxSize = 1.0f;
  float lifetime = 1.0f;
  Color color{1.0f, 1.0f, 1.0f};
  float transparency = 0.0f;
  RenderMaterial* material = nullptr;
  float growth = 0.0f;  // expansion: the size grows with the drift travelled
  float fadeOut = 0.0f;
  float fadeIn = 0.0f;
  float wrapRadius = 0.0f;
  bool wrap = false;
  float growthRate = 1.0f;
  float streak = 0.0f;
  float spin = 0.0f;
  float angle = 0.0f;
};

// Module values of the world update that drawing and shot code read.
extern std::uint8_t WorldSceneActive;
extern float WorldUpdateStep;
extern float ShotCheckBudget;

class Dimension : public DimensionPort {
 public:
  static constexpr std::int32_t kTableStart = 100;
  static constexpr std::int32_t kTableGrowth = 50;
  static constexpr std::int32_t kCompactHoles = 50;
  // Frames without a ball query after which its grid is dropped.
  static constexpr std::int32_t kNearGridIdleFrames = 60;

  // A dimension with its own scene pair (adopted on its first update).
  Dimension(const char* name, const char* configText, std::int32_t particleCount);
  // A star system's dimension: without scenes until it adopts a pair (noScenes), or with its
  // own pair counting as adopted.
  static Dimension* DimensionNamed(const char* name, const char* configText, bool noScenes);
  ~Dimension() override;
  Dimension(const Dimension&) = delete;
  Dimension& operator=(const Dimension&) = delete;

  // ---- Ports -------------------------------------------------------------------------------
  RenderScene* GetWorldScene() const override { return scene_; }
  RenderScene* GetScene2D() const override { return scene2_; }
  StarSystemPort* GetStarSystem() const override { return starSystem_; }
  void Activate() override;
  void Update(float step) override;
  void UpdateVisuals(float frameSeconds) override;
  void CollideObjects(float frameSeconds) override;
  void LateUpdate(float step) override;
  void ReleaseScene() override;
  void AdoptScenes(RenderScene* scene, RenderScene* scene2) override;
  void SetCameraTarget(zObject* target, int rotateOffset, int takeTargetRotation) override;
  void SelectCamera(std::int32_t index, std::int32_t value) override;
  void RebuildObjectLists() override;
  zObject* GetObjectByHandle(ObjectHandle& handle) override;
  zObject* FindObjectById(std::int32_t id, bool alsoAnimators) override;
  zObject* FindObjectByName(const char* name) override;
  void AddScriptThread(const char* scriptName, bool skippable) override;
  void LoadObjectFile(const char* fileName) override { LoadObjectFile(fileName, nullptr); }
  void ProcessConsoleCommand() override { Clear(); }
  Position GetCameraPosition() override;
  Vector ToCameraSpace(Position position) override;
  zObject* GetCameraTarget() const override;
  float GetDistanceScale() const override { return distanceScale_; }
  void HandleEvent(Message* message) override;

  // ---- Object table ------------------------------------------------------------------------
  void AddObject(WorldObject* object);
  void RemoveObject(WorldObject* object);
  void RemoveWorldObject(WorldObject* object);
  void SuspendObject(WorldObject* object, bool suspend);
  bool IsInTable(const WorldObject* object) const;
  std::int32_t IndexOfObject(const WorldObject* object) const;
  // Read for every entry by the per-frame passes over the table (the HUD's among them).
  WorldObject* GetObjectAt(std::int32_t index) const {
    return index >= 0 && index < count_ ? table_[static_cast<std::size_t>(index)] : nullptr;
  }
  void GetObjectHandle(WorldObject* object, ObjectHandle& handle);
  WorldObject* ResolveHandle(ObjectHandle& handle);
  std::int32_t GetTableCount() const { return count_; }
  std::int32_t GetTableCapacity() const { return static_cast<std::int32_t>(table_.size()); }
  std::int32_t GetTableHoles() const { return holes_; }
  const std::vector<WorldObject*>& GetSuspendedList() const { return suspended_; }
  bool IsQueuedForDeletion(const WorldObject* object) const;

  WorldObject* FindNearestObject(const Position& position, bool all);
  WorldObject* FindNearestJumpPoint(const Position& position);
  WorldObject* FindObjectByNodeKey(std::intptr_t key);
  zObject* FindInListByType(std::int32_t) { return nullptr; }
  const std::vector<WorldObject*>& GetBodyList() const { return bodies_; }
  const std::vector<WorldObject*>& GetNavigationList() const { return navigation_; }
  const std::vector<WorldObject*>& GetPlanetList() const { return planets_; }
  void RebuildPlanetList();

  void QueueAnimator(Animator* animator);
  void ClearAnimators();
  std::int32_t GetAnimatorCount() const { return static_cast<std::int32_t>(animators_.size()); }
  const std::vector<ScriptThread*>& GetScriptThreads() const { return threads_; }
  void AddThread(ScriptThread* thread) { threads_.push_back(thread); }

  void Clear();
  void HideAllObjects();
  void ShowAllObjects();

  // ---- Affiliation records and craft relations (dimension_affiliations.cpp) ----------------
  // One record per affiliation present here; the world tells them about crafts that come, go
  // or change sides.
  void AddAffiliationRecord(AffiliationSystemRecord* record);
  void RemoveAffiliationRecord(AffiliationSystemRecord* record);
  AffiliationSystemRecord* FindAffiliationRecord(const Affiliation* affiliation) const;
  std::int32_t GetAffiliationRecordCount() const {
    return static_cast<std::int32_t>(affiliationRecords_.size());
  }
  void NotifyAffiliationRecords(WorldObject* added, WorldObject* removed, WorldObject* changed);
  // Sets the player-group flag of every unmounted craft's mind from the player's craft.
  void UpdateCraftRelations();
  // The music's action and desperation levels from the player's affiliation's record, and the
  // player's automatic battle stations (a random tenth of the frames).
  void UpdateThreatLevels();

  // ---- Star-system files (star_system_loader.cpp, object_blocks.cpp) ---------------------
  // Reads a file of configuration blocks into the world (a trailing ".ini" is dropped; a last
  // dotted part selects blocks by label), the extra block texts after the file's own.
  // "Processing file " and "File processed." frame the load; false, and nothing printed, when
  // the file yields no block.
  bool LoadObjectFile(const char* fileName, const ExtraBlocks* extraBlocks);

  // ---- Hyperspace (hyperspace.cpp) ---------------------------------------------------------
  // In a hyperspace world: one gate per visible star system of the section and the nav point
  // "middle" at their centre, which becomes the sun's place.
  void CreateHyperspacePortals();
  // The hyperspace world of this world's section ("hyperspace-" + section, else "hyperspace"),
  // made and loaded on first use; a hyperspace world is its own link. Null without one.
  Dimension* GetHyperspaceLink();

  // ---- Cameras (dimension_camera.cpp) ------------------------------------------------------
  Position ToCameraOffset(const Position& position);
  Position& GetCameraOffset() { return cameraOffset_; }
  void SetCameraOffset(const Position& offset);
  void SetCameraLookAt(const Vector& view, const Vector& up);
  void ResetCamera();
  Vector GetCameraPositionAt(std::int32_t index);
  const Vector& GetViewDirection() const { return viewDirection_; }
  const Vector& GetUpVector() const { return upVector_; }
  const Rotation& GetCameraRotation() const { return cameraRotation_; }
  std::int32_t GetCameraListCount() const { return static_cast<std::int32_t>(cameras_.size()); }
  WorldObject* GetCameraListEntry(std::int32_t i) const { return cameras_[i]; }
  bool GetRotateOffset() const { return rotateOffset_; }
  void InvalidateCamera() { cameraValid_ = false; }
  std::int32_t GetCameraComputations() const { return cameraComputations_; }

  // ---- Scenes and environment (dimension_scenes.cpp) ---------------------------------------
  void AttachModel(ModelObject* model, WorldObject* owner);
  void DetachModel(ModelObject* model, WorldObject* owner);
  void AttachToScene(WorldObject* object);
  void DetachFromScene(WorldObject* object);
  virtual void SetSun(RenderLight* light, const Position& position);
  void LoadBackground(const char* modelName);
  void SetSceneBackground(RenderModel* node);
  void SetFogActive(bool active);
  void ApplyFog(bool active, const Color& color, float rangeMin, float rangeMax);
  void SetFog(const Color& color, float rangeMin, float rangeMax);
  void SetAmbientColor(const Color& c) { ambientColor_ = c; }
  void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
  void SetBackgroundName(const char* name) { backgroundName_ = name; }
  void SetLensFlare(Light* flare, float intensity);
  Light* GetLensFlare() const { return lensFlare_; }
  RenderLight* GetSunLight() const { return sunLight_; }
  const Color& GetAmbientColor() const { return ambientColor_; }
  bool IsFogActive() const { return fogActive_; }
  ModelObject* GetHyperspaceBackground() const { return hyperspaceBackground_; }
  // The centre of the star system: the sun's place.
  const Position& GetSunPosition() const { return sunPosition_; }
  bool ScenesAdopted() const { return scenesAdopted_; }
  // What the hyperspace look swaps and restores.
  ModelObject* GetBackgroundModel() const { return backgroundModel_; }
  RenderItem* GetSunElement() const { return sunElement_; }
  const std::vector<WorldObject*>& GetSceneAttachList() const { return attachList_; }

  // ---- Pools (dimension_pools.cpp) ---------------------------------------------------------
  Shot* AllocateShot();
  void ReleaseShot(Shot* shot);
  std::int32_t GetActiveShotCount() const { return activeShots_; }
  std::int32_t GetShotCapacity() const { return static_cast<std::int32_t>(shots_.size()); }
  std::int32_t SpawnParticle(const ParticleSpawn& spawn);
  std::int32_t FindFreeParticle();
  std::int32_t GetParticleCount() const { return static_cast<std::int32_t>(sim_.size()); }
  ParticleRecord& GetParticleRecord(std::int32_t i) { return *records_[i]; }
  SimParticle& GetSimParticle(std::int32_t i) { return sim_[i]; }
  void SortParticles(ParticleRecord** records, std::int32_t count, std::int32_t& visible,
                     const Vector& eye, const Vector& direction);

  // ---- Path and ray tests (dimension_spatial.cpp) ------------------------------------------
  // Handles of the objects a shot's path of that reach and width touches (empty: none).
  std::vector<ObjectHandle> CollectObjectsOnPath(const Position& start, const Vector& direction,
                                                 float reach, float width, WorldObject* shooter);
  WorldObject* LineOfSight(const Vector& origin, const Vector& direction, float length,
                           RayHit& hit);
  WorldObject* ApproachTest(const Vector& origin, const Vector& direction, float length,
                            RayHit& hit);
  // The ray tests take their candidates from a grid of the models' bounding spheres (the
  // default) or walk the whole table; both give the same answers.
  void SetSpatialIndexUse(bool on) { useSpatialIndex_ = on; }
  // How often the ray tests' grid was built (it is rebuilt when models or the table changed).
  std::int32_t GetSpatialIndexBuilds() const { return rayGridBuilds_; }
  // How often the list of the entries with models that the grid is built from was made again (it
  // is when a list of models or the table changed, not when models move).
  std::int32_t GetModelListBuilds() const { return modelEntries_.Builds(); }
  // The nearest-object searches walk a list of the table's places kept beside it, or (off)
  // the whole table; both give the same answers.
  void SetPlaceListUse(bool on) { usePlaceList_ = on; }

  // ---- Ball queries (dimension_near.cpp) ---------------------------------------------------
  // Calls visit with every table index whose object may stand within range of centre, in
  // table order, until it returns false: the candidates from a grid of the objects' positions
  // and then every entry added since the grid was built, or (index off, small table, a ball
  // too big for the grid) every index. The count is read again after each visit (a visit may
  // add or remove objects); the table keeps its indices meanwhile. The caller runs its exact
  // test on each: the objects within range are the same either way.
  void VisitNear(const Position& centre, float range,
                 const std::function<bool(std::int32_t)>& visit);
  // A tabled object's own position changed: the grid's queries grow by its move since filing.
  void NoteObjectMoved(const WorldObject& object);
  // An object at rest was stirred: its entries are updated again.
  void NoteStirred(const WorldObject& object);
  // An object at rest cached its world place: its next update forgets it.
  void NotePlaceCached(const WorldObject& object);
  // A tabled object took a parent (it stands relative to it now): the grid is built again.
  void NoteParentTaken() { nearGridBuilt_ = false; }
  // How often the ball queries' grid was built.
  std::int32_t GetNearGridBuilds() const { return nearGridBuilds_; }

  // ---- Path planning and free placement (path_planning.cpp) --------------------------------
  // Plans (or keeps, while it is still good) a waypoint path for the mover around the objects
  // that block its line to the destination. A null path does nothing.
  void FindPath(AIPath* path, WorldObject* mover, const Position& destination, WorldObject* target);
  // A new path in this world, planned; null without a mover. The caller owns it.
  AIPath* SpatialQueryList(WorldObject* mover, const Position& destination, WorldObject* target);
  // A place near wanted where an object of that radius overlaps no active object.
  Position FindFreePosition(Position& result, const Position& wanted, float radius,
                            WorldObject* excluded);

  // ---- Per-frame drawing (dimension_update.cpp) --------------------------------------------
  void ParticlePass(float frameSeconds);
  // The live particles of the last pass, and those of them in front of the camera.
  std::int32_t GetLiveParticleCount() const { return drawCount_; }
  std::int32_t GetVisibleParticleCount() const { return visibleParticles_; }
  std::int32_t GetUpdateCursor() const { return updateCursor_; }
  const Vector& GetCameraDisplacement() const { return cameraDisplacement_; }

  // Fields other subsystems read: the camera-shake request, the heat value, the debug text and
  // the flare intensity; the star system and hyperspace flag the loader sets.
  float shakeSum = 0.0f;
  float heatValue = 0.0f;
  String debugText;
  float flareIntensity = 1.0f;
  bool hyperspace = false;
  StarSystemPort* starSystem_ = nullptr;
  // The galaxy section of the star system (its hyperspace world is found by it).
  String section;
  // The sun's lens flare size that the sun block sets.
  float lensFlareSize = 0.0f;

 private:
  // Holds compaction back while a walk over the table runs (walks keep their indices).
  class TableWalk {
   public:
    explicit TableWalk(Dimension& dimension);
    ~TableWalk();
    TableWalk(const TableWalk&) = delete;
    TableWalk& operator=(const TableWalk&) = delete;

   private:
    Dimension& dimension_;
  };

  // What the table keeps beside each entry, so that the passes need not read the object to
  // know it: which of the world's line sets (lineSets_) names the lines of the object that the
  // update, the late update and any pass read and those of its parts that its update reads, and
  // the entry's flags. Two bytes an entry: both passes read the traits of every entry, from
  // beyond the first-level cache in a world of thousands of objects, and the objects of a world
  // share a few line sets.
  struct EntryTraits {
    std::uint16_t lineSet : 13 = 0;
    std::uint16_t flags : 3 = 0;
    // Sets or clears the flags that flag names.
    void Set(std::uint8_t flag, bool value) {
      flags = static_cast<std::uint8_t>(value ? flags | flag : flags & ~flag);
    }
  };
  // A plain world object: its late update is the base's, which does nothing, and its update is
  // the base's.
  static constexpr std::uint8_t kPlainEntry = 1;
  // A plain object at rest (WorldObject::SettleAtRest): until stirred it is passed by, and gets
  // UpdateAtRest only when it cached its world place since its last update (kPlaceCached).
  static constexpr std::uint8_t kRestingEntry = 2;
  static constexpr std::uint8_t kPlaceCached = 4;
  // The most line sets a world keeps; an object with lines of a set beyond them has none asked
  // for ahead (set 0, which names no line).
  static constexpr std::size_t kMaxLineSets = 8192;
  // The lines of an object that the passes read (WorldObject::FrameLines): its update's, its late
  // update's, those any pass reads, and its parts' that its update reads.
  struct LineSet {
    std::uint32_t update = 0;
    std::uint32_t late = 0;
    std::uint32_t any = 0;
    std::uint32_t parts = 0;
    bool operator==(const LineSet&) const = default;
  };

  Dimension(const char* name, const char* configText, std::int32_t particleCount, bool makeScenes);
  void Init(const char* name, const char* configText, std::int32_t particleCount);
  // Every object of the table, the suspended list and the queues, once each.
  std::vector<WorldObject*> HeldObjects() const;
  void CreateScenes();
  void Compact();
  // The table changed: the name index is rebuilt before its next use.
  void NoteTableChange() { ++tableChanges_; }
  // The name index, current with the table and the names.
  const std::unordered_map<std::string, std::int32_t>& NameIndex();
  void BuildCameraList();
  void NotifyCameraTargetChange(WorldObject* target);
  void RunScriptThreads(float step);
  void RefreshCamera();
  void ResumeSuspended();
  void UpdateTable(float step);
  // Sets or clears a traits flag of every entry of the object (the entry its index names, else a
  // walk).
  void MarkEntries(const WorldObject& object, std::uint8_t flag, bool value);
  // The index of that line set in lineSets_, added when new.
  std::uint16_t LineSetOf(const LineSet& lines);
  // The update of the pool's shots in its order; notes which of them the model sync reads.
  void UpdateShots(float step);
  // Whether the update pass's next shot in plain flight may leave its move to its hit test,
  // with the camera where it is now (placing it as that update would); false once the camera
  // has been placed again since the pass's first shot that did (cameraTaken, cameraCount).
  bool DefersShotMove(bool& cameraTaken, std::int32_t& cameraCount);
  // The camera's place, placed first when it is not valid (what ToCameraSpace measures from).
  const Position& ValidCameraPosition();
  // The hit tests of the pool's shots in its order, each after its due move; notes which of
  // them fly plain next.
  void TestShotHits(float step);
  // The due move of entry i, if any.
  void MoveShotIfDue(std::size_t i);
  // Before a pass handles entry i: the memory of the entry kAhead places on and, with nearest,
  // of the nearest object of the entry half as far on (whose own memory has arrived by then).
  // The late pass asks for the lines of the late update and leaves out the entries of plain
  // objects, which it skips.
  void PrefetchAhead(std::int32_t i, bool nearest, bool latePass) const;
  // The update pass's: the lines of the entry kAhead places on that its update reads, its own
  // and its parts'.
  void PrefetchUpdate(std::int32_t i) const;
  // Asks for the memory of the object at that index that a pass reads, the lines of the entry's
  // line set that select chooses (nothing for a hole or an index outside the table), from what
  // the table keeps beside the entry: the object itself is not read.
  void PrefetchEntry(std::int32_t index, std::uint32_t LineSet::*select) const;
  void TestShadow(WorldObject& object, std::int32_t index);
  // A plain object's update, then noted at rest if it settled.
  void UpdatePlain(WorldObject& object, std::size_t at, float step);
  void PlaceSun();
  void SimulateParticles(float step);
  void RunAnimators(float step);
  void DrainQueues();
  // The blocks of star-system files that are not objects (star_system_loader.cpp).
  void LoadBlock(ConfigBlock& block, const String& type, const char* fileName);
  void LoadHeadBlock(ConfigBlock& block, const char* fileName);
  void LoadSunBlock(ConfigBlock& block);
  void LoadFogBlock(ConfigBlock& block);
  void LoadHyperspaceBackground(const char* modelName);
  // A world that already shows its scenes takes the loaded sun light and environment at once.
  void ShowLoadedEnvironment();
  // The lens flare when no table holds it (it joins at activation); the caller deletes it.
  Light* TakeUnplacedFlare();
  template <class Test>
  WorldObject* RayTest(const Vector& origin, const Vector& direction, float length, RayHit& hit,
                       Test test);
  // The table indices whose models may meet the segment, ascending, into rayCandidates_; false
  // when the whole table is to be walked instead.
  bool FindRayCandidates(const Vector& origin, const Vector& direction, float length);
  void BuildRayGrid();
  // The indices of the table's entries whose objects have models, ascending, as of the last
  // change of a list of models or of the table (gModelListEpoch): the only entries the ray
  // tests' grid files. Entries emptied since are holes, which the builder passes by.
  const std::vector<std::int32_t>& ModelEntries();
  void BuildNearGrid(const Position& centre, float range);
  // The indices of the table's places (world objects that are navigable, planets or jump
  // points), ascending: the only entries the nearest-place searches can choose.
  const std::vector<std::int32_t>& PlaceIndices();

  RenderScene* scene_ = nullptr;
  RenderScene* scene2_ = nullptr;

  // Camera.
  Position cameraOffset_;
  Vector viewDirection_{0.0f, 0.0f, 1.0f};
  Vector upVector_{0.0f, 1.0f, 0.0f};
  WorldObject* cameraTarget_ = nullptr;
  bool rotateOffset_ = false;
  bool takeTargetRotation_ = false;
  bool cameraValid_ = false;
  std::vector<WorldObject*> cameras_;
  Position cameraPosition_;
  Rotation cameraRotation_;
  std::int32_t cameraValue_ = -1;
  float selectionValue_ = 0.0f;
  float distanceScale_ = 1.0f;
  std::int32_t cameraComputations_ = 0;

  // Table and queues.
  std::vector<WorldObject*> table_;  // capacity entries
  std::vector<EntryTraits> traits_;  // one per entry of table_
  // The distinct line sets of the objects entered; set 0 names no line.
  std::vector<LineSet> lineSets_{LineSet{}};
  std::int32_t count_ = 0;
  // The number of entries of each object the table holds (an object may be entered twice):
  // asking whether an object is there, or taking it out, walks no table.
  std::unordered_map<const WorldObject*, std::int32_t> tableEntries_;
  std::int32_t holes_ = 0;
  std::int32_t walkDepth_ = 0;  // table walks under way: removals compact afterwards
  // Each name's first table index, rebuilt when the table or a tabled object's name changed.
  std::unordered_map<std::string, std::int32_t> nameIndex_;
  std::uint64_t tableChanges_ = 1;
  std::uint64_t nameIndexTable_ = 0;
  std::uint64_t nameIndexNames_ = 0;
  bool compactPending_ = false;
  std::vector<WorldObject*> suspended_;
  std::int32_t suspendedCursor_ = 0;
  std::vector<WorldObject*> bodies_;
  std::vector<WorldObject*> navigation_;
  std::vector<WorldObject*> planets_;
  std::vector<WorldObject*> deleteQueue_;
  std::vector<WorldObject*> suspendQueue_;
  std::vector<WorldObject*> attachList_;
  std::vector<Animator*> animators_;
  std::vector<ScriptThread*> threads_;
  std::vector<AffiliationSystemRecord*> affiliationRecords_;  // owned by their affiliations
  std::int32_t updateCursor_ = 0;

  // Pools.
  std::vector<Shot*> shots_;
  // Beside each entry, what the passes know of its shot without reading it (kShot* bits):
  // whether its model sync may do anything (Shot::NeedsModelSync) as of its last update (an
  // entry handed out since counts as needing it); whether its next update is plain flight
  // (Shot::FliesPlainIn), noted by its last hit test with its life left then; whether the move
  // of an update of plain flight is due (Shot::FlyPlain, with the update's step and camera),
  // done at the next hit test or release. The pool counts the life of such a shot down and
  // reads it only when it runs out. Between its hit test and its next update a shot is
  // reached only through the pool (weapons hold only their beams).
  static constexpr std::uint8_t kShotSyncs = 1, kShotFliesPlain = 2, kShotMoveDue = 4;
  std::vector<std::uint8_t> shotFlags_;
  std::vector<float> shotLives_;
  float shotStep_ = 0.0f;
  Position shotCamera_;
  // Whether a move is due of any shot (kShotMoveDue).
  bool shotMovesDue_ = false;
  // The lines of a shot that the update, model sync and hit-test passes read (Shot::GetPassLines).
  std::uint32_t shotUpdateLines_ = 0, shotSyncLines_ = 0, shotHitLines_ = 0;
  std::int32_t activeShots_ = 0;
  std::int32_t freeShotHint_ = 0;  // every shot below this entry is in use
  // The entries below this hold made shots; the rest are empty (a shot is made in the first empty
  // entry and never dropped): the shot passes stop here, not at the doubled capacity.
  std::size_t shotsMade_ = 0;
  std::vector<std::unique_ptr<ParticleRecord>> recordStore_;
  std::vector<ParticleRecord*> records_;
  std::vector<SimParticle> sim_;
  std::vector<float> spin_;
  std::int32_t particleCursor_ = 0;
  std::vector<ParticleRecord*> passList_;  // the particle pass's draw list
  std::vector<ParticleRecord*> drawList_;  // sort scratch
  std::vector<std::int32_t> drawOrder_;
  std::vector<float> drawDepth_;
  std::int32_t drawCount_ = 0;
  std::int32_t visibleParticles_ = 0;

  // The ray tests' broad phase: the table's model spheres as of rayGridEpoch_.
  std::unique_ptr<SpatialGrid> rayGrid_;
  std::uint64_t rayGridEpoch_ = 0;
  bool rayGridBuilt_ = false;
  bool useSpatialIndex_ = true;
  bool usePlaceList_ = true;
  std::int32_t rayGridBuilds_ = 0;
  std::vector<std::int32_t> rayCandidates_;
  // The building's lists, kept for the next build: the model spheres and their radii.
  struct RaySphere {
    std::int32_t index;
    Vector centre;
    float radius;
  };
  std::vector<RaySphere> raySpheres_;
  std::vector<float> rayRadii_;
  EpochEntryList modelEntries_;
  EpochEntryList places_;
  // The ball queries' broad phase: the positions of the objects without a parent as filed
  // (objects with one are candidates of every query), relative to nearOrigin_; nearSlack_ is
  // the farthest a filed object has moved from its filed place since.
  std::unique_ptr<SpatialGrid> nearGrid_;
  Position nearOrigin_;
  std::vector<Position> nearFiled_;
  std::vector<std::uint8_t> nearIsFiled_;
  std::int32_t nearFiledCount_ = 0;
  float nearSlack_ = 0.0f;
  bool nearGridBuilt_ = false;
  std::int32_t nearIdleFrames_ = 0;
  std::int32_t nearGridBuilds_ = 0;

  // Environment.
  Position sunPosition_;
  Light* lensFlare_ = nullptr;
  RenderLight* sunLight_ = nullptr;
  RenderItem* sunElement_ = nullptr;
  ModelObject* backgroundModel_ = nullptr;
  ModelObject* hyperspaceBackground_ = nullptr;
  RenderItem* hyperspaceBackgroundElement_ = nullptr;
  String backgroundName_;
  Color fogColor_, backgroundColor_;
  // A world without a star system's light still shows its objects dimly.
  Color ambientColor_{0.2f, 0.2f, 0.2f};
  float fogMax_ = 0.0f, fogMin_ = 0.0f;
  bool fogActive_ = false;
  bool scenesAdopted_ = false;

  // Update state.
  float smoothedStep_ = 0.0f;
  Vector targetLastVelocity_;
  Vector shakeAccumulator_;
  Position cameraDrawPosition_;
  Position previousCameraPosition_;
  Vector cameraDisplacement_;
};

// The dimension of an object handle's world, or null for an object outside a world.
Dimension* AsDimension(DimensionPort* port);

// The world of the star system with that file name, registered in the Engine's table as
// "dimension-" + the name: made without scenes and loaded from "starsystems." + name + ".ini"
// on first need, then kept for the rest of the run. Null without an Engine.
Dimension* StarSystemDimension(const char* fileName);
