// The hand-written pages of docs/ against the readers' source: each page names the source files
// that read its file kind (a "<!-- readers: ... -->" comment) and documents its keys as table
// rows beginning with the key in backquotes. Every key a reader looks up must have a row (or be
// named in the page's "<!-- not keys: ... -->" comment, for texts that look like keys but are
// not: file names, message names, values), and every row must name a text the readers hold,
// so a key added to or removed from a reader without the page changing fails here. Beyond the
// pages' own readers, every source file that reads game data is found by itself and each key it
// looks up must be in a table of some page. Every link
// between the pages leads to a page, and the index docs/README.md links every page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doc_pages.h"
#include "tests/support/test_paths.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The words of the page's "<!-- NAME: ... -->" comment (which may run over several lines).
std::vector<std::string> CommentWords(const std::string& page, const std::string& name) {
  const std::string open = "<!-- " + name + ":";
  const auto begin = page.find(open);
  if (begin == std::string::npos) return {};
  const auto end = page.find("-->", begin);
  std::stringstream words(page.substr(begin + open.size(), end - begin - open.size()));
  std::vector<std::string> result;
  for (std::string word; words >> word;) result.push_back(word);
  return result;
}

// The backquoted texts of the first cell of every table row that begins with one ("| `x`, `y` |"
// documents x and y).
std::set<std::string> DocumentedKeys(const std::string& page) {
  std::set<std::string> keys;
  std::stringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    for (auto open = cell.find('`'); open != std::string::npos;) {
      const auto close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      keys.insert(cell.substr(open + 1, close - open - 1));
      open = cell.find('`', close + 1);
    }
  }
  return keys;
}

// The source without its line comments.
std::string CodeOf(const std::filesystem::path& file) {
  return std::regex_replace(ReadWhole(file), std::regex("//[^\n]*"), "");
}

// The texts the code looks up as keys: lower-case literals passed as an argument or listed in
// a table ("speed" in Float(block, "speed") or {"speed", &field}), and those an entry's key is
// compared with (node->key == "flare").
std::set<std::string> LookedUpKeys(const std::string& code) {
  static const std::regex argument(R"re([({,]\s*"([a-z][a-z0-9_.-]*)"\s*(?=[,)}]))re");
  static const std::regex compared(R"re(key\s*==\s*"([a-z][a-z0-9_.-]*)")re");
  std::set<std::string> keys;
  for (const std::regex* pattern : {&argument, &compared}) {
    for (auto it = std::sregex_iterator(code.begin(), code.end(), *pattern);
         it != std::sregex_iterator(); ++it) {
      keys.insert((*it)[1].str());
    }
  }
  return keys;
}

struct ReaderPage {
  std::string name;
  std::string text;
  std::vector<std::string> readers;
};

std::vector<ReaderPage> PagesWithReaders() {
  std::vector<ReaderPage> pages;
  for (const auto& entry : std::filesystem::directory_iterator(testpaths::SourceDir() + "/docs")) {
    if (entry.path().extension() != ".md") continue;
    ReaderPage page{entry.path().filename().string(), ReadWhole(entry.path()), {}};
    page.readers = CommentWords(page.text, "readers");
    if (!page.readers.empty()) pages.push_back(page);
  }
  return pages;
}

TEST(DocsReferenceReaderKeys, EveryKeyTheReadersLookUpHasARow) {
  const std::vector<ReaderPage> pages = PagesWithReaders();
  ASSERT_FALSE(pages.empty());
  for (const ReaderPage& page : pages) {
    const std::set<std::string> documented = DocumentedKeys(page.text);
    std::set<std::string> ignored;
    for (const std::string& word : CommentWords(page.text, "not keys")) ignored.insert(word);
    for (const std::string& reader : page.readers) {
      const std::filesystem::path file = std::filesystem::path(testpaths::SourceDir()) / reader;
      ASSERT_TRUE(std::filesystem::exists(file)) << page.name << " names " << reader;
      for (const std::string& key : LookedUpKeys(CodeOf(file))) {
        EXPECT_TRUE(documented.count(key) || ignored.count(key))
            << reader << " looks up \"" << key << "\", which docs/" << page.name
            << " does not document";
      }
    }
  }
}

TEST(DocsReferenceReaderKeys, EveryRowNamesAKeyTheReadersHold) {
  for (const ReaderPage& page : PagesWithReaders()) {
    std::string code;
    for (const std::string& reader : page.readers) {
      code += CodeOf(std::filesystem::path(testpaths::SourceDir()) / reader);
    }
    for (const std::string& key : DocumentedKeys(page.text)) {
      EXPECT_NE(code.find('"' + key + '"'), std::string::npos)
          << "docs/" << page.name << " documents `" << key << "`, which its readers do not read";
    }
  }
}

