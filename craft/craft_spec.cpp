// The craft specification: top-level keys, the shield, weapon-group records, turrets
// ("cannon"), devices, weapons ("shotsource"), scoop and cargo-input points and the cameras on
// the model's helpers. Engines, drives, cargo bays and the tractor beam come with their kinds.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/data_place.h"
#include "core/geometry.h"
#include "core/math_text.h"
#include "core/named_hash_table.h"
#include "core/text_number.h"
#include "craft/craft.h"
#include "craft/craft_flare.h"
#include "craft/kept_for_run.h"
#include "craft/shield_generator.h"
#include "craft/weapon.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "objects/clone_object.h"
#include "objects/model_object.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"

namespace {

constexpr int kHelperPoint = 0;
constexpr int kHelperVector = 1;
// The highest weapon-group number a block may place beyond the groups already there: the group
// array grows to that length (and every clone copies it), so a number such as 2000000000 would
// take gigabytes for nothing the game can show.
constexpr std::int32_t kMaxWeaponGroup = 1023;

const char* ValueOrEmpty(ConfigBlock* block, const char* key) {
  return block && block->FindByName(key) ? GetConfigValue(key, block) : "";
}

bool Has(ConfigBlock* block, const char* key) { return block && block->FindByName(key); }

float FloatOf(ConfigBlock* block, const char* key) {
  return static_cast<float>(TextToFloat(ValueOrEmpty(block, key)));
}

// "|key=value" for every entry with a value, in order.
String BlockText(ConfigBlock* block) {
  std::string text;
  for (block->Rewind(); !block->IsAtEnd(); block->Advance()) {
    const String* value = block->GetCurrent();
    if (!value || value->GetLength() == 0) continue;
    text += "|";
    text += block->GetCurrentKey();
    text += "=";
    text += value->GetText();
  }
  return String(text.c_str());
}

// The sample id of a registered sound of that file (or name); none keeps the field.
void ReadSound(ConfigBlock* block, const char* key, std::int32_t& field) {
  if (!Has(block, key)) return;
  Engine* engine = ObjectEngine();
  SoundDriver* sound = engine ? engine->soundSystem : nullptr;
  if (!sound) return;
  const char* file = ValueOrEmpty(block, key);
  SoundSample* sample = sound->FindSample("", file);
  if (!sample) sample = sound->FindSample(file, "");
  if (sample) field = sample->id;
}

// The configurations of the crafts whose specifications are being read, outermost first. A
// turret or device naming one of them would build the same chain again without end.
std::vector<std::string>& ConfigsBeingBuilt() {
  static std::vector<std::string> chain;
  return chain;
}

// Keeps a configuration on the chain while its specification is read.
class ConfigChainEntry {
 public:
  explicit ConfigChainEntry(const char* config) { ConfigsBeingBuilt().emplace_back(config); }
  ~ConfigChainEntry() { ConfigsBeingBuilt().pop_back(); }
  ConfigChainEntry(const ConfigChainEntry&) = delete;
  ConfigChainEntry& operator=(const ConfigChainEntry&) = delete;
};

// Whether the part's block names a configuration being built higher up (file names are not
// case-sensitive); the console then tells which block of which file is left out.
bool NamesConfigBeingBuilt(ConfigBlock* block, const char* kind, const String& name) {
  if (!Has(block, "config")) return false;
  const std::string_view wanted = ValueOrEmpty(block, "config");
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const auto same = [&](const std::string& config) {
    return std::ranges::equal(config, wanted, {}, lower, lower);
  };
  const std::vector<std::string>& chain = ConfigsBeingBuilt();
  if (std::ranges::none_of(chain, same)) return false;
  PrintConsoleWarning((std::string(kind) + " \"" + name.GetText() + "\" in " + chain.back() +
                       " names " + std::string(wanted) +
                       ", a craft already being built: the part is left out")
                          .c_str());
  return true;
}

// The box names the helper's kind, then the helper, its model file and the craft's file.
[[noreturn]] void HelperTypeError(int kind, const char* helper, const ModelObject& model,
                                  const char* config) {
  static const char* const kKinds[] = {"point", "vector", "box", "camera", "sphere"};
  const bool known = kind == 0 || (kind >= 2 && kind <= 4);
  const std::string text = std::string(known ? kKinds[kind] : "sphere") + " (the helper \"" +
                           helper + "\" of the model " + model.GetFile().GetText() + ", named in " +
                           ConfigFilePath(config).GetText() + ")";
  MessageBoxA(nullptr, text.c_str(),
              known ? "Helper type error / expecting vector" : "Helper type error / ouch", 0);
  plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
}

}  // namespace

