// Command files: the input as a file run by "exec" (which may run files of its own).
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  fuzz::WriteGameFile("scripts/fuzz.cfg", data, size);
  fuzz::RunUntilFatalExit([&] { engine.ExecuteConsoleFile("fuzz.cfg"); });
  return 0;
}
