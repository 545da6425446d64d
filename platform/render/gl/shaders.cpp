/*
 * Assembles GLSL sources from text pieces, compiles and links them, and caches the programs with
 * their uniform locations. Surface programs are picked by an integer key, flat ones by blend mode
 * within a fixed choice of fog and texturing; both are built on first request, and failures are
 * cached as well. Building ends with no program in use, so a surface program has to be bound after
 * it is fetched, while the flat path binds its own. View and fog values for flat programs are
 * stored on the CPU side and uploaded only when a program is used with an outdated version of
 * them. Everything that builds, uses or destroys a program needs the GL context current.
 */
#include "platform/render/gl/shaders.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/render/gl/layers.h"

namespace plat::render::gl {

namespace {

// Blend-mode output and linear fog, shared by both fragment shaders. Modes: 0 opaque (alpha
// test), 1 alpha blend with the material's alpha, 2 alpha blend with the texture's alpha too,
// 3 additive, 4 multiply, 5 multiply x2, 6 additive weighted by the texture's alpha, 7 alpha
// blend then multiply. Fog pulls each mode towards the colour that leaves the picture as fog:
// the fog colour for the alpha modes, nothing for the additive ones, white or grey for the
// multiplying ones.
// MODE is the mode uniform unless a program is built for one mode.
const char* const kFragmentCommon = R"(
#ifndef MODE
uniform int uMode;
#define MODE uMode
#endif
uniform float uAlphaRef;
uniform bool uHasTex;
uniform sampler2D uTex;
uniform bool uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec4 fragColor;

float FogFactor(vec3 p) {
  if (!uFogOn) return 0.0;
  float d = length(p - uCameraPos);
  float span = uFogRange.y - uFogRange.x;
  if (span <= 0.0) return d >= uFogRange.y ? 1.0 : 0.0;
  return clamp((d - uFogRange.x) / span, 0.0, 1.0);
}

vec4 Finish(vec3 rgb, float a, float texAlpha, float fog) {
  if (MODE == 0 || MODE == 2 || MODE == 6 || MODE == 7) a *= texAlpha;
  if (MODE == 0 && a * 255.0 < uAlphaRef) discard;
  if (MODE == 3 || MODE == 6) return vec4(rgb * (1.0 - fog), a);
  if (MODE == 4) return vec4(mix(vec3(1.0), mix(rgb, vec3(1.0), fog), a), 1.0);
  if (MODE == 5) return vec4(mix(vec3(0.5), mix(rgb, vec3(0.5), fog), a), 1.0);
  if (MODE == 7) return vec4(mix(rgb, vec3(1.0), fog) * a, a);
  return vec4(mix(rgb, uFogColor, fog), a);
}
)";

// Attribute locations must stay equal to the kSurf constants. vPos is in scene space, because
// lighting, fog and the eye vector are worked out there. Normals take their own matrix, since
// under uneven scaling the model matrix would tilt them off the surface; tangents lie in the
// surface and follow the model matrix. vTexCoord is the chosen set times the tiling, while vTex0
// and vTex1 pass both sets on untiled.
const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec3 aColor;
layout(location = 4) in float aAlpha;
layout(location = 5) in vec2 aTexCoord2;
layout(location = 6) in vec3 aTangent;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform int uTexSet;
uniform float uTiling;
out vec3 vPos;
out vec3 vNormal;
out vec2 vTexCoord;
out vec4 vColor;
out vec2 vTex0;
out vec2 vTex1;
out vec3 vTangent;
void main() {
  vec4 p = uModel * vec4(aPos, 1.0);
  vPos = p.xyz;
  vNormal = uNormalMatrix * aNormal;
  vTexCoord = (uTexSet == 1 ? aTexCoord2 : aTexCoord) * uTiling;
  vTex0 = aTexCoord;
  vTex1 = aTexCoord2;
  vTangent = mat3(uModel) * aTangent;
  vColor = vec4(aColor, aAlpha);
  gl_Position = uViewProj * p;
}
)";

// Kept apart from the fragment body because the layer functions are inserted between the two, and
// GLSL needs an input declared before the code that reads it.
const char* const kSurfaceInputs = R"(
in vec3 vPos;
in vec3 vNormal;
in vec2 vTexCoord;
in vec4 vColor;
)";

