#include "platform/render/gl/pass_drawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/blend.h"
#include "platform/render/gl/layers.h"
#include "platform/render/renderer_state.h"

namespace plat::render::gl {

namespace {

// How a mesh's material shows: lit colour = texture x (colour x lighting + bcolor).
struct SurfaceLook {
  const RenderMaterial* material = nullptr;
  const RenderTexture* texture = nullptr;
  Color color{1.0f, 1.0f, 1.0f};
  Color bcolor{0.0f, 0.0f, 0.0f};
  Color specular{0.0f, 0.0f, 0.0f};
  float specPower = 0.0f;
  float alpha = 1.0f;
  int mode = 0;
  int alphaRef = 0;
  bool twoSided = false;
  bool wireframe = false;
  int texSet = 0;
  float tiling = 1.0f;
  bool hidden = false;
};

SurfaceLook LookOf(const DrawnNode& n) {
  SurfaceLook l;
  if (const RenderMaterial* m = n.material) {
    l.material = m;
    l.texture = m->GetTexture();
    l.color = m->GetColor();
    l.bcolor = m->GetBColor();
    float amount = 0.0f;
    m->GetSpecular(l.specular, amount);
    // The amount sets how tight the highlight is (0: none).
    l.specPower = amount > 0.0f ? std::min(amount, 1.0f) * 100.0f : 0.0f;
    l.alpha = MaterialAlpha(*m);
    l.mode = NormalizedMode(m->GetAlphaBlendMode());
    l.alphaRef = std::clamp(m->GetAlphaRef(), 0, 255);
    l.twoSided = m->IsTwoSided();
    l.wireframe = m->IsWireframe();
    l.texSet = m->GetTexCoordSet(RenderMaterial::Base) == 1 ? 1 : 0;
    const float tiling = m->GetTiling(RenderMaterial::Base);
    l.tiling = std::isfinite(tiling) && tiling > 0.0f ? tiling : 1.0f;
    // Glow-only surfaces feed the glow image alone, which this back end does not draw.
    l.hidden = m->IsGlowOnly();
  } else {
    l.texture = n.texture.get();
  }
  l.alpha = Clamp01(l.alpha * n.alpha);
  if (l.alpha <= 0.0f) l.hidden = true;
  l.mode = FadedMode(l.mode, l.alpha);
  return l;
}

// Largest stretch of a transform's linear part along a model axis (scales a radius).
float MaxScale(const Matrix& m) {
  const Vector cols[3] = {{m.row[0].x, m.row[1].x, m.row[2].x},
                          {m.row[0].y, m.row[1].y, m.row[2].y},
                          {m.row[0].z, m.row[1].z, m.row[2].z}};
  return std::max({cols[0].GetLength(), cols[1].GetLength(), cols[2].GetLength()});
}

bool IsBlack(const Color& c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f; }

// Whether the lights change how the surface looks (lit colour = texture x (colour x lighting +
// bcolor) + specular x highlights).
bool TakesLight(const SurfaceLook& l) {
  return !IsBlack(l.color) || (l.specPower > 0.0f && !IsBlack(l.specular));
}

float Determinant(const Matrix& m) { return m.row[0].GetDotWith(m.row[1].GetCrossWith(m.row[2])); }

struct LightCandidate {
  const PassLight* light;
  float score;  // how much light it gives the node
};

struct LightUniforms {
  Color ambient;
  int count = 0;
  GLint kind[kMaxLights] = {};
  GLfloat pos[kMaxLights * 3] = {};
  GLfloat dir[kMaxLights * 3] = {};
  GLfloat color[kMaxLights * 3] = {};
  GLfloat params[kMaxLights * 4] = {};
};

// The lights that reach a node: ambient lights add to the scene's ambient; directional lights
// come first, then the point and spot lights that give the node the most light.
void SelectLights(const Pass3D& pass, const DrawnNode& n, std::vector<LightCandidate>& candidates,
                  LightUniforms& out) {
  out.ambient = pass.ambient;
  out.count = 0;
  const RenderGeometry& g = *n.geometry;
  const float radius = g.GetRadius() * MaxScale(n.transform.m);
  candidates.clear();
  for (std::size_t i = 0; i < pass.lights.size(); ++i) {
    if (i < 64 && !(n.lightMask & (std::uint64_t(1) << i))) continue;
    const PassLight& l = pass.lights[i];
    const float strength = l.intensity * std::max({l.color.r, l.color.g, l.color.b});
    if (l.kind == 3) {
      out.ambient = out.ambient + l.color * l.intensity;
    } else if (l.kind == 2) {
      candidates.push_back({&l, 1e30f});
    } else if (l.kind == 0 || l.kind == 1) {
      const float gap = std::max(l.position.GetRangeTo(n.transform.t) - radius, 0.0f);
      if (l.range > 0.0f && gap >= l.range) continue;
      const float reach = l.range > 0.0f ? 1.0f - gap / l.range : 1.0f / (1.0f + gap);
      candidates.push_back({&l, strength * reach});
    }
  }
  if (candidates.size() > static_cast<std::size_t>(kMaxLights)) {
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const LightCandidate& a, const LightCandidate& b) { return a.score > b.score; });
    candidates.resize(kMaxLights);
  }
  for (const LightCandidate& c : candidates) {
    const PassLight& l = *c.light;
    const int i = out.count++;
    out.kind[i] = l.kind;
    const Color col = l.color * l.intensity;
    const float vals[3][3] = {{l.position.x, l.position.y, l.position.z},
                              {l.direction.x, l.direction.y, l.direction.z},
                              {col.r, col.g, col.b}};
    std::copy(vals[0], vals[0] + 3, out.pos + i * 3);
    std::copy(vals[1], vals[1] + 3, out.dir + i * 3);
    std::copy(vals[2], vals[2] + 3, out.color + i * 3);
    // Cone half-angles; the outer edge is kept outside the inner one.
    const float cosInner = std::cos(std::max(l.coneInner, 0.0f));
    const float cosOuter = std::min(std::cos(std::max(l.coneOuter, l.coneInner)), cosInner - 1e-4f);
    out.params[i * 4 + 0] = std::max(l.range, 0.0f);
    out.params[i * 4 + 1] = std::max(l.falloff, 0.01f);
    out.params[i * 4 + 2] = cosInner;
    out.params[i * 4 + 3] = cosOuter;
  }
}

