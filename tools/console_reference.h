// The console's commands and variables as the game registers them, read from a game started
// headless on the null renderer in a scratch folder whose start-up file is empty (so no value
// is changed), for the generated console tables and the documentation's tests.
#pragma once

#include <string>
#include <vector>

namespace docs {

struct ConsoleVariableRow {
  std::string name;
  std::string type;   // "integer", "float" or "text"
  std::string value;  // the value the code gives it, as the console prints it
};

struct ConsoleReference {
  std::vector<std::string> commands;          // in the order the interpreter tries them
  std::vector<ConsoleVariableRow> variables;  // in registration order
};

// Starts the game in scratchFolder (made afresh: anything in it is removed) with an empty
// start-up file, reads its tables and shuts it down again.
ConsoleReference ReadConsoleReference(const std::string& scratchFolder);

// The tables as Markdown: a heading and one row per command, then per variable.
std::string FormatConsoleTables(const ConsoleReference& reference);

}  // namespace docs
