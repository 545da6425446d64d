/*
 * Shows a tube of repeated segments that scrolls past a craft in hyperspace, with two lights and
 * passing sparks. The drive writes the motion, and Update turns it into scroll, roll, light
 * positions and brightness. SetShown puts the element into its owner's world or takes it out, and
 * does nothing while the parent has no world. The lights read intensity_ through a pointer, so a
 * change there reaches them without a call. Elements are ended through Discard, which settles
 * whether the world or the caller deletes them.
 */
#include "craft/hyperspace_tunnel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/config_block.h"
#include "core/geometry.h"
#include "core/text_number.h"
#include "craft/numeric_event.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

constexpr float kSegmentUnits = 1000.0f;

float Number(ConfigBlock* block, const char* key, float fallback) {
  return block && block->FindByName(key)
             ? static_cast<float>(TextToFloat(GetConfigValue(key, block)))
             : fallback;
}

// The renderer's material of that name, made when there is none yet.
RenderMaterial* DynamicMaterial() {
  // The material is found by name, so all tunnel elements share one, and a level set by one shows
  // on the others.
  Engine* engine = ObjectEngine();
  if (!engine || !engine->renderer) return nullptr;
  RenderMaterial* material = engine->renderer->FindMaterial("hspc-dyn");
  return material ? material : engine->renderer->CreateMaterial("hspc-dyn");
}

// The callers' divisors fit draws from 0 to 32767: over 16383 and less 1, that gives -1 to about
// 1.
float Draw() { return static_cast<float>(plat::Rand()); }

}  // namespace

HyperspaceTunnel::HyperspaceTunnel() { typeCode = kTypeHyperspaceTunnel; }

HyperspaceTunnel::HyperspaceTunnel(const char* name, const char* configText, bool withLights,
                                   float scale)
    : WorldObject(name, configText) {
  typeCode = kTypeHyperspaceTunnel;
  // An element without a model gets no tube, no lights and no configured values.
  if (models_.empty()) return;
  ConfigBlock* own = GetConfig();
  speedMultiplier_ = Number(own, "speed-multiplier", 1.1111111e-06f);
  maxFtlVelocity_ = Number(own, "max-ftl-velocity", 700.0f);
  // Has to come before the lights, which take their colours from the color_ read here.
  BuildTube(scale);
  if (withLights) {
    firstLight_ = MakeLight(Color(1.0f, 1.0f, 1.0f) - color_, 600.0f * scale, 20.0f * scale, scale);
    secondLight_ = MakeLight(color_, -600.0f * scale, 20.0f, scale);
    secondLight_->SetName("hspct-light");
  }
  shown_ = false;
  hiddenMode_ = false;
  suspended_ = true;
  showCount_ = 0;
  materialResetLevel_ = 0.5f;
}

void HyperspaceTunnel::BuildTube(float scale) {
  material_ = DynamicMaterial();
  RenderModel* model = GetRenderModel(0);
  RenderMesh* tube = nullptr;
  std::int32_t surfaces = 0;
  if (model) {
    for (const auto& mesh : model->Meshes()) {
      if (!mesh->HasGeometry()) continue;
      tube = mesh.get();
      ++surfaces;
    }
  }
  if (tube && material_) {
    material_->SetTexture(tube->GetTexture());
    tube->SetMaterial(material_);
  }
  // Copies are made only for a model with a single surface; one with several is taken as it is.
  if (tube && surfaces <= 1) {
    // Three segments behind the tube mesh and two ahead: the scrolling never shows an end.
    for (int i : {-3, -2, -1, 1, 2}) {
      RenderMesh* copy = model->AddMesh(std::to_string(i).c_str());
      copy->CopyFrom(*tube);
      copy->SetName(std::to_string(i).c_str());
      // The copies sit at -3000 to 2000 in model units, each one segment from the next, and the
      // scale set below stretches these gaps as well.
      copy->SetPosition(Vector(0.0f, 0.0f, static_cast<float>(i) * kSegmentUnits));
      copy->SetSwitch(1);
      copy->SetMaterial(material_);
    }
  }
  SetScale(scale, scale, scale);
  if (model) {
    for (const auto& mesh : model->Meshes()) mesh->SetMaterial(material_);
  }
  if (material_) {
    materialLevel_ = material_->GetLevel();
    material_->SetLevel(0.0f);
  }
  // The scroll wraps at this length, 10,000 units for a scale of 10: each segment then stands
  // where its neighbour stood, and the jump back does not show.
  segmentLength_ = scale * kSegmentUnits;
  scrollOffset_ = 0.0f;
  intensity_ = 0.0f;
  RenderTexture* texture = tube ? tube->GetTexture() : nullptr;
  color_ = texture ? texture->GetColor() : Color(1.0f, 1.0f, 1.0f);
}