class SurfaceDrawer {
 public:
  SurfaceDrawer(Device& d, const Pass3D& pass, const Mat4& viewProj, bool glowPass = false)
      : d_(d), pass_(pass), viewProj_(viewProj), glowPass_(glowPass) {}

  void SetFog(bool on) {
    fog_ = on;
    if (u_) glUniform1i(u_->common.fogOn, on);
  }

  void Draw(const DrawnNode& n, const SurfaceLook& look) {
    const GeometryCache::Buffers& b = d_.geometry.Get(n.geometry);
    if (b.indexCount == 0) return;
    LightUniforms lights;
    // Light only reaches the picture through the colour and the highlights: a surface with
    // neither (a sky box: texture x bcolor) is drawn without the lighting loop.
    if (TakesLight(look)) {
      SelectLights(pass_, n, candidates_, lights);
    } else {
      lights.ambient = pass_.ambient;
    }
    bool cube = false;
    const int layers = TexturedLayers(look.material, cube);
    if (!Use(SurfaceKey(layers, cube, lights.count > 0, glowPass_, look.mode, fog_))) return;
    const SurfaceProgram& u = *u_;
    const Mat4 model = FromAffine(n.transform);
    const Mat3 normal = NormalMatrix(n.transform);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, model.data());
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normal.data());
    glUniform1i(u.texSet, look.texSet);
    glUniform1f(u.tiling, look.tiling);
    glUniform3f(u.color, look.color.r, look.color.g, look.color.b);
    glUniform3f(u.bcolor, look.bcolor.r, look.bcolor.g, look.bcolor.b);
    glUniform3f(u.specColor, look.specular.r, look.specular.g, look.specular.b);
    glUniform1f(u.specPower, look.specPower);
    glUniform1f(u.alpha, look.alpha);
    glUniform1i(u.twoSided, look.twoSided);
    glUniform1f(u.common.alphaRef, static_cast<float>(look.alphaRef));

    glUniform3f(u.ambient, lights.ambient.r, lights.ambient.g, lights.ambient.b);
    glUniform1i(u.lightCount, lights.count);
    if (lights.count > 0) {
      glUniform1iv(u.lightKind, lights.count, lights.kind);
      glUniform3fv(u.lightPos, lights.count, lights.pos);
      glUniform3fv(u.lightDir, lights.count, lights.dir);
      glUniform3fv(u.lightColor, lights.count, lights.color);
      glUniform4fv(u.lightParams, lights.count, lights.params);
    }

    // Layers first: uploading a texture binds it on unit 0, where the base goes.
    BindLayers(d_, u.layers, look.material);
    d_.BindTexture(u.common, look.texture, false);
    ApplyBlend(look.mode);
    // A mirroring transform turns the winding round; two-sided surfaces need the front too, to
    // turn their normals on the back.
    glFrontFace(Determinant(n.transform.m) < 0.0f ? GL_CW : GL_CCW);
    if (look.twoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    if (look.wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBindVertexArray(b.vao);
    glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    if (look.wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }

 private:
  // Makes the program of the key current, with the pass's uniforms; false when it cannot be
  // built.
  bool Use(int key) {
    if (u_ && u_->key == key) return true;
    const SurfaceProgram* p = d_.surfaces.Get(key);
    if (!p) return false;
    u_ = p;
    glUseProgram(p->id);
    glUniformMatrix4fv(p->common.viewProj, 1, GL_FALSE, viewProj_.data());
    const Vector& eye = pass_.camera.position;
    glUniform3f(p->common.cameraPos, eye.x, eye.y, eye.z);
    glUniform3f(p->common.fogColor, pass_.fogColor.r, pass_.fogColor.g, pass_.fogColor.b);
    glUniform2f(p->common.fogRange, pass_.fogMin, pass_.fogMax);
    glUniform1i(p->common.fogOn, fog_);
    SetLayerCamera(p->layers, pass_.camera);
    return true;
  }

  Device& d_;
  const Pass3D& pass_;
  const Mat4& viewProj_;
  bool glowPass_;
  bool fog_ = false;
  const SurfaceProgram* u_ = nullptr;       // the program in use
  std::vector<LightCandidate> candidates_;  // reused from node to node
};

Mat4 PassMatrix(const Pass3D& pass) {
  const float farPlane =
      pass.projection.farPlane > kCameraNearPlane ? pass.projection.farPlane : 1e9f;
  return CameraMatrix(pass.camera, kCameraNearPlane, farPlane);
}

// How a node shows in the glow image: drawn opaque, glow-only surfaces included.
SurfaceLook GlowLookOf(const DrawnNode& n) {
  SurfaceLook look = LookOf(n);
  look.hidden = look.alpha <= 0.0f;
  look.mode = 0;
  look.alphaRef = 0;
  return look;
}

void EndPassState() {
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(0);
}

}  // namespace

