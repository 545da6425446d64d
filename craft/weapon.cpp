/*
 * Turns fire requests into bolts or beams and keeps the weapon's cooldown, battery and aim. A
 * request, from a message or from Update in auto mode 1, only sets a flag; LateUpdate uses it up
 * and calls Fire. Fire checks cooldown, energy, aim and line of fire before FireBolt or FireBeam
 * takes the energy and has the shot type spawn a shot. A bolt starts the cooldown at once, while a
 * beam stays the weapon's child and must be fired again frame after frame to live on.
 * ChooseApproachSide stands apart and picks a side number for two objects.
 */
#include "craft/weapon.h"

#include <algorithm>
#include <cmath>

#include "ai/affiliation.h"
#include "core/config_block.h"
#include "core/geometry.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "craft/craft.h"
#include "craft/shot.h"
#include "craft/shot_type.h"
#include "craft/targeting_computer.h"
#include "craft/turn_toward.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "object/type_codes.h"
#include "objects/clone_object.h"
#include "objects/light.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

namespace {

// The rotation whose +z nose looks along the direction's reverse, without roll.
Rotation NoseAlongReverseOf(const Vector& direction) {
  return direction.GetSquareLength() > 0.0f ? RotationFromDirection(-direction, 0.0f) : Rotation();
}

}  // namespace

Weapon::Weapon() {
  SetDefaults();
  typeCode = kTypeWeapon;
}

Weapon::Weapon(const char* configLine, zObject* parentObject, float mountX, float mountY,
               float mountZ, float dirX, float dirY, float dirZ, std::int32_t fireGroup)
    : WorldObject("ss", configLine) {
  SetDefaults();
  typeCode = kTypeWeapon;
  group = fireGroup;
  alignToParent_ = true;
  SetParent(parentObject);
  position_ = Position::FromDoubles(mountX, mountY, mountZ);
  mountOffset = Vector(mountX, mountY, mountZ);
  muzzleVelocity = Vector(dirX, dirY, dirZ);
  aimAmount = 0.0f;
  cooldown = 0.0f;
  direction_ = NoseAlongReverseOf(muzzleVelocity);
  axesDirty_ = true;
  ConfigBlock* own = GetConfig();
  if (own && own->FindByName("shottype")) {
    shotType = FindOrCreateShotType(GetConfigValue("shottype", own));
    if (shotType) isBeam = shotType->isBeam;
  }
  // Needs the shot type found above, whose energy sets the default battery. It comes before
  // shotSpeed is taken, because a "shotspeed" key gives muzzleVelocity a new length.
  ReadKeys();
  shotSpeed = muzzleVelocity.GetLength();
  Craft* craft = AsCraftObject(parent);
  // The craft listed this weapon before it had its shot type.
  if (craft) craft->RecomputeFirepower();
  if (craft && shotType) craft->SetActiveWeapon(this);
}

Weapon::~Weapon() {
  // Leaves the craft's weapon list while it is still a weapon.
  SetParent(nullptr);
}

void Weapon::SetDefaults() {
  direction_ = ddelta_ = Rotation();
  axesDirty_ = true;
  muzzleVelocity = mountOffset = Vector();
  spreadRotation = Rotation();
  shotType = nullptr;
  currentShot = nullptr;
  autoMode = 0;
  retargetTimer = 0.0f;
  rechargeStepTimer = 0.0f;
  shotSpeed = 0.0f;
  recharge = 1.0f;
  accuracy = 1.0f;
  energyCostFactor = 2.0f;
  rechargeRate = 200.0f;
  rechargeInterval = 0.5f;
  batteryLevel = batteryCapacity = 1000.0f;
  inverseShotSpeed = 1e-7f;
  isBeam = fireRequested = false;
  flameLight = nullptr;
}

