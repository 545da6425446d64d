// Interface definition files: fonts, materials, console look, button and window styles, each
// block in file order through the interface reader; then text measured and drawn with every
// font the file defined.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_interface.h"
#include "ui/interface/interface_definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile("scripts/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([&] {
    fuzz::InterfaceFixture host;
    LoadInterfaceDefinitions(host, "fuzz.ini");
    host.UseFonts();
  });
  return 0;
}
