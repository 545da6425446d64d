// Bloom: after a 3D pass, the pass's glow image is drawn small (its longer side `size` pixels),
// blurred by `radius` texels and added over the pass x amount.
#pragma once

#include <epoxy/gl.h>

#include "platform/render/backend.h"
#include "platform/render/frame.h"
#include "platform/render/gl/framebuffer.h"

namespace plat::render::gl {

struct Device;

class Bloom {
 public:
  // Builds the blur and copy programs in the current context; false when it cannot.
  bool Init();
  void Destroy();
  // Adds the pass's bloom to the current framebuffer and viewport, where the glow settings and
  // the pass ask for it.
  void Apply(Device& device, const Pass3D& pass, const GlowSettings& glow);
  // Draws the image unchanged over the whole current viewport, its top row at the bottom (the
  // window shows a finished frame so).
  void DrawUpsideDown(GLuint image);

 private:
  // Draws image blurred across radius texels along step over the current viewport.
  void Blur(GLuint image, float stepX, float stepY, float radius);
  // Draws image x scale over the current viewport (flipY -1: upside down), read through the
  // sampler (0: the texture's own linear filtering).
  void Scaled(GLuint image, GLuint sampler, float scale, float flipY);

  GLuint program_ = 0, scaleProgram_ = 0, vao_ = 0, nearest_ = 0;
  GLint step_ = -1, radius_ = -1, sigma_ = -1, scale_ = -1, flip_ = -1;
  FrameBuffer glow_, blurred_;
};

}  // namespace plat::render::gl
