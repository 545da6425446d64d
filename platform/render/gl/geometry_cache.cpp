#include "platform/render/gl/geometry_cache.h"

#include <cstddef>
#include <vector>

#include "platform/render/gl/shaders.h"

namespace plat::render::gl {

const GeometryCache::Buffers& GeometryCache::Get(const std::shared_ptr<RenderGeometry>& geometry) {
  Entry& e = entries_[geometry.get()];
  // Another geometry may have been made at the address of one that is gone.
  if (e.owner.lock() != geometry) {
    Release(e.buffers);
    e.owner = geometry;
    e.revision = 0;
  }
  const RenderGeometry& g = *geometry;  // const: reading must not mark it changed
  if (e.revision != g.GetRevision() || !e.buffers.vao) {
    Upload(g, e.buffers);
    e.revision = g.GetRevision();
  }
  return e.buffers;
}

void GeometryCache::Upload(const RenderGeometry& g, Buffers& b) {
  if (!b.vao) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    struct Attribute {
      GLuint location;
      GLint size;
      std::size_t offset;
    };
    const Attribute attributes[] = {
        {kSurfPosition, 3, offsetof(Halcyx3D_Vertex, position)},
        {kSurfNormal, 3, offsetof(Halcyx3D_Vertex, normal)},
        {kSurfTexCoord, 2, offsetof(Halcyx3D_Vertex, u)},
        {kSurfColor, 3, offsetof(Halcyx3D_Vertex, color)},
        {kSurfAlpha, 1, offsetof(Halcyx3D_Vertex, alpha)},
        {kSurfTexCoord2, 2, offsetof(Halcyx3D_Vertex, u2)},
        {kSurfTangent, 3, offsetof(Halcyx3D_Vertex, tangent)},
    };
    for (const Attribute& a : attributes) {
      glEnableVertexAttribArray(a.location);
      glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Halcyx3D_Vertex),
                            reinterpret_cast<const void*>(a.offset));
    }
  } else {
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  }
  const int vertexCount = g.GetVertexCount();
  glBufferData(
      GL_ARRAY_BUFFER,
      static_cast<GLsizeiptr>(static_cast<std::size_t>(vertexCount) * sizeof(Halcyx3D_Vertex)),
      g.GetVertices(), GL_STATIC_DRAW);
  // Faces edited through the game's pointers may name vertices that do not exist: they are
  // left out rather than handed to the driver.
  std::vector<GLuint> indices;
  indices.reserve(static_cast<std::size_t>(g.GetFaceCount()) * 3);
  const Halcyx3D_Face* faces = g.GetFaces();
  for (int i = 0; i < g.GetFaceCount(); ++i) {
    const std::int32_t* idx = faces[i].index;
    if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= vertexCount || idx[1] >= vertexCount ||
        idx[2] >= vertexCount) {
      continue;
    }
    for (int k = 0; k < 3; ++k) indices.push_back(static_cast<GLuint>(idx[k]));
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.data(), GL_STATIC_DRAW);
  b.indexCount = static_cast<GLsizei>(indices.size());
  glBindVertexArray(0);
}

void GeometryCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second.buffers);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GeometryCache::Clear() {
  for (auto& [g, e] : entries_) Release(e.buffers);
  entries_.clear();
}

void GeometryCache::Release(Buffers& b) {
  if (b.vao) glDeleteVertexArrays(1, &b.vao);
  if (b.vertices) glDeleteBuffers(1, &b.vertices);
  if (b.indices) glDeleteBuffers(1, &b.indices);
  b = Buffers();
}

}  // namespace plat::render::gl
