// The dimension's path and ray tests against its objects. The ray tests return the first object
// in table order whose models the ray hits; a model can be hit only where the ray meets its
// bounding sphere, so the candidates come from a grid of those spheres, and the same per-object
// test as the walk over the whole table runs on them in table order.
#include <algorithm>
#include <cmath>

#include "object/type_codes.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"
#include "world/model_prefetch.h"
#include "world/placement_epoch.h"
#include "world/spatial_grid.h"

namespace {

// Smaller tables are walked: the grid would not pay for its building.
constexpr std::int32_t kGridFromObjects = 32;
// A cell's edge in median model radii.
constexpr float kCellRadii = 4.0f;
constexpr float kSmallestCell = 1.0f;

}  // namespace

// ---- Path tests ------------------------------------------------------------------------------

std::vector<ObjectHandle> Dimension::CollectObjectsOnPath(const Position& start,
                                                          const Vector& direction, float reach,
                                                          float width, WorldObject* shooter) {
  std::vector<ObjectHandle> found;
  if (!shooter) return found;
  const Vector origin = ToCameraSpace(start);
  zObject* root = shooter->GetRoot();
  const std::int32_t shooterId = shooter->GetId();
  const std::int32_t rootId = root ? root->GetId() : shooterId;
  for (std::int32_t i = 0; i < count_; ++i) {
    WorldObject* object = table_[i];
    if (!object || !object->IsWorldObject() || object->GetTypeCode() == kTypeShot) continue;
    if (object->GetModelCount() == 0 || object->GetNearestDistance() >= reach + width) continue;
    if (object->GetId() == shooterId || object->GetId() == rootId) continue;
    const Vector rel = ToCameraSpace(object->GetPosition()) - origin;
    const float t = rel.GetDotWith(direction);
    const float r = object->GetRadius();
    if (!(-r < t && t <= r + width)) continue;
    if ((rel - direction * t).GetSquareLength() + r * r > width * width) continue;
    ObjectHandle handle;
    object->GetHandleInto(handle);
    found.push_back(handle);
  }
  return found;
}

// ---- Places ----------------------------------------------------------------------------------

const std::vector<std::int32_t>& Dimension::PlaceIndices() {
  return places_.Refresh(gPlacementEpoch, count_, usePlaceList_, [this](std::int32_t i) {
    const WorldObject* object = table_[i];
    // Every entry a nearest-place search may choose; the searches test their own kind again.
    return object && (!usePlaceList_ ||
                      (object->IsWorldObject() && (object->IsNavigable() || object->IsPlanet() ||
                                                   object->GetTypeCode() == kTypeJumpPoint)));
  });
}

// ---- Ray tests -------------------------------------------------------------------------------

const std::vector<std::int32_t>& Dimension::ModelEntries() {
  return modelEntries_.Refresh(gModelListEpoch, count_, true, [this](std::int32_t i) {
    return table_[i] && table_[i]->GetModelCount() > 0;
  });
}

void Dimension::BuildRayGrid() {
  std::vector<RaySphere>& spheres = raySpheres_;
  spheres.clear();
  const std::vector<std::int32_t>& entries = ModelEntries();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    prefetch_ahead::ModelChain([&](std::size_t stages) -> const WorldObject* {
      const std::size_t at = k + stages * prefetch_ahead::kModelStage;
      return at < entries.size() ? table_[static_cast<std::size_t>(entries[at])] : nullptr;
    });
    const std::int32_t i = entries[k];
    const WorldObject* object = table_[static_cast<std::size_t>(i)];
    if (!object) continue;
    for (std::int32_t m = 0; m < object->GetModelCount(); ++m) {
      if (const RenderModel* model = object->GetRenderModel(m)) {
        spheres.push_back({i, model->GetPosition(), model->GetScaledRadius()});
      }
    }
  }
  float cell = kSmallestCell;
  if (!spheres.empty()) {
    std::vector<float>& radii = rayRadii_;
    radii.clear();
    for (const RaySphere& s : spheres) radii.push_back(std::fabs(s.radius));
    const auto middle = radii.begin() + static_cast<std::ptrdiff_t>(radii.size() / 2);
    std::nth_element(radii.begin(), middle, radii.end());
    if (std::isfinite(*middle)) cell = std::max(kSmallestCell, *middle * kCellRadii);
  }
  if (!rayGrid_) rayGrid_ = std::make_unique<SpatialGrid>();
  rayGrid_->Reset(cell, count_);
  for (const RaySphere& s : spheres) rayGrid_->Insert(s.index, s.centre, s.radius);
  rayGridEpoch_ = gPlacementEpoch;
  rayGridBuilt_ = true;
  ++rayGridBuilds_;
}

