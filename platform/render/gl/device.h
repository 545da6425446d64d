// Everything the back end keeps on the device for one GL context: the shader programs, the
// caches of textures and geometry, the stream of flat vertices and the samplers.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/render/gl/bloom.h"
#include "platform/render/gl/flat_stream.h"
#include "platform/render/gl/geometry_cache.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/render/halcyx3d.h"

namespace plat::render::gl {

struct Device {
  SurfacePrograms surfaces;
  FlatPrograms flat;         // billboards and 3D lines, in the scene's fog
  FlatPrograms layoutFlat;   // 2D items and video frames, never fogged
  FlatPrograms layoutSolid;  // 2D items without a texture
  TextureCache textures;
  GeometryCache geometry;
  FlatStream stream;
  Bloom bloom;
  GLuint repeatSampler = 0;  // models: tiling texture coordinates, mipmaps
  GLuint clampSampler = 0;   // sprites and 2D items: no bleeding across the edges
  bool anisotropic = false;
  int anisotropy = 1;
  std::uint32_t nowMs = 0;  // the layer clock when the frame started (animated textures)

  // Builds the programs and objects in the current context; false when it cannot.
  bool Init();
  void Destroy();

  // Binds the texture (or none) on unit 0 and tells the program whether there is one.
  void BindTexture(const CommonUniforms& u, const RenderTexture* texture, bool clampEdges);
  // Anisotropic filtering of model textures (1: off), where the driver has it.
  void SetAnisotropy(int n);
};

}  // namespace plat::render::gl
