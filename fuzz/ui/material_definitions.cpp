// Material definition files: every block applied to the renderer's materials (new ones, and
// those of a model that names them).
#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_interface.h"
#include "platform/render/halcyx3d.h"
#include "ui/materials/material_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile("scripts/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([&] {
    fuzz::InterfaceFixture host;
    LoadMaterials(host, "fuzz.ini", nullptr);
  });
  return 0;
}
