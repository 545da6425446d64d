// Loadouts: the crafts a carrier holds docked when it is placed, described by "loadout" blocks
// of the carrier's own configuration file. Every loaded craft is a clone of one prototype per
// craft block, shared by every carrier through the Engine's named table.
#include <string>
#include <vector>

#include "ai/ai_mind.h"
#include "core/config_block.h"
#include "core/text_number.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "engine/console/count_bound.h"
#include "engine/core/engine.h"
#include "objects/clone_object.h"
#include "objects/object_settings.h"
#include "script/script_thread.h"

namespace {

// The value of the key, or the fallback when the block has none.
std::string Read(ConfigBlock* block, const char* key, const char* fallback) {
  return block->FindByName(key) ? GetConfigValue(key, block) : fallback;
}

// The prototypes live for the whole run: the Engine's table only names them.
Craft* KeepPrototype(Craft* prototype) {
  static auto* prototypes = new std::vector<Craft*>();
  prototypes->push_back(prototype);
  return prototype;
}

Craft* PrototypeFor(const std::string& craftBlock, const std::string& fullStem,
                    const char* loadoutName) {
  Engine* engine = ObjectEngine();
  const std::string key = "craft-" + craftBlock;
  if (zObject* found = engine ? engine->FindNamedEntry(key.c_str()) : nullptr) {
    return AsCraftObject(found);
  }
  const std::string config = "fullname=" + fullStem + "|config=" + craftBlock;
  Craft* prototype = KeepPrototype(new Craft(loadoutName, config.c_str(), nullptr));
  if (engine) engine->AddNamedEntry(prototype, key.c_str());
  return prototype;
}

}  // namespace

void Craft::LoadLoadout(const char* loadoutName) {
  if (!configBlocks || !loadoutName) return;
  std::vector<ConfigBlock*> blocks;
  for (const auto* node = configBlocks->FirstNode(); node; node = node->next) {
    if (node->value) blocks.push_back(node->value);
  }
  for (ConfigBlock* block : blocks) {
    if (Read(block, "type", "") != "loadout" || Read(block, "name", "") != loadoutName) continue;
    const std::string craftBlock = Read(block, "craft", "");
    const std::string countText = Read(block, "count", "0");
    const std::int32_t count = TextToInt(countText.c_str());
    if (craftBlock.empty() || count < 1) continue;
    if (count > kMaxMadePerLine) {
      if (Engine* engine = ObjectEngine()) {
        engine->PrintError(
            CountBoundMessage(String("Craft file ") + configName + ", loadout " + loadoutName,
                              String("count=") + countText.c_str(), kMaxMadePerLine,
                              "crafts per line")
                .GetText());
      }
      continue;
    }
    const std::string stem = Read(block, "craft_name", "drone");
    const std::string fullStem = Read(block, "craft_fullname", "Drone");
    Craft* prototype = PrototypeFor(craftBlock, fullStem, loadoutName);
    if (!prototype) continue;
    // The behaviour script every craft's mind runs (none: a thread without a script).
    const std::string behaviour = Read(block, "craft_ai", "");
    Engine* engine = ObjectEngine();
    ScriptProgram* script =
        behaviour.empty() || !engine ? nullptr : engine->LoadScriptObject(behaviour.c_str(), "");
    for (std::int32_t i = 1; i <= count; ++i) {
      Craft* craft = AsCraftObject(CloneObject(prototype, nullptr));
      if (!craft) continue;
      craft->SetName((stem + std::to_string(i)).c_str());
      craft->SetFullName((fullStem + " " + std::to_string(i)).c_str());
      craft->SetNumberOrAdd("is_slave", 1.0);
      craft->SetNumberOrAdd("master_id", static_cast<double>(GetId()));
      auto* mind = new AIMind(craft);
      craft->aiMind = mind;
      mind->SetScriptThread(new ScriptThread(nullptr, craft, script));
      craft->SetAffiliation(currentAffiliation);
      DockIntoFirstBay(craft);
      // A craft no bay takes would stand nowhere: it is not kept. The rest of the block are its
      // twins, which no bay takes either: a huge count ends here instead of building them all.
      if (!craft->GetDockEntry()) {
        DeleteObjectTree(craft);
        break;
      }
    }
  }
}
