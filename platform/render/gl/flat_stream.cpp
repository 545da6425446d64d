#include "platform/render/gl/flat_stream.h"

#include <cstddef>

#include "platform/render/gl/shaders.h"

namespace plat::render::gl {

void FlatStream::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(FlatVertex);
  glEnableVertexAttribArray(kFlatPosition);
  glVertexAttribPointer(kFlatPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(FlatVertex, x)));
  glEnableVertexAttribArray(kFlatTexCoord);
  glVertexAttribPointer(kFlatTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(FlatVertex, u)));
  glEnableVertexAttribArray(kFlatColor);
  glVertexAttribPointer(kFlatColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(FlatVertex, r)));
  glBindVertexArray(0);
}

void FlatStream::Destroy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  vao_ = buffer_ = 0;
}

void FlatStream::Upload(const FlatVertex* vertices, std::size_t count) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A fresh store each time, so the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(FlatVertex)), vertices,
               GL_STREAM_DRAW);
}

void FlatStream::Draw(GLenum primitive, std::size_t first, std::size_t count) {
  if (count > 0) glDrawArrays(primitive, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void FlatStream::End() { glBindVertexArray(0); }

}  // namespace plat::render::gl
