// Key binding files: the key-code, action and item-action sections read into the Engine's key
// tables, which are emptied again after every input.
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/input/key_bindings.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"

namespace {

template <class T>
void Clear(std::vector<T*>& table) {
  for (T* entry : table) delete entry;
  table.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  fuzz::WriteGameFile("scripts/fuzz.ini", data, size);
  engine.LoadKeyBindings("fuzz.ini");
  Clear(engine.bindings);
  Clear(engine.actions);
  Clear(engine.itemActions);
  return 0;
}
