// The ".h3d" model text format read into plain descriptions; the model loader then builds the
// renderer objects from them. Nothing is created unless the whole file is valid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/halcyx3d.h"

namespace plat::render::h3d {

struct LayerDef {
  int layer = 0;
  std::string file;  // empty for "null"
  int code = 0;
  float weight = 1.0f;
};

struct MaterialDef {
  std::string name;
  Color color{1.0f, 1.0f, 1.0f};
  Color bcolor;
  Color specular;
  float specularAmount = 0.0f;
  int blend = 0;
  float transparency = 0.0f;
  float level = 0.0f;
  bool twoSided = false, wireframe = false, glowOnly = false;
  float glow = 1.0f, reflection = 1.0f;
  int alphaRef = 0;
  std::vector<std::pair<int, int>> texCoordSets;  // layer, set
  std::vector<std::pair<int, float>> tilings;     // layer, factor
  std::vector<LayerDef> layers;
};

struct MeshDef {
  std::string name;
  int material = -1;  // index into the file's materials
  std::string texture;
  Vector position;
  Rotation rotation;
  bool visible = true;
  int switchValue = 0;
  std::vector<Halcyx3D_Vertex> vertices;
  std::vector<Halcyx3D_Face> faces;
};

struct HelperDef {
  int kind = 0;
  std::string name;
  Vector position;
  Vector direction{0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
  Vector size;
};

struct LightDef {
  int kind = 0;
  std::string name;
  Color color{1.0f, 1.0f, 1.0f};
  Color color2{1.0f, 1.0f, 1.0f};
  float intensity = 1.0f, range = 0.0f, falloff = 1.0f;
  Vector position;
  Vector direction{0.0f, 0.0f, 1.0f};
  float coneInner = 0.5f, coneOuter = 0.8f;
  float fadeScale = 0.0f, fadeOffset = 0.0f;
};

struct EffectDef {
  int kind = 0;
  std::string name;
  Vector position;
  float size = 1.0f;
  int material = -1;
  Color color{1.0f, 1.0f, 1.0f};
  float value[2] = {0.0f, 1.0f};
  std::unique_ptr<EffectDef> attached;
};

struct ModelDef {
  float radius = -1.0f;              // negative: not given
  Vector size{-1.0f, -1.0f, -1.0f};  // negative: not given
  std::vector<MaterialDef> materials;
  std::vector<MeshDef> meshes;
  std::vector<HelperDef> helpers;
  std::vector<LightDef> lights;
  std::vector<EffectDef> effects;
};

struct ParseError {
  int line = 0;
  std::string message;
};

// Reads a whole file's text. False with the first error (its line and message) when the text is
// not a valid model.
bool Parse(const std::string& text, ModelDef& out, ParseError& error);

}  // namespace plat::render::h3d
