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
// One game holds at most this many loads of one mission: missions that load themselves or each
// other again and again from their events (a timer, every craft's arrival) would otherwise add
// objectives without end. A campaign loads each of its missions once a game.
constexpr int kMaxLoadsPerGame = 64;

// The loads of a mission that the game's objectives hold, and the first one's first objective.
struct HeldLoads {
  int count = 0;
  Objective* first = nullptr;
};

void CountHeldLoads(Objective* objective, const char* name, HeldLoads& held) {
  if (!objective) return;
  if (objective->GetLoadOf() == name) {
    if (!held.first) held.first = objective;
    ++held.count;
  }
  for (Objective* child : objective->GetSubObjectives()) CountHeldLoads(child, name, held);
}

// True when the game holds as many loads of the mission as it may; the first refusal says so.
bool RefuseAnotherLoad(Engine& engine, const char* name) {
  HeldLoads held;
  for (ObjectivePort* port : engine.objectives) CountHeldLoads(AsObjective(port), name, held);
  if (held.count < kMaxLoadsPerGame) return false;
  if (!held.first->IsLoadRefused()) {
    held.first->SetLoadRefused();
    const String line =
        (String("Mission ") + name + " not loaded: one game loads a mission at most ")
            .ConcatInt(kMaxLoadsPerGame) +
        " times";
    engine.PrintError(line.GetText());
  }
  return true;
}

void PrintLine(Engine& engine, const String& text) {
  if (engine.console) engine.console->Print(text.GetText());
}

void ReadMissionBlock(Engine& engine, ConfigBlock* block, const char* missionName,
                      const std::string& file, int depth, bool& firstObjective) {
  const String type = GetBlockType(block);
  if (type == "head") {
    String description("no description available");
    if (block->FindByName("description")) description = GetConfigValue("description", block);
    PrintLine(engine, String("Description: ") + description);
  } else if (type == "objective") {
    const DataPlace place(file, block);
    auto* objective = new Objective(block, missionName);
    objective->SetMissionDepth(depth);
    if (firstObjective) objective->SetLoadOf(missionName);
    firstObjective = false;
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
  if (RefuseAnotherLoad(engine, name)) return false;
  PrintLine(engine, String("Loading mission ") + name);
  NamedList<ConfigBlock>* blocks = engine.LoadLabelledBlocks(name);
  if (!blocks || blocks->GetCount() == 0) return false;
  const std::string file = ConfigFilePath(name).GetText();
  bool firstObjective = true;
  for (const auto* node = blocks->FirstNode(); node; node = node->next) {
    if (node->value) ReadMissionBlock(engine, node->value, name, file, depth, firstObjective);
  }
  ReadConversations(engine, ShortName(name));
  return true;
}
