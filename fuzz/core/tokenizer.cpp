// The tokenizer and the splitting of call arguments, on any text.
#include <cstddef>
#include <cstdint>

#include "core/named_list.h"
#include "core/string.h"
#include "core/tokenizer.h"
#include "fuzz/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const String text(fuzz::Text(data, size).c_str());
  Tokenize(&text);
  NamedList<String> arguments(true);
  SplitCallArguments(&arguments, &text);
  return 0;
}
