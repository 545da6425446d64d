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

// GLSL of the surface fragment shader's layer functions (after the common part).
extern const char* const kLayerFunctions;

// Texture units: the base on 0, layer i on unit i, the cube target's faces on 8..13.
inline constexpr int kCubeFaceUnit = 8;

struct LayerUniforms {
  GLint layers = -1;  // bit i: layer i is bound
  GLint code = -1, weight = -1, set = -1, tiling = -1;
  GLint layerTex = -1, cubeFace = -1;
  GLint reflectCube = -1, reflectAmount = -1;
  GLint glowAmount = -1, glowOnly = -1, glowPass = -1;
  GLint viewRight = -1, viewUp = -1, viewForward = -1;
};

// Finds the uniforms in the linked surface program and sets its samplers' units.
void FindLayerUniforms(GLuint program, LayerUniforms& u);

// Whether a material uses any layer beyond the base, or glows.
bool HasExtraLayers(const RenderMaterial* m);
// Whether a surface of the material adds to the glow image.
bool Glows(const RenderMaterial* m);

// Binds the material's layers (none for null) for the next draw; glowPass draws the glow image.
// Call it before binding the base texture: uploads on the way use unit 0.
void BindLayers(Device& d, const LayerUniforms& u, const RenderMaterial* m, bool glowPass);
// The camera's axes, for sphere maps.
void SetLayerCamera(const LayerUniforms& u, const CameraTransform& camera);

}  // namespace plat::render::gl
