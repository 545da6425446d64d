/*
 * Builds a planet at its configured size and lets its atmosphere burn and pull down objects that
 * come too close. The constructor scales the mesh vertices once and fits the atmosphere shell
 * around the body. Each Update has Scan look for a few new objects in range and then Act on every
 * tracked one until it leaves, is destroyed or no longer resolves. DrawAtmosphere works
 * separately, placing the model in camera space and setting the shell's strength.
 */
#include "objects/planet.h"

#include <algorithm>
#include <cmath>

#include "core/config_block.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "craft/craft.h"
#include "object/type_codes.h"
#include "objects/model_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

bool InHyperspace(WorldObject* object) {
  Craft* craft = AsCraftObject(object);
  return craft && craft->inHyperspace;
}

// Multiplies every vertex of the mesh; its geometry's radius afterwards.
float ScaleMesh(RenderMesh& mesh, float factor) {
  RenderGeometry* geometry = mesh.GetGeometry();
  if (!geometry) return 0.0f;
  Halcyx3D_Vertex* vertices = geometry->GetVertices();
  for (int i = 0; i < geometry->GetVertexCount(); ++i) vertices[i].position *= factor;
  return geometry->GetRadius();
}

}  // namespace

Planet::Planet(const char* name, const char* configText) : WorldObject(name, configText, true) {
  isPlanet = 1;
  ConfigBlock* block = GetConfig();
  auto text = [&](const char* key) -> const char* {
    return block && block->FindByName(key) ? GetConfigValue(key, block) : nullptr;
  };
  atmosphere_ = text("atmosphere") != nullptr;
  if (const char* value = text("color")) color_ = ParseColor(value);
  const char* radiusText = text("radius");
  const float wanted = radiusText ? static_cast<float>(TextToFloat(radiusText)) * 250.0f : -1.0f;
  if (!models_.empty() && models_[0]) {
    firstModel_ = models_[0];
    firstModel_->ComputeRadius();
    modelRadius_ = firstModel_->GetRadius();
  }
  float scale = 1.0f;
  // A radius of 40 asks for 10000; with a model radius of 500 the scale is 20, and the factor
  // below makes it 80, so the planet's radius is 40000. The fixed 0.25 avoids dividing by a model
  // radius of 0.
  if (radiusText) scale = modelRadius_ > 0.0f ? wanted / modelRadius_ : 0.25f;
  scale *= 4.0f;
  planetRadius_ = modelRadius_ * scale;
  atmosphereRange_ = modelRadius_ * 0.05f;
  radius_ = planetRadius_;
  radiusComputed_ = true;
  ScaleModels(scale);
  // The size is now in the vertices themselves, so the drawing scale starts at 1; a second call of
  // ScaleModels would multiply the size again.
  scale_ = 1.0f;
}

void Planet::ScaleModels(float scale) {
  RenderModel* body = firstModel_ ? firstModel_->GetRendererModel() : nullptr;
  if (!body) return;
  ModelObject* shell = models_.size() >= 2 ? models_[1] : nullptr;
  RenderModel* shellModel = shell ? shell->GetRendererModel() : nullptr;
  if (shellModel) body->AttachModel(shellModel);
  float bodyRadius = 0.0f;
  RenderMesh* bodyMesh = nullptr;
  for (const auto& mesh : body->Meshes()) {
    bodyRadius = ScaleMesh(*mesh, scale);
    bodyMesh = mesh.get();
  }
  if (shellModel) {
    for (const auto& mesh : shellModel->Meshes()) {
      RenderGeometry* geometry = mesh->GetGeometry();
      const float own = geometry ? geometry->GetRadius() : 0.0f;
      // The shell is fitted to the body by its own radius and not by scale: a body of 40000 and a
      // shell of 500 give a factor of 85.6 and a shell of 42800.
      if (own > 0.0f) ScaleMesh(*mesh, bodyRadius / own * 1.07f);
      atmosphereElement_ = body->MakeElement("atmo", mesh.get());
      atmosphereElement_->SetEnabled(true);
      atmosphereElement_->BindTo(bodyMesh);
    }
    shellModel->SetVisible(false);
  }
  firstModel_->SetNoCollision(true, true);
}

