// A craft's loading (its flare lights) and its frame: the world-object update, its components,
// sounds, arrival events, damping, assisted flight, the lead factor, mount activation, the
// shield and the afterburner; the coarse update of a far craft; the late step that aims a
// mount; turret tracking.
#include <algorithm>
#include <cmath>
#include <string>

#include "ai/affiliation.h"
#include "core/geometry.h"
#include "craft/craft.h"
#include "craft/craft_engine.h"
#include "craft/craft_flare.h"
#include "craft/shield_generator.h"
#include "craft/targeting_computer.h"
#include "craft/tractor_beam.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "engine/sound/sound_driver.h"
#include "objects/light.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

namespace {

float Fraction() { return static_cast<float>(plat::Rand()) / 32767.0f; }

}  // namespace

void Craft::LoadConfig() {
  if (configLoaded_) return;
  AddFlareLights();
  nameLabel.Read(GetConfig());
  labelShown = nameLabel.shown;
  WorldObject::LoadConfig();
  if (!parent) arrivalPending = true;
}

void Craft::AddFlareLights() {
  if (!flares) return;
  for (const CraftFlare& flare : *flares) {
    RenderHelper* helper = FindHelper(flare.point.c_str());
    if (!helper) {
      PrintConsoleWarning((std::string("Flare point \"") + flare.point +
                           "\" is not in the model of " + GetTypeName().GetText() + ": no flare")
                              .c_str());
      continue;
    }
    Light* light =
        Light::FromPointSettings(this, helper->GetPosition(), flare.light, nullptr, nullptr);
    if (flareReflections) light->SetReflection(true);
  }
}

void Craft::Update(float dt) {
  // Stored only when changed: a line that no store dirtied needs no write-back to memory.
  if (frameDamage != 0.0f) frameDamage = 0.0f;
  WorldObject::Update(dt);
  Engine* engine = ObjectEngine();
  if (engine && lastUpdateTime != engine->gameTime) lastUpdateTime = engine->gameTime;

  if (restingEngines != static_cast<std::int32_t>(engines.size())) UpdateEngines(dt);
  PlayEngineSound();
  SoundDriver* sound = engine ? engine->activeSoundDriver : nullptr;
  if (idleSound && !suspended_ && sound && GetRadius() * 1000.0f > viewDistance_) {
    sound->PlaySample3D(idleSound, GetId(), GetPosition(), GetWorldVelocity(), 1.0f, 1.0f);
  }
  UpdateDrives(dt);
  if (tractorBeam) tractorBeam->Update(dt);
  if (targetingComputer && !computerIdle) {
    targetingComputer->Update(dt);
    computerIdle = targetingComputer->IdleFor(this);
  }
  if (arrivalPending) RaiseArrivalEvents();

  DampRotationDelta(turnRate * 0.5f / GetSafeMass());
  // The player's craft has no pilot to fly with a beam that draws it in: its velocity alignment
  // and throttle would stop it dead against the pull, so they rest while a beam holds it.
  const bool assisted = flightControl && !(playerFlown && IsHeldByBeam());
  if (assisted && velocity_.GetLength() > 0.01f) {
    const Vector velocity = GetWorldVelocity();
    if (GetForwardAxis().GetAngleTo(velocity) > 0.01f) Thrust(agility_ * 20.0f, dt);
  }
  if (assisted) ApplyThrottle(dt);

  if (targetHandle.id > 0) {
    wanderCurrent = dt < 2.0f ? (1.0f - dt) * wanderCurrent + dt * wanderGoal : wanderGoal;
    if (Fraction() < 0.1f) {
      const auto r1 = static_cast<float>(plat::Rand());
      const auto r2 = static_cast<float>(plat::Rand());
      wanderGoal = (r1 / 16383.0f - 1.0f) * 1.0f + 0.4f + (r2 / 32767.0f) * 0.5f;
    }
  }

  if (aiMind) aiMind->Update(dt);
  if (autopilotMind && autopilotOn) autopilotMind->Update(dt);
  if (GetWorld()) RunMountActivation(dt);
  if (shieldGenerator) UpdateShield(dt);
  if (GetWorld() && affiliationChanged) ApplyAffiliationChange();

  if (afterburnerLevel > 0.0f) {
    afterburnerLevel =
        afterburnerLevel == 1.0f ? 0.99999f : std::max(afterburnerLevel - 0.5f * dt, 0.0f);
  }
}

void Craft::UpdateShield(float dt) {
  if (!shieldResting) {
    shieldGenerator->Update(dt);
    if (shieldGenerator->AtRest()) {
      shieldTimer = shieldGenerator->GetRechargeTimer();
      shieldResting = true;
    }
    return;
  }
  // The recharge step of a shield at rest, which changes only the timer.
  shieldTimer += dt;
  if (!(shieldTimer <= 1.0f)) shieldTimer = 0.0f;
}

void Craft::ApplyAffiliationChange() {
  affiliationChanged = false;
  GetWorld()->NotifyAffiliationRecords(nullptr, nullptr, this);
  Affiliation* side = GetAffiliation();
  if (!side) return;
  Affiliation* previous = AsAffiliationObject(previousAffiliation);
  // A record that came from an affiliation (a copy of its information, the shared default or
  // none) follows the new one; a person of the craft's own becomes the new one's namesake.
  const bool fromAffiliation = !info_ || info_ == DefaultObjectInfo() ||
                               info_ == affiliationInfo.get() ||
                               (previous && info_ == previous->GetInfo());
  if (!fromAffiliation) {
    // Without a person of that name or a system speaker the craft keeps its own.
    if (ObjectInfo* person = previous ? side->GetPerson(info_->GetName(), true) : nullptr) {
      info_ = person;
    }
    return;
  }
  affiliationInfo.reset(CreateInfo(side->GetInfo(), true));
  info_ = affiliationInfo.get();
  for (std::unique_ptr<ObjectInfo>& crew : crewInfo) {
    if (!crew) crew.reset(CreateInfo(side->GetDefaultPerson(), false));
  }
}

