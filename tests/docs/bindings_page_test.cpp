// docs/bindings.md against the game: its table of key names is exactly the names the bundled
// binding file gives the game, with their codes, and its example binds as the page says.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console_lines.h"
#include "doc_pages.h"
#include "engine/core/engine.h"
#include "platform/win/messagebox.h"
#include "scratch_folder.h"
#include "tests/support/test_paths.h"
#include "tools/binding_reference.h"
#include "tools/headless_game.h"

namespace {

// The tests for the controls, key names and actions read the bundled binding files through the
// docs tools in a scratch folder and compare the result with a table in a page. The key and action
// tests compare both ways: each name found is erased from the page's rows, so whatever remains is
// a name the game lacks. The last test instead runs the page's example in a headless game and
// judges it by the console lines printed.
const std::string kKeysFile = testpaths::SourceDir() + "/game/scripts/keys.ini";
const std::string kBindingsFile = testpaths::SourceDir() + "/game/scripts/bindings.cfg";

// README's key table stands between these lines, as the table tool prints it.
TEST(DocsReferenceBindings, ReadmeControlsTableIsWhatTheToolPrints) {
  const ScratchFolder scratch("docs_controls");
  const std::vector<BoundAction> actions =
      docs::ReadBoundActions(scratch.Path().string(), kKeysFile, kBindingsFile);
  ASSERT_FALSE(actions.empty());
  // Every binding line of the file is in the table once.
  std::ifstream bindings(kBindingsFile);
  std::size_t bindLines = 0;
  // The comparison adds 0 or 1, so only lines that start with "bind(" in the first column count;
  // an indented one does not.
  for (std::string line; std::getline(bindings, line);) bindLines += line.starts_with("bind(");
  std::size_t keys = 0;
  // One action may have several keys: two actions with 2 and 1 keys stand for 3 bind lines.
  for (const BoundAction& action : actions) keys += action.keys.size();
  EXPECT_EQ(keys, bindLines);

  std::ifstream file(testpaths::SourceDir() + "/README.md");
  const std::string readme{std::istreambuf_iterator<char>(file), {}};
  // The marker's own line end is part of the search text, so the compared text starts on the next
  // line.
  const std::string begin = "<!-- controls table -->\n";
  const std::size_t from = readme.find(begin);
  const std::size_t to = readme.find("<!-- end of controls table -->");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // With the 24-character marker at 100 and the end marker at 500, this takes 376 characters from
  // 124. The line end added before the table is the blank line under the marker.
  EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()),
            "\n" + docs::FormatControlsTable(actions) + "\n")
      << "README's key table differs from build/docs/controls.md (make_reference_tables)";
}

TEST(DocsReferenceBindings, KeyNameTableIsTheBindingFilesNames) {
  const ScratchFolder scratch("docs_bindings");
  const docs::BindingReference reference =
      docs::ReadBindingReference(scratch.Path().string(), kKeysFile);
  ASSERT_FALSE(reference.keys.empty());
  auto rows = NamedRows(DocsPage("bindings.md"), "## Key names");
  for (const docs::NamedCodeRow& key : reference.keys) {
    const auto row = rows.find(key.name);
    if (row == rows.end()) {
      // A missing name is reported and the loop goes on, so one run lists them all.
      ADD_FAILURE() << "key '" << key.name << "' is not in docs/bindings.md";
      continue;
    }
    // Cell 0 is the name in its backquotes and cell 1 the code: "| `X` | 12 |" gives two cells.
    ASSERT_GE(row->second.size(), 2u) << key.name;
    EXPECT_EQ(row->second[1], std::to_string(key.code)) << key.name;
    rows.erase(row);
  }
  for (const auto& [name, cells] : rows) {
    ADD_FAILURE() << "docs/bindings.md lists key '" << name << "', which keys.ini does not name";
  }
}

TEST(DocsReferenceBindings, ActionTableIsTheBindingFilesActions) {
  const ScratchFolder scratch("docs_bindings_actions");
  const docs::BindingReference reference =
      docs::ReadBindingReference(scratch.Path().string(), kKeysFile);
  ASSERT_FALSE(reference.actions.empty());
  auto rows = NamedRows(DocsPage("bindings.md"), "## Actions");
  for (const docs::NamedCodeRow& action : reference.actions) {
    const auto row = rows.find(action.name);
    if (row == rows.end()) {
      ADD_FAILURE() << "action '" << action.name << "' is not in docs/bindings.md";
      continue;
    }
    EXPECT_EQ(row->second[1], std::to_string(action.code)) << action.name;
    rows.erase(row);
  }
  EXPECT_TRUE(rows.empty()) << "docs/bindings.md lists actions keys.ini does not name";
}

// The page's example, run as a command file after the bundled key codes, binds every line.
TEST(DocsReferenceBindingsExample, ExampleBindsEveryLine) {
  std::vector<std::string> boxes;
  // The hook is set before the game is built, so boxes shown during its start-up are caught too.
  plat::win::SetMessageBoxHook([&boxes](const char* caption, const char* text) {
    boxes.push_back(caption + (": " + std::string(text)));
  });
  const ScratchFolder scratch("docs_bindings_example");
  const docs::HeadlessGame game(scratch.Path().string(), "");
  // copy_file makes no folders, so scripts must exist by now.
  std::filesystem::copy_file(kKeysFile, scratch.Path() / "scripts" / "keys.ini");
  // The temporary stream closes at the end of this statement, so the file is complete before exec
  // reads it.
  std::ofstream(scratch.Path() / "scripts" / "mykeys.cfg")
      << FencedExample(DocsPage("bindings.md"), "```console");
  Engine& engine = game.GetEngine();
  const std::int32_t first = engine.console->GetLineCount();
  engine.ExecuteConsoleCommand("loadcodes(keys.ini)");
  engine.ExecuteConsoleCommand("exec(mykeys.cfg)");
  const std::vector<std::string> lines = ConsoleLinesSince(*engine.console, first);
  EXPECT_EQ(ProblemLines(lines), std::vector<std::string>());
  // Lines in the console's red or orange carry a prefix, so a whole-line match also rules those
  // out.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "F: bound to 'fire'"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "JOY1_B1: bound to 'fire'"), lines.end());
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  // The hook holds a reference to boxes and must be gone before that vector is.
  plat::win::SetMessageBoxHook({});
}

}  // namespace