Light* HyperspaceTunnel::MakeLight(const Color& color, float z, float range, float scale) {
  auto* light =
      new Light(this, Position::FromDoubles(0.0, 0.0, z), color, range, &intensity_, nullptr);
  light->SetFlareDistance(6000.0f * scale);
  return light;
}

void HyperspaceTunnel::SetShown(bool shown) {
  WorldObject* owner = AsWorld(parent);
  Dimension* world = owner ? owner->GetWorld() : nullptr;
  if (!world) return;
  Light* lights[] = {firstLight_, secondLight_};
  if (!shown) {
    intensity_ = 0.0f;
    JoinDimension(nullptr);
    SetVisible(false, false);
    suspended_ = true;
  } else {
    // Hidden mode keeps the lights out of sight: they stay with the element (so that whoever
    // deletes the element deletes them) and read a level of 0.
    if (!hiddenMode_) SetVisible(true, false);
    for (Light* light : lights) {
      if (light) light->SetLevelSource(hiddenMode_ ? &darkLevel_ : &intensity_);
    }
    // Only the change from off to on counts and resets the brightness; showing a shown element
    // just refreshes the light sources and the scroll.
    if (!shown_) {
      ++showCount_;
      intensity_ = 1.0f;
      if (material_) material_->SetLevel(materialResetLevel_);
      JoinDimension(world);
    }
    suspended_ = false;
  }
  scrollOffset_ = 0.0f;
  shown_ = shown;
}

void HyperspaceTunnel::JoinDimension(DimensionPort* dimension) {
  WorldObject::JoinDimension(dimension);
  heldByWorld_ = GetWorld() != nullptr;
}

void HyperspaceTunnel::Discard(HyperspaceTunnel* element) {
  if (!element) return;
  element->SetShown(false);
  // Copied before RemoveFromWorld, because an element held by a world is no longer this function's
  // to delete or read after that call.
  const bool held = element->heldByWorld_;
  // Children out of every world (the lights of a hidden element) are deleted here.
  element->RemoveFromWorld(true);
  if (!held) delete element;
}

void HyperspaceTunnel::SetHiddenMode(bool hidden) {
  sparkTimer_ = 0.0f;
  hiddenMode_ = hidden;
  WorldObject* owner = AsWorld(parent);
  if (owner && owner->GetWorld()) owner->GetWorld()->debugText = hidden ? "hidden" : "not hidden";
  // Runs with the current state, so that only the light sources and visibility follow the new
  // mode.
  SetShown(shown_);
}

