// Every ship of the game, the player's included: a world object that owns its devices
// (shield generator, targeting computer and, when their kinds exist, engines and drives), its
// mounted turrets and devices, its fuel and mass, its place in a wing and its target.
//
// Its operations live in several files: craft.cpp (record, construction, fuel, target,
// sensors), craft_spec.cpp (the specification reader), craft_flight.cpp (throttle, forces,
// mount frame, small queries, wing, battle stations, arrival, affiliation, scene entry),
// craft_update.cpp (the per-frame update and turret tracking), craft_messages.cpp (numbered
// messages, weapon-group fire, aiming) and craft_damage.cpp (shields first, then the hull).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/position.h"
#include "craft/name_label.h"
#include "engine/ports/crafts.h"
#include "engine/ports/object_handle.h"
#include "objects/world_object.h"

class CargoBay;
class ShieldGenerator;
class TractorBeam;
class TargetingComputer;
class CraftComponent;
class AutopilotDrive;
class Affiliation;
class Fleet;
class SimUnit;
class Hyperdrive;
class ModelObject;
class ObjectInfo;
class RenderHelper;
class Weapon;
struct AIPath;
struct CraftFlare;
struct PathSteering;

class Craft : public WorldObject, public CraftPort {
 public:
  // Numbered messages a craft takes itself.
  static constexpr std::int32_t kFireGroup = 100101;
  static constexpr std::int32_t kArmMounts = 100102;
  static constexpr std::int32_t kTakeTarget = 100103;
  static constexpr std::int32_t kDropTarget = 100104;
  static constexpr std::int32_t kReleaseTractor = 100604;
  // Selectors of weapon groups below 0: all, only what is not mounted, only what is.
  static constexpr std::int32_t kSelectAll = -1;
  static constexpr std::int32_t kSelectUnmounted = -2;
  static constexpr std::int32_t kSelectMounted = -3;
  // The result of a hit the shield took whole.
  static constexpr std::int32_t kHitShielded = 2000;
  // Kind of a hit passed on from a part to its composite parent.
  static constexpr std::int32_t kDamagePassedOn = -7;

  // An empty craft for cloning.
  Craft();
  // A craft from a name and a one-line configuration; the model is used only when the
  // configuration gives none.
  Craft(const char* name, const char* configText, ModelObject* model);
  ~Craft() override;

  // ---- The record's own operations ---------------------------------------------------------
  // Burns fuel of kind 1 (hydrogen) or 2 (dilithium); false for another kind or too little.
  virtual bool ConsumeFuel(float amount, std::int32_t kind);
  virtual void UpdateMass();
  virtual void SetMountedMode(bool flag);
  // The sensor rule.
  bool CanDetect(WorldObject* object, bool ignoreNavigable);
  // The part of this craft an attacker aims at.
  WorldObject* PickTargetPart(Craft* attacker);
  // Reads the specification keys and sub-blocks once, at construction.
  void LoadSpecification();

  // ---- Throttle, forces, frame and small queries (craft_flight.cpp) ------------------------
  virtual void ApplyForce(const Vector& force);
  void SetThrottle(float value) override { throttle = value; }
  float GetAgility() const { return agility_; }
  // The engines' law reads it: they are woken (WakeDevices).
  void SetAgility(float value) {
    agility_ = value;
    WakeDevices();
  }
  virtual void AdjustThrottle(float delta);
  void Thrust(float a, float b) override;
  // The speed asked of the engines: (afterburner level, else throttle) x top sublight speed.
  virtual void ApplyThrottle(float dt);
  virtual void SetEngineThrust(float value, float flag);
  virtual void SetReferenceFrame(const Vector& up, const Vector& forward);
  WorldObject* GetTarget() override;
  void AccumulateTargetTime(WorldObject* object, float amount);
  void ShareTargetWithChildren(bool onlyArmed);
  Craft* GetTopMountCarrier();
  bool IsShieldWeak() const;
  float GetShieldHp() const override;
  float GetShieldMaxHp() const override;
  // A rate that grows with the speed capability and agility, for the AI.
  float GetManeuverRate() const;

