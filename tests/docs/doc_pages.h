// The pages of docs/ as the tests read them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_paths.h"

// The whole text of a file (empty when it cannot be read).
inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The path of a page of docs/ ("console.md").
inline std::string DocsPage(const std::string& name) {
  return testpaths::SourceDir() + "/docs/" + name;
}

// The texts of the page's fenced blocks opened by exactly the fence (such as "```ini"), each
// line ended by "\n".
inline std::vector<std::string> FencedExamples(const std::string& page, const std::string& fence) {
  std::ifstream in(page);
  std::vector<std::string> texts;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      texts.back() += line + "\n";
    } else if (line == fence) {
      inside = true;
      texts.emplace_back();
    }
  }
  return texts;
}

// The text of the page's first fenced block opened by the fence.
inline std::string FencedExample(const std::string& page, const std::string& fence) {
  const std::vector<std::string> texts = FencedExamples(page, fence);
  if (texts.empty()) {
    ADD_FAILURE() << page << " has no example opened by " << fence;
    return "";
  }
  return texts.front();
}

// The page's fenced blocks whose fence names a file after the language ("```ini
// scripts/crafts/dart.ini"): the file's path and text, in page order.
inline std::vector<std::pair<std::string, std::string>> FencedFiles(const std::string& page) {
  std::ifstream in(page);
  std::vector<std::pair<std::string, std::string>> files;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      files.back().second += line + "\n";
    } else if (line.rfind("```", 0) == 0 && line.find(' ') != std::string::npos) {
      inside = true;
      files.emplace_back(line.substr(line.find(' ') + 1), "");
    }
  }
  return files;
}

// The cells of a table row, trimmed, without the outer bars.
inline std::vector<std::string> Cells(const std::string& row) {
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

// The page's table rows whose first cell is a name in backquotes, by that name; with a heading
// ("## Built-in functions") only the rows of that section, up to the next heading of its level.
inline std::map<std::string, std::vector<std::string>> NamedRows(const std::string& page,
                                                                 const std::string& heading = "") {
  std::map<std::string, std::vector<std::string>> rows;
  std::ifstream in(page);
  std::string line;
  bool inside = heading.empty();
  const std::string level = heading.substr(0, heading.find(' ') + 1);
  while (std::getline(in, line)) {
    if (!heading.empty() && line.rfind(level, 0) == 0) inside = line == heading;
    if (!inside || line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells = Cells(line);
    const std::string name = cells[0].substr(1, cells[0].size() - 2);
    rows[name] = cells;
  }
  return rows;
}
