// The key names and action names a key-binding file gives the game, as the game reads them: the
// file is loaded with "loadcodes" into a game started headless, for the generated table of key
// names and the documentation's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/bound_actions.h"

namespace docs {

struct NamedCodeRow {
  std::string name;
  std::int32_t code = 0;
};

struct BindingReference {
  std::vector<NamedCodeRow> keys;     // by code; codes the file leaves unnamed are left out
  std::vector<NamedCodeRow> actions;  // in the file's order
};

// Starts the game in scratchFolder (made afresh: anything in it is removed), loads the binding
// file keysFile there and reads the engine's tables.
BindingReference ReadBindingReference(const std::string& scratchFolder,
                                      const std::string& keysFile);

// The key names as a Markdown table: a heading and one row per name.
std::string FormatKeyNameTable(const BindingReference& reference);

// The bindings that the command file bindingsFile makes with the key names of keysFile, as the
// game reads them (a headless start in scratchFolder, made afresh), by action.
std::vector<BoundAction> ReadBoundActions(const std::string& scratchFolder,
                                          const std::string& keysFile,
                                          const std::string& bindingsFile);

// The bound actions by their titles as a Markdown table of actions and their keys, then the
// keys the game answers itself as a second table.
std::string FormatControlsTable(const std::vector<BoundAction>& actions);

}  // namespace docs
