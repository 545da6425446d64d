/*
 * Builds, copies and destroys a craft and applies its basic rules for fuel, target and sensors.
 * Both constructors set up the same record, but only the one that takes a name and configuration
 * goes on to read the specification and derive mass and radius. Clone copies field by field into a
 * finished craft, replaces its shield generator when the source has one, and rebuilds the weapon
 * list last. The target handle written by SetTarget feeds back into CanDetect, which sees the
 * current target from much farther away.
 */
#include "craft/craft.h"

#include <algorithm>
#include <cmath>

#include "ai/worldsim/sim_unit.h"
#include "craft/shield_generator.h"
#include "craft/targeting_computer.h"
#include "engine/ports/factions.h"
#include "object/type_codes.h"
#include "objects/model_object.h"
#include "objects/object_info.h"
#include "platform/random/random.h"
#include "world/dimension.h"

Craft::Craft() { ConstructRecord(); }

Craft::Craft(const char* name, const char* configText, ModelObject* model)
    : WorldObject(name, configText) {
  ConstructRecord();
  // The craft takes over the passed model in either case, so the caller must not use it after a
  // configuration that supplied its own. A null model also ends in the else branch, where the
  // delete does nothing.
  if (models_.empty() && model) {
    AddModel(model);
  } else {
    // The configuration brought models of its own: the passed one is not used.
    delete model;
  }
  LoadSpecification();
  // At this point the mass holds no fuel yet. It must be saved before UpdateMass adds the tanks,
  // or fuel would count twice: 100 dry with 5 hydrogen and 0 dilithium gives 105.
  dryMass = mass_;
  UpdateMass();
  ComputeRadius();
}

void Craft::ConstructRecord() {
  typeCode = kTypeCraft;
  mountRotation = Rotation(0.0f, 0.0f, 0.0f);
  targetingComputer = new TargetingComputer();
  targetingComputer->SetParent(this);
}

Craft::~Craft() {
  if (simUnit) simUnit->ForgetCraft(this);
  // The crafts above forget this one's weapons while its children are still known.
  if (Craft* carrier = AsCraftObject(parent)) carrier->ForgetWeaponsOf(this);
  // Leaves the world while the minds, devices and drives still exist; they are deleted only below.
  if (GetWorld()) JoinDimension(nullptr);
  // The craft owns its minds.
  delete aiMind;
  aiMind = nullptr;
  delete autopilotMind;
  autopilotMind = nullptr;
  delete targetingComputer;
  targetingComputer = nullptr;
  DeleteDrives();
  delete shieldGenerator;
  shieldGenerator = nullptr;
  DeleteCargoParts();
}

void Craft::UpdateMass() { mass_ = dryMass + hydrogen + dilithium; }

bool Craft::ConsumeFuel(float amount, std::int32_t kind) {
  float* tank = kind == 1 ? &hydrogen : kind == 2 ? &dilithium : nullptr;
  if (!tank) return false;
  *tank -= amount;
  // Too little fuel still burns what is left: with 3 in the tank, a request for 5 empties it and
  // returns false. A request for exactly 3 succeeds.
  if (*tank >= 0.0f) {
    UpdateMass();
    return true;
  }
  *tank = 0.0f;
  UpdateMass();
  return false;
}

void Craft::SetTarget(zObject* target, bool passToMounted) {
  Dimension* world = GetWorld();
  if (!world) return;
  WorldObject* object = AsWorld(target);
  // Compared before the handle is overwritten: choosing the same target again keeps the lock time,
  // while a new one or none starts it from 0.
  if (!object || object->GetId() != targetHandle.id) lockTimer = 0.0f;
  targetHandle = ObjectHandle{};
  if (object) world->GetObjectHandle(object, targetHandle);
  if (passToMounted) ShareTargetWithChildren(true);
  if (targetingComputer) targetingComputer->SetTarget(object, this);
}

void Craft::SetMountedMode(bool flag) {
  mounted = flag;
  mountedMode = flag ? 1 : 0;
  ActivateFirstWeapon();
}

bool Craft::CanDetect(WorldObject* object, bool ignoreNavigable) {
  if (!object) return false;
  // A craft with almost no visual range sees nothing, not even navigable objects.
  if (visualRange < 1.0f) return false;
  if (!ignoreNavigable && object->IsNavigable()) return true;
  Craft* craft = AsCraftObject(object);
  if (craft && craft->inHyperspace) return false;
  if (object->GetTypeCode() == kTypeJumpPoint) return GetDistanceTo(object) < 100000.0;
  WorldObject* parentObject = AsWorld(object->GetParent());
  // An object is judged by itself when it has no parent or its parent's dependency level is above
  // 4; other parts are seen exactly when their root is.
  if (!parentObject || parentObject->GetChildDependencyLevel() > 4) {
    const double d = GetDistanceTo(object);
    // The limit is a distance counted in radii of the object. Range 100000 gives 1000, a craft of
    // signature 10 makes it 10000, and being the current target makes it 1000000. A craft of
    // radius 50 at distance 400000 measures 8000 and is seen.
    float threshold = visualRange * 0.01f;
    if (craft) threshold *= craft->sensorSignature;
    if (object->GetId() == targetHandle.id) threshold *= 100.0f;
    // An object without size is measured as one of radius 1 (no division by 0).
    const float radius = object->GetRadius();
    return d / (radius > 0.0f ? radius : 1.0f) < threshold;
  }
  WorldObject* root = AsWorld(object->GetRoot());
  // The check against the object itself keeps the call from recursing forever.
  return root && root != object ? CanDetect(root, ignoreNavigable) : false;
}