void HyperspaceTunnel::Update(float dt) {
  if (!shown_ || !GetWorld()) return;
  WorldObject::Update(dt);
  WorldObject* owner = AsWorld(parent);
  if (!owner) return;
  Dimension* world = owner->GetWorld();
  SetVisible(world && world->GetCameraTarget() == owner, false);
  Vector m = motion * speedMultiplier_;
  // Turns the motion from world axes into the owner's, in which the element's position is given.
  m.Rotate(owner->GetWorldDirection().GetInverse());
  const float length = m.GetLength();
  if (length > 0.01f) {
    speedRatio_ = length / maxFtlVelocity_;
    scrollOffset_ += length * dt;
    rollAngle_ += 0.15707963705062866f * speedRatio_ * speedMultiplier_ * dt;
    if (scrollOffset_ > segmentLength_) {
      // With a segment of 10,000 a scroll of 10,250 wraps to 250. The test for 0 keeps the
      // remainder from dividing by zero on a tiny scale.
      const auto segment = static_cast<std::int64_t>(segmentLength_);
      scrollOffset_ = segment > 0
                          ? static_cast<float>(static_cast<std::int64_t>(scrollOffset_) % segment)
                          : 0.0f;
    }
    SetPosition(Position::FromVector(m.GetNormalized() * (segmentLength_ - scrollOffset_)));
    Rotation r = RotationFromDirection(m, rollAngle_).GetSLInterpolationWith(direction_, 0.1f);
    SetDirection(r.Normalize());
    // The faster the motion, the further the lights move apart: with a length of 10 and a segment
    // of 10,000, the first goes 300 units back and the second 1,000 forward.
    const float back = -(segmentLength_ - scrollOffset_);
    if (firstLight_) {
      firstLight_->SetPosition(
          Position::FromDoubles(0.0, 0.0, back - length * segmentLength_ * 0.003f));
    }
    if (secondLight_) {
      secondLight_->SetPosition(
          Position::FromDoubles(0.0, 0.0, back + length * segmentLength_ * 0.01f));
    }
  }
  // With the default multiplier the divisor is 100, so a length of 30 gives 0.3. The level moves
  // only 1 percent of the way there each frame.
  const float t = std::min(length / (speedMultiplier_ * 90000000.0f), 0.4f);
  if (material_) material_->SetLevel(material_->GetLevel() * 0.99f + t * 0.01f);
  // With the default of 700 the threshold is 7. Below it the lights fade out, above it they come
  // up, each over two seconds.
  if (length < maxFtlVelocity_ * 0.01f && intensity_ > 0.0f) {
    intensity_ -= dt * 0.5f;
    if (intensity_ < 0.01f) intensity_ = 0.0f;
  } else if (intensity_ < 1.0f && length > maxFtlVelocity_ * 0.01f) {
    intensity_ = std::min(intensity_ + dt * 0.5f, 1.0f);
  }
  // Only the element built with lights throws sparks, so a pair of tubes does not double them.
  if (firstLight_) {
    sparkTimer_ += dt;
    if (sparkTimer_ > 0.3f) Spark();
  }
}

void HyperspaceTunnel::Spark() {
  auto* owner = AsWorld(parent);
  const float radius = owner->GetRadius() > 0.0f ? owner->GetRadius() : 1.0f;
  // A spark starts on a ring five radii out, at a random angle, 2,000 to 8,000 units along the
  // axis, and flies back along it at 2,500 to 7,500.
  Vector p(radius * 5.0f, 0.0f, 0.0f);
  p.Rotate(Rotation(0.0f, 0.0f, (Draw() / 16383.0f - 1.0f) * 3.1415927f));
  p.z = (Draw() / 16383.0f - 1.0f) * 3000.0f + 5000.0f;
  auto* spark = new Light(owner, Position::FromVector(p), color_, 5.0f, nullptr, nullptr);
  spark->CreateRenderLight(100000.0f, 50000.0f / radius, 0.5f);
  if (spark->GetWorld() != owner->GetWorld()) spark->JoinDimension(owner->GetWorld());
  spark->SetReflection(false);
  spark->SetFlareDistance(0.0f);
  spark->SetFadeTime(5.0f);
  spark->SetVelocity(Vector(0.0f, 0.0f, -((Draw() / 32767.0f + 0.5f) * 5000.0f)));
  // The timer restarts between -0.3 and 0.3, so the next spark follows after at most about 0.6
  // seconds.
  sparkTimer_ = (Draw() / 16383.0f - 1.0f) * 0.3f;
}

void HyperspaceTunnel::SendMessage(zObject* sender, std::int32_t id, std::int32_t hops,
                                   std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  if (id == kCameraChanged) {
    zObject* root = GetRoot();
    // Here a is compared with the id of the element's root: any other value hides the tunnel.
    SetHiddenMode(!root || root->GetId() != a);
    return;
  }
  // Each level of children uses up one hop, which bounds how deep a message goes.
  if (hops <= 0) return;
  for (zObject* child : children) {
    if (child) child->SendMessage(sender, id, hops - 1, a, b, c, d);
  }
}

void HyperspaceTunnel::HandleEvent(Message* event) {
  HandleNumericEvent(*this, event, "hyperspacetunnel");
}

zObject* HyperspaceTunnel::Duplicate() {
  // The default constructor runs neither BuildTube nor MakeLight for the copy.
  auto* copy = new HyperspaceTunnel();
  copy->SetName(GetName());
  copy->Clone(this);
  return copy;
}
