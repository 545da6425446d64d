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
  const bool same = !runs_.empty() && runs_.back().primitive == primitive &&
                    runs_.back().texture == look.texture && runs_.back().mode == mode &&
                    runs_.back().alphaRef == look.alphaRef;
  if (!same) {
    // A run that received no vertices gives its place to the next.
    if (!runs_.empty() && runs_.back().first == vertices_.size()) runs_.pop_back();
    runs_.push_back({primitive, look.texture, mode, look.alphaRef, vertices_.size()});
  }
  return vertices_;
}

void FlatBatch::Flush() {
  if (vertices_.empty()) {
    runs_.clear();
    return;
  }
  device_.stream.Upload(vertices_.data(), vertices_.size());
  const FlatProgram* inUse = nullptr;
  const FlatPrograms* kindInUse = nullptr;
  int modeInUse = -1;
  const Run* previous = nullptr;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const Run& run = runs_[i];
    const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : vertices_.size();
    if (end == run.first) continue;
    FlatPrograms& kind = run.texture ? textured_ : untextured_;
    if (&kind != kindInUse || run.mode != modeInUse) {
      // Each program keeps uniforms of its own: all of them are set after a change.
      inUse = kind.Use(run.mode);
      kindInUse = &kind;
      modeInUse = run.mode;
      previous = nullptr;
    }
    if (!inUse) continue;
    const CommonUniforms& u = inUse->common;
    if (!previous || run.texture != previous->texture) {
      device_.BindTexture(u, run.texture, clampEdges_);
    }
    if (!previous || run.mode != previous->mode) ApplyBlend(run.mode);
    if (!previous || run.alphaRef != previous->alphaRef) {
      glUniform1f(u.alphaRef, static_cast<float>(run.alphaRef));
    }
    device_.stream.Draw(run.primitive, run.first, end - run.first);
    previous = &run;
  }
  device_.stream.End();
  runs_.clear();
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
  const Mat4 m = LayoutMatrix(layoutWidth, layoutHeight);
  device.layoutSolid.SetView(m);
  device.layoutFlat.SetView(m);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void EndLayoutDrawing() {
  glDisable(GL_BLEND);
  glUseProgram(0);
}

}  // namespace plat::render::gl
