#include "platform/render/gl/layers.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/device.h"

namespace plat::render::gl {

const char* const kLayerFunctions = R"(
in vec2 vTex0;
in vec2 vTex1;
in vec3 vTangent;
uniform int uLayerCode[8];
uniform float uLayerWeight[8];
uniform int uLayerSet[8];
uniform float uLayerTiling[8];
uniform sampler2D uLayerTex[8];
uniform sampler2D uCubeFace[6];
uniform float uReflectAmount;
uniform float uGlowAmount;
uniform bool uGlowOnly;
uniform vec3 uViewRight;
uniform vec3 uViewUp;
uniform vec3 uViewForward;

bool HasLayer(int i) { return (LAYERS & (1 << i)) != 0; }
vec2 LayerUV(int i) { return (uLayerSet[i] == 1 ? vTex1 : vTex0) * uLayerTiling[i]; }

// Codes: 0 mul, 1 mul2x, 2 mul4x, 3 add, 4 sub, 5 addsub, 6 addsub2x, 7 blendfactor; the weight
// blends from a to the result.
vec3 Combine(vec3 a, vec3 b, int code, float w) {
  vec3 c = b;
  if (code == 0) c = a * b;
  else if (code == 1) c = a * b * 2.0;
  else if (code == 2) c = a * b * 4.0;
  else if (code == 3) c = a + b;
  else if (code == 4) c = a - b;
  else if (code == 5) c = a + b - 0.5;
  else if (code == 6) c = (a + b - 0.5) * 2.0;
  return max(mix(a, c, clamp(w, 0.0, 1.0)), vec3(0.0));
}

// The base texture with base2, detail and decal applied.
vec4 LayeredBase(vec4 tex) {
  if (LAYERS == 0) return tex;
  if (HasLayer(1)) {
    tex.rgb = Combine(tex.rgb, texture(uLayerTex[1], LayerUV(1)).rgb, uLayerCode[1], uLayerWeight[1]);
  }
  if (HasLayer(2)) {
    vec3 d = texture(uLayerTex[2], LayerUV(2)).rgb;
    tex.rgb = mix(tex.rgb, tex.rgb * d * 2.0, clamp(uLayerWeight[2], 0.0, 1.0));
  }
  if (HasLayer(4)) {
    vec4 d = texture(uLayerTex[4], LayerUV(4));
    tex.rgb = mix(tex.rgb, Combine(tex.rgb, d.rgb, uLayerCode[4], 1.0),
                  clamp(d.a * uLayerWeight[4], 0.0, 1.0));
  }
  return tex;
}

float Height(vec2 uv) { return dot(texture(uLayerTex[3], uv).rgb, vec3(0.299, 0.587, 0.114)); }

// The normal tilted by the bump layer's slope (tangents from the vertices, else from the
// texture coordinates' screen derivatives).
vec3 BumpedNormal(vec3 n) {
  if (!HasLayer(3) || dot(n, n) < 1e-12) return n;
  vec2 uv = LayerUV(3);
  vec2 texel = 1.0 / vec2(textureSize(uLayerTex[3], 0));
  float du = Height(uv + vec2(texel.x, 0.0)) - Height(uv - vec2(texel.x, 0.0));
  float dv = Height(uv + vec2(0.0, texel.y)) - Height(uv - vec2(0.0, texel.y));
  vec3 t = vTangent;
  if (dot(t, t) < 1e-12) {
    vec3 dp1 = dFdx(vPos), dp2 = dFdy(vPos);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    t = dp1 * duv2.y - dp2 * duv1.y;
  }
  t -= n * dot(n, t);
  if (dot(t, t) < 1e-12) return n;
  t = normalize(t);
  vec3 b = cross(n, t);
  return normalize(n - uLayerWeight[3] * 4.0 * (du * t + dv * b));
}

vec3 CubeSample(int face, vec2 uv) {
  if (face == 0) return texture(uCubeFace[0], uv).rgb;
  if (face == 1) return texture(uCubeFace[1], uv).rgb;
  if (face == 2) return texture(uCubeFace[2], uv).rgb;
  if (face == 3) return texture(uCubeFace[3], uv).rgb;
  if (face == 4) return texture(uCubeFace[4], uv).rgb;
  return texture(uCubeFace[5], uv).rgb;
}

// A cube target's faces are +x, -x, +y, -y, +z, -z, each seen with up +y, except +y (up -z)
// and -y (up +z).
vec3 CubeLookup(vec3 r) {
  vec3 a = abs(r);
  int face;
  vec3 forward, up = vec3(0.0, 1.0, 0.0);
  if (a.x >= a.y && a.x >= a.z) {
    face = r.x > 0.0 ? 0 : 1;
    forward = vec3(sign(r.x), 0.0, 0.0);
  } else if (a.y >= a.z) {
    face = r.y > 0.0 ? 2 : 3;
    forward = vec3(0.0, sign(r.y), 0.0);
    up = vec3(0.0, 0.0, -sign(r.y));
  } else {
    face = r.z > 0.0 ? 4 : 5;
    forward = vec3(0.0, 0.0, sign(r.z));
  }
  vec3 right = cross(up, forward);
  float m = max(dot(r, forward), 1e-6);
  return CubeSample(face, vec2(0.5 + 0.5 * dot(r, right) / m, 0.5 - 0.5 * dot(r, up) / m));
}

// The lit colour with dirt and reflection applied.
vec3 LayeredResult(vec3 rgb, vec3 n, vec3 v) {
  if (LAYERS == 0) return rgb;
  if (HasLayer(6)) {
    rgb *= mix(vec3(1.0), texture(uLayerTex[6], LayerUV(6)).rgb, clamp(uLayerWeight[6], 0.0, 1.0));
  }
  if (HasLayer(5) && dot(n, n) > 1e-12) {
    vec3 r = reflect(-v, n);
    vec3 env;
    if (REFLECT_CUBE != 0) {
      env = CubeLookup(r);
    } else {
      vec3 e = vec3(dot(r, uViewRight), dot(r, uViewUp), -dot(r, uViewForward));
      float m = 2.0 * sqrt(e.x * e.x + e.y * e.y + (e.z + 1.0) * (e.z + 1.0));
      env = texture(uLayerTex[5], vec2(0.5 + e.x / max(m, 1e-6), 0.5 - e.y / max(m, 1e-6))).rgb;
    }
    rgb += env * uLayerWeight[5] * uReflectAmount;
  }
  return rgb;
}

// What the surface adds to the glow image: a glow-only material's whole colour, else its glow
// layer x weight; both x the material's glow amount.
vec3 GlowOf(vec3 rgb) {
  vec3 g = uGlowOnly ? rgb : vec3(0.0);
  if (!uGlowOnly && HasLayer(7)) g = texture(uLayerTex[7], LayerUV(7)).rgb * uLayerWeight[7];
  return g * uGlowAmount;
}
)";

