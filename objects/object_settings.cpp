#include "objects/object_settings.h"

#include <memory>

#include "core/named_hash_table.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/input/fixed_keys.h"
#include "object/zobject.h"
#include "objects/object_info.h"

namespace {

std::unique_ptr<NamedHashTable<zObject>> gSharedTable;

}  // namespace

ObjectSettings& GetObjectSettings() {
  static ObjectSettings settings;
  return settings;
}

void RegisterObjectSettings(Engine* engine) {
  // What the module keeps belongs to one Engine's run (tests make an Engine per case): a new
  // Engine starts with an empty shared table, the settings' defaults, and default records that
  // take its default icon when the next object is made.
  gSharedTable = std::make_unique<NamedHashTable<zObject>>(23, false);
  ObjectSettings& s = GetObjectSettings();
  s = ObjectSettings();
  DefaultObjectInfo()->SetIcon(nullptr);
  DefaultSpeakerInfo()->SetIcon(nullptr);
  if (!engine || !engine->console) return;
  Console& console = *engine->console;
  console.RegisterFloatVariable("r_flarecheck", &s.flareCheck);
  console.RegisterFloatVariable("r_maxflarerange", &s.maxFlareRange);
  console.RegisterFloatVariable("r_maxdecalrange", &s.maxDecalRange);
  console.RegisterFloatVariable("r_flaresimplerange", &s.flareSimpleRange);
  console.RegisterFloatVariable("r_damageemitinterval", &s.damageEmitInterval);
  console.RegisterFloatVariable("sys_object_cache_flush", &s.objectCacheFlush);
  console.RegisterFloatVariable("sys_path_rebuild", &s.pathRebuild);
}

// One Engine runs the game (tests make a new one per case): the module works with the running
// one, and with none once it is gone.
Engine* ObjectEngine() { return gEngine; }

NamedHashTable<zObject>* ObjectSharedTable() { return gSharedTable.get(); }

bool IsSkipKeyPressed() {
  Engine* engine = ObjectEngine();
  return engine && engine->WasKeyPressed(FixedKeyCode(FixedKeyId::kSkipScene));
}

Vector WingFormationOffset(std::int32_t n) {
  if (n == 0) return Vector();
  const std::int32_t m = n - 1;
  const float side = m % 2 > 0 ? -1.0f : 1.0f;
  const float row = static_cast<float>(m / 2 + 1);
  return Vector(side, 0.0f, -1.0f) * 5.0f * row;
}
