// What the game printed on its console since a given line, as the documentation's tests read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/console/console_output.h"

// The texts of the lines from `first` on, each prefixed "error: " or "warning: " when printed
// in the console's red or orange.
inline std::vector<std::string> ConsoleLinesSince(Console& console, std::int32_t first) {
  std::vector<std::string> lines;
  for (std::int32_t i = first; i < console.GetLineCount(); ++i) {
    const ConsoleLine& line = console.GetLine(i);
    const auto colored = [&line](const Color& color) {
      return line.color.r == color.r && line.color.g == color.g && line.color.b == color.b;
    };
    const std::string prefix = colored(kConsoleRed)      ? "error: "
                               : colored(kConsoleOrange) ? "warning: "
                                                         : "";
    lines.push_back(prefix + line.text.GetText());
  }
  return lines;
}

// The error and warning lines among them.
inline std::vector<std::string> ProblemLines(const std::vector<std::string>& lines) {
  std::vector<std::string> problems;
  for (const std::string& line : lines) {
    if (line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) problems.push_back(line);
  }
  return problems;
}
