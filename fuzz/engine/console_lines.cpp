// Console lines as typed: every line of the input through the console interpreter of one
// running Engine (commands, console variables, calls with arguments).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  const std::string text = fuzz::Text(data, size);
  fuzz::RunUntilFatalExit([&] {
    std::size_t start = 0;
    for (int lines = 0; start <= text.size() && lines < 64; ++lines) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      engine.ExecuteConsoleCommand(text.substr(start, end - start).c_str());
      start = end + 1;
    }
  });
  return 0;
}
