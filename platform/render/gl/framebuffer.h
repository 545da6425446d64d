// Off-screen framebuffers: a colour texture with a depth and stencil buffer.
#pragma once

#include <epoxy/gl.h>

namespace plat::render::gl {

// A colour texture of width x height with no mipmaps (GL_RGBA8, linear filtering).
GLuint MakeColorTexture(int width, int height);
// A depth (24 bits) and stencil (8 bits) buffer.
GLuint MakeDepthBuffer(int width, int height);
// A framebuffer drawing into the colour texture with the depth buffer; 0 when incomplete.
GLuint MakeFramebuffer(GLuint color, GLuint depth);

// The image every frame is drawn into before it is shown (it stays there for screenshots).
class FrameBuffer {
 public:
  // (Re)makes the buffers for a size; false when the framebuffer cannot be made.
  bool Ensure(int width, int height);
  void Destroy();
  GLuint Id() const { return fbo_; }
  GLuint ColorTexture() const { return color_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace plat::render::gl
