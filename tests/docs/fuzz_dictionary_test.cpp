// The script library's fuzz target against the game: its dictionary names every built-in
// function that has a behaviour, and each has a seed that calls it, so that a function added
// later is fuzzed from the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc_pages.h"
#include "tests/support/test_paths.h"
#include "tools/script_reference.h"

namespace {

TEST(FuzzScriptLibrary, DictionaryAndSeedsCallEveryFunction) {
  const std::filesystem::path source(testpaths::SourceDir());
  const std::string dictionary = FileText(source / "fuzz/mission/script_library.dict");
  ASSERT_FALSE(dictionary.empty());
  const std::vector<docs::ScriptFunctionRow> registered = docs::RegisteredScriptFunctions();
  ASSERT_FALSE(registered.empty());
  for (const docs::ScriptFunctionRow& function : registered) {
    const std::string call = function.name + "(";
    EXPECT_NE(dictionary.find("\"" + call + "\""), std::string::npos)
        << "fuzz/mission/script_library.dict does not name '" << function.name << "'";
    const std::filesystem::path seed =
        source / "tests/data/fuzz/script_library" / (function.name + ".txt");
    EXPECT_NE(FileText(seed).find("call " + call), std::string::npos)
        << seed << " does not call '" << function.name << "'";
  }
}

}  // namespace
