// Loadout blocks: the input is a carrier's configuration file; a carrier with one bay and one
// input point loads the loadouts named in it (and a name no block has).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/labelled_blocks.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"

namespace {

// The values of "name=" lines, at most four.
std::vector<std::string> AskedNames(const std::string& text) {
  std::vector<std::string> names = {"none"};
  for (std::size_t at = text.find("name="); at != std::string::npos && names.size() < 5;
       at = text.find("name=", at + 1)) {
    const std::size_t end = text.find_first_of("\r\n", at);
    names.push_back(text.substr(at + 5, end == std::string::npos ? end : end - at - 5));
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::GameEngine();
  fuzz::WriteGameFile("scripts/fuzzcarrier.ini", data, size);
  const std::string text = fuzz::Text(data, size);
  // The input's blocks are read afresh for every input, apart from the Engine's cache.
  LabelledBlockCache blocks;
  fuzz::RunUntilFatalExit([&] {
    Craft carrier("carrier", "", nullptr);
    carrier.configBlocks = blocks.Load("fuzzcarrier");
    auto* bay = new CargoBay(&carrier);
    bay->SetCapacity(1000.0f);
    carrier.cargoBays.push_back(bay);
    carrier.cargoInputPoints[carrier.cargoInputPointCount++] = Vector(0.0f, -10.0f, 0.0f);
    for (const std::string& name : AskedNames(text)) carrier.LoadLoadout(name.c_str());
  });
  return 0;
}