void Weapon::ReadKeys() {
  ConfigBlock* own = GetConfig();
  auto has = [own](const char* key) { return own && own->FindByName(key); };
  auto number = [own](const char* key) {
    return static_cast<float>(TextToFloat(GetConfigValue(key, own)));
  };
  const float energy = shotType ? shotType->energyAmount : 0.0f;
  recharge = has("recharge") ? number("recharge") : 1.0f;
  aimAmount = has("aim-amount") ? number("aim-amount") : 0.0f;
  if (has("group")) group = TextToInt(GetConfigValue("group", own));
  if (has("shotspeed")) {
    const float s = number("shotspeed");
    muzzleVelocity = muzzleVelocity.GetNormalized() * s;
    if (s > 0.0f) inverseShotSpeed = 1.0f / s;
  }
  // The 0.001 keeps an efficiency of 0 from dividing by zero: 0 gives a cost factor of 1000, 0.5
  // about 2, and 1 just under 1.
  if (has("efficiency")) energyCostFactor = 1.0f / (std::fabs(number("efficiency")) + 0.001f);
  if (has("accuracy")) accuracy = number("accuracy");
  // Without a key the battery holds eight times the shot's energy. At energy 50 that is 400, and
  // with the default cost factor of 2 a bolt takes 100, so a full battery lasts for four bolts.
  batteryLevel = has("battery") ? number("battery") : shotType ? 8.0f * energy : 1000.0f;
  batteryCapacity = batteryLevel;
  if (has("battery-recharge-time")) {
    rechargeRate = batteryLevel / (std::fabs(number("battery-recharge-time")) + 0.001f);
  }
  if (has("battery-recharge-interval")) rechargeInterval = number("battery-recharge-interval");
  if (has("flame")) {
    flameIntensity = flameLevel = number("flame");
    if (flameIntensity > 0.0f) {
      const Color color = has("flame-color") ? ParseColor(GetConfigValue("flame-color", own))
                                             : Color(1.0f, 0.0f, 1.0f);
      MakeFlameLight(color);
    }
  }
}

void Weapon::MakeFlameLight(const Color& color) {
  const Position at = Position::FromVector(muzzleVelocity.GetNormalized() * 0.2f);
  flameLight = new Light(this, at, color, flameIntensity, &flameLevel, nullptr);
  flameLight->CreateRenderLight(flameIntensity * 10.0f, 0.1f, 0.5f);
  if (shotType) flameLight->SetFlareDistance(shotType->energyAmount * 0.1f);
  flameLight->SetReflection(false);
  if (shotType) flameLight->SetIgnoreRange(shotType->energyAmount * 10.0f);
}

void Weapon::SendMessage(zObject* /*sender*/, std::int32_t id, std::int32_t /*hops*/,
                         std::int32_t a, std::int32_t b, std::int32_t, std::int32_t) {
  if (id == kFireRequest) {
    // A weapon with a negative group answers requests for any group; the others answer only their
    // own number.
    if (group >= 0 && a != group) return;
    if (b == kFireAlways || (b == kFireUnlessAuto && autoMode == 0)) fireRequested = true;
  } else if (id == kAutoMode) {
    autoMode = a;
  }
}

void Weapon::EndBeam() {
  if (currentShot) {
    currentShot->aging = true;
    currentShot->lifeLeft = 0.0f;
  }
  currentShot = nullptr;
  beamTime = 0.0f;
}

void Weapon::Update(float dt) {
  WorldObject* owner = AsWorld(parent);
  if (!owner || !shotType || !owner->GetWorld()) return;
  Craft* craft = AsCraftObject(parent);
  if (isBeam && currentShot) {
    beamTime += dt;
    // Held at 0 while the beam lives, because LateUpdate and Fire turn down a weapon that is still
    // cooling, and the beam could not be renewed.
    cooldown = 0.0f;
    if (currentShot->lifeLeft <= 0.0f) {
      cooldown = recharge;
      EndBeam();
      return;
    }
    // A beam no longer fired fades in a few frames.
    if (!currentShot->aging) currentShot->lifeLeft -= 0.1f;
  }
  if (autoMode == 1 && craft) {
    if (cooldown <= 0.0f && craft->GetTarget() && craft->battleStations) fireRequested = true;
    if (retargetTimer < 10.0f) {
      retargetTimer += dt;
    } else if (Craft* root = AsCraftObject(craft->GetRoot()); root && root->GetAffiliation()) {
      // Every 10 s without a retarget or an aimed shot: the best hostile craft, another one
      // than the current target when there is one. Without an affiliation the timer waits.
      WorldObject* current = craft->GetTarget();
      root->GetAffiliation()->FindTarget(craft, craft->targetHandle, Affiliation::kModeHostile,
                                         current ? 1 : 0, current ? current->GetId() : 0);
      craft->SetTarget(craft->GetTarget(), true);
      ShareTargetWithParents();
      retargetTimer = 0.0f;
    }
  }
  if (cooldown > 0.0f) {
    // The clamp must end on exactly 0, since Fire refuses any cooldown other than 0: 0.01 left and
    // a frame of 0.02 s give 0, not -0.01.
    cooldown = std::max(cooldown - dt, 0.0f);
    beamTime = 0.0f;
  }
  if (batteryLevel < batteryCapacity) {
    if (rechargeStepTimer > rechargeInterval) {
      // The battery fills in steps, not every frame. At the default rate 200 and interval 0.5, a
      // timer of 0.51 adds 102, and the 0.01 over stays in the timer.
      batteryLevel = std::min(batteryLevel + rechargeRate * rechargeStepTimer, batteryCapacity);
      rechargeStepTimer -= rechargeInterval;
    } else {
      rechargeStepTimer += dt;
    }
  }
  // Fire sets the level to 1, which at this rate fades out in 0.2 s.
  if (flameLight && flameLevel > 0.0f) flameLevel -= 5.0f * dt;
}

