// The pages of docs/ as the tests read them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// The path of a page of docs/ ("console.md").
inline std::string DocsPage(const std::string& name) {
  return std::string(OV_DOCS_DIR) + "/" + name;
}

// The text of the page's first fenced block opened by the fence (such as "```ini"), each line
// ended by "\n".
inline std::string FencedExample(const std::string& page, const std::string& fence) {
  std::ifstream in(page);
  std::string line;
  std::string text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (inside && line == "```") return text;
    if (inside) text += line + "\n";
    if (!inside && line == fence) inside = true;
  }
  ADD_FAILURE() << page << " has no example opened by " << fence;
  return text;
}
