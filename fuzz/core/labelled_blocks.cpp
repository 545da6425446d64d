// Labelled blocks: a file grouped by "label" (with and without a selector), each request
// answered again from the cache.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/labelled_blocks.h"
#include "fuzz/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile("scripts/fuzz.ini", data, size);
  const std::string text = fuzz::Text(data, size);
  const std::string first = text.substr(0, std::min<std::size_t>(text.find_first_of("\r\n"), 64));
  LabelledBlockCache cache;
  for (const std::string& name : {std::string("fuzz.") + first, std::string("fuzz"),
                                  std::string("fuzz.a"), std::string("fuzz.") + first}) {
    cache.Load(name.c_str());
  }
  return 0;
}