void Weapon::LateUpdate(float dt) {
  if (!parent || !fireRequested) return;
  Craft* craft = AsCraftObject(parent);
  if (craft && craft->battleStations && cooldown <= 0.0f) Fire(dt);
  // Cleared even when nothing was fired, so a request made during a cooldown is dropped rather
  // than kept for later.
  fireRequested = false;
}

// Sets aimPoint from the target's predicted motion or, for a player without a full lock, from the
// mouse. False tells Fire to hold this shot, which happens only in auto mode with the target
// outside the cone.
bool Weapon::Aim(Vector& v, WorldObject* target) {
  Craft* craft = AsCraftObject(parent);
  const bool player = craft && craft->IsPlayerControlled();
  TargetingComputer* computer = craft ? craft->GetTargetingComputer() : nullptr;
  // Only a full lock that has already been reported counts: one still building gives a fraction,
  // and one just completed gives 999 once. The null asker matches no real locker, so the answer
  // stays positive.
  const bool locked =
      player && target && computer && computer->GetLockProgress(target, nullptr) == 1.0f;
  const float lead = craft ? craft->wanderCurrent : 1.0f;
  if (target && (autoMode == 1 || locked)) {
    aimPoint = target->PredictMotion(GetPosition(), GetWorldVelocity(), this, lead);
    if (autoMode == 1) {
      const Vector d = WorldUnitsBetween(aimPoint, GetPosition());
      const float distance = d.GetLength();
      if (distance > 0.0f) {
        const float angle = v.GetAngleTo(d);
        // A beam's cone follows the target's apparent size: radius 10 at distance 500 gives 25 *
        // sin(0.02), about 0.5, and twice the distance gives half of that.
        const float cone = isBeam ? 25.0f * std::sin(target->GetRadius() / distance) : kAutoCone;
        if (angle > cone) return false;
      }
    }
  } else if (player && autoMode != 1) {
    Engine* engine = ObjectEngine();
    aimPoint = engine ? engine->GetMouseAimPosition() : Position();
    aimPointValid = true;
  } else if (target) {
    aimPoint = target->PredictMotion(GetPosition(), GetWorldVelocity(), this, lead);
    aimPointValid = true;
  }
  return true;
}

void Weapon::Fire(float dt) {
  if (!shotType || !parent || cooldown != 0.0f) return;
  // A bolt pays its whole cost at once, a beam by the second. With energy 100 and factor 2 a bolt
  // costs 200, and a beam frame of 0.02 s costs 4.
  const float cost = energyCostFactor * shotType->energyAmount * (isBeam ? dt : 1.0f);
  if (cost > batteryLevel) return;
  // Weapon::Update does not call the base update, so it runs here, before the world direction and
  // position are read for the shot.
  WorldObject::Update(dt);
  Craft* craft = AsCraftObject(parent);
  WorldObject* target = craft ? craft->GetTarget() : nullptr;
  const Rotation worldRotation = GetWorldDirection();
  // A running beam keeps the spread drawn at its start and so does not jitter from frame to frame.
  // With accuracy 0.5 and aimAmount 0.1 the spread is 0.0005 + 0.0025 = 0.003; an accuracy of 1
  // gives none.
  if (!currentShot) {
    const float spread = (1.0f - accuracy) * aimAmount * 0.01f + (1.0f - accuracy) * 0.005f;
    const float a1 = plat::RandSigned() * spread;
    const float a2 = plat::RandSigned() * spread;
    const float a3 = plat::RandSigned() * spread;
    spreadRotation = Rotation(a1, a2, a3);
  }
  Vector v = muzzleVelocity;
  v.Rotate(worldRotation);
  if (!isBeam) aimPointValid = false;
  if (!Aim(v, target)) return;
  if (!IsLineOfFireClear()) {
    // A blocked weapon waits a random time of up to 2 s before it tries again. No energy has been
    // taken yet.
    cooldown = plat::RandFraction() * 2.0f;
    return;
  }
  if (aimAmount > 0.0f || shotType->trackAmount > 0.0f) {
    if (craft && craft->GetTarget()) aimPointValid = true;
    if (aimPointValid) {
      const Vector d = WorldUnitsBetween(aimPoint, GetPosition());
      const Vector direction = v.GetNormalized();
      const float angle = direction.GetAngleTo(d);
      // The shot may leave the barrel's line by at most aimAmount. With 0.2, a point 0.1 off is
      // aimed at directly, while for a point 0.5 off the shot turns only 0.2 towards it. The up
      // axis gives TurnToward a plane when the point lies straight behind.
      if (angle < aimAmount) {
        v = d.GetNormalized() * shotSpeed;
      } else {
        v = TurnToward(direction, d.GetNormalized(), aimAmount, GetUpAxis()) * v.GetLength();
      }
      retargetTimer = 0.0f;
    }
  }
  if (isBeam) {
    FireBeam(cost, v, target);
  } else {
    FireBolt(cost, v, target);
  }
  if (flameLight) flameLevel = 1.0f;
}

