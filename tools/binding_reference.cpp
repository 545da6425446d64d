#include "tools/binding_reference.h"

#include <filesystem>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/input/fixed_keys.h"
#include "engine/input/key_bindings.h"
#include "tools/headless_game.h"

namespace docs {

BindingReference ReadBindingReference(const std::string& scratchFolder,
                                      const std::string& keysFile) {
  const HeadlessGame game(scratchFolder, "");
  std::filesystem::copy_file(keysFile,
                             std::filesystem::path(scratchFolder) / "scripts" / "keys.ini");
  Engine& engine = game.GetEngine();
  engine.ExecuteConsoleCommand("loadcodes(keys.ini)");
  BindingReference reference;
  for (std::int32_t code = 0; code < Engine::kKeyCount; ++code) {
    // A code the file leaves out keeps the engine's placeholder "Keycode N", which the
    // console's "keys" command leaves out too.
    if (engine.keyNames[code].View().starts_with("Keycode")) continue;
    reference.keys.push_back({engine.keyNames[code].GetText(), code});
  }
  for (const ActionEntry* action : engine.actions) {
    if (action) reference.actions.push_back({action->name.GetText(), action->code});
  }
  return reference;
}

std::string FormatKeyNameTable(const BindingReference& reference) {
  std::string text = "## Key names\n\n| Key | Code |\n| --- | --- |\n";
  for (const NamedCodeRow& row : reference.keys) {
    text += "| `" + row.name + "` | " + std::to_string(row.code) + " |\n";
  }
  return text;
}

}  // namespace docs

namespace docs {

std::vector<BoundAction> ReadBoundActions(const std::string& scratchFolder,
                                          const std::string& keysFile,
                                          const std::string& bindingsFile) {
  const HeadlessGame game(scratchFolder, "");
  const std::filesystem::path scripts = std::filesystem::path(scratchFolder) / "scripts";
  std::filesystem::copy_file(keysFile, scripts / "keys.ini");
  std::filesystem::copy_file(bindingsFile, scripts / "bindings.cfg");
  Engine& engine = game.GetEngine();
  engine.ExecuteConsoleCommand("loadcodes(keys.ini)");
  engine.ExecuteConsoleCommand("exec(bindings.cfg)");
  return ListBoundActions(engine);
}

namespace {

std::string ActionTable(const std::vector<BoundAction>& actions) {
  std::string text = "| Action | Keys |\n| --- | --- |\n";
  for (const BoundAction& bound : actions) {
    std::string keys;
    for (const std::string& key : bound.keys) keys += (keys.empty() ? "`" : ", `") + key + "`";
    text += "| " + bound.title + " | " + keys + " |\n";
  }
  return text;
}

}  // namespace

std::string FormatControlsTable(const std::vector<BoundAction>& actions) {
  return ActionTable(actions) + "\nThe keys the game answers itself, whatever the bindings:\n\n" +
         ActionTable(ListFixedKeys());
}

}  // namespace docs
