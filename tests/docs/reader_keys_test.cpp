// The hand-written pages of docs/ against the readers' source: each page names the source files
// that read its file kind (a "<!-- readers: ... -->" comment) and documents its keys as table
// rows beginning with the key in backquotes. Every key a reader looks up must have a row (or be
// named in the page's "<!-- not keys: ... -->" comment, for texts that look like keys but are
// not: file names, message names, values), and every row must name a text the readers hold,
// so a key added to or removed from a reader without the page changing fails here. Every link
// between the pages leads to a page, and the index docs/README.md links every page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doc_pages.h"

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
  for (const auto& entry : std::filesystem::directory_iterator(OV_DOCS_DIR)) {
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
      const std::filesystem::path file = std::filesystem::path(OV_SOURCE_DIR) / reader;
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
      code += CodeOf(std::filesystem::path(OV_SOURCE_DIR) / reader);
    }
    for (const std::string& key : DocumentedKeys(page.text)) {
      EXPECT_NE(code.find('"' + key + '"'), std::string::npos)
          << "docs/" << page.name << " documents `" << key << "`, which its readers do not read";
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
  for (const auto& entry : std::filesystem::directory_iterator(OV_DOCS_DIR)) {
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