bool PassGlows(const Pass3D& pass) {
  for (const auto* nodes : {&pass.backgroundNodes, &pass.nodes}) {
    for (const DrawnNode& n : *nodes) {
      if (Glows(n.material)) return true;
    }
  }
  return false;
}

void DrawPassGlow(Device& d, const Pass3D& pass) {
  const Mat4 viewProj = PassMatrix(pass);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_BLEND);
  glCullFace(GL_BACK);
  SurfaceDrawer surfaces(d, pass, viewProj, true);
  surfaces.SetFog(false);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_CLAMP);
  for (const DrawnNode& n : pass.backgroundNodes) {
    const SurfaceLook look = GlowLookOf(n);
    if (!look.hidden && Glows(n.material)) surfaces.Draw(n, look);
  }
  glDisable(GL_DEPTH_CLAMP);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  for (const DrawnNode& n : pass.nodes) {
    const SurfaceLook look = GlowLookOf(n);
    // Glowing surfaces, and the opaque ones that hide them.
    const bool hides = n.material ? n.material->GetAlphaBlendMode() == 0 : true;
    if (!look.hidden && (Glows(n.material) || hides)) surfaces.Draw(n, look);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  EndPassState();
}

void DrawPass(Device& d, const Pass3D& pass) {
  const Mat4 viewProj = PassMatrix(pass);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  d.SetAnisotropy(pass.anisotropy);
  glCullFace(GL_BACK);

  SurfaceDrawer surfaces(d, pass, viewProj);

  // The background: no depth at all, and not clipped by the near or far plane.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_CLAMP);
  surfaces.SetFog(false);
  for (const DrawnNode& n : pass.backgroundNodes) {
    const SurfaceLook look = LookOf(n);
    if (!look.hidden) surfaces.Draw(n, look);
  }
  glDisable(GL_DEPTH_CLAMP);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  surfaces.SetFog(pass.fog);
  struct Blended {
    const DrawnNode* node;
    SurfaceLook look;
    float distance2;
  };
  std::vector<Blended> blended;
  for (const DrawnNode& n : pass.nodes) {
    const SurfaceLook look = LookOf(n);
    if (look.hidden) continue;
    if (look.mode == 0) {
      surfaces.Draw(n, look);
    } else {
      blended.push_back({&n, look, (n.transform.t - pass.camera.position).GetSquareLength()});
    }
  }
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Blended& a, const Blended& b) { return a.distance2 > b.distance2; });
  glDepthMask(GL_FALSE);
  for (const Blended& b : blended) surfaces.Draw(*b.node, b.look);

  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  DrawPassBillboards(d, pass, viewProj);
  EndPassState();
}

}  // namespace plat::render::gl
