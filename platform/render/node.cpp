// Model nodes (meshes, lights, effects, elements), helper points and the model-wide data.
#include <algorithm>
#include <cmath>

#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"

RenderMaterial* RenderImage::AsMaterial() {
  return isTexture_ ? nullptr : static_cast<RenderMaterial*>(this);
}

RenderTexture* RenderImage::AsTexture() {
  return isTexture_ ? static_cast<RenderTexture*>(this) : nullptr;
}

// --- RenderNode

RenderNode::RenderNode(Type t, int kind, const char* name)
    : RenderItem(t), kind_(kind), name_(name ? name : "") {}

RenderNode::~RenderNode() {
  if (attached_) attached_->holder_ = nullptr;
}

void RenderNode::Attach(RenderEffect* effect) {
  if (effect == attached_.get()) return;
  std::unique_ptr<RenderEffect> owned;
  if (effect) {
    // Refuse a cycle: the effect may not hold this node, directly or further up.
    for (const RenderNode* n = this; n; n = n->GetItemType() == Type::Effect
                                                ? static_cast<const RenderEffect*>(n)->holder_
                                                : nullptr) {
      if (n == effect) return;
    }
    if (effect->holder_) {
      owned = std::move(effect->holder_->attached_);
    } else {
      for (plat::render::RendererState* r : plat::render::LiveRenderers()) {
        owned = r->TakeLooseEffect(effect);
        if (owned) break;
      }
    }
    if (!owned) return;  // not an effect the renderer made: nothing to take over
    owned->holder_ = this;
  }
  if (attached_) attached_->holder_ = nullptr;
  attached_ = std::move(owned);
}

void RenderNode::SetPosition(const Vector& p) {
  position_ = p;
  if (GetItemType() == Type::Mesh) static_cast<RenderMesh*>(this)->DropModelRadius();
}

void RenderNode::CopyNodeFrom(const RenderNode& from) {
  name_ = from.name_;
  kind_ = from.kind_;
  position_ = from.position_;
  rotation_ = from.rotation_;
  visible_ = from.visible_;
  values_[0] = from.values_[0];
  values_[1] = from.values_[1];
  colors_[0] = from.colors_[0];
  colors_[1] = from.colors_[1];
  size_ = from.size_;
  material_ = from.material_;
  setting_ = from.setting_;
  if (attached_) attached_->holder_ = nullptr;
  attached_.reset();
  if (from.attached_) {
    auto copy = std::make_unique<RenderEffect>();
    copy->CopyFrom(*from.attached_);
    copy->holder_ = this;
    attached_ = std::move(copy);
  }
}

// --- RenderMesh

// A frame reads a mesh's first line, and the next two of the meshes it draws (the line arena
// gives each node whole lines).
static_assert(sizeof(RenderMesh) <= 3 * 64);

RenderMesh::RenderMesh(const char* name) : RenderNode(Type::Mesh, 0, name) {}

void RenderMesh::SetGeometry(RenderGeometry* g) {
  geometry_ = g ? g->shared_from_this() : nullptr;
  DropModelRadius();
}

void RenderMesh::DropModelRadius() {
  if (model_) model_->DropRadius();
}

void RenderMesh::SetTexture(RenderTexture* t) {
  texture_ = t ? std::static_pointer_cast<RenderTexture>(t->shared_from_this()) : nullptr;
}

RenderTexture* RenderMesh::GetTexture() const {
  return material_ ? material_->GetTexture() : texture_.get();
}

bool RenderMesh::HasGeometry() const { return geometry_ && geometry_->GetFaceCount() > 0; }

float RenderMesh::GetRadius() const {
  return position_.GetLength() + (geometry_ ? geometry_->GetRadius() : 0.0f);
}

void RenderMesh::CopyFrom(const RenderMesh& from) {
  CopyNodeFrom(from);
  geometry_ = from.geometry_;
  texture_ = from.texture_;
  switch_ = from.switch_;
  DropModelRadius();
}

void RenderMesh::AddScorchMark(const Vector& point, float size) {
  if (!scorchMarks_) scorchMarks_ = std::make_unique<std::vector<ScorchMark>>();
  std::vector<ScorchMark>& marks = *scorchMarks_;
  if (marks.size() >= kMaxScorchMarks) marks.erase(marks.begin());
  marks.push_back(ScorchMark{point, size});
}

// --- RenderLight

RenderLight::RenderLight(int kind, const char* name) : RenderNode(Type::Light, kind, name) {}

void RenderLight::Set(const char* name, const Color& c, float intensity, const Vector& direction) {
  SetName(name);
  kind_ = 2;
  colors_[0] = c;
  intensity_ = intensity;
  direction_ = direction;
}

void RenderLight::SetPointLight(const char* name, const Color& c, float range, float intensity) {
  SetName(name);
  kind_ = 0;
  colors_[0] = c;
  range_ = range;
  intensity_ = intensity;
}

void RenderLight::Reset() {
  kind_ = 0;
  colors_[0] = colors_[1] = Color(1.0f, 1.0f, 1.0f);
  intensity_ = 1.0f;
  range_ = 0.0f;
  falloff_ = 1.0f;
  direction_ = Vector(0.0f, 0.0f, 1.0f);
  rotation_ = Rotation();
}

Vector RenderLight::GetDirection() const {
  Vector d = direction_;
  return d.Rotate(rotation_).GetNormalized();
}

RenderIterator<RenderItem>* RenderLight::GetItemIterator() {
  return new RenderIterator<RenderItem>({this});
}

void RenderLight::CopyFrom(const RenderLight& from) {
  CopyNodeFrom(from);
  direction_ = from.direction_;
  intensity_ = from.intensity_;
  range_ = from.range_;
  falloff_ = from.falloff_;
  coneInner_ = from.coneInner_;
  coneOuter_ = from.coneOuter_;
}

// --- RenderEffect

RenderEffect::RenderEffect(int kind, const char* name) : RenderNode(Type::Effect, kind, name) {
  values_[1] = 1.0f;  // full level: a glow shows until told otherwise
}

void RenderEffect::CopyFrom(const RenderEffect& from) { CopyNodeFrom(from); }

// --- RenderElement

RenderElement::RenderElement(const char* name, RenderMesh* source)
    : RenderNode(Type::Element, 0, name) {
  if (source) {
    geometry_ = source->GetGeometryRef();
    material_ = source->GetMaterial();
  }
}

void RenderElement::SetStrength(float s) {
  strength_ = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
}

// --- Helpers and the model-wide data

RenderHelper* RenderModelData::AddHelper(std::unique_ptr<RenderHelper> helper) {
  helpers_.push_back(std::move(helper));
  return helpers_.back().get();
}

bool RenderModelData::RemoveHelper(RenderHelper* helper) {
  auto it = std::find_if(helpers_.begin(), helpers_.end(),
                         [helper](const auto& h) { return h.get() == helper; });
  if (it == helpers_.end()) return false;
  helpers_.erase(it);
  return true;
}