// The backquoted texts of every cell of every table row of the page: what it documents for the
// readers no page names (a campaign variable in a table of events counts as documented).
std::set<std::string> TabledTexts(const std::string& page) {
  static const std::regex quoted("`([^`]+)`");
  std::set<std::string> texts;
  std::stringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), quoted);
         it != std::sregex_iterator(); ++it) {
      texts.insert((*it)[1].str());
    }
  }
  return texts;
}

// Folders of the source tree that hold no game code.
bool HoldsNoGameCode(const std::filesystem::path& folder) {
  static const std::set<std::string> others = {"tests", "tools", "fuzz",  "bench",
                                               "docs",  "game",  "cmake", "platform"};
  const std::string name = folder.filename().string();
  return name.starts_with('.') || others.count(name) ||
         std::filesystem::exists(folder / "CMakeCache.txt");
}

// Every source file of the game that reads game data: it calls the configuration file or block
// readers, compiles a script from a configuration file, or handles a parsed block. Found by
// itself, so a new reader needs no page to name it before its keys are checked.
std::vector<std::filesystem::path> ReadersOfGameData() {
  static const std::regex reads(
      R"(\bConfigBlock\b|\b(GetConfigValue|LoadLabelledBlocks|LoadConfigBlocks|LoadConfigFile|)"
      R"(ParseConfigLine|ParseConfigBlock|GetBlockType|ReadWorldsimBlocks|CompileScriptHolder)\s*\()");
  std::vector<std::filesystem::path> readers;
  for (const auto& top : std::filesystem::directory_iterator(testpaths::SourceDir())) {
    if (!top.is_directory() || HoldsNoGameCode(top.path())) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
      if (entry.path().extension() != ".cpp") continue;
      if (std::regex_search(CodeOf(entry.path()), reads)) readers.push_back(entry.path());
    }
  }
  std::sort(readers.begin(), readers.end());
  return readers;
}

TEST(DocsReferenceReaderKeys, EveryReaderOfGameDataHasItsKeysOnAPage) {
  std::set<std::string> documented;
  for (const auto& entry : std::filesystem::directory_iterator(testpaths::SourceDir() + "/docs")) {
    if (entry.path().extension() != ".md") continue;
    const std::string page = ReadWhole(entry.path());
    documented.merge(TabledTexts(page));
    for (const std::string& word : CommentWords(page, "not keys")) documented.insert(word);
  }
  const std::vector<std::filesystem::path> readers = ReadersOfGameData();
  // The readers of every kind of file: blocks, objects, crafts, star systems, affiliations and
  // the world simulation, missions and conversations.
  for (const char* known :
       {"core/config_block.cpp", "objects/world_object_config.cpp", "craft/craft_spec.cpp",
        "world/object_blocks.cpp", "ai/worldsim/sim_affiliation.cpp", "ai/worldsim/sim_group.cpp",
        "mission/conversation_reader.cpp", "mission/mission_loading.cpp"}) {
    EXPECT_NE(std::find(readers.begin(), readers.end(),
                        std::filesystem::path(testpaths::SourceDir()) / known),
              readers.end())
        << known << " was not found as a reader";
  }
  for (const std::filesystem::path& reader : readers) {
    const std::string name = reader.lexically_relative(testpaths::SourceDir()).string();
    for (const std::string& key : LookedUpKeys(CodeOf(reader))) {
      EXPECT_TRUE(documented.count(key))
          << name << " looks up \"" << key << "\", which no page of docs/ documents";
    }
  }
}

// The pages of docs/ that a page's text links ("](crafts.md)").
std::set<std::string> LinkedPages(const std::string& text) {
  static const std::regex link(R"(\]\(([a-z0-9-]+\.md)\))");
  std::set<std::string> linked;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator();
       ++it) {
    linked.insert((*it)[1].str());
  }
  return linked;
}

TEST(DocsReferenceIndex, EveryLinkLeadsToAPageAndTheIndexLinksEveryPage) {
  const std::set<std::string> indexed = LinkedPages(ReadWhole(DocsPage("README.md")));
  for (const auto& entry : std::filesystem::directory_iterator(testpaths::SourceDir() + "/docs")) {
    const std::string name = entry.path().filename().string();
    for (const std::string& linked : LinkedPages(ReadWhole(entry.path()))) {
      EXPECT_TRUE(std::filesystem::exists(DocsPage(linked))) << name << " links " << linked;
    }
    if (name != "README.md") {
      EXPECT_TRUE(indexed.count(name)) << "docs/README.md misses " << name;
    }
  }
}

}  // namespace