void Craft::RunMountActivation(float dt) {
  if (targetHandle.id >= 0 && mounted && !battleStations && mountedMode == 1) {
    activationTimer += dt;
    if (activationTimer >= activationTime) {
      SetBattleStations(true, 1);
      activationTimer = activationTime;
    }
  } else if (!battleStations && activationTimer > 0.0f) {
    activationTimer = std::max(activationTimer - dt, 0.0f);
    if (WorldObject* carrier = AsWorld(parent)) TrackDirection(carrier->GetForwardAxis(), dt);
  }
}

WorldObject::FrameLines Craft::GetFrameLines() const {
  using prefetch_ahead::LinesSpanning;
  FrameLines lines = WorldObject::GetFrameLines();
  // The late line ends with the byte of the weapon and thrust flags, just after inHyperspace.
  const std::uint32_t late = LinesSpanning(this, &engines, &inHyperspace + 2);
  lines.update |= late | LinesSpanning(this, &autopilotDrive, &restingEngines + 1);
  // Only a mount's late update aims it.
  lines.late |= late | (mounted ? LinesSpanning(this, &frameUp, &frameAngleHigh + 1) : 0u);
  lines.any |= lines.update | lines.late | LinesSpanning(this, &hitpoints_, &inShadow_ + 1) |
               LinesSpanning(this, &viewDistance_, &models_ + 1);
  // A mount's computer hands its locks to its root craft's: it has nothing to do.
  if (targetingComputer && targetingComputer->KeepsLocks()) {
    lines.parts |= targetingComputer->GetPartLinesOf(this);
  }
  if (shieldGenerator) lines.parts |= shieldGenerator->GetPartLinesOf(this);
  return lines;
}

void Craft::UpdateInactive() {
  Engine* engine = ObjectEngine();
  const float now = engine ? engine->gameTime : 0.0f;
  const float elapsed = now - lastUpdateTime;
  if (Fraction() * 10.0f < elapsed) {
    Update(elapsed);
    lastUpdateTime = now;
  }
  if (arrivalPending) RaiseArrivalEvents();
}

void Craft::LateUpdate(float dt) {
  if (targetHandle.id >= 0) {
    Dimension* world = GetWorld();
    WorldObject* target = world ? world->ResolveHandle(targetHandle) : nullptr;
    // A target that no longer resolves, or that the sensors lose, is dropped.
    if (!target || !CanDetect(target, false)) {
      SetTarget(nullptr, true);
    } else if (!suspended_ && mounted && battleStations) {
      AimMount(*target, dt);
    }
  }
  if (thrustPending) ApplyEngineThrust(dt);
}

void Craft::AimMount(WorldObject& target, float dt) {
  Vector aim;
  if (activeWeapon) {
    aim = WorldUnitsBetween(
        target.PredictMotion(GetPosition(), GetWorldVelocity(), activeWeapon, wanderCurrent),
        GetPosition());
  } else if (weaponsHeld) {
    aim = WorldUnitsBetween(target.GetPredictedPosition(8.0f), GetPredictedPosition(2.0f));
  } else {
    aim = WorldUnitsBetween(target.GetPosition(), GetPosition());
  }
  TrackDirection(aim, dt);
}

void Craft::TrackDirection(const Vector& direction, float dt) {
  Vector d = direction;
  d.Rotate(GetWorldRotation().GetInverse());
  float angle = Vector2D{d.GetDotWith(frameRight), d.GetDotWith(frameForward)}.CalculateAngle();
  angle = std::min(std::max(angle, frameAngleLow), frameAngleHigh);
  Rotation aim = mountRotation * Rotation(frameUp, angle - 1.5707964f);
  Vector a(0.0f, 0.0f, 1.0f), b(0.0f, 0.0f, 1.0f);
  a.Rotate(aim);
  // A beam pulls only what lies on its axis: while it holds something the mount also tilts out
  // of its swivel plane, up or down onto the wanted direction.
  if (tractorBeam && tractorBeam->IsHolding()) {
    const float rise = d.GetDotWith(frameUp);
    const float across = std::sqrt(std::max(d.GetSquareLength() - rise * rise, 0.0f));
    const Vector tilted = (a * across + frameUp * rise).GetNormalized();
    if (tilted.GetSquareLength() > 0.0f) {
      aim = aim * Rotation(a.GetCrossWith(tilted), -a.GetAngleTo(tilted));
      a = tilted;
    }
  }
  b.Rotate(direction_);
  const float fraction = a.GetAngleTo(b) / kPi;
  const float step = dt * trackSpeed;
  if (step < fraction) {
    SetDirection(direction_.GetSLInterpolationWith(aim, step / fraction));
  } else {
    SetDirection(aim);
  }
}

void Craft::CallSyncModels(float frameSeconds) {
  // The engines' lines are asked for first: fetched while the models sync, not after.
  for (const CraftComponent* unit : engines) unit->PrefetchSyncLines();
  WorldObject::CallSyncModels(frameSeconds);
  if (!GetWorld()) return;
  for (CraftComponent* unit : engines) {
    // An engine's flame without a virtual call: the engine's first line stays unread.
    if (CraftEngine* engine = AsEngine(unit)) {
      engine->CallSyncModels(frameSeconds);
    } else {
      unit->CallSyncModels(frameSeconds);
    }
  }
  if (!labelShown) return;
  if (Engine* engine = ObjectEngine()) nameLabel.Draw(*engine, *this);
}