// Lit colour = texture x vertex colour x (colour x lighting + bcolor) + highlights, with the
// material's further layers (layers.h). The glow pass draws the glow image instead. LIT and
// GLOW_PASS come from the program's key.
const char* const kSurfaceFragment = R"(
uniform vec3 uColor;
uniform vec3 uBColor;
uniform vec3 uSpecColor;
uniform float uSpecPower;
uniform float uAlpha;
uniform bool uTwoSided;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uLightKind[MAX_LIGHTS];
uniform vec3 uLightPos[MAX_LIGHTS];
uniform vec3 uLightDir[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform vec4 uLightParams[MAX_LIGHTS];  // range (0: unlimited), falloff, cos inner, cos outer
void main() {
  vec3 n = vNormal;
  float len2 = dot(n, n);
  bool hasNormal = len2 > 1e-12;
  if (hasNormal) n *= inversesqrt(len2);
  if (uTwoSided && !gl_FrontFacing) n = -n;
  n = BumpedNormal(n);
  vec3 toEye = uCameraPos - vPos;
  vec3 v = dot(toEye, toEye) > 1e-12 ? normalize(toEye) : vec3(0.0);
  vec3 light = uAmbient;
  vec3 highlight = vec3(0.0);
#if LIT
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l;
    float att = 1.0;
    if (uLightKind[i] == 2) {
      l = -uLightDir[i];
    } else {
      vec3 d = uLightPos[i] - vPos;
      float dist = length(d);
      l = dist > 1e-6 ? d / dist : -uLightDir[i];
      if (uLightParams[i].x > 0.0) {
        att = pow(clamp(1.0 - dist / uLightParams[i].x, 0.0, 1.0), uLightParams[i].y);
      }
      if (uLightKind[i] == 1) {
        att *= smoothstep(uLightParams[i].w, uLightParams[i].z, dot(-l, uLightDir[i]));
      }
    }
    float diffuse = hasNormal ? max(dot(n, l), 0.0) : 1.0;
    light += uLightColor[i] * diffuse * att;
    if (hasNormal && diffuse > 0.0 && uSpecPower > 0.0) {
      highlight += uLightColor[i] * att * pow(max(dot(n, normalize(l + v)), 0.0), uSpecPower);
    }
  }
#endif
  vec4 tex = LayeredBase(uHasTex ? texture(uTex, vTexCoord) : vec4(1.0));
  vec3 rgb = tex.rgb * vColor.rgb * (uColor * light + uBColor) + uSpecColor * highlight;
  rgb = LayeredResult(rgb, n, v);
#if GLOW_PASS
  fragColor = vec4(GlowOf(rgb) * uAlpha * vColor.a, 1.0);
#elif FOG
  fragColor = Finish(rgb, uAlpha * vColor.a, tex.a, FogFactor(vPos));
#else
  fragColor = Finish(rgb, uAlpha * vColor.a, tex.a, 0.0);
#endif
}
)";

// There is no model matrix here: vertices arrive already placed in the space that uViewProj
// expects, and the fog distance is measured from that same position.
const char* const kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vPos;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  vPos = aPos;
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// With TEXTURED at 0 the lookup is compiled out and the texture's alpha counts as 1, so only the
// vertex alpha reaches the alpha test and the blending.
const char* const kFlatFragment = R"(
in vec3 vPos;
in vec2 vTexCoord;
in vec4 vColor;
void main() {
#if TEXTURED
  vec4 tex = uHasTex ? texture(uTex, vTexCoord) : vec4(1.0);
#else
  vec4 tex = vec4(1.0);
#endif
#if FOG
  fragColor = Finish(tex.rgb * vColor.rgb, vColor.a, tex.a, FogFactor(vPos));
#else
  fragColor = Finish(tex.rgb * vColor.rgb, vColor.a, tex.a, 0.0);
#endif
}
)";