void Craft::LoadSpecification() {
  const ConfigChainEntry building(ValueOrEmpty(GetConfig(), "config"));
  ReadTopLevelKeys();
  // The blocks are taken first: building sub-crafts may walk the same cached list.
  std::vector<ConfigBlock*> blocks;
  if (configBlocks) {
    for (const auto* node = configBlocks->FirstNode(); node; node = node->next) {
      if (node->value) blocks.push_back(node->value);
    }
  }
  for (ConfigBlock* block : blocks) {
    const DataPlace place(DottedName{configName.GetText()}, block);
    const String type(ValueOrEmpty(block, "type"));
    const String name(ValueOrEmpty(block, "name"));
    if (type == "info" && std::strncmp(name.GetText(), "weapon-group-", 13) == 0) {
      ReadWeaponGroup(block, name);
    } else if (type == "object" && name.GetLength() > 0) {
      ReadObjectBlock(block, name);
    }
  }
  AddCameras();
  AddWeaponsOf(this);
}

void Craft::ReadTopLevelKeys() {
  ConfigBlock* own = GetConfig();
  if (Has(own, "anglehighlimit")) angleHighLimit = FloatOf(own, "anglehighlimit");
  if (Has(own, "anglelowlimit")) angleLowLimit = FloatOf(own, "anglelowlimit");
  frameAngleLow = angleLowLimit;
  frameAngleHigh = angleHighLimit;
  if (Has(own, "track-speed")) trackSpeed = FloatOf(own, "track-speed");
  if (Has(own, "shield")) {
    shieldGenerator = new ShieldGenerator();
    shieldGenerator->SetCapacity(FloatOf(own, "shield"));
    if (Has(own, "shield-recharge"))
      shieldGenerator->SetRechargeTime(FloatOf(own, "shield-recharge"));
    if (Has(own, "shield-color"))
      shieldGenerator->SetColor(ParseColorOrWhite(ValueOrEmpty(own, "shield-color")));
    shieldGenerator->SetBalance(-1.0f);
    shieldGenerator->SetParent(this);
  }
  if (Has(own, "tractorbeam")) AddTractorBeam(ValueOrEmpty(own, "tractorbeam"));
  ReadDriveKeys();
  if (Has(own, "player-controllable"))
    playerControllable = TextToInt(ValueOrEmpty(own, "player-controllable")) > 0;
  if (Has(own, "player-dockable"))
    playerDockable = TextToInt(ValueOrEmpty(own, "player-dockable")) > 0;
  if (Has(own, "turn-rate")) turnRate = FloatOf(own, "turn-rate");
  SetRank(Has(own, "rank") ? FloatOf(own, "rank") : GetRadius() / 100000.0f);
  if (Has(own, "max-sublight-velocity"))
    maxSublightVelocity = FloatOf(own, "max-sublight-velocity");
  if (Has(own, "agility")) SetAgility(FloatOf(own, "agility"));
  ReadSound(own, "engine-sfx", engineSound);
  ReadSound(own, "alarm-sfx", alarmSound);
  ReadSound(own, "idle-sfx", idleSound);
  ReadSound(own, "afterburner-sfx", afterburnerSound);
  if (Has(own, "visual-range")) visualRange = FloatOf(own, "visual-range");
  if (Has(own, "hydrogen-fuel")) hydrogen = hydrogenMax = FloatOf(own, "hydrogen-fuel");
  if (Has(own, "dilithium-fuel")) dilithium = dilithiumMax = FloatOf(own, "dilithium-fuel");
  if (Has(own, "transmitter-power")) transmitterPower = FloatOf(own, "transmitter-power") * 1000.0f;
  std::vector<CraftFlare> read;
  for (const auto* node = own ? own->FirstNode() : nullptr; node; node = node->next) {
    if (node->key != "flare" || !node->value) continue;
    // "point|col=...|int=...": the point's name is the first piece.
    const std::string_view settings = node->value->View();
    read.push_back({std::string(settings.substr(0, settings.find('|'))),
                    PointLightSettings::Read(node->value->GetText())});
  }
  if (!read.empty()) flares = std::make_shared<const std::vector<CraftFlare>>(std::move(read));
  if (Has(own, "refl")) flareReflections = TextToInt(ValueOrEmpty(own, "refl")) > 0;
  if (Has(own, "activation-time")) {
    SetBattleStations(false, 0);
    activationTimer = 0.0f;
    activationTime = FloatOf(own, "activation-time");
  }
}