  // ---- Wing, battle stations, arrival, affiliation, scene (craft_flight.cpp) ---------------
  virtual void InitWingCommander(WorldObject* commander);
  virtual void AssignWingPosition();
  void SetBattleStations(bool on, std::int32_t mask) override;
  bool IsAtBattleStations() const override { return battleStations; }
  std::int32_t GetAlarmSound() const override { return alarmSound; }
  zObject* GetTargetingComputerObject() const override;
  float GetLockProgress(zObject* target) override;
  // Switches every mounted craft on the way from this craft up to the root of its tree.
  void SetBattleStationsUpward(bool on, std::int32_t mask);
  // Puts the craft on alert when its affiliation has a witness of it (the source: the craft
  // that raised the alert; a craft that raised its own alerts its star system), and ends it.
  void RaiseAlert(Craft* source);
  void AlertOff(Craft* source);
  void RaiseArrivalEvents();
  // Hands a named event to the AI mind (none: nothing happens).
  void TriggerEvent(const char* name);
  // Remembers the victim in "scored_kill_id" and raises "score".
  void ScoreKill(WorldObject* victim);
  // Speaks the phrase of the key from the craft's speaker as a radio line; false when there is
  // none (or, with onlyIfPlayerDetects, the player's craft cannot see this one).
  bool SayPhrase(const char* key, bool onlyIfPlayerDetects);
  // The same, paced by the affiliation's chatter timer (consumed even when the craft cannot
  // speak); nothing without an affiliation.
  void Say(const char* key, bool onlyIfPlayerDetects);
  // The answer to a wingman request from the player ("req_status" and the like).
  void AnswerWingmanRequest(const char* request, bool answer);
  void SetAffiliation(AffiliationPort* affiliation) override;
  Affiliation* GetAffiliation() const;
  // The rank that decides which of allied crafts leads.
  float GetRank() const { return rank_; }
  void SetRank(float rank);
  // The fleet of the craft's affiliation in its world's star system (craft_world_sim.cpp);
  // null when either is missing.
  Fleet* FindFleetRecord() const;
  // With debris, a craft that stands for a world-simulation unit ends that unit.
  void RemoveFromWorld(bool withDebris) override;
  void OnChildDetached(WorldObject* child) override;
  void JoinDimension(DimensionPort* dimension) override;
  // Its place in the wing relative to its commander, scaled by the two radii.
  Vector WingFormationPosition();

  // ---- Update (craft_update.cpp) -----------------------------------------------------------
  void Update(float dt) override;
  void UpdateInactive() override;
  void LateUpdate(float dt) override;
  void CallSyncModels(float frameSeconds) override;
  // With the world object's lines, the craft's frame fields; for the other passes also its
  // models and hitpoints; and the lines of the devices its update calls (the targeting computer
  // and the shield generator, made just after the craft) that lie in the part lines after it.
  FrameLines GetFrameLines() const override;
  // Turns a mounted craft towards a world direction within its limits and track speed.
  void TrackDirection(const Vector& direction, float dt);
  void LoadConfig() override;
  // A device's update has something to do again (a lock added, a countdown set, a new owner):
  // the craft updates its idle devices from its next update on, until they rest again.
  void WakeDevices() {
    computerIdle = false;
    restingEngines = -1;
    stillEngines = 0;
  }

  // ---- Messages, fire, aiming (craft_messages.cpp) -----------------------------------------
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  void HandleEvent(Message* event) override;
  virtual void FireWeaponGroup(std::int32_t group, std::int32_t mode);
  void AimAtTarget(float turnScale, bool fire);
  // Turns the nose towards a world direction by at most the angle, keeping the craft's roll.
  void TurnNoseTowards(const Vector& direction, float angle);

  // ---- Path steering for the AI orders (craft_steering.cpp) --------------------------------
  // Turns towards the path's next waypoint (banking with the target object when one is given)
  // and writes the steering record; true once within the arrival distance of a direct path's
  // end, and at once without a world or a path of two waypoints. Sets no throttle.
  bool SteerTowards(AIPath* path, float dt, PathSteering& steering, WorldObject* target);

  // ---- Damage (craft_damage.cpp) -----------------------------------------------------------
  std::int32_t ApplyDamage(const Vector& hitPoint, float damage, const Vector& push,
                           WorldObject* source, std::int32_t kind) override;

