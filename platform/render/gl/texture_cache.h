// Device copies of the renderer's textures. A texture is uploaded when first drawn and again
// whenever its pixels changed (its revision moved); animated textures keep one device texture
// per frame. Render targets also get a framebuffer per face; what is drawn into them stays on
// the device until the pixels are read.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/halcyx3d.h"

namespace plat::render::gl {

class TextureCache {
 public:
  // The device texture showing the texture at the given time of the layer clock (its face 0).
  GLuint Get(const RenderTexture& texture, std::uint32_t nowMs);
  // The device texture of one face of a cube target (0 when there is no such face).
  GLuint GetFace(const RenderTexture& texture, int face);
  // The framebuffer that draws into a face of a render target; 0 when it cannot be made.
  GLuint TargetFramebuffer(RenderTexture& target, int face);
  // The face was just drawn: its newest pixels are on the device.
  void MarkRendered(RenderTexture& target, int face);
  // Copies the faces drawn on the device into the texture's pixel store.
  void ReadBack(RenderTexture& target);
  // The texture is going away.
  void Forget(const RenderTexture& texture);
  // Frees every device object.
  void Clear();

 private:
  struct Entry {
    int width = 0, height = 0, faces = 1, frames = 1;
    std::vector<GLuint> textures;  // frame * faces + face
    std::uint64_t revision = 0;    // of the pixels the device holds
    GLuint depth = 0;
    std::vector<GLuint> framebuffers;  // per face, made when first drawn into
    std::vector<bool> onDevice;        // per face: drawn since the last read-back or upload
  };

  Entry& Prepare(const RenderTexture& texture);
  static void Release(Entry& e);

  std::unordered_map<const RenderTexture*, Entry> entries_;
};

}  // namespace plat::render::gl
