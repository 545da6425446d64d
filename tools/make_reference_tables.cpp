// Writes the documentation's generated tables, from the game's own registration tables, into a
// folder: console-tables.md (the console's commands and variables), script-functions.md (the
// script functions that have a behaviour), key-names.md (the key names of a binding file) and
// controls.md (the actions a bindings file binds, by their titles, and the keys the game answers
// itself: README's key tables) and
// model-parts.md (the helpers, effects and meshes of the bundled models):
// make_reference_tables SCRATCH_FOLDER KEYS_INI BINDINGS_CFG OUTPUT_FOLDER GFX_FOLDER (the
// scratch folder is made afresh for the game's headless starts).
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/sound/standard_error_capture.h"
#include "tools/binding_reference.h"
#include "tools/console_reference.h"
#include "tools/model_parts_reference.h"
#include "tools/script_reference.h"
#include "tools/tool_main.h"

namespace {

void WritePage(const std::filesystem::path& file, const std::string& title,
               const std::string& tables) {
  std::ofstream out(file, std::ios::binary);
  out << "# " << title << " (generated)\n\n" << tables;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteTables(const std::filesystem::path& scratch, const std::filesystem::path& keys,
                 const std::filesystem::path& bindings, const std::filesystem::path& output,
                 const std::filesystem::path& gfx) {
  WritePage(output / "console-tables.md", "Console commands and variables",
            docs::FormatConsoleTables(docs::ReadConsoleReference(scratch.string())));
  WritePage(output / "script-functions.md", "Script functions",
            docs::FormatScriptFunctionTable(docs::RegisteredScriptFunctions()));
  WritePage(output / "key-names.md", "Key names",
            docs::FormatKeyNameTable(docs::ReadBindingReference(scratch.string(), keys.string())));
  WritePage(output / "controls.md", "Controls",
            docs::FormatControlsTable(
                docs::ReadBoundActions(scratch.string(), keys.string(), bindings.string())));
  WritePage(output / "model-parts.md", "Model parts",
            docs::FormatModelPartsTable(docs::ReadModelParts(gfx.string())));
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(
      argc, argv, 5, "SCRATCH_FOLDER KEYS_INI BINDINGS_CFG OUTPUT_FOLDER GFX_FOLDER",
      [](char** args) {
        const std::filesystem::path scratch = std::filesystem::absolute(args[1]);
        const std::filesystem::path keys = std::filesystem::absolute(args[2]);
        const std::filesystem::path bindings = std::filesystem::absolute(args[3]);
        const std::filesystem::path output = std::filesystem::absolute(args[4]);
        const std::filesystem::path gfx = std::filesystem::absolute(args[5]);
        std::filesystem::create_directories(output);
        // The headless games start in an empty scratch folder: their renderer's complaints about
        // the start-up scene's models and textures, which are not there, say nothing about the
        // game and are dropped. A failure of the tables themselves is reported after.
        std::exception_ptr failure;
        plat::sound::detail::CaptureStandardError([&] {
          try {
            WriteTables(scratch, keys, bindings, output, gfx);
          } catch (...) {
            failure = std::current_exception();
          }
        });
        if (failure) std::rethrow_exception(failure);
      });
}
