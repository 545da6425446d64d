// The texture layers of materials beyond the base, drawn by the surface program: base2 joins
// the base by its code and weight; detail multiplies (x2, weight as strength); decal lies over
// the base by its alpha and code; bump tilts the lit normal by the slope of a grey height map;
// dirt multiplies the lit result; reflection adds a cube target looked up along the reflected
// view direction, or a 2D texture as a sphere map; glow feeds the glow image (bloom). Each layer
// reads its texture-coordinate set, scaled by its tiling.
#pragma once

#include <epoxy/gl.h>

#include "platform/render/frame.h"

namespace plat::render::gl {

struct Device;

// GLSL of the surface fragment shader's layer functions (after the common part). LAYERS (the
// key's layer bits) and REFLECT_CUBE are defined before it.
extern const char* const kLayerFunctions;

// Texture units: the base on 0, layer i on unit i, the cube target's faces on 8..13.
inline constexpr int kCubeFaceUnit = 8;

struct LayerUniforms {
  GLint code = -1, weight = -1, set = -1, tiling = -1;
  GLint layerTex = -1, cubeFace = -1;
  GLint reflectAmount = -1;
  GLint glowAmount = -1, glowOnly = -1;
  GLint viewRight = -1, viewUp = -1, viewForward = -1;
};

// Finds the uniforms in the linked surface program and sets its samplers' units.
void FindLayerUniforms(GLuint program, LayerUniforms& u);

// Whether a surface of the material adds to the glow image.
bool Glows(const RenderMaterial* m);
// The material's layers beyond the base that have a texture (bit i: layer i; 0 for null), and
// whether its reflection is a cube target.
int TexturedLayers(const RenderMaterial* m, bool& cubeReflection);

// Binds the material's layers (none for null) for the next draw, with the program of its
// TexturedLayers in use. Call it before binding the base texture: uploads on the way use unit 0.
void BindLayers(Device& d, const LayerUniforms& u, const RenderMaterial* m);
// The camera's axes, for sphere maps.
void SetLayerCamera(const LayerUniforms& u, const CameraTransform& camera);

}  // namespace plat::render::gl