// Returns a shader the caller must delete, or 0 after printing the log. The null length array
// tells GL that the text ends at its zero byte, so c_str() has to stay valid only until
// glShaderSource has copied it. A log longer than the buffer is cut off, still terminated.
GLuint Compile(GLenum kind, const std::string& source, const char* what) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    std::fprintf(stderr, "renderer: the %s shader does not compile: %s\n", what, log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A fragment source of the two programs: the defines, then the shared blend-mode and fog code.
GLuint Link(const char* vertex, const std::string& defines, const std::string& fragment,
            const char* what) {
  // The order matters: #version has to come before everything else, and the defines must precede
  // the common code, whose #ifndef MODE would otherwise declare the uniform. Taking MAX_LIGHTS
  // from kMaxLights keeps the shader's array sizes equal to the C++ limit. The vertex source
  // carries its own version line and sees none of these defines.
  return LinkProgram(vertex,
                     "#version 330 core\n#define MAX_LIGHTS " + std::to_string(kMaxLights) + "\n" +
                         defines + kFragmentCommon + fragment,
                     what);
}

// Unpacks a key into macros that #if can test, each defined as 0 or 1. For example key 0x1A04
// gives LAYERS 4, REFLECT_CUBE 0, LIT 1, GLOW_PASS 0, FOG 1 and MODE 1. The mode is read by a
// plain shift without a mask, so no further flag can be placed above it.
std::string SurfaceDefines(int key) {
  auto flag = [key](int bit) { return (key & bit) != 0 ? "1\n" : "0\n"; };
  return "#define LAYERS " + std::to_string(key & kKeyLayerBits) + "\n#define REFLECT_CUBE " +
         flag(kKeyCubeReflection) + "#define LIT " + flag(kKeyLit) + "#define GLOW_PASS " +
         flag(kKeyGlowPass) + "#define FOG " + flag(kKeyFog) + "#define MODE " +
         std::to_string(key >> kKeyModeShift) + "\n";
}

// A uniform that the defines removed, such as uMode once MODE is set, gets location -1, and GL
// ignores writes to that location. Draw code can therefore set the fields without knowing the
// variant.
void FindCommon(GLuint p, CommonUniforms& u) {
  u.viewProj = glGetUniformLocation(p, "uViewProj");
  u.mode = glGetUniformLocation(p, "uMode");
  u.alphaRef = glGetUniformLocation(p, "uAlphaRef");
  u.hasTex = glGetUniformLocation(p, "uHasTex");
  u.tex = glGetUniformLocation(p, "uTex");
  u.fogOn = glGetUniformLocation(p, "uFogOn");
  u.fogColor = glGetUniformLocation(p, "uFogColor");
  u.fogRange = glGetUniformLocation(p, "uFogRange");
  u.cameraPos = glGetUniformLocation(p, "uCameraPos");
  // glUniform writes to the program in use, so p has to be bound first. The sampler's unit is
  // stored in the program and needs setting just once: the base texture is read from unit 0. The
  // program stays bound on return, and the builders unbind it.
  glUseProgram(p);
  glUniform1i(u.tex, 0);
}

}  // namespace