bool Dimension::FindRayCandidates(const Vector& origin, const Vector& direction, float length) {
  if (!useSpatialIndex_ || count_ < kGridFromObjects) return false;
  if (!rayGridBuilt_ || rayGridEpoch_ != gPlacementEpoch) BuildRayGrid();
  // Looking up more cells than there are objects costs more than the walk.
  return rayGrid_->QuerySegment(origin, direction.GetNormalized(), length, count_, rayCandidates_);
}

template <class Test>
WorldObject* Dimension::RayTest(const Vector& origin, const Vector& direction, float length,
                                RayHit& hit, Test test) {
  // The origin's distance from the camera, taken at the first object that gets that far: most
  // rays through the grid have no candidates.
  float r0 = -1.0f;
  auto hits = [&](WorldObject* object) {
    if (!object || !object->IsWorldObject() || object->IsPlanet() || object->GetModelCount() == 0 ||
        object->HasNoCollision() || object->IsSuspended()) {
      return false;
    }
    const float radius = object->GetRadius();
    const float reach = length + radius;
    if (r0 < 0.0f) r0 = origin.GetLength();
    if (std::fabs(object->GetViewDistance() - r0) > reach) return false;
    const Vector v = ToCameraSpace(object->GetPosition()) - origin;
    if (std::fabs(v.x) > reach || std::fabs(v.y) > reach || std::fabs(v.z) > reach) return false;
    const float distance = v.GetLength();
    if (distance - radius > length) return false;
    if (v.GetDotWith(direction) < 0.0f && distance > radius) return false;
    for (std::int32_t m = 0; m < object->GetModelCount(); ++m) {
      RenderModel* model = object->GetRenderModel(m);
      if (model && test(*model, origin, direction, length, hit) && hit.hit) return true;
    }
    return false;
  };
  if (FindRayCandidates(origin, direction, length)) {
    for (const std::int32_t i : rayCandidates_) {
      if (i < count_ && hits(table_[i])) return table_[i];
    }
    return nullptr;
  }
  for (std::int32_t i = 0; i < count_; ++i) {
    if (hits(table_[i])) return table_[i];
  }
  return nullptr;
}

WorldObject* Dimension::LineOfSight(const Vector& origin, const Vector& direction, float length,
                                    RayHit& hit) {
  return RayTest(origin, direction, length, hit,
                 [](RenderModel& m, const Vector& o, const Vector& d, float l, RayHit& h) {
                   // A ray that misses the model's bounding sphere misses its faces: the exact
                   // test runs only for the models it may hit.
                   RayHit bounds;
                   bounds.Clear();
                   return m.BoundsTest(o, d, l, bounds) && m.RayTest(o, d, l, h);
                 });
}

WorldObject* Dimension::ApproachTest(const Vector& origin, const Vector& direction, float length,
                                     RayHit& hit) {
  return RayTest(origin, direction, length, hit,
                 [](RenderModel& m, const Vector& o, const Vector& d, float l, RayHit& h) {
                   return m.BoundsTest(o, d, l, h);
                 });
}
