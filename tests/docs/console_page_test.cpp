// docs/console.md against the game's own tables: every command and variable the game registers
// has a row on the page, every row names a registered one, and each variable's type and
// default are the code's; the page's example runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "console_lines.h"
#include "doc_pages.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "platform/win/messagebox.h"
#include "scratch_folder.h"
#include "tools/console_reference.h"
#include "tools/headless_game.h"

namespace {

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

  const std::vector<std::string> lines = ConsoleLinesSince(console, first);
  const bool echoed = std::find(lines.begin(), lines.end(), "Applying my settings") != lines.end();
  EXPECT_EQ(ProblemLines(lines), std::vector<std::string>());
  EXPECT_TRUE(echoed);
  EXPECT_STREQ(console.GetVariableText("vid_glowamount").GetText(), "0.50");
  EXPECT_STREQ(console.GetVariableText("kb_repeat").GetText(), "0.40");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  plat::win::SetMessageBoxHook({});
}

}  // namespace
