// The script function library: the input is a script run in the shipped game's world with the
// bundled campaign started (the player flying "plyr1" in Vessen, the first mission's objectives
// and conversations loaded), for half a second of the game's clock, the world's own frames
// around it, under the thread's run limits. Its owner and store are objects of its own, so that
// no variable of one input reaches the next.
// Each input starts the campaign afresh in the game started once per process; a parse error
// or another fatal data exit is the game's end by design (not a finding).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_campaign.h"
#include "fuzz/support/fuzz_files.h"
#include "object/zobject.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"

namespace {

constexpr int kPasses = 25;
constexpr float kStepSeconds = 0.02f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  if (text.find('\0') != std::string::npos) return 0;  // script text ends at its first NUL
  auto program = std::make_unique<ScriptProgram>();
  if (!fuzz::RunUntilFatalExit([&] { ParseScript(program.get(), "fuzz", text.c_str()); })) {
    return 0;
  }
  fuzz::StartCampaign("demo");
  zObject owner("owner", "");
  zObject store("store", "");
  ScriptThread thread(&store, &owner, program.get());
  bool finished = false;
  fuzz::RunPasses(kPasses, [&] {
    if (!finished) finished = thread.Run(kStepSeconds);
  });
  return 0;
}
