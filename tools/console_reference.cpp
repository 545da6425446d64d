#include "tools/console_reference.h"

#include <filesystem>
#include <fstream>

#include "app/game_factories.h"
#include "core/data_paths.h"
#include "engine/console/console.h"
#include "engine/console/console_commands.h"
#include "engine/core/engine.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "engine/ports/factories.h"
#include "platform/fs/fs.h"
#include "platform/win/options.h"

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
  const std::filesystem::path scripts = std::filesystem::path(scratchFolder) / "scripts";
  std::filesystem::remove_all(scratchFolder);
  std::filesystem::create_directories(scripts);
  std::ofstream(scripts / "autoexec.cfg").close();

  const plat::Options saved = plat::CurrentOptions();
  const std::string savedDirectory = plat::fs::CurrentDirectory();
  plat::Options options;
  options.renderer = "null";
  options.headless = true;
  options.audio = "none";
  options.dataDir = scratchFolder;
  plat::CurrentOptions() = options;
  plat::ApplyOptions(options);
  RegisterGameFactories();
  InitGame();

  ConsoleReference reference;
  for (const char* name : ConsoleCommandNames()) reference.commands.emplace_back(name);
  const ConsoleVariables& variables = gEngine->console->GetVariables();
  for (std::int32_t i = 0; i < variables.GetCount(); ++i) {
    const ConsoleVariable& variable = *variables.GetAt(i);
    reference.variables.push_back({variable.name.GetText(), TypeName(variable.type),
                                   ConsoleVariables::FormatValue(variable).GetText()});
  }

  ShutdownGame();
  Factories() = EngineFactories();
  plat::CurrentOptions() = saved;
  plat::fs::SetCurrentDirectory(savedDirectory);
  SetBaseDataDirectory("");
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
