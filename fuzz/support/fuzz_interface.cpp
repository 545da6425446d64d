/*
 * Gives each input its own renderer, scene and tables and tears them down afterwards. The
 * constructor writes the shared image before pointing the renderer at the gfx folder; UseFonts
 * then exercises the fonts the input defined.
 */
#include "fuzz/support/fuzz_interface.h"

#include <cstdint>

#include "fuzz/support/fuzz_files.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/image_codec.h"

namespace fuzz {
namespace {

// A 16 x 16 image of glyph-like blocks for the fonts and materials the inputs name.
void WriteImage() {
  static const bool written = [] {
    std::uint32_t pixels[16 * 16];
    // Runs of three pixels alternate: 0 to 2 are clear, 3 to 5 white. A row of 16 is no multiple
    // of 6, so the pattern shifts from row to row.
    for (int i = 0; i < 16 * 16; ++i) pixels[i] = (i / 3) % 2 ? 0xFFFFFFFFu : 0x00000000u;
    const std::string png = plat::render::EncodePng(16, 16, pixels);
    WriteGameFile("gfx/fuzz.png", reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    return true;
  }();
  (void)written;
}

}  // namespace

InterfaceFixture::InterfaceFixture() {
  WriteImage();
  renderer_ = Create_Halcyx3D_Interface(1);
  renderer_->SetResourceDirectory((GameFolder() + "/gfx").c_str(), 0);
  scene_ = renderer_->CreateScene();
  fonts_ = std::make_unique<NamedHashTable<FontPort>>(5, true);
  styles_ = std::make_unique<NamedHashTable<UIStyle>>(8, true);
}

InterfaceFixture::~InterfaceFixture() {
  // Fonts and styles hold renderer materials: they go first.
  fonts_.reset();
  styles_.reset();
  renderer_->Release(1);
}

void InterfaceFixture::UseFonts() {
  scene_->BeginFrame();
  // Next() also moves the walk on, so skipping a null entry does not stall the loop.
  for (fonts_->Rewind(); !fonts_->IsAtEnd();) {
    FontPort* font = fonts_->Next();
    if (!font) continue;
    font->GetHeight();
    font->GetTextWidth("Fuzz 0123 |", 1.5f);
    font->Print(10, 10, 2.0f, Color(1.0f, 1.0f, 1.0f), "Fuzz\r\nline", 0.5f, 1, 2);
  }
  scene_->EndFrame();
}

}  // namespace fuzz
