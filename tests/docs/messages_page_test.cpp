// docs/messages.md against the code: every message text the game reports through its boxes,
// console warnings and errors, fatal errors and script parse errors has its row, found in the
// source by itself so that a new message without a row fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "doc_pages.h"
#include "tests/support/test_paths.h"

namespace {

// The leading text of each message the file reports: the first string literal of a reporting
// call, up to its first escape, without the blanks and colons it ends with. Texts of fewer than
// three letters (a format, an opening quote) are left out.
std::set<std::string> ReportedTexts(const std::string& code) {
  static const std::regex call(
      R"re(\b(ShowError|PrintConsoleWarning|PrintError|ReportParseError|Fatal|FatalSetupError|)re"
      R"re(FatalMissingModel|ShowSymbolError)\s*\(([^;]*?)"((?:[^"\\]|\\.)*)")re");
  std::set<std::string> texts;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator();
       ++it) {
    std::string text = (*it)[3].str();
    text = text.substr(0, text.find('\\'));
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    const auto letters =
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
    if (letters >= 3) texts.insert(text);
  }
  return texts;
}

TEST(DocsReferenceMessages, EveryReportedMessageHasARow) {
  const std::string page = FileText(DocsPage("messages.md"));
  static const std::set<std::string> notGame = {"tests", "tools", "fuzz",  "bench",
                                                "docs",  "game",  "cmake", "platform"};
  int found = 0;
  for (const auto& top : std::filesystem::directory_iterator(testpaths::SourceDir())) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name.starts_with('.') || notGame.count(name) ||
        std::filesystem::exists(top.path() / "CMakeCache.txt")) {
      continue;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string code =
          std::regex_replace(FileText(entry.path()), std::regex("//[^\n]*"), "");
      for (const std::string& text : ReportedTexts(code)) {
        ++found;
        EXPECT_NE(page.find(text), std::string::npos)
            << entry.path().lexically_relative(testpaths::SourceDir()).string() << " reports \""
            << text << "\", which docs/messages.md does not list";
      }
    }
  }
  EXPECT_GT(found, 0);
}

}  // namespace
