// A craft's engines and drives: what the specification makes of "autopilot", "hyperdrive" and
// the engine blocks, the throttle handed to the engines, the engine sound, the flame fed by
// turning, the drives' updates and scene, their copies and their deletion.
#include <cmath>
#include <cstring>
#include <string>

#include "core/config_block.h"
#include "craft/autopilot_drive.h"
#include "craft/craft.h"
#include "craft/craft_engine.h"
#include "craft/hyperdrive.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "objects/clone_object.h"
#include "objects/object_settings.h"

namespace {

// "config=" and the value when it is longer than one character ("autopilot=1" has none).
std::string DriveConfigText(ConfigBlock* own, const char* key) {
  const std::string value = GetConfigValue(key, own);
  return value.size() > 1 ? "config=" + value : std::string();
}

}  // namespace

void Craft::ReadDriveKeys() {
  ConfigBlock* own = GetConfig();
  if (!own) return;
  if (own->FindByName("autopilot")) {
    autopilotDrive = new AutopilotDrive("autopilot", DriveConfigText(own, "autopilot").c_str());
    autopilotDrive->SetParent(this);
  }
  if (own->FindByName("hyperdrive")) {
    hyperdriveUnit = new Hyperdrive("hyperdrv", DriveConfigText(own, "hyperdrive").c_str());
    hyperdriveUnit->SetParent(this);
  }
}

void Craft::AddEngine(const String& name, const String& blockText) {
  auto* engine = new CraftEngine(name.GetText(), blockText.GetText(), name.GetText());
  engine->SetParent(this);
  engines.push_back(engine);
}

void Craft::ApplyThrottle(float dt) {
  const float level = afterburnerLevel != 0.0f ? afterburnerLevel : throttle;
  SetEngineThrust(level * maxSublightVelocity, dt);
}

void Craft::SetEngineThrust(float value, float flag) {
  // Every engine held the craft still last time (and nothing woke them since): while the craft
  // stands still (a velocity of the very bits they store, a nose in a true direction) and no speed
  // is asked, each would answer the same, reading only the craft.
  if (stillEngines != 0 && stillEngines == engines.size()) {
    const Vector zero(0.0f, 0.0f, 0.0f);
    if (std::memcmp(&velocity_, &zero, sizeof zero) == 0 && value < 0.0001f &&
        !(afterburnerLevel > 0.0f) && std::fabs(velocity_.GetDotWith(GetForwardAxis())) == 0.0f) {
      // As the engines' steps would, through GetVelocityRef.
      Stir();
      return;
    }
  }
  bool still = true;
  for (CraftComponent* unit : engines) {
    CraftEngine* engine = AsEngine(unit);
    still = engine ? engine->SetThrust(value, flag) && still : false;
  }
  const std::uint8_t count =
      still && engines.size() <= 255 ? static_cast<std::uint8_t>(engines.size()) : 0;
  if (stillEngines != count) stillEngines = count;
}

void Craft::FeedEngineFlames() {
  // Turning shows in the flames of the engines that may brake (none: nothing to measure).
  if (engines.empty()) return;
  const float angle = velocity_.GetAngleTo(lastVelocity);
  for (CraftComponent* unit : engines) {
    if (CraftEngine* engine = AsEngine(unit)) engine->AccumulateThrust(-(angle * 100.0f));
  }
}

void Craft::PlayEngineSound() {
  Engine* engine = ObjectEngine();
  SoundDriver* sound = engine ? engine->activeSoundDriver : nullptr;
  if (suspended_ || parent || engines.empty() || !engineSound || !sound || inHyperspace ||
      hydrogen <= 0.0f) {
    return;
  }
  std::int32_t sample = engineSound;
  if (afterburnerLevel > 0.0f && afterburnerSound) sample = afterburnerSound;
  sound->PlaySample3D(sample, GetId(), GetPosition(), GetWorldVelocity(), 0.5f * throttle + 0.1f,
                      1.0f);
}

void Craft::UpdateDrives(float dt) {
  if (autopilotDrive) autopilotDrive->Update(dt);
  if (hyperdriveUnit) hyperdriveUnit->Update(dt);
}

void Craft::UpdateEngines(float dt) {
  bool resting = true;
  for (CraftComponent* unit : engines) {
    unit->Update(dt);
    const CraftEngine* engine = AsEngine(unit);
    resting = resting && engine && engine->AtRest();
  }
  restingEngines = resting ? static_cast<std::int32_t>(engines.size()) : -1;
}

void Craft::ApplyEngineThrust(float dt) {
  thrustPending = false;
  for (CraftComponent* unit : engines) unit->LateUpdate(dt);
}

void Craft::AdoptDriveScenes() {
  if (autopilotDrive) autopilotDrive->AdoptOwnerScene();
  if (hyperdriveUnit) hyperdriveUnit->AdoptOwnerScene();
}

void Craft::CloneDrives(Craft* other) {
  DeleteDrives();
  // Each copied engine adds its thrust to this craft's sums when it first loads.
  for (CraftComponent* unit : other->engines) {
    if (CraftEngine* engine = AsEngine(CloneObject(unit, this))) engines.push_back(engine);
  }
  if (other->autopilotDrive) {
    autopilotDrive = AsAutopilotDrive(CloneObject(other->autopilotDrive, this));
  }
  if (other->hyperdriveUnit) {
    hyperdriveUnit = AsHyperdrive(CloneObject(other->hyperdriveUnit, this));
  }
}

void Craft::DeleteDrives() {
  for (CraftComponent* engine : engines) delete engine;
  engines.clear();
  delete autopilotDrive;
  autopilotDrive = nullptr;
  delete hyperdriveUnit;
  hyperdriveUnit = nullptr;
}
