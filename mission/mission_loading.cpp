#include "mission/mission_loading.h"

#include "core/config_block.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "mission/objective.h"

namespace {

void PrintLine(Engine& engine, const String& text) {
  if (engine.console) engine.console->Print(text.GetText());
}

void ReadMissionBlock(Engine& engine, ConfigBlock* block, const char* missionName) {
  const String type = GetBlockType(block);
  if (type == "head") {
    String description("no description available");
    if (block->FindByName("description")) description = GetConfigValue("description", block);
    PrintLine(engine, String("Description: ") + description);
  } else if (type == "objective") {
    auto* objective = new Objective(block, missionName);
    if (!objective->GetParentObjective()) engine.AddObjective(objective);
  }
}

}  // namespace

bool LoadMission(Engine& engine, const char* missionName) {
  const char* name = missionName ? missionName : "";
  PrintLine(engine, String("Loading mission ") + name);
  NamedList<ConfigBlock>* blocks = engine.LoadLabelledBlocks(name);
  if (!blocks || blocks->GetCount() == 0) return false;
  for (const auto* node = blocks->FirstNode(); node; node = node->next) {
    if (node->value) ReadMissionBlock(engine, node->value, name);
  }
  return true;
}
