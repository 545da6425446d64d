// The back end's two shader programs: lit surfaces (model meshes) and flat coloured, textured
// primitives (billboards, 3D lines and every 2D item). Both share the blend-mode output and fog.
// The surface program is compiled for each set of features the draws use (its key): software
// drivers run every branch of a program for every pixel, so one program doing everything would
// pay for layers and lights a surface does not have.
#pragma once

#include <epoxy/gl.h>

#include <deque>
#include <string>

#include "platform/render/gl/gl_math.h"
#include "platform/render/gl/layers.h"

namespace plat::render::gl {

// Most lights a mesh is lit by at once; the strongest are chosen when more reach it.
inline constexpr int kMaxLights = 8;

// Uniforms both programs have.
struct CommonUniforms {
  GLint viewProj = -1;
  GLint mode = -1;      // blend mode 0..7
  GLint alphaRef = -1;  // 0..255, mode 0's alpha test
  GLint hasTex = -1;
  GLint tex = -1;
  GLint fogOn = -1;
  GLint fogColor = -1;
  GLint fogRange = -1;   // min, max view distance
  GLint cameraPos = -1;  // scene position of the eye (fog distance, highlights)
};

// What a surface program is compiled for: bits 1..7 the material's layers that have a texture
// (bit i: layer i), then whether the reflection layer is a cube target, whether lights reach the
// surface, whether it draws the glow image, whether fog may show on it, and its blend mode
// (0..7) in the top bits. A software driver runs every branch of the blend modes and the fog for
// every pixel when they are chosen at draw time.
inline constexpr int kKeyLayerBits = 0xFE, kKeyCubeReflection = 1 << 8, kKeyLit = 1 << 9,
                     kKeyGlowPass = 1 << 10, kKeyFog = 1 << 11, kKeyModeShift = 12;
// The glow pass writes the glow image whatever the mode and fog: its key has neither.
int SurfaceKey(int layerBits, bool cubeReflection, bool lit, bool glowPass, int mode = 0,
               bool fog = false);

struct SurfaceProgram {
  GLuint id = 0;
  int key = 0;
  CommonUniforms common;
  GLint model = -1, normalMatrix = -1, texSet = -1, tiling = -1;
  GLint color = -1, bcolor = -1, specColor = -1, specPower = -1, alpha = -1, twoSided = -1;
  GLint ambient = -1, lightCount = -1;
  GLint lightKind = -1, lightPos = -1, lightDir = -1, lightColor = -1, lightParams = -1;
  LayerUniforms layers;
};

struct FlatProgram {
  GLuint id = 0;
  CommonUniforms common;
};

// Vertex attribute locations of the flat program: position, texture coordinates, colour.
inline constexpr GLuint kFlatPosition = 0, kFlatTexCoord = 1, kFlatColor = 2;
// Of the surface program: the fields of the geometry's vertex record.
inline constexpr GLuint kSurfPosition = 0, kSurfNormal = 1, kSurfTexCoord = 2, kSurfColor = 3,
                        kSurfAlpha = 4, kSurfTexCoord2 = 5, kSurfTangent = 6;

// Compiles two shader sources and links them into a program; 0 (the compiler's or linker's log on
// stderr, naming `what`) on failure.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, const char* what);

// The surface programs, each built when a draw first needs its key.
class SurfacePrograms {
 public:
  // The program of the key; null when it does not compile (the log on stderr, once).
  const SurfaceProgram* Get(int key);
  void Destroy();

 private:
  std::deque<SurfaceProgram> programs_;  // a handful, searched in order; they stay in place
};

// The flat programs of one kind: with fog or without, with textures or without (a software
// driver runs the fog's code and the texture lookup for every pixel of a 2D item even while the
// fog is off or the item has no texture). Each blend mode has a program of its own, built when a
// draw first needs it, for the same reason. The uniforms the draws share (the matrix, the eye and
// the fog) are kept here and given to each program as it comes into use.
class FlatPrograms {
 public:
  // Builds the kind's first program; false (the compiler's log on stderr) when it cannot.
  bool Init(bool fog, bool textured);
  void Destroy();
  // The shared uniforms of the draws that follow.
  void SetView(const Mat4& viewProj);
  void SetFog(const Vector& eye, bool on, const Color& color, float nearest, float farthest);
  // Puts the mode's program in use with the shared uniforms; null when it does not compile.
  const FlatProgram* Use(int mode);

 private:
  struct Built {
    FlatProgram program;
    bool tried = false;
    unsigned shared = 0;  // the version of the shared uniforms it holds
  };
  Built modes_[8];
  bool fog_ = false, textured_ = false;
  unsigned shared_ = 1;
  Mat4 viewProj_{};
  Vector eye_;
  bool fogOn_ = false;
  Color fogColor_;
  float fogNearest_ = 0.0f, fogFarthest_ = 0.0f;
};

}  // namespace plat::render::gl
