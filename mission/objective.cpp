// An objective's construction from its block, its tree and its event scripts.
#include "mission/objective.h"

#include <cstring>

#include "core/text_number.h"
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "objects/script_entry.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"

namespace {

constexpr char kEventKeyPrefix[] = "on_";
constexpr std::size_t kEventKeyPrefixLength = sizeof(kEventKeyPrefix) - 1;

// A flag key: set when its value reads as an integer above 0 ("1"; not "0", "" or "yes").
bool FlagOf(ConfigBlock* block, const char* key) {
  return TextToInt(GetConfigValue(key, block)) > 0;
}

bool HasKey(ConfigBlock* block, const char* key) { return block && block->FindByName(key); }

// The campaign's variables: the store and owner of every event script's thread (null outside a
// campaign).
zObject* CampaignStore() { return gEngine ? gEngine->worldSimulation : nullptr; }

}  // namespace

Objective::Objective(ConfigBlock* block, const char* /*missionName*/) {
  SetDefaults();
  if (HasKey(block, "name")) SetName(GetConfigValue("name", block));
  if (HasKey(block, "description")) description_ = GetConfigValue("description", block);
  optional_ = FlagOf(block, "optional");
  open_ = FlagOf(block, "open");
  completed_ = FlagOf(block, "completed");
  if (HasKey(block, "next")) next_ = GetConfigValue("next", block);
  for (const auto* entry = block ? block->FirstNode() : nullptr; entry; entry = entry->next) {
    const char* key = entry->key.GetText();
    if (std::strncmp(key, kEventKeyPrefix, kEventKeyPrefixLength) != 0) continue;
    auto program = std::make_unique<ScriptProgram>();
    ParseScript(program.get(), key, entry->value ? entry->value->GetText() : "");
    SetEventScript(key + kEventKeyPrefixLength, program.get());
    programs_.push_back(std::move(program));
  }
  if (HasKey(block, "script")) LoadGeneralScript(GetConfigValue("script", block));
  // Joined last, once nothing above can stop the construction (a fatal script error), so a
  // parent never keeps an objective that was not made. Only objectives read before this one
  // can be found; an unknown parent leaves this one at the top.
  if (HasKey(block, "parent") && gEngine) {
    if (Objective* parent = AsObjective(gEngine->FindObjective(GetConfigValue("parent", block)))) {
      parent_ = parent;
      parent->AddSubObjective(this);
    }
  }
}

Objective::~Objective() {
  for (const auto& entry : eventScripts_) {
    if (entry->thread && gEngine) gEngine->RemoveRunningScript(entry->thread);
  }
  eventScripts_.clear();
  delete scriptThread_;
  for (Objective* child : subObjectives_) delete child;
}

void Objective::SetDefaults() {
  typeCode = kTypeObjective;
  SetName("unnamed");
  description_ = "unknown objective";
  next_ = "";
  parent_ = nullptr;
  open_ = completed_ = failed_ = optional_ = validated_ = activated_ = false;
}

void Objective::AddSubObjective(Objective* child) { subObjectives_.push_back(child); }

ObjectivePort* Objective::FindByName(const char* wanted) {
  const char* name = wanted ? wanted : "";
  for (Objective* child : subObjectives_) {
    if (std::strcmp(child->GetName(), name) == 0) return child;
    if (ObjectivePort* found = child->FindByName(name)) return found;
  }
  return nullptr;
}

ScriptEntry* Objective::FindEntry(const char* event) const {
  ScriptEntry* found = nullptr;
  for (const auto& entry : eventScripts_) {
    if (entry->name == (event ? event : "")) found = entry.get();
  }
  return found;
}

ScriptThread* Objective::GetEventThread(const char* event) const {
  ScriptEntry* entry = FindEntry(event);
  return entry ? entry->thread : nullptr;
}

void Objective::SetEventScript(const char* event, ScriptProgram* program) {
  ScriptEntry* entry = FindEntry(event);
  if (!entry) {
    if (!program) return;
    auto added = ScriptEntry::Create(event, nullptr, nullptr);
    added->thread = new ScriptThread(CampaignStore(), CampaignStore(), program);
    added->thread->SetObjective(this);
    eventScripts_.push_back(std::move(added));
  } else if (!program) {
    if (gEngine) gEngine->RemoveRunningScript(entry->thread);
    delete entry->thread;
    entry->thread = nullptr;
  } else if (entry->thread) {
    entry->thread->SetScript(program);
  } else {
    entry->thread = new ScriptThread(CampaignStore(), CampaignStore(), program);
    entry->thread->SetObjective(this);
  }
}

void Objective::LoadGeneralScript(const char* text) {
  ScriptProgram* program = gEngine ? gEngine->LoadScriptObject(GetName(), text) : nullptr;
  if (program) scriptThread_ = new ScriptThread(CampaignStore(), this, program);
}
