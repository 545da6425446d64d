#include "platform/render/gl/device.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace plat::render::gl {

namespace {

GLuint MakeSampler(GLenum wrap) {
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  return s;
}

}  // namespace

bool Device::Init() {
#ifdef __GLIBC__
  // Software GL drivers take and free large blocks for every draw that changes texture; glibc
  // would hand each back to the system and fault it in again (most of a text-heavy frame).
  // Freed memory stays in the heap instead, up to this much.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  // The plain surface program tells whether the driver compiles the surface code at all.
  if (!flat.Init(true, true) || !layoutFlat.Init(false, true) || !layoutSolid.Init(false, false) ||
      !surfaces.Get(SurfaceKey(0, false, false, false)) || !bloom.Init()) {
    surfaces.Destroy();
    flat.Destroy();
    layoutFlat.Destroy();
    layoutSolid.Destroy();
    return false;
  }
  stream.Init();
  repeatSampler = MakeSampler(GL_REPEAT);
  clampSampler = MakeSampler(GL_CLAMP_TO_EDGE);
  anisotropic = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  anisotropy = 1;
  return true;
}

void Device::Destroy() {
  textures.Clear();
  geometry.Clear();
  stream.Destroy();
  bloom.Destroy();
  if (repeatSampler) glDeleteSamplers(1, &repeatSampler);
  if (clampSampler) glDeleteSamplers(1, &clampSampler);
  repeatSampler = clampSampler = 0;
  surfaces.Destroy();
  flat.Destroy();
  layoutFlat.Destroy();
  layoutSolid.Destroy();
}

void Device::BindTexture(const CommonUniforms& u, const RenderTexture* texture, bool clampEdges) {
  const GLuint id = texture ? textures.Get(*texture, nowMs) : 0;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id);
  glBindSampler(0, clampEdges ? clampSampler : repeatSampler);
  glUniform1i(u.hasTex, id != 0);
}

void Device::SetAnisotropy(int n) {
  n = std::clamp(n, 1, 16);
  if (!anisotropic || n == anisotropy) return;
  GLfloat most = 1.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
  glSamplerParameterf(repeatSampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                      std::min(static_cast<GLfloat>(n), most));
  anisotropy = n;
}

}  // namespace plat::render::gl
