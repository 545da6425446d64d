#include "platform/render/gl/flat_batch.h"

#include <algorithm>

#include "platform/render/gl/blend.h"
#include "platform/render/gl/gl_math.h"
#include "platform/render/renderer_state.h"

namespace plat::render::gl {

FlatLook LookOfMaterial(const RenderMaterial* m, int modeWithoutMaterial) {
  FlatLook look;
  if (!m) {
    look.mode = NormalizedMode(modeWithoutMaterial);
    return look;
  }
  look.texture = m->GetTexture();
  look.color = m->GetColor();
  look.alpha = Clamp01(MaterialAlpha(*m));
  look.mode = NormalizedMode(m->GetAlphaBlendMode());
  look.alphaRef = std::clamp(m->GetAlphaRef(), 0, 255);
  return look;
}

FlatLook LookOfTexture(const RenderTexture* t) {
  FlatLook look;
  look.mode = 2;
  if (!t) return look;
  look.texture = t;
  look.color = t->GetTint();
  look.alpha = Clamp01(1.0f - t->GetTransparency());
  return look;
}

std::vector<FlatVertex>& FlatBatch::Begin(GLenum primitive, const FlatLook& look) {
  const int mode = FadedMode(look.mode, look.alpha);
  if (primitive != primitive_ || look.texture != texture_ || mode != mode_ ||
      look.alphaRef != alphaRef_) {
    Flush();
    primitive_ = primitive;
    texture_ = look.texture;
    mode_ = mode;
    alphaRef_ = look.alphaRef;
  }
  return vertices_;
}

void FlatBatch::Flush() {
  if (vertices_.empty()) return;
  const CommonUniforms& u = device_.flat.common;
  device_.BindTexture(u, texture_, clampEdges_);
  glUniform1i(u.mode, mode_);
  glUniform1f(u.alphaRef, static_cast<float>(alphaRef_));
  ApplyBlend(mode_);
  device_.stream.Draw(primitive_, vertices_.data(), vertices_.size());
  vertices_.clear();
}

void AddQuad(std::vector<FlatVertex>& out, const Vector (&c)[4], const float (&uv)[4][2],
             const Color& color, float alpha) {
  static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
  const float a = Clamp01(alpha);
  for (int i : kOrder) {
    out.push_back({c[i].x, c[i].y, c[i].z, uv[i][0], uv[i][1], color.r, color.g, color.b, a});
  }
}

void BeginLayoutDrawing(Device& device, float layoutWidth, float layoutHeight) {
  const FlatProgram& p = device.flat;
  glUseProgram(p.id);
  const Mat4 m = LayoutMatrix(layoutWidth, layoutHeight);
  glUniformMatrix4fv(p.common.viewProj, 1, GL_FALSE, m.data());
  glUniform1i(p.common.fogOn, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void EndLayoutDrawing() {
  glDisable(GL_BLEND);
  glUseProgram(0);
}

}  // namespace plat::render::gl