  // ---- Weapons: the flat list of the weapons below, selection (craft_weapons.cpp) ----------
  void AddChild(zObject* child) override;
  void RemoveChild(zObject* child) override;
  void RemoveChildByName(const String& childName) override;
  // Adds the weapons of the object's subtree to the list (the craft itself: rebuilds it).
  void AddWeaponsOf(zObject* object);
  // Takes the weapons of the object's subtree out of the list.
  void RemoveChildFromLists(zObject* object);
  // The same for this craft and every craft above it.
  void ForgetWeaponsOf(zObject* object);
  void SelectWeaponById(std::int32_t id);
  // The weapon the craft fights with (null: none); a weapon with a shot type sets the range.
  void SetActiveWeapon(Weapon* weapon);
  // The sum over the weapons of their shots' energy per second of recharge.
  void RecomputeFirepower();
  // The first weapon of the list with a shot type becomes the active one.
  void ActivateFirstWeapon();
  // ---- Cargo bays, tractor beam, docking requests (craft_docking.cpp, loadout.cpp) --------
  // Pick-up results: accepted (or a beam reaches), no beam, beams out of range, no cargo input
  // point, no room in any bay.
  static constexpr std::int32_t kPickupAccepted = 1;
  static constexpr std::int32_t kPickupNoBeam = 0;
  static constexpr std::int32_t kPickupOutOfRange = -1;
  static constexpr std::int32_t kPickupNoInput = -3;
  static constexpr std::int32_t kPickupNoRoom = -4;
  bool CargoBaysContain(std::int32_t id) const;
  // Docks the object into the first bay with room; nothing when none has.
  void DockIntoFirstBay(WorldObject* object);
  // The launch message: a docked craft is released by its bay.
  bool CanLaunch() const override { return !engines.empty(); }
  void OnLaunch() override { OnDockedRemoved(); }
  void OnDockedRemoved();
  std::int32_t RequestDocking(WorldObject* object, bool reachTestOnly);
  std::int32_t CanDockWith(WorldObject* object);
  // The tractor order for this craft's beam and those of every craft below it.
  void CancelDockingRecursive(WorldObject* object, const Vector& point, Craft* carrier);
  // Whether the beam of this craft or of a craft below it holds the object.
  bool BeamsHold(const WorldObject* object);
  // Whether a beam of the craft that took this one (its tractor state) still holds it.
  bool IsHeldByBeam();
  // The autopilot mind takes over the pick-up of the object from the pilot (craft_orders.cpp).
  void StartPickup(WorldObject* object);
  // Answers a craft that asks this one to be picked up by it: an allied requester gets this
  // craft on a board order toward it (refused while the current order may not be broken off),
  // a hostile one a refusal spoken when an answer is wanted (craft_orders.cpp).
  bool HandleBoardingRequest(Craft* requester, bool answer);
  // Fills the bays with the crafts of the configuration's loadout blocks of that name.
  void LoadLoadout(const char* loadoutName);

  // ---- Cloning -----------------------------------------------------------------------------
  void Clone(zObject* source) override;
  zObject* Duplicate() override;

  // ---- The engine's side -------------------------------------------------------------------
  CraftPort* AsCraft() override { return this; }
  bool IsPlayerControlled() const override { return playerFlown; }
  void SetPlayerControlled(bool on) override { playerFlown = on; }
  void SetPlayerDockable(bool on) override { playerDockable = on; }
  void ClearModelSwitch() override {}
  AIMindPort* GetAIMind() const override { return aiMind; }
  void SetAIMind(AIMindPort* mind) override { aiMind = mind; }
  void SetTarget(zObject* target, bool passToMounted) override;
  zObject* GetTargetObject() { return GetTarget(); }

  ShieldGenerator* GetShieldGenerator() const { return shieldGenerator; }
  TargetingComputer* GetTargetingComputer() const { return targetingComputer; }
  bool HasWeapons() const { return !weapons.empty(); }
  Weapon* GetActiveWeapon() const { return activeWeapon; }

  // ---- The record ----------------------------------------------------------------------------
  // What a craft's frame reads comes first, by pass, each part starting a cache line of its own:
  // the line that its late update reads (with what the sensors of the crafts that look at it
  // read); the two more that its update reads; the one that a mount's aiming adds, which a craft
  // that is no mount leaves unread. The rest of the record is rarely read.

