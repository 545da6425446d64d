#include "tools/console_reference.h"

#include "engine/console/console.h"
#include "engine/console/console_commands.h"
#include "engine/core/engine.h"
#include "tools/headless_game.h"

namespace docs {

namespace {

const char* TypeName(std::int32_t type) {
  switch (type) {
    case ConsoleVariable::kInteger:
      return "integer";
    case ConsoleVariable::kFloat:
      return "float";
    case ConsoleVariable::kText:
      return "text";
    default:
      return "unknown";
  }
}

}  // namespace

ConsoleReference ReadConsoleReference(const std::string& scratchFolder) {
  // An empty start-up file: nothing changes a value, and the start reports no missing file.
  const HeadlessGame game(scratchFolder, "");
  ConsoleReference reference;
  for (const char* name : ConsoleCommandNames()) reference.commands.emplace_back(name);
  const ConsoleVariables& variables = game.GetEngine().console->GetVariables();
  for (std::int32_t i = 0; i < variables.GetCount(); ++i) {
    const ConsoleVariable& variable = *variables.GetAt(i);
    reference.variables.push_back({variable.name.GetText(), TypeName(variable.type),
                                   ConsoleVariables::FormatValue(variable).GetText()});
  }

  return reference;
}

std::string FormatConsoleTables(const ConsoleReference& reference) {
  std::string text = "## Commands\n\n| Command |\n| --- |\n";
  for (const std::string& name : reference.commands) text += "| `" + name + "` |\n";
  text += "\n## Variables\n\n| Variable | Type | Default |\n| --- | --- | --- |\n";
  for (const ConsoleVariableRow& row : reference.variables) {
    text += "| `" + row.name + "` | " + row.type + " | " + row.value + " |\n";
  }
  return text;
}

}  // namespace docs
