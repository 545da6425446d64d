#include "core/class_registry.h"

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/named_hash_table.h"

namespace {

constexpr std::int32_t kClassCacheBuckets = 128;

NamedHashTable<String>& ClassNameCache() {
  static NamedHashTable<String> cache(kClassCacheBuckets, true);
  return cache;
}

}  // namespace

String GetClassName(const char* dottedName) {
  const char* name = dottedName ? dottedName : "";
  auto& cache = ClassNameCache();
  if (const String* known = cache.FindByName(name)) return *known;

  String className("");
  BlockList blocks(true);
  LoadConfigFile(&blocks, name);
  blocks.Rewind();
  if (const String* first = blocks.GetCurrent()) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *first);
    if (const String* value = block.FindByName("class")) className = value->GetText();
  }
  cache.Add(new String(className), name);
  return className;
}

String GetTypeDescription(const String& type) {
  static constexpr const char* kDescriptions[][2] = {
      {"gameobject", "game object specification"},
      {"craft", "craft specification"},
      {"craft-engine", "craft engine specification"},
      {"system", "zEngine system"},
      {"particlesource", "particle source specification"},
      {"shotsource", "weapon specification"},
      {"planet", "planet specification"},
      {"scene", "scene default state script"},
      {"affiliation", "affiliation specification"},
  };
  for (const auto& [value, description] : kDescriptions) {
    if (type == value) return String(description);
  }
  return String("unknown");
}