  // The late update's line.
  // The components of kinds that come later (engines, drives).
  alignas(64) std::vector<CraftComponent*> engines;
  ObjectHandle targetHandle;
  TractorBeam* tractorBeam = nullptr;
  Weapon* activeWeapon = nullptr;
  float visualRange = 100000.0f;
  float sensorSignature = 10.0f;
  float wanderCurrent = 1.0f;
  bool mounted = false;
  bool battleStations = false;
  bool inHyperspace = false;
  // Whether the weapon list holds any (kept with it): a mount without an active weapon aims by
  // it, and its list lies with the rest of the record.
  bool weaponsHeld : 1 = false;
  // An engine of the list holds a speed demand for its late update (CraftEngine::SetThrust sets
  // this): without one the late update passes the engines by, leaving their memory unread.
  bool thrustPending : 1 = false;
  // The name label shows (nameLabel.shown, kept here wherever the label is read or copied): the
  // model sync leaves the label's memory unread for a craft without one.
  bool labelShown : 1 = false;

  // The update's lines. Those fields that only a craft with engines, an afterburner or a mount
  // on its way to battle stations reads lie with the rest of the record.
  alignas(64) AutopilotDrive* autopilotDrive = nullptr;
  Hyperdrive* hyperdriveUnit = nullptr;
  TargetingComputer* targetingComputer = nullptr;
  ShieldGenerator* shieldGenerator = nullptr;
  // Owned.
  AIMindPort* aiMind = nullptr;
  AIMindPort* autopilotMind = nullptr;
  float frameDamage = 0.0f;
  std::int32_t engineSound = 0;
  float turnRate = 0.8f;

 private:
  // Read by the engines' law: written only through SetAgility, which wakes them.
  float agility_ = 1.0f;

 public:
  float afterburnerLevel = 0.0f;
  float throttle = 0.0f;
  float maxSublightVelocity = 500.0f;
  float wanderGoal = 1.0f;
  float activationTimer = 0.0f;
  float hydrogen = 5.0f;
  std::int32_t idleSound = 0;
  std::int32_t mountedMode = 0;
  // The velocity at the last assisted turn (the engines' flames show the change).
  Vector lastVelocity;
  bool arrivalPending = false;
  bool flightControl = true;
  bool playerFlown = false;
  bool autopilotOn = false;
  bool affiliationChanged = false;
  // The targeting computer's update would change nothing: the update passes it by (and leaves
  // its memory unread) until WakeDevices.
  bool computerIdle = false;
  // The shield rests (ShieldGenerator::AtRest): the update runs its recharge timer here instead,
  // leaving the shield unread, until the shield takes the timer back.
  bool shieldResting = false;
  // How many engines the list held when the last throttle found every one of them holding the
  // craft still (CraftEngine::SetThrust); 0: not so. While the craft stands still, no speed is
  // asked and the list holds as many, their answer stands: the throttle passes them by, leaving
  // their memory unread, until WakeDevices.
  std::uint8_t stillEngines = 0;
  // What every update writes, in one line: the shield's timer and the game time of the update.
  float shieldTimer = 0.0f;
  float lastUpdateTime = 0.0f;
  // How many engines the list held when the last update found them all at rest (their updates
  // would change nothing); -1: not at rest. The update passes them by while the list holds as
  // many, until WakeDevices.
  std::int32_t restingEngines = -1;

  // A mount's aiming: its frame, its rest direction and its track speed and limits.
  alignas(64) Vector frameUp{0.0f, 1.0f, 0.0f};
  Vector frameRight{1.0f, 0.0f, 0.0f};
  Vector frameForward{0.0f, 0.0f, 1.0f};
  Rotation mountRotation;
  float trackSpeed = 0.1f;
  float frameAngleLow = 0.0f;
  float frameAngleHigh = 6.2831855f;
  // Every weapon among the active descendants (they are children in the tree, not owned here);
  // weaponsHeld says whether it holds any.
  std::vector<Weapon*> weapons;

