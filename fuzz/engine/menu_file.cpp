// Menu files: the input loaded as the current menu by "loadmenu", shown, then unloaded.
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  fuzz::WriteGameFile("scripts/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([&] {
    engine.ExecuteConsoleCommand("loadmenu(fuzz.ini)");
    engine.ExecuteConsoleCommand("showmenupanel(1)");
    engine.ExecuteConsoleCommand("unloadmenu");
  });
  return 0;
}
