// Script compile and run: the text compiled as a script, then run by a thread for a few frames
// with the statement limits in force. A parse error ends the game by design (not a finding).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/support/fuzz_files.h"
#include "object/zobject.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  if (text.find('\0') != std::string::npos) return 0;  // script text ends at its first NUL
  fuzz::RunUntilFatalExit([&] {
    auto program = std::make_unique<ScriptProgram>();
    ParseScript(program.get(), "fuzz", text.c_str());
    zObject owner("owner", "");
    zObject store("store", "");
    ScriptThread thread(&store, &owner, program.get());
    for (int frame = 0; frame < 4 && !thread.Run(0.02f); ++frame) {
    }
  });
  return 0;
}