WorldObject* Craft::PickTargetPart(Craft* attacker) {
  if (attacker) {
    // An attacker already aiming at something in this craft's tree keeps it, so repeated calls
    // don't make its aim jump between parts.
    WorldObject* held = attacker->GetTarget();
    if (held && held->GetRoot() == GetRoot()) return held;
  }
  if (childDependencyLevel_ < 1) return this;
  std::vector<WorldObject*> parts;
  for (zObject* child : children) {
    WorldObject* part = AsWorld(child);
    if (part && !part->IsDetached()) parts.push_back(part);
  }
  // With no attached part left, a craft of level 5 or more offers no target at all; a lower one
  // offers itself.
  if (parts.empty()) return childDependencyLevel_ >= 5 ? nullptr : this;
  const float r = static_cast<float>(plat::Rand()) / 32767.0f;
  const auto n = static_cast<std::int32_t>(parts.size());
  // The fraction reaches 1 when Rand returns 32767, hence the clamp: of 4 parts, 0.5 picks index
  // 2, and 1 would give 4 but is cut to 3.
  const std::int32_t k = std::min(static_cast<std::int32_t>(std::floor(r * n)), n - 1);
  return parts[static_cast<std::size_t>(k)];
}

void Craft::Clone(zObject* source) {
  WorldObject::Clone(source);
  Craft* other = AsCraftObject(source);
  if (!other) return;
  typeName_ = other->GetTypeName();
  mountRotation = other->mountRotation;
  lastVelocity = other->lastVelocity;
  engineSound = other->engineSound;
  afterburnerSound = other->afterburnerSound;
  idleSound = other->idleSound;
  alarmSound = other->alarmSound;
  parentComposite = other->parentComposite;
  throttle = other->throttle;
  afterburnerLevel = other->afterburnerLevel;
  SetRank(other->rank_);
  wanderCurrent = other->wanderCurrent;
  wanderGoal = other->wanderGoal;
  dryMass = other->dryMass;
  hydrogen = other->hydrogen;
  dilithium = other->dilithium;
  hydrogenMax = other->hydrogenMax;
  dilithiumMax = other->dilithiumMax;
  playerControllable = other->playerControllable;
  playerDockable = other->playerDockable;
  // Only the pointers are copied, so both crafts share the same group records.
  weaponGroups = other->weaponGroups;
  firepower = other->firepower;
  scoopPointCount = other->scoopPointCount;
  cargoInputPointCount = other->cargoInputPointCount;
  // The original's flare lights stay its own: the copy makes its own when it loads.
  flares = other->flares;
  nameLabel = other->nameLabel;
  labelShown = other->labelShown;
  flareReflections = other->flareReflections;
  std::copy(std::begin(other->scoopPoints), std::end(other->scoopPoints), scoopPoints);
  std::copy(std::begin(other->cargoInputPoints), std::end(other->cargoInputPoints),
            cargoInputPoints);
  sensorSignature = other->sensorSignature;
  turnRate = other->turnRate;
  maxSublightVelocity = other->maxSublightVelocity;
  weaponRange = other->weaponRange;
  SetAgility(other->agility_);
  visualRange = other->visualRange;
  transmitterPower = other->transmitterPower;
  flightControl = other->flightControl;
  // A copy never starts under the player's control, even when its source is flown by the player.
  playerFlown = false;
  inHyperspace = other->inHyperspace;
  arrivalPending = other->arrivalPending;
  recentDamage = other->recentDamage;
  frameUp = other->frameUp;
  frameRight = other->frameRight;
  frameForward = other->frameForward;
  frameAngleLow = other->frameAngleLow;
  frameAngleHigh = other->frameAngleHigh;
  destinationPosition = other->destinationPosition;
  mounted = other->mounted;
  mountedMode = other->mountedMode;
  angleHighLimit = other->angleHighLimit;
  angleLowLimit = other->angleLowLimit;
  trackSpeed = other->trackSpeed;
  battleStations = other->battleStations;
  selectedWeaponGroup = other->selectedWeaponGroup;
  activationTimer = other->activationTimer;
  activationTime = other->activationTime;
  // Without a shield generator in the source, the copy keeps whatever it had.
  if (other->shieldGenerator) {
    delete shieldGenerator;
    shieldGenerator = new ShieldGenerator();
    shieldGenerator->Clone(other->shieldGenerator);
    shieldGenerator->SetParent(this);
  }
  CloneDrives(other);
  CloneCargoParts(other);
  // The cloned children brought their weapons; the active one is the source's counterpart.
  AddWeaponsOf(this);
  const auto active = std::find(other->weapons.begin(), other->weapons.end(), other->activeWeapon);
  const auto at = active - other->weapons.begin();
  // Matched by position, since the source's pointer would name a weapon of the other craft: active
  // index 2 there selects index 2 here. With no active weapon in the source's list, or a shorter
  // list here, the copy's choice stays as it is.
  if (active != other->weapons.end() && at < static_cast<std::ptrdiff_t>(weapons.size())) {
    activeWeapon = weapons[static_cast<std::size_t>(at)];
  }
}

zObject* Craft::Duplicate() {
  auto* copy = new Craft(GetName(), "", nullptr);
  copy->Clone(this);
  return copy;
}
