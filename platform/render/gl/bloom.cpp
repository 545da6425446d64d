#include "platform/render/gl/bloom.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/device.h"
#include "platform/render/gl/pass_drawer.h"
#include "platform/render/gl/shaders.h"

namespace plat::render::gl {

namespace {

// The widest blur, in texels either side.
constexpr int kMaxRadius = 64;

// One triangle over the whole viewport, (0,0) to (1,1) in uv.
const char* const kVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A Gaussian over 2 x radius + 1 texels along uStep (radius 0: a plain copy).
const char* const kFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uImage;
uniform vec2 uStep;
uniform int uRadius;
uniform float uSigma;
out vec4 fragColor;
void main() {
  vec3 sum = texture(uImage, vUV).rgb;
  float total = 1.0;
  for (int i = 1; i <= uRadius; ++i) {
    float w = exp(-0.5 * float(i * i) / (uSigma * uSigma));
    sum += w * (texture(uImage, vUV + uStep * float(i)).rgb +
                texture(uImage, vUV - uStep * float(i)).rgb);
    total += 2.0 * w;
  }
  fragColor = vec4(sum / total, 1.0);
}
)";

// Two triangles over the whole viewport, (0,0) to (1,1) in uv; uFlipY -1 turns them upside down.
// A software rasteriser fills such a rectangle of a one-sample shader fastest.
const char* const kScaleVertex = R"(#version 330 core
out vec2 vUV;
uniform float uFlipY;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUV = p;
  gl_Position = vec4(p.x * 2.0 - 1.0, (p.y * 2.0 - 1.0) * uFlipY, 0.0, 1.0);
}
)";

// The image x uScale.
const char* const kScaleFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uImage;
uniform float uScale;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uImage, vUV).rgb * uScale, 1.0);
}
)";

}  // namespace

bool Bloom::Init() {
  program_ = LinkProgram(kVertex, kFragment, "bloom");
  scaleProgram_ = LinkProgram(kScaleVertex, kScaleFragment, "image");
  if (!program_ || !scaleProgram_) {
    Destroy();
    return false;
  }
  step_ = glGetUniformLocation(program_, "uStep");
  radius_ = glGetUniformLocation(program_, "uRadius");
  sigma_ = glGetUniformLocation(program_, "uSigma");
  scale_ = glGetUniformLocation(scaleProgram_, "uScale");
  flip_ = glGetUniformLocation(scaleProgram_, "uFlipY");
  glGenVertexArrays(1, &vao_);
  // A copy texel for texel reads one texel a pixel, not four.
  glGenSamplers(1, &nearest_);
  glSamplerParameteri(nearest_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void Bloom::Destroy() {
  for (GLuint p : {program_, scaleProgram_}) {
    if (p) glDeleteProgram(p);
  }
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (nearest_) glDeleteSamplers(1, &nearest_);
  program_ = scaleProgram_ = vao_ = nearest_ = 0;
  glow_.Destroy();
  blurred_.Destroy();
}

void Bloom::Blur(GLuint image, float stepX, float stepY, float radius) {
  const int texels = std::clamp(static_cast<int>(std::ceil(radius)), 0, kMaxRadius);
  glUniform2f(step_, stepX, stepY);
  glUniform1i(radius_, texels);
  glUniform1f(sigma_, std::max(radius * 0.5f, 0.5f));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  glBindSampler(0, 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Bloom::Scaled(GLuint image, GLuint sampler, float scale, float flipY) {
  glUseProgram(scaleProgram_);
  glBindVertexArray(vao_);
  glUniform1f(scale_, scale);
  glUniform1f(flip_, flipY);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  glBindSampler(0, sampler);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

void Bloom::DrawUpsideDown(GLuint image) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  Scaled(image, nearest_, 1.0f, -1.0f);
}

void Bloom::Apply(Device& d, const Pass3D& pass, const GlowSettings& glow) {
  if (!program_ || !glow.enabled || !(glow.amount > 0.0f) || glow.size <= 0 || !PassGlows(pass)) {
    return;
  }
  GLint target = 0, viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (viewport[2] <= 0 || viewport[3] <= 0) return;
  // The glow image: `size` pixels on the pass's longer side.
  const int size = std::min(glow.size, 4096);
  const double s = static_cast<double>(size) / std::max(viewport[2], viewport[3]);
  const int w = std::max(1, static_cast<int>(std::lround(viewport[2] * s)));
  const int h = std::max(1, static_cast<int>(std::lround(viewport[3] * s)));
  if (!glow_.Ensure(w, h) || !blurred_.Ensure(w, h)) return;

  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, glow_.Id());
  glViewport(0, 0, w, h);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawPassGlow(d, pass);

  glUseProgram(program_);
  glBindVertexArray(vao_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  const float radius = std::isfinite(glow.radius) ? std::max(glow.radius, 0.0f) : 0.0f;
  glBindFramebuffer(GL_FRAMEBUFFER, blurred_.Id());
  Blur(glow_.ColorTexture(), 1.0f / static_cast<float>(w), 0.0f, radius);
  glBindFramebuffer(GL_FRAMEBUFFER, glow_.Id());
  Blur(blurred_.ColorTexture(), 0.0f, 1.0f / static_cast<float>(h), radius);
  glBindVertexArray(0);

  // Added over the pass; the image's alpha stays as it was. Over the whole pass: the glow image
  // is not read back to leave out where it is black. A read back waits for the driver, and in
  // every frame that wait let the software driver's threaded rasteriser signal a fence the wait
  // had already freed (a write into freed memory, which crashed a later allocation).
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_ONE, GL_ONE);
  Scaled(glow_.ColorTexture(), 0, glow.amount, 1.0f);
  glDisable(GL_BLEND);
}

}  // namespace plat::render::gl
