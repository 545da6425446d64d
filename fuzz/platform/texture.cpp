// Textures: the bytes decoded as an image file of any format the game loads (PNG, JPEG, BMP,
// TGA), then loaded through the renderer's texture reader as a picture (decoded when its pixels
// are first read) and as a frame list.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_interface.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  plat::render::DecodeImage(fuzz::Text(data, size), &error);
  fuzz::WriteGameFile("gfx/fuzz.anim", data, size);
  fuzz::WriteGameFile("gfx/fuzzed.png", data, size);
  fuzz::InterfaceFixture host;
  if (RenderTexture* picture = host.GetRenderer()->LoadTexture("fuzzed.png")) picture->Data();
  // As a frame list: each line names an image (the game folder holds "fuzz.png").
  host.GetRenderer()->LoadTexture("fuzz.anim");
  return 0;
}
