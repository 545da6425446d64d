// docs/console.md against the game's own tables: every command and variable the game registers
// has a row on the page, every row names a registered one, and each variable's type and
// default are the code's; the page's example runs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "doc_pages.h"
#include "engine/console/console.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "platform/win/messagebox.h"
#include "scratch_folder.h"
#include "tools/console_reference.h"
#include "tools/headless_game.h"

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
    rows_ = NamedRows(DocsPage("console.md"));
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

// The page's opening example, run as it says (a command file run by exec), prints no error or
// warning and sets what it sets.
TEST(DocsReferenceConsoleExample, CommandFileRunsAsThePageSays) {
  std::vector<std::string> boxes;
  plat::win::SetMessageBoxHook([&boxes](const char* caption, const char* text) {
    boxes.push_back(caption + (": " + std::string(text)));
  });
  const ScratchFolder scratch("docs_console_example");
  const docs::HeadlessGame game(scratch.Path().string(), "");
  std::ofstream(scratch.Path() / "scripts" / "mysettings.cfg")
      << FencedExample(DocsPage("console.md"), "```console");
  Engine& engine = game.GetEngine();
  Console& console = *engine.console;
  const std::int32_t first = console.GetLineCount();
  engine.ExecuteConsoleCommand("exec(mysettings.cfg)");

  bool echoed = false;
  for (std::int32_t i = first; i < console.GetLineCount(); ++i) {
    const ConsoleLine& line = console.GetLine(i);
    const std::string text = line.text.GetText();
    echoed = echoed || text == "Applying my settings";
    const auto colored = [&line](const Color& color) {
      return line.color.r == color.r && line.color.g == color.g && line.color.b == color.b;
    };
    EXPECT_FALSE(colored(kConsoleRed) || colored(kConsoleOrange))
        << "error or warning line: " << text;
  }
  EXPECT_TRUE(echoed);
  EXPECT_STREQ(console.GetVariableText("vid_glowamount").GetText(), "0.50");
  EXPECT_STREQ(console.GetVariableText("kb_repeat").GetText(), "0.40");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  plat::win::SetMessageBoxHook({});
}

}  // namespace
