// ".h3d" models: the text parsed and, when valid, built into a renderer model (materials,
// texture layers, meshes, helpers, lights, effects) whose sizes and ray tests are queried.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_interface.h"
#include "platform/render/halcyx3d.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile("gfx/fuzz.h3d", data, size);
  fuzz::InterfaceFixture host;
  RenderModel* model = host.GetRenderer()->CreateModel();
  if (model->Load("fuzz.h3d")) {
    model->GetRadius();
    model->GetSizeX();
    model->GetSizeY();
    model->GetSizeZ();
    RayHit hit;
    model->RayTest(Vector(0.0f, 0.0f, -100.0f), Vector(0.0f, 0.0f, 1.0f), 1000.0f, hit);
    model->BoundsTest(Vector(1.0f, 2.0f, -100.0f), Vector(0.0f, 0.0f, 1.0f), 1000.0f, hit);
  }
  return 0;
}