void Planet::Update(float dt) {
  angleDelta_ = Vector();
  ddelta_ = Rotation(0.0f, 0.0f, 0.0f, 1.0f);
  WorldObject::Update(dt);
  if (!dimension_) return;
  Scan();
  // Handles are resolved anew each frame because an object may have gone since the last one. After
  // an erase the next entry moves to index i, so i advances only when nothing was removed.
  for (std::size_t i = 0; i < tracked_.size();) {
    WorldObject* object = dimension_->ResolveHandle(tracked_[i]);
    if (!object || Act(*object, dt)) {
      tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void Planet::Scan() {
  const std::int32_t count = dimension_->GetTableCount();
  // Two slots per frame spread the cost: with a table count of 100 a full pass takes 51 frames, so
  // an object may be in range that long before it is noticed.
  for (std::int32_t i = scanCursor_; i < scanCursor_ + 2; ++i) {
    if (i <= 0 || i >= count) continue;
    WorldObject* object = dimension_->GetObjectAt(i);
    // Planets (and anything else with the planet flag) are left alone, and so are crafts in
    // hyperspace.
    if (!object || !object->active || object->GetModelCount() == 0 || object->isPlanet ||
        object->GetParent() || InHyperspace(object)) {
      continue;
    }
    if (!(GetDistanceTo(object) < atmosphereRange_)) continue;
    const std::int32_t id = object->GetId();
    // A second entry for the same object would damage and pull it twice per frame.
    if (std::any_of(tracked_.begin(), tracked_.end(),
                    [id](const ObjectHandle& h) { return h.id == id; })) {
      continue;
    }
    ObjectHandle handle;
    object->GetHandleInto(handle);
    tracked_.push_back(handle);
  }
  scanCursor_ += 2;
  if (scanCursor_ > count) scanCursor_ = 0;
}

// Returns true when the object is to be dropped from tracking. A craft in hyperspace is spared but
// stays tracked, so it is affected again if it leaves hyperspace within range.
bool Planet::Act(WorldObject& object, float dt) {
  const double d = GetDistanceTo(&object);
  if (d >= atmosphereRange_) return true;
  if (InHyperspace(&object)) return false;
  if (atmosphereRange_ <= 0.0f || d <= 0.0) {
    // Hitpoints go to 0 first, so the damage that follows hits an object with nothing left. This
    // branch also keeps a range of 0 out of the division below.
    object.SetHitpoints(0.0f);
    object.ApplyDamage(object.GetViewPosition(), 10.0f, object.GetForwardAxis(), nullptr,
                       kDamageShot);
    return true;
  }
  // Runs from 0 at the edge of the range towards 1 at distance 0: range 100 and distance 25 give
  // 0.75. It scales damage, heat and pull alike.
  const float depth = 1.0f - static_cast<float>(d) / atmosphereRange_;
  const float damage =
      (object.GetWorldVelocity().GetLength() + (object.GetRadius() + object.GetMass())) * dt *
      0.01f * depth;
  // Only the camera's target heats the view. At depth 0.75 it adds 7.5 while the value is below
  // 7.5, so this step cannot carry it to 15.
  if (dimension_->GetCameraTarget() == &object && dimension_->heatValue < depth * 10.0f) {
    dimension_->heatValue += depth * 10.0f;
  }
  object.ApplyDamage(object.GetViewPosition(), damage, object.GetForwardAxis(), nullptr,
                     kDamageShot);
  // Subtracting before narrowing to float keeps the small offset exact where the coordinates
  // themselves are large.
  const Position toward = GetPosition() - object.GetPosition();
  const Vector pull =
      Vector(static_cast<float>(toward.x.ToDouble()), static_cast<float>(toward.y.ToDouble()),
             static_cast<float>(toward.z.ToDouble()))
          .GetNormalized();
  object.SetVelocity(object.GetVelocityRef() + pull * (depth * dt * 10.0f));
  return false;
}

// Tests whether a ray in camera space meets the planet's sphere; direction must have unit length.
// With the centre 5 away and 4 along the ray, the ray passes it at distance 3. A centre behind the
// point gives false, and the clamp keeps rounding from producing the root of a negative number.
bool Planet::IsInside(const Vector& point, const Vector& direction) {
  if (!dimension_) return false;
  const Vector centre = dimension_->ToCameraSpace(GetPosition());
  const Vector toPlanet = centre - point;
  const float r = toPlanet.GetLength();
  const float t = direction.GetDotWith(toPlanet);
  if (t < 0.0f) return false;
  return std::sqrt(std::max(r * r - t * t, 0.0f)) <= planetRadius_;
}

void Planet::DrawAtmosphere() {
  if (!dimension_ || suspended_) return;
  viewPosition_ = dimension_->ToCameraSpace(GetPosition());
  viewDistance_ = viewPosition_.GetLength();
  const float length = viewDistance_;
  float drawScale = scale_;
  Vector at = viewPosition_;
  // Beyond the far limit the planet is drawn at the limit, smaller in proportion.
  if (length > kFarLimit) {
    // Scale and distance shrink by the same ratio, so the apparent size is kept: at twice the
    // limit the planet is drawn at half scale.
    drawScale = kFarLimit / length * scale_;
    at = viewPosition_ / length * kFarLimit;
  }
  if (firstModel_) {
    firstModel_->SetScale(Scale(drawScale, drawScale, drawScale));
    firstModel_->SetPosition(at);
    firstModel_->SetRotation(direction_);
  }
  drawnRadius_ = planetRadius_ * drawScale;
  if (!atmosphereElement_ || length <= 0.0f) return;
  // The shell shows strongest seen edge-on from near the surface.
  const float f = std::clamp(drawnRadius_ / length, 0.0f, 1.0f);
  // A ratio of 0.2 is raised to 0.3 and 0.5 stays 0.5. Above two thirds the extra factor exceeds
  // 1.4, so the result reaches the cap of 0.9.
  float strength = std::max(f, 0.3f);
  if (f > 1.0f / 1.5f) strength *= (f + 1.5f) * f;
  atmosphereElement_->SetStrength(std::min(strength, 0.9f));
}
