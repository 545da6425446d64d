// The script language's built-in functions that have a behaviour in the game (those the game's
// subsystems register), for the generated table and the documentation's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace docs {

struct ScriptFunctionRow {
  std::string name;
  std::int32_t id = 0;
};

// Registers the game's subsystems as the executable does and lists the named functions that
// then have a behaviour, in the order of the language's table.
std::vector<ScriptFunctionRow> RegisteredScriptFunctions();

// The table as Markdown: a heading and one row per function.
std::string FormatScriptFunctionTable(const std::vector<ScriptFunctionRow>& rows);

}  // namespace docs