void Weapon::FireBeam(float cost, Vector v, WorldObject* target) {
  batteryLevel -= cost;
  if (currentShot && batteryLevel <= 0.0f) EndBeam();
  if (!currentShot) {
    v.Rotate(spreadRotation);
    currentShot = shotType->Spawn(this, Position(), Vector(), v, target, 0.1f);
    if (currentShot) {
      currentShot->launchPending = false;
      currentShot->aging = false;
      currentShot->SetParent(this);
    }
    beamTime = 0.0f;
    aimPointValid = false;
  } else if (beamTime > shotType->lifetime) {
    // The beam has reached the type's lifetime. The pause is 75 to 100 % of the recharge, so a
    // recharge of 2 gives 1.5 to 2 s.
    cooldown = 0.75f * recharge + plat::RandFraction() * 0.25f * recharge;
    EndBeam();
  } else {
    v.Rotate(spreadRotation);
    currentShot->aging = false;
    // Each frame of firing renews this small reserve. Update takes 0.1 from it per frame, so a
    // beam no longer fired ends after about three updates.
    currentShot->lifeLeft = 0.3f;
    currentShot->course = v;
  }
  retargetTimer = 0.0f;
  Engine* engine = ObjectEngine();
  SoundDriver* sound = engine ? engine->activeSoundDriver : nullptr;
  const std::int32_t sample = shotType->GetActivateSound();
  if (sample && sound) {
    // One channel per outermost craft for its beams.
    zObject* root = GetRoot();
    const std::int32_t key = root ? root->zObject::GetId() : zObject::GetId();
    sound->PlaySample3D(sample, key, GetPosition(), GetWorldVelocity(), 1.0f, 1.0f);
  }
}

void Weapon::FireBolt(float cost, Vector v, WorldObject* target) {
  v.Rotate(spreadRotation);
  batteryLevel -= cost;
  WorldObject* craft = AsWorld(parent);
  Vector offset = mountOffset;
  // mountOffset is kept in the parent's frame, so it is turned with the parent before it is passed
  // on.
  if (craft) offset.Rotate(craft->GetWorldDirection());
  currentShot =
      shotType->Spawn(this, Position::FromVector(offset), GetWorldVelocity(), v, target, 0.1f);
  cooldown = recharge;
  beamTime = 0.0f;
  retargetTimer = 0.0f;
  Engine* engine = ObjectEngine();
  SoundDriver* sound = engine ? engine->activeSoundDriver : nullptr;
  const std::int32_t sample = shotType->GetActivateSound();
  if (sample && sound) sound->PlayOnFreeChannel3D(sample, GetPosition(), GetWorldVelocity(), 1.0f);
}

void Weapon::DropCurrentShot() {
  // Only the live beam is still this weapon's: a bolt's pool entry may fly for another weapon
  // by now.
  if (dimension_ && currentShot && currentShot->GetWorld() && currentShot->GetParent() == this) {
    currentShot->SetParent(nullptr);
    currentShot->GetWorld()->ReleaseShot(currentShot);
  }
  currentShot = nullptr;
}

void Weapon::RemoveFromWorld(bool withDebris) {
  DropCurrentShot();
  WorldObject::RemoveFromWorld(withDebris);
}

void Weapon::JoinDimension(DimensionPort* dimension) {
  // Must come before the base call: DropCurrentShot works only while dimension_ is set, and gives
  // the beam back to the world it is still in.
  DropCurrentShot();
  WorldObject::JoinDimension(dimension);
}

