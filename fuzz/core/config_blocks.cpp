// Configuration-block files and dotted names: the file reader, the block parser (also in its
// one-line form), the value readers every loader uses, and a dotted name chosen by the input.
#include <cstddef>
#include <cstdint>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/math_text.h"
#include "core/string.h"
#include "core/text_number.h"
#include "fuzz/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile("scripts/fuzz.ini", data, size);
  BlockList blocks(true);
  LoadConfigBlocks(&blocks, "fuzz.ini", 0);
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *blocks.GetCurrent());
    for (const char* key : {"type", "name", "label", "color", "x", "size"}) {
      const char* value = GetConfigValue(key, &block);
      ParseColorOrWhite(value);
      TextToInt(value);
      TextToFloat(value);
      LeadingDecimal(value);
      const String text(value);
      TextToVector2D(&text);
    }
    ConfigBlock line(true);
    ParseConfigLine(&line, *blocks.GetCurrent());
  }
  // The first line names a selector: "fuzz.<line>" picks the blocks of that label.
  const std::string text = fuzz::Text(data, size);
  const std::string first = text.substr(0, std::min<std::size_t>(text.find_first_of("\r\n"), 64));
  const std::string dotted = "fuzz." + first;
  BlockList selected(true);
  LoadConfigFile(&selected, dotted.c_str());
  GetScript(dotted.c_str());
  return 0;
}
