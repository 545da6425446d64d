#include "tools/script_reference.h"

#include "app/game_factories.h"
#include "engine/ports/factories.h"
#include "script/call_dispatch.h"
#include "script/lexicon.h"

namespace docs {

std::vector<ScriptFunctionRow> RegisteredScriptFunctions() {
  const EngineFactories saved = Factories();
  RegisterGameFactories();
  std::vector<ScriptFunctionRow> rows;
  for (const auto& [name, id] : ScriptFunctionNames()) {
    if (GetScriptFunctionHandler(id)) rows.push_back({std::string(name), id});
  }
  Factories() = saved;
  return rows;
}

std::string FormatScriptFunctionTable(const std::vector<ScriptFunctionRow>& rows) {
  std::string text = "## Script functions\n\n| Function | Id |\n| --- | --- |\n";
  for (const ScriptFunctionRow& row : rows) {
    text += "| `" + row.name + "` | " + std::to_string(row.id) + " |\n";
  }
  return text;
}

}  // namespace docs
