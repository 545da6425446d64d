// docs/scripts.md against the game: its table of built-in functions is exactly the functions
// that have a behaviour in the game, with their ids, and its example compiles and runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console_lines.h"
#include "doc_pages.h"
#include "engine/core/engine.h"
#include "object/zobject.h"
#include "platform/win/messagebox.h"
#include "scratch_folder.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"
#include "tools/headless_game.h"
#include "tools/script_reference.h"

namespace {

TEST(DocsReferenceScripts, FunctionTableIsTheFunctionsWithABehaviour) {
  const std::vector<docs::ScriptFunctionRow> registered = docs::RegisteredScriptFunctions();
  ASSERT_FALSE(registered.empty());
  const auto rows = NamedRows(DocsPage("scripts.md"), "## Built-in functions");
  for (const docs::ScriptFunctionRow& function : registered) {
    const auto row = rows.find(function.name);
    if (row == rows.end()) {
      ADD_FAILURE() << "function '" << function.name << "' is not in docs/scripts.md";
      continue;
    }
    ASSERT_GE(row->second.size(), 2u) << function.name;
    EXPECT_EQ(row->second[1], std::to_string(function.id)) << function.name;
  }
  for (const auto& row : rows) {
    const std::string& name = row.first;
    const bool known = std::any_of(registered.begin(), registered.end(),
                                   [&name](const auto& function) { return function.name == name; });
    EXPECT_TRUE(known) << "docs/scripts.md lists '" << name << "', which has no behaviour";
  }
}

// The page's first example, compiled by the game's parser and run by a thread of an object in
// a headless game, prints what the page says and sets the console variable.
TEST(DocsReferenceScriptsExample, ExampleCompilesAndRuns) {
  std::vector<std::string> boxes;
  plat::win::SetMessageBoxHook([&boxes](const char* caption, const char* text) {
    boxes.push_back(caption + (": " + std::string(text)));
  });
  const ScratchFolder scratch("docs_scripts_example");
  const docs::HeadlessGame game(scratch.Path().string(), "");
  Console& console = *game.GetEngine().console;
  const std::int32_t first = console.GetLineCount();
  const std::string text = FencedExample(DocsPage("scripts.md"), "```script");
  auto program = std::make_unique<ScriptProgram>();
  ParseScript(program.get(), "example", text.c_str());
  zObject owner;
  zObject globals;
  ScriptThread thread(&globals, &owner, program.get());
  bool finished = false;
  for (int frame = 0; frame < 200 && !finished; ++frame) finished = thread.Run(0.05f);

  EXPECT_TRUE(finished);
  const std::vector<std::string> lines = ConsoleLinesSince(console, first);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Countdown 1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Lift-off"), lines.end());
  EXPECT_EQ(ProblemLines(lines), std::vector<std::string>());
  EXPECT_STREQ(console.GetVariableText("vid_glowamount").GetText(), "0.25");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  plat::win::SetMessageBoxHook({});
}

}  // namespace