void Craft::ReadWeaponGroup(ConfigBlock* block, const String& name) {
  String key = name;
  if (Has(block, "id")) key = key + "-" + ValueOrEmpty(block, "id");
  NamedHashTable<zObject>* table = ObjectSharedTable();
  zObject* record = table ? table->FindByName(key.GetText()) : nullptr;
  if (!record) {
    auto* info = KeepForRun(new ObjectInfo());
    info->Load(block);
    if (table) table->Add(info, key.GetText());
    record = info;
  }
  const std::int32_t n = TextToInt(name.GetText() + 13);
  auto* info = static_cast<ObjectInfo*>(record);
  const auto count = static_cast<std::int32_t>(weaponGroups.size());
  if (count == 0 || n < 0 || n == count + 1) {
    weaponGroups.push_back(info);
  } else if (n <= count) {
    weaponGroups.insert(weaponGroups.begin() + n, info);
  } else if (n > kMaxWeaponGroup) {
    PrintConsoleWarning(("Weapon group " + std::to_string(n) + " (\"" + name.GetText() +
                         "\") is above " + std::to_string(kMaxWeaponGroup) +
                         ": the block is left out")
                            .c_str());
  } else {
    weaponGroups.resize(static_cast<std::size_t>(n) + 1, nullptr);
    weaponGroups[static_cast<std::size_t>(n)] = info;
  }
}

void Craft::ReadObjectBlock(ConfigBlock* block, const String& name) {
  const String subtype(ValueOrEmpty(block, "subtype"));
  RenderHelper* helper = FindHelper(name.GetText());
  if (subtype == "cannon") {
    AddCannon(block, name);
  } else if (subtype == "cargobay") {
    AddCargoBay(block, name);
  } else if (subtype == "scoop-point" || subtype == "cargo-input-point") {
    if (!helper || helper->GetKind() != kHelperPoint) return;
    const bool scoop = subtype == "scoop-point";
    std::int32_t& count = scoop ? scoopPointCount : cargoInputPointCount;
    Vector* points = scoop ? scoopPoints : cargoInputPoints;
    // Room for four of each: a fifth is ignored.
    if (count >= 4) return;
    points[count++] = helper->GetPosition();
  } else if (subtype == "engine") {
    AddEngine(name, BlockText(block));
  } else if (subtype == "device") {
    if (helper && helper->GetKind() == kHelperVector) AddDevice(block, name, helper);
  } else if (subtype == "shotsource") {
    if (helper && helper->GetKind() == kHelperVector) AddShotSource(block, name, helper);
  }
}

void Craft::AddShotSource(ConfigBlock* block, const String& name, RenderHelper* helper) {
  // The block name runs straight into the block text; a "group" entry overrides group 0.
  const String text = name + BlockText(block);
  const Vector at = helper->GetPosition();
  const Vector d = helper->GetDirection();
  new Weapon(text.GetText(), this, at.x, at.y, at.z, d.x, d.y, d.z, 0);
}

