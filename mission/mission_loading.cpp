#include "mission/mission_loading.h"

#include <cstring>
#include <string>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/data_paths.h"
#include "core/data_place.h"
#include "engine/console/console.h"
#include "engine/console/nesting_depth.h"
#include "engine/core/engine.h"
#include "mission/conversation_reader.h"
#include "mission/objective.h"

namespace {

// A mission whose objectives load missions as they open (one loading itself, or missions loading
// each other) stops at this depth instead of loading once a frame without end.
constexpr int kMaxMissionDepth = 16;

void PrintLine(Engine& engine, const String& text) {
  if (engine.console) engine.console->Print(text.GetText());
}

void ReadMissionBlock(Engine& engine, ConfigBlock* block, const char* missionName,
                      const std::string& file, int depth) {
  const String type = GetBlockType(block);
  if (type == "head") {
    String description("no description available");
    if (block->FindByName("description")) description = GetConfigValue("description", block);
    PrintLine(engine, String("Description: ") + description);
  } else if (type == "objective") {
    const DataPlace place(file, block);
    auto* objective = new Objective(block, missionName);
    objective->SetMissionDepth(depth);
    if (!objective->GetParentObjective()) engine.AddObjective(objective);
  }
}

// The part of the mission name after its first "." ("demo1" of "missions.demo1"; empty when
// there is no ".").
String ShortName(const char* missionName) {
  const char* point = std::strchr(missionName, '.');
  return String(point ? point + 1 : "");
}

// The conversations of "conversations\" + short name + ".ini", when that file exists.
void ReadConversations(Engine& engine, const String& shortName) {
  const String path = ScriptPath() + "conversations\\" + shortName + ".ini";
  if (!FileExists(path.GetText())) return;
  BlockList texts(true);
  LoadConfigBlocks(&texts, path.GetText(), 0);
  const std::string file = std::string("scripts\\conversations\\") + shortName.GetText() + ".ini";
  ConversationReader reader(engine);
  for (const auto* node = texts.FirstNode(); node; node = node->next) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *node->value);
    const DataPlace place(file, &block);
    reader.Read(block);
  }
  reader.Finish();
}

}  // namespace

bool LoadMission(Engine& engine, const char* missionName) {
  const char* name = missionName ? missionName : "";
  const int depth = Objective::OpeningDepth();
  if (depth >= kMaxMissionDepth) {
    engine.PrintError(NestingLimitMessage(String("Mission ") + name, "loaded",
                                          "missions loaded as objectives open", kMaxMissionDepth)
                          .GetText());
    return false;
  }
  PrintLine(engine, String("Loading mission ") + name);
  NamedList<ConfigBlock>* blocks = engine.LoadLabelledBlocks(name);
  if (!blocks || blocks->GetCount() == 0) return false;
  const std::string file = ConfigFilePath(name).GetText();
  for (const auto* node = blocks->FirstNode(); node; node = node->next) {
    if (node->value) ReadMissionBlock(engine, node->value, name, file, depth);
  }
  ReadConversations(engine, ShortName(name));
  return true;
}
