// The back end's two shader programs: lit surfaces (model meshes) and flat coloured, textured
// primitives (billboards, 3D lines and every 2D item). Both share the blend-mode output and fog.
#pragma once

#include <epoxy/gl.h>

#include <string>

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

struct SurfaceProgram {
  GLuint id = 0;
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

// Compiles and links both programs; false (the compiler's log on stderr) on failure.
bool BuildPrograms(SurfaceProgram& surface, FlatProgram& flat);
void DestroyPrograms(SurfaceProgram& surface, FlatProgram& flat);

}  // namespace plat::render::gl
