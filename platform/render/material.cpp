// Materials: colours, blend modes, transparency and the eight texture layers.
#include <algorithm>
#include <cstring>

#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < RenderMaterial::LayerCount; }

}  // namespace

RenderMaterial::RenderMaterial(const char* name) : RenderImage(false), name_(name ? name : "") {}

RenderMaterial::~RenderMaterial() = default;

// Looks for word as one whole, case-sensitive piece of the name, split at spaces and tabs: "stone"
// is found in "old stone" but not in "sandstone". An empty word, or one with a space in it, is
// never found.
bool RenderMaterial::HasNameWord(const char* word) const {
  if (!word) return false;
  const std::size_t len = std::strlen(word);
  std::size_t pos = 0;
  while (pos < name_.size()) {
    while (pos < name_.size() && (name_[pos] == ' ' || name_[pos] == '\t')) ++pos;
    std::size_t end = pos;
    while (end < name_.size() && name_[end] != ' ' && name_[end] != '\t') ++end;
    // The lengths are compared first, since compare looks at len characters from pos and would
    // otherwise accept a longer piece that merely begins with word.
    if (end > pos && end - pos == len && name_.compare(pos, len, word) == 0) return true;
    pos = end;
  }
  return false;
}

void RenderMaterial::SetTexCoordSet(int layer, int set) {
  if (ValidLayer(layer)) layers_[layer].texCoordSet = set;
}

int RenderMaterial::GetTexCoordSet(int layer) const {
  return ValidLayer(layer) ? layers_[layer].texCoordSet : 0;
}

void RenderMaterial::SetTiling(int layer, float f) {
  if (ValidLayer(layer)) layers_[layer].tiling = f;
}

float RenderMaterial::GetTiling(int layer) const {
  // An invalid layer reads as 1, the factor that leaves coordinates unscaled.
  return ValidLayer(layer) ? layers_[layer].tiling : 1.0f;
}

void RenderMaterial::SetReflectionTexture(RenderTexture* t, int code, int /*mode*/, float f) {
  SetLayer(Reflection, t, code, f);
}

void RenderMaterial::SetLayer(int layer, RenderTexture* t, int code, float f) {
  if (!ValidLayer(layer)) return;
  LayerState& l = layers_[layer];
  // The layer takes a share in the texture, so it outlives the caller's own reference; the texture
  // must already be held by a shared_ptr. Null empties the slot, yet code and weight are still
  // stored.
  l.texture = t ? t->shared_from_this() : nullptr;
  l.code = code;
  l.weight = f;
}

RenderTexture* RenderMaterial::GetLayerTexture(int layer) const {
  return ValidLayer(layer) ? layers_[layer].texture.get() : nullptr;
}

int RenderMaterial::GetLayerCode(int layer) const {
  return ValidLayer(layer) ? layers_[layer].code : 0;
}

float RenderMaterial::GetLayerWeight(int layer) const {
  return ValidLayer(layer) ? layers_[layer].weight : 0.0f;
}

// Takes over only the colours, blending, transparency and the base layer's texture. The base
// layer's other settings and the remaining layers stay as they were; CopySurfaceFrom copies whole
// layers.
void RenderMaterial::CopyFrom(const RenderMaterial* src) {
  if (!src || src == this) return;
  color_ = src->color_;
  blend_ = src->blend_;
  layers_[Base].texture = src->layers_[Base].texture;
  transparency_ = src->transparency_;
}

// The name is not copied. Textures are shared with src, not duplicated.
void RenderMaterial::CopySurfaceFrom(const RenderMaterial& src) {
  if (&src == this) return;
  color_ = src.color_;
  bcolor_ = src.bcolor_;
  specular_ = src.specular_;
  specularAmount_ = src.specularAmount_;
  twoSided_ = src.twoSided_;
  wireframe_ = src.wireframe_;
  blend_ = src.blend_;
  transparency_ = src.transparency_;
  level_ = src.level_;
  glowOnly_ = src.glowOnly_;
  glowAmount_ = src.glowAmount_;
  reflectionAmount_ = src.reflectionAmount_;
  alphaRef_ = src.alphaRef_;
  composite_ = src.composite_;
  std::copy(std::begin(src.layers_), std::end(src.layers_), std::begin(layers_));
}

namespace plat::render {

ModelMaterials::~ModelMaterials() {
  // A renderer that has gone freed them with everything else.
  const auto& live = LiveRenderers();
  // state_ may point to a renderer already destroyed, so its address is only compared with the
  // live ones before anything is called through it.
  if (state_ && std::find(live.begin(), live.end(), state_) != live.end()) {
    state_->ReleaseMaterials(materials_);
  }
}

RenderMaterial* ModelMaterials::Create(IHalcyx3D& renderer, const char* name) {
  // One state is remembered for the whole list and is later asked to release all of it, so every
  // call on one object must pass the same renderer.
  state_ = &renderer.State();
  materials_.push_back(renderer.CreateMaterial(name));
  return materials_.back();
}

bool ModelMaterials::Holds(const RenderMaterial* material) const {
  return std::find(materials_.begin(), materials_.end(), material) != materials_.end();
}

}  // namespace plat::render