void Weapon::LoadConfig() {
  if (!configLoaded_) WorldObject::LoadConfig();
}

void Weapon::Clone(zObject* source) {
  WorldObject::Clone(source);
  if (!source || source->GetTypeCode() != kTypeWeapon) return;
  // currentShot is not among the fields copied below, so a live beam stays with the source weapon
  // alone.
  const auto* other = static_cast<const Weapon*>(source);
  muzzleVelocity = other->muzzleVelocity;
  mountOffset = other->mountOffset;
  shotSpeed = other->shotSpeed;
  beamTime = other->beamTime;
  shotType = other->shotType;
  aimAmount = other->aimAmount;
  recharge = other->recharge;
  cooldown = other->cooldown;
  inverseShotSpeed = other->inverseShotSpeed;
  group = other->group;
  isBeam = other->isBeam;
  aimPoint = other->aimPoint;
  flameIntensity = other->flameIntensity;
  batteryLevel = other->batteryLevel;
  batteryCapacity = other->batteryCapacity;
  rechargeRate = other->rechargeRate;
  energyCostFactor = other->energyCostFactor;
  rechargeInterval = other->rechargeInterval;
  rechargeStepTimer = other->rechargeStepTimer;
  accuracy = other->accuracy;
  aimPointValid = false;
  flameLevel = flameIntensity;
  if (other->flameLight) {
    zObject* copy = CloneObject(other->flameLight, this);
    if (copy && copy->GetTypeCode() == kTypeLight) {
      flameLight = static_cast<Light*>(copy);
      // The copied light has to read this weapon's own level. Left on the source's field, it would
      // flash with the source's shots and hold a bad address once the source is deleted.
      flameLight->SetLevelSource(&flameLevel);
    }
  }
  if (Craft* craft = AsCraftObject(parent)) craft->RecomputeFirepower();
}

zObject* Weapon::Duplicate() {
  auto* copy = new Weapon();
  copy->Clone(this);
  return copy;
}

void Weapon::ShareTargetWithParents() {
  Craft* craft = AsCraftObject(parent);
  if (!craft) return;
  // The loop ends at a craft without a parent, so the outermost craft keeps its own target and
  // only the mounted craft in between take over this one's.
  for (Craft* above = AsCraftObject(craft->GetParent()); above && above->GetParent();
       above = AsCraftObject(above->GetParent())) {
    above->targetHandle = craft->targetHandle;
  }
}

bool Weapon::IsLineOfFireClear() { return WalkChildrenFrom(muzzleVelocity); }

WorldObject::FrameLines Weapon::GetFrameLines() const {
  using prefetch_ahead::LinesSpanning;
  // The table pointer, the object record (its parent, which turns the collision pass away), the
  // flags the passes test, and the weapon's own frame fields: not the world object's motion,
  // turn, place and view, which only firing reads. Every pass reads the same lines.
  FrameLines lines;
  // The spans rely on the order in which the members are declared. A field that a frame pass reads
  // must lie inside one of them, or its line is missing from the mask.
  lines.any = 1u | LinesSpanning(this, &id, &typeCode + 1) |
              LinesSpanning(this, &transformValid_, &dimension_ + 1) |
              LinesSpanning(this, &shotType, &fireRequested + 1);
  lines.update = lines.late = lines.any;
  return lines;
}

std::int32_t ChooseApproachSide(WorldObject* self, WorldObject* other) {
  if (!self || !other) return 0;
  const float f = self->GetForwardAxis().GetDotWith(other->GetForwardAxis());
  const float u = self->GetUpAxis().GetDotWith(other->GetUpAxis());
  // Nearly opposite headings, beyond about 127 degrees apart, give 1 when both are the same way up
  // and 3 when one is upside down.
  if (f < -0.6f && u > 0.0f) return 1;
  if (f < -0.6f && u < 0.0f) return 3;
  if (f > 0.0f && u > 0.0f) {
    const Position a = self->GetPosition(), b = other->GetPosition();
    // The closer match of the two axes picks the coordinate to compare: f = 0.9 and u = 0.5 go by
    // height, giving 3 for the higher self and 4 otherwise, while f = 0.5 and u = 0.9 go by x.
    if (f > u) return a.y > b.y ? 3 : 4;
    return a.x > b.x ? 1 : 2;
  }
  // The cast cuts off the fraction, so a random 0.5 gives 2.5 and then side 2.
  return static_cast<std::int32_t>(plat::RandFraction() * 3.0f + 1.0f);
}