  float activationTime = 0.0f;
  std::int32_t afterburnerSound = 0;
  std::int32_t tractorState = 0;
  std::int32_t alarmSound = 0;
  bool afterburnerAvailable = false;
  bool parentComposite = false;
  float dryMass = 0.0f;
  float dilithium = 0.0f;
  float hydrogenMax = 5.0f;
  float dilithiumMax = 0.0f;
  ObjectHandle wingCommander;
  std::int32_t wingPosition = 0;
  bool playerControllable = false;
  bool playerDockable = false;
  // Weapon-group records, by group number; empty places are null.
  std::vector<ObjectInfo*> weaponGroups;
  float firepower = 0.0f;
  std::int32_t scoopPointCount = 0;
  Vector scoopPoints[4];
  std::int32_t cargoInputPointCount = 0;
  Vector cargoInputPoints[4];
  float weaponRange = 0.0f;
  float transmitterPower = 1000000.0f;
  float accelerationThrust = 0.0f;
  float decelerationThrust = 0.0f;
  float engineLoad = 0.0f;
  float recentDamage = 0.0f;
  float lockTimer = 0.0f;
  Position destinationPosition;
  AffiliationPort* currentAffiliation = nullptr;
  AffiliationPort* previousAffiliation = nullptr;
  // The copy of the affiliation's information record that the craft shows (owned; replaced by
  // the next affiliation's) and the crew records taken from its default person (owned; null
  // until taken).
  std::unique_ptr<ObjectInfo> affiliationInfo;
  std::unique_ptr<ObjectInfo> crewInfo[3];
  // The world-simulation unit the craft stands for (not owned; the unit clears it).
  SimUnit* simUnit = nullptr;
  bool autopilotManual = false;
  bool tractorFlag = false;
  float angleHighLimit = 6.2831855f;
  float angleLowLimit = 0.0f;
  // The weapon id (fire group) the player or AI selected; -1: none.
  std::int32_t selectedWeaponGroup = -1;
  bool alertOn = false;
  std::vector<CargoBay*> cargoBays;
  // The craft's own shield flash light, reused while it lives.
  ObjectHandle flashHandle;
  CraftNameLabel nameLabel;
  // The "refl" flag: every flare throws lens reflections.
  bool flareReflections = false;
  // The "flare" entries (a point of the model, then that flare's settings), read once and
  // shared by the craft's copies: lights at the points, made when the craft loads.
  std::shared_ptr<const std::vector<CraftFlare>> flares;

 private:
  // Construction steps 2-6 shared by both constructors.
  void ConstructRecord();
  // The specification's parts (craft_spec.cpp).
  void ReadTopLevelKeys();
  void ReadWeaponGroup(ConfigBlock* block, const String& name);
  void ReadObjectBlock(ConfigBlock* block, const String& name);
  void AddCannon(ConfigBlock* block, const String& name);
  void AddDevice(ConfigBlock* block, const String& name, RenderHelper* helper);
  void AddShotSource(ConfigBlock* block, const String& name, RenderHelper* helper);
  void AddCameras();
  // The lights of the "flare" entries, children of the craft (craft_update.cpp).
  void AddFlareLights();
  // The "cargobay" sub-block and the "tractorbeam" key (craft_docking.cpp).
  void AddCargoBay(ConfigBlock* block, const String& name);
  void AddTractorBeam(const char* name);
  // The bays and the beam of the destructor and of Clone (craft_docking.cpp).
  void DeleteCargoParts();
  void CloneCargoParts(Craft* other);
  // The shield flash of an absorbed hit (craft_damage.cpp).
  void FlashShield(const Vector& hitPoint, float damage, WorldObject* source);
  // Engines and drives (craft_propulsion.cpp): the specification's keys and engine blocks,
  // the engine sound, the drives' updates, messages, scene, copies and deletion.
  void ReadDriveKeys();
  void AddEngine(const String& name, const String& blockText);
  void PlayEngineSound();
  void UpdateDrives(float dt);
  // The engines' updates (the update calls it unless they rest), then whether they all rest.
  void UpdateEngines(float dt);
  // Their late updates (the late update calls it when one of them holds a demand).
  void ApplyEngineThrust(float dt);
  void FeedEngineFlames();
  void AdoptDriveScenes();
  void CloneDrives(Craft* other);
  void DeleteDrives();
  // A mount's step back to rest or towards its target (craft_update.cpp).
  void RunMountActivation(float dt);
  // The shield's recharge step, or only its timer while the shield rests.
  void UpdateShield(float dt);
  // Turns the mount towards the target (the one its late update resolved).
  void AimMount(WorldObject& target, float dt);
  // The player's "req_cover" (else "req_attack"): obeyed or refused (craft_flight.cpp).
  void AnswerOrder(bool cover, bool answer);
  // The records and information of a changed affiliation (craft_update.cpp).
  void ApplyAffiliationChange();

  bool configRead_ = false;
  float rank_ = 0.0f;
};

// The craft behind an object of type code 1001, or null.
inline Craft* AsCraftObject(zObject* object) {
  return object && object->GetTypeCode() == 1001 ? static_cast<Craft*>(object) : nullptr;
}
