// Streams vertices of flat primitives (billboards, 3D lines, 2D items) to the device and draws
// them with the flat program.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace plat::render::gl {

struct FlatVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

class FlatStream {
 public:
  void Init();
  void Destroy();
  // Hands the device the vertices of the draws that follow, and keeps them bound.
  void Upload(const FlatVertex* vertices, std::size_t count);
  // Draws count of the uploaded vertices from first as the primitive with the flat program's
  // current state.
  void Draw(GLenum primitive, std::size_t first, std::size_t count);
  // Unbinds the uploaded vertices.
  void End();

 private:
  GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace plat::render::gl