void Craft::AddCannon(ConfigBlock* block, const String& name) {
  // A turret is a part of the first model: a craft without a model has none to split off.
  if (models_.empty() || !models_[0]) return;
  if (NamesConfigBeingBuilt(block, "Cannon", name)) return;
  const String text = BlockText(block);
  Vector base, axis;
  ModelObject* model = ModelObject::Build(name.GetText(), models_[0], base, axis);
  auto* turret = new Craft(name.GetText(), text.GetText(), model);
  turret->SetName(name.GetText());
  turret->SetFullName("");
  turret->zObject::SetParent(this);
  turret->SetAlignToParent(true);
  if (Has(block, "parent-composite"))
    turret->parentComposite = TextToInt(ValueOrEmpty(block, "parent-composite")) != 0;
  turret->SetReferenceFrame(axis, Vector(0.0f, 0.0f, 1.0f));
  turret->SetMountedMode(true);
  turret->mountedMode = 1;
  turret->SetDirection(mountRotation);
  turret->SetPosition(Position::AddVector(turret->GetPositionRef(), base));
}

void Craft::AddDevice(ConfigBlock* block, const String& name, RenderHelper* helper) {
  const String text = BlockText(block);
  String key("device-");
  if (Has(block, "config")) key = key + ValueOrEmpty(block, "config");
  Engine* engine = ObjectEngine();
  zObject* prototype = engine ? engine->FindNamedEntry(key.GetText()) : nullptr;
  if (!prototype) {
    if (NamesConfigBeingBuilt(block, "Device", name)) return;
    prototype = KeepForRun(new Craft(name.GetText(), text.GetText(), nullptr));
    if (engine) engine->AddNamedEntry(prototype, key.GetText());
  }
  Craft* device = AsCraftObject(CloneObject(prototype, this));
  if (!device) return;
  // The clone carries the prototype's name: each device takes its own block's, so two devices
  // of one kind on a craft (the carrier's two tractor arms) stay apart by name.
  device->SetName(name.GetText());
  device->SetFullName(device->GetTypeName().GetText());
  device->SetAlignToParent(true);
  const Vector v = helper->GetDirection();
  Vector up = v.GetDotWith(Vector(0.0f, 1.0f, 0.0f)) > 0.0f ? Vector(0.0f, 0.0f, 1.0f)
                                                            : Vector(0.0f, 0.0f, -1.0f);
  up = up.GetCrossWith(v).GetCrossWith(v);
  device->SetReferenceFrame(v, -up);
  device->mountRotation = RotationBetween(up, v);
  device->SetMountedMode(true);
  device->SetPosition(Position::AddVector(device->GetPositionRef(), helper->GetPosition()));
}

void Craft::AddCameras() {
  for (ModelObject* model : models_) {
    RenderIterator<RenderHelper>* helpers = model ? model->GetHelperIterator() : nullptr;
    if (!helpers) continue;
    for (; !helpers->AtEnd(); helpers->Next()) {
      RenderHelper* helper = helpers->Current();
      const char* helperName = helper->GetName();
      if (std::strncmp(helperName, "camera_", 7) != 0) continue;
      // "camera_1 x=0": the name is the first 8 characters, the configuration from the 10th.
      const std::string full(helperName);
      const std::string cameraName = full.substr(0, 8);
      const std::string configText = full.size() > 9 ? full.substr(9) : std::string();
      if (helper->GetKind() != kHelperVector) {
        HelperTypeError(helper->GetKind(), helperName, *model, configName.GetText());
      }
      auto* camera = new WorldObject(cameraName.c_str(), configText.c_str());
      camera->SetParent(this);
      const Vector d = helper->GetDirection();
      Vector v = d;
      v.Rotate(Rotation(0.0f, 0.2f, 0.0f));
      camera->SetDirection(RotationBetween(-d, d.GetCrossWith(v)));
      camera->SetPosition(Position::AddVector(camera->GetPositionRef(), helper->GetPosition()));
    }
    helpers->Delete(1);
  }
}
