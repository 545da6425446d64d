// docs/console.md against the game's own tables: every command and variable the game registers
// has a row on the page, every row names a registered one, and each variable's type and
// default are the code's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "tools/console_reference.h"

namespace {

// The cells of a table row, trimmed, without the outer bars.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream stream(row.substr(1));
  std::string cell;
  while (std::getline(stream, cell, '|')) {
    const auto first = cell.find_first_not_of(' ');
    const auto last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return cells;
}

// The page's table rows whose first cell is a name in backquotes, by that name.
std::map<std::string, std::vector<std::string>> NamedRows(const std::string& page) {
  std::map<std::string, std::vector<std::string>> rows;
  std::ifstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells = Cells(line);
    const std::string name = cells[0].substr(1, cells[0].size() - 2);
    rows[name] = cells;
  }
  return rows;
}

class DocsReferenceConsole : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const ScratchFolder scratch("docs_console");
    reference_ = docs::ReadConsoleReference(scratch.Path().string());
    rows_ = NamedRows(std::string(OV_DOCS_DIR) + "/console.md");
  }

  static docs::ConsoleReference reference_;
  static std::map<std::string, std::vector<std::string>> rows_;
};

docs::ConsoleReference DocsReferenceConsole::reference_;
std::map<std::string, std::vector<std::string>> DocsReferenceConsole::rows_;

TEST_F(DocsReferenceConsole, GameRegistersCommandsAndVariables) {
  // An empty table would make the checks below pass without looking at anything.
  EXPECT_FALSE(reference_.commands.empty());
  EXPECT_FALSE(reference_.variables.empty());
}

TEST_F(DocsReferenceConsole, PageHasARowForEveryCommand) {
  for (const std::string& name : reference_.commands) {
    EXPECT_TRUE(rows_.count(name)) << "command '" << name << "' is not in docs/console.md";
  }
}

TEST_F(DocsReferenceConsole, PageGivesEveryVariableItsTypeAndDefault) {
  for (const docs::ConsoleVariableRow& variable : reference_.variables) {
    const auto row = rows_.find(variable.name);
    if (row == rows_.end()) {
      ADD_FAILURE() << "variable '" << variable.name << "' is not in docs/console.md";
      continue;
    }
    ASSERT_GE(row->second.size(), 3u) << variable.name;
    EXPECT_EQ(row->second[1], variable.type) << variable.name;
    EXPECT_EQ(row->second[2], variable.value) << variable.name;
  }
}

TEST_F(DocsReferenceConsole, PageNamesOnlyRegisteredCommandsAndVariables) {
  for (const auto& [name, cells] : rows_) {
    bool known = false;
    for (const std::string& command : reference_.commands) known = known || command == name;
    for (const auto& variable : reference_.variables) known = known || variable.name == name;
    EXPECT_TRUE(known) << "docs/console.md lists '" << name << "', which the game does not have";
  }
}

}  // namespace