GLuint LinkProgram(const std::string& vertex, const std::string& fragment, const char* what) {
  // Both stages are compiled before either is checked, so one run prints the errors of both.
  // Deleting shader 0 is ignored by GL, which lets the failure path delete the pair without
  // testing which one failed.
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) {
    glDeleteShader(vs);
    glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them together with the program,
  // so deleting p later is enough on both paths.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    std::fprintf(stderr, "renderer: the %s shaders do not link: %s\n", what, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

namespace {

// On failure the result still carries its key, with id 0, which is what lets Get remember it.
// Locations of uniforms absent from the variant, such as the lights when LIT is 0, are -1.
SurfaceProgram BuildSurfaceProgram(int key) {
  SurfaceProgram s;
  s.key = key;
  s.id = Link(kSurfaceVertex, SurfaceDefines(key),
              std::string(kSurfaceInputs) + kLayerFunctions + kSurfaceFragment, "surface");
  if (!s.id) return s;
  FindCommon(s.id, s.common);
  s.model = glGetUniformLocation(s.id, "uModel");
  s.normalMatrix = glGetUniformLocation(s.id, "uNormalMatrix");
  s.texSet = glGetUniformLocation(s.id, "uTexSet");
  s.tiling = glGetUniformLocation(s.id, "uTiling");
  s.color = glGetUniformLocation(s.id, "uColor");
  s.bcolor = glGetUniformLocation(s.id, "uBColor");
  s.specColor = glGetUniformLocation(s.id, "uSpecColor");
  s.specPower = glGetUniformLocation(s.id, "uSpecPower");
  s.alpha = glGetUniformLocation(s.id, "uAlpha");
  s.twoSided = glGetUniformLocation(s.id, "uTwoSided");
  s.ambient = glGetUniformLocation(s.id, "uAmbient");
  s.lightCount = glGetUniformLocation(s.id, "uLightCount");
  s.lightKind = glGetUniformLocation(s.id, "uLightKind");
  s.lightPos = glGetUniformLocation(s.id, "uLightPos");
  s.lightDir = glGetUniformLocation(s.id, "uLightDir");
  s.lightColor = glGetUniformLocation(s.id, "uLightColor");
  s.lightParams = glGetUniformLocation(s.id, "uLightParams");
  FindLayerUniforms(s.id, s.layers);
  glUseProgram(0);
  return s;
}

}  // namespace

// Layer bit 2, lit, mode 1 and fog give 0x4 + 0x200 + 0x1000 + 0x800 = 0x1A04. Bit 0 of the layers
// is masked off, and the mode is clamped so that an out-of-range value cannot produce a key for a
// mode the shader lacks. Glow keys return early, so surfaces that differ only in mode or fog share
// one glow program.
int SurfaceKey(int layerBits, bool cubeReflection, bool lit, bool glowPass, int mode, bool fog) {
  const int key =
      (layerBits & kKeyLayerBits) | (cubeReflection ? kKeyCubeReflection : 0) | (lit ? kKeyLit : 0);
  if (glowPass) return key | kKeyGlowPass;
  return key | (fog ? kKeyFog : 0) | (std::clamp(mode, 0, 7) << kKeyModeShift);
}

// The pointer stays valid until Destroy, because adding at the end of a deque does not move its
// elements; a vector would break pointers that callers hold. A call that builds also changes the
// program in use, so bind the result after calling, not before.
const SurfaceProgram* SurfacePrograms::Get(int key) {
  for (const SurfaceProgram& p : programs_) {
    if (p.key == key) return p.id ? &p : nullptr;
  }
  // A key that does not compile is kept too (id 0), so that it is not tried again every draw.
  programs_.push_back(BuildSurfaceProgram(key));
  return programs_.back().id ? &programs_.back() : nullptr;
}

// Pointers handed out by Get dangle after this. Failed keys are forgotten too, so each is tried
// again when next asked for.
void SurfacePrograms::Destroy() {
  for (const SurfaceProgram& p : programs_) {
    if (p.id) glDeleteProgram(p.id);
  }
  programs_.clear();
}

namespace {

// On false, f keeps id 0 and its locations stay -1. The mode is written into the source unchecked,
// so callers pass 0..7.
bool BuildFlatProgram(FlatProgram& f, bool fog, bool textured, int mode) {
  const std::string defines = std::string("#define FOG ") + (fog ? "1" : "0") +
                              "\n#define TEXTURED " + (textured ? "1" : "0") + "\n#define MODE " +
                              std::to_string(mode) + "\n";
  f.id = Link(kFlatVertex, defines, kFlatFragment, "flat");
  if (!f.id) return false;
  FindCommon(f.id, f.common);
  glUseProgram(0);
  return true;
}

}  // namespace

// Destroying first frees programs built for the earlier fog and texture choice and clears their
// tried flags, so a second Init rebuilds every mode with the new choice.
bool FlatPrograms::Init(bool fog, bool textured) {
  Destroy();
  fog_ = fog;
  textured_ = textured;
  // The alpha blend: the most common mode, and the test of whether the driver compiles them.
  Built& first = modes_[1];
  first.tried = true;
  return BuildFlatProgram(first.program, fog_, textured_, 1);
}

// Resetting an entry also puts its shared version back to 0, so a rebuilt program receives the
// stored view and fog at its next Use. Those stored values survive this call.
void FlatPrograms::Destroy() {
  for (Built& b : modes_) {
    if (b.program.id) glDeleteProgram(b.program.id);
    b = Built();
  }
}

// Makes no GL call. Raising the version marks all eight programs as outdated, and each catches up
// when Use next selects it, so this must come before the Use whose draws need the matrix.
void FlatPrograms::SetView(const Mat4& viewProj) {
  viewProj_ = viewProj;
  ++shared_;
}

// Fog grows linearly between the two distances: with 10 and 30, a point 15 away is a quarter
// fogged. If farthest is not greater than nearest, it becomes a step at farthest. Programs built
// without fog ignore these values.
void FlatPrograms::SetFog(const Vector& eye, bool on, const Color& color, float nearest,
                          float farthest) {
  eye_ = eye;
  fogOn_ = on;
  fogColor_ = color;
  fogNearest_ = nearest;
  fogFarthest_ = farthest;
  ++shared_;
}

// On success the program is left in use, ready for the draw's own uniforms. On null the program in
// use before the call is still bound, so the caller must skip the draw.
const FlatProgram* FlatPrograms::Use(int mode) {
  Built& b = modes_[std::clamp(mode, 0, 7)];
  if (!b.tried) {
    // One that does not compile is kept too (id 0), so that it is not tried again every draw.
    b.tried = true;
    BuildFlatProgram(b.program, fog_, textured_, std::clamp(mode, 0, 7));
  }
  if (!b.program.id) return nullptr;
  const CommonUniforms& u = b.program.common;
  glUseProgram(b.program.id);
  // Uniform values persist inside a program, so an upload is needed only when its version differs.
  // A program that missed several changes catches up in one go, since the latest values are all
  // kept here.
  if (b.shared != shared_) {
    b.shared = shared_;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj_.data());
    glUniform3f(u.cameraPos, eye_.x, eye_.y, eye_.z);
    glUniform1i(u.fogOn, fogOn_);
    glUniform3f(u.fogColor, fogColor_.r, fogColor_.g, fogColor_.b);
    glUniform2f(u.fogRange, fogNearest_, fogFarthest_);
  }
  return &b.program;
}

}  // namespace plat::render::gl