void FindLayerUniforms(GLuint p, LayerUniforms& u) {
  u.code = glGetUniformLocation(p, "uLayerCode");
  u.weight = glGetUniformLocation(p, "uLayerWeight");
  u.set = glGetUniformLocation(p, "uLayerSet");
  u.tiling = glGetUniformLocation(p, "uLayerTiling");
  u.layerTex = glGetUniformLocation(p, "uLayerTex");
  u.cubeFace = glGetUniformLocation(p, "uCubeFace");
  u.reflectAmount = glGetUniformLocation(p, "uReflectAmount");
  u.glowAmount = glGetUniformLocation(p, "uGlowAmount");
  u.glowOnly = glGetUniformLocation(p, "uGlowOnly");
  u.viewRight = glGetUniformLocation(p, "uViewRight");
  u.viewUp = glGetUniformLocation(p, "uViewUp");
  u.viewForward = glGetUniformLocation(p, "uViewForward");
  glUseProgram(p);
  const GLint layerUnits[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  glUniform1iv(u.layerTex, 8, layerUnits);
  GLint faceUnits[6];
  for (int i = 0; i < 6; ++i) faceUnits[i] = kCubeFaceUnit + i;
  glUniform1iv(u.cubeFace, 6, faceUnits);
}

int TexturedLayers(const RenderMaterial* m, bool& cubeReflection) {
  cubeReflection = false;
  if (!m) return 0;
  int bits = 0;
  for (int i = RenderMaterial::Base2; i < RenderMaterial::LayerCount; ++i) {
    const RenderTexture* t = m->GetLayerTexture(i);
    if (!t) continue;
    if (i == RenderMaterial::Reflection && t->IsCube()) cubeReflection = true;
    bits |= 1 << i;
  }
  return bits;
}

bool Glows(const RenderMaterial* m) {
  return m && m->GetGlowAmount() > 0.0f &&
         (m->IsGlowOnly() || m->GetLayerTexture(RenderMaterial::Glow));
}

namespace {

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The texture is resolved (and uploaded, on unit 0) before its unit is made active.
void BindUnit(Device& d, int unit, GLuint texture) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(static_cast<GLuint>(unit), d.repeatSampler);
}

}  // namespace

void BindLayers(Device& d, const LayerUniforms& u, const RenderMaterial* m) {
  glUniform1i(u.glowOnly, m && m->IsGlowOnly());
  glUniform1f(u.glowAmount, m ? std::max(Finite(m->GetGlowAmount(), 0.0f), 0.0f) : 0.0f);
  bool cube = false;
  if (TexturedLayers(m, cube) != 0) {
    GLint codes[8] = {}, sets[8] = {};
    GLfloat weights[8] = {}, tilings[8] = {};
    for (int i = RenderMaterial::Base2; i < RenderMaterial::LayerCount; ++i) {
      const RenderTexture* t = m->GetLayerTexture(i);
      codes[i] = m->GetLayerCode(i);
      weights[i] = Finite(m->GetLayerWeight(i), 0.0f);
      sets[i] = m->GetTexCoordSet(i) == 1 ? 1 : 0;
      const float tiling = m->GetTiling(i);
      tilings[i] = std::isfinite(tiling) && tiling > 0.0f ? tiling : 1.0f;
      if (!t) continue;
      if (i == RenderMaterial::Reflection && t->IsCube()) {
        for (int face = 0; face < 6; ++face) {
          const GLuint id = d.textures.GetFace(*t, face);
          BindUnit(d, kCubeFaceUnit + face, id);
        }
      } else {
        const GLuint id = d.textures.Get(*t, d.nowMs);
        BindUnit(d, i, id);
      }
    }
    glUniform1iv(u.code, 8, codes);
    glUniform1fv(u.weight, 8, weights);
    glUniform1iv(u.set, 8, sets);
    glUniform1fv(u.tiling, 8, tilings);
    glUniform1f(u.reflectAmount, Finite(m->GetReflectionAmount(), 0.0f));
    glActiveTexture(GL_TEXTURE0);
  }
}

void SetLayerCamera(const LayerUniforms& u, const CameraTransform& c) {
  glUniform3f(u.viewRight, c.right.x, c.right.y, c.right.z);
  glUniform3f(u.viewUp, -c.down.x, -c.down.y, -c.down.z);
  glUniform3f(u.viewForward, c.forward.x, c.forward.y, c.forward.z);
}

}  // namespace plat::render::gl
