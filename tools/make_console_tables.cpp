// Writes the console's commands and variables, as the game registers them, to a Markdown file:
// make_console_tables SCRATCH_FOLDER OUTPUT.md (the scratch folder is made afresh for
// the game's headless start).
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/console_reference.h"
#include "tools/tool_main.h"

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 2, "SCRATCH_FOLDER OUTPUT.md", [](char** args) {
    const std::filesystem::path scratch = std::filesystem::absolute(args[1]);
    const std::filesystem::path output = std::filesystem::absolute(args[2]);
    std::filesystem::create_directories(output.parent_path());
    const std::string tables = docs::FormatConsoleTables(docs::ReadConsoleReference(scratch));
    std::ofstream out(output, std::ios::binary);
    out << "# Console commands and variables (generated)\n\n" << tables;
    if (!out) throw std::runtime_error("cannot write " + output.string());
  });
}
