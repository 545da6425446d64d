// Models: their nodes, the shared model-wide data, bounds and ray tests.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/render/frame.h"
#include "platform/render/halcyx3d.h"

namespace {

// Builds a list of plain pointers at the time of the call. Ownership stays with the model, so the
// pointers hold only until their items are removed.
template <class T>
std::vector<T*> Raw(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (const auto& p : list) out.push_back(p.get());
  return out;
}

// Erasing the entry destroys the item, so the pointer passed in is dead after a true result. An
// item that is not in the list changes nothing.
template <class T>
bool EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
  auto it =
      std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool IsFinite(const Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

RenderModel::RenderModel(IHalcyx3D* owner)
    : RenderItem(Type::Model), data_(std::make_shared<RenderModelData>()), owner_(owner) {}

// Attached models are not owned: each side holds plain pointers to the other. Both directions are
// cleared here so that neither parents nor children keep a pointer to a destroyed model.
RenderModel::~RenderModel() {
  for (RenderModel* c : children_) {
    auto& p = c->parents_;
    p.erase(std::remove(p.begin(), p.end(), this), p.end());
  }
  for (RenderModel* parent : parents_) {
    auto& c = parent->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // Losing its last child may turn the parent bare again.
    parent->NoteParts();
  }
}

// Has to run after every change to one of these four lists, or bare_ goes stale. Meshes do not
// count.
void RenderModel::NoteParts() {
  bare_ = lights_.empty() && effects_.empty() && elements_.empty() && children_.empty();
}

void RenderModel::SetLightSwitch(RenderItem* lightElement, bool excluded) {
  if (!lightElement) return;
  auto it = std::find(excludedLights_.begin(), excludedLights_.end(), lightElement);
  // An element is added only when absent, so a single erase is enough to switch the light back on.
  if (excluded && it == excludedLights_.end()) excludedLights_.push_back(lightElement);
  if (!excluded && it != excludedLights_.end()) excludedLights_.erase(it);
}

bool RenderModel::IsLightExcluded(const RenderItem* lightElement) const {
  return std::find(excludedLights_.begin(), excludedLights_.end(), lightElement) !=
         excludedLights_.end();
}

// The result is kept until the global edit counter moves on from the value stored with it. A
// negative file radius means none was given; then the largest radius among the meshes with
// geometry is taken, or 0 without any.
float RenderModel::GetRadius() const {
  // The counter is read before the work, and that same value is stored as the stamp.
  const std::uint32_t edits = plat::render::gSharedShapeEdits;
  if (radiusStamp_ == edits) return radius_;
  float r = data_->GetFileRadius();
  if (r < 0.0f) {
    r = 0.0f;
    for (const auto& m : meshes_) {
      if (m->GetGeometry()) r = std::max(r, m->GetRadius());
    }
  }
  radius_ = r;
  radiusStamp_ = edits;
  return r;
}

namespace {

// Bounding-box extents of the meshes in the model frame.
Vector MeshExtents(const std::vector<std::unique_ptr<RenderMesh>>& meshes) {
  // The box starts inside out, so the first vertex replaces both corners.
  Vector lo{1e38f, 1e38f, 1e38f}, hi{-1e38f, -1e38f, -1e38f};
  bool any = false;
  for (const auto& m : meshes) {
    const RenderGeometry* g = m->GetGeometry();
    if (!g || g->GetVertexCount() == 0) continue;
    const plat::render::Affine a =
        plat::render::Affine::FromParts(m->GetPosition(), m->GetRotation());
    const Halcyx3D_Vertex* v = g->GetVertices();
    for (int i = 0; i < g->GetVertexCount(); ++i) {
      const Vector p = a.Apply(v[i].position);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      any = true;
    }
  }
  // Without a single vertex the corners are still inside out and their difference would be a huge
  // negative size; a default Vector is given instead.
  return any ? hi - lo : Vector();
}

}  // namespace

float RenderModel::GetScaledRadius() const { return GetRadius() * plat::render::MaxScale(scale_); }

float RenderModel::GetSizeX() const { return GetSize().x; }
float RenderModel::GetSizeY() const { return GetSize().y; }
float RenderModel::GetSizeZ() const { return GetSize().z; }
Vector RenderModel::GetSize() const {
  const Vector& file = data_->fileSize;
  // A negative component means the file gives no size for that axis. With all three given, the
  // walk over every vertex is avoided.
  if (file.x >= 0.0f && file.y >= 0.0f && file.z >= 0.0f) return file;
  const Vector extents = MeshExtents(meshes_);
  // Each axis is chosen by itself: a file size of (2, -1, 3) with extents (5, 4, 6) gives (2, 4,
  // 3).
  return {file.x >= 0.0f ? file.x : extents.x, file.y >= 0.0f ? file.y : extents.y,
          file.z >= 0.0f ? file.z : extents.z};
}

// hit is both input and output: its distance must be set beforehand, and only something nearer
// replaces it. Passing the same hit to one model after another therefore leaves the nearest hit of
// all. A false result leaves it untouched.
bool RenderModel::RayTest(const Vector& origin, const Vector& dir, float length, RayHit& hit) {
  // Written as a negated comparison so that a NaN length is refused too.
  if (noCollision_ || !IsFinite(origin) || !IsFinite(dir) || !(length >= 0.0f)) return false;
  const Vector d = dir.GetNormalized();
  if (d.GetSquareLength() == 0.0f) return false;
  float best = std::min(length, hit.distance);
  const plat::render::Affine model = plat::render::Affine::FromParts(position_, rotation_, scale_);
  bool found = false;
  for (const auto& mesh : meshes_) {
    const RenderGeometry* g = mesh->GetGeometry();
    if (!g || g->GetFaceCount() == 0) continue;
    const plat::render::Affine toScene =
        model * plat::render::Affine::FromParts(mesh->GetPosition(), mesh->GetRotation());
    // The ray is brought into the mesh's frame instead of moving every vertex into the scene.
    const plat::render::Affine toLocal = toScene.Inverse();
    // With the local direction unnormalised, the local ray parameter is the scene distance.
    const Vector lo = toLocal.Apply(origin);
    const Vector ld = toLocal.ApplyLinear(d);
    int face = -1;
    float t = 0.0f;
    // best shrinks with each hit, so later meshes are searched only up to the nearest face so far.
    // At equal distance the earlier hit stays.
    if (!g->IntersectRay(lo, ld, best, face, t) || t >= hit.distance) continue;
    best = t;
    const Vector localPoint = lo + ld * t;
    // Normals turn with the inverse transpose; with pure rotations that is the rotation.
    const Vector n = g->GetFaces()[face].normal;
    const plat::render::Affine& inv = toLocal;
    // Reading the inverse by columns applies its transpose. With a scale of 2 along x the inverse
    // has 0.5 there, so a normal (1, 1, 0) becomes (0.5, 1, 0) before normalising.
    const Vector sceneNormal =
        Vector(inv.m.row[0].x * n.x + inv.m.row[1].x * n.y + inv.m.row[2].x * n.z,
               inv.m.row[0].y * n.x + inv.m.row[1].y * n.y + inv.m.row[2].y * n.z,
               inv.m.row[0].z * n.x + inv.m.row[1].z * n.y + inv.m.row[2].z * n.z)
            .GetNormalized();
    hit.hit = 1;
    hit.distance = t;
    hit.point = origin + d * t;
    hit.normal = sceneNormal;
    hit.localPoint = localPoint;
    hit.mesh = mesh.get();
    hit.model = this;
    hit.face = face;
    found = true;
  }
  return found;
}

// A coarser test than RayTest, against the sphere of the scaled radius around the model's
// position, with the same rules for hit.
bool RenderModel::BoundsTest(const Vector& origin, const Vector& dir, float length, RayHit& hit) {
  if (noCollision_ || !IsFinite(origin) || !IsFinite(dir) || !(length >= 0.0f)) return false;
  const Vector d = dir.GetNormalized();
  if (d.GetSquareLength() == 0.0f) return false;
  const float r = GetScaledRadius();
  const Vector oc = origin - position_;
  // With d of unit length, the points where the ray meets the sphere solve t * t + 2bt + c = 0.
  // From 10 units before the centre of a sphere of radius 2, b is -10, c is 96 and disc is 4, so t
  // is 10 - 2 = 8.
  const float b = oc.GetDotWith(d);
  const float c = oc.GetSquareLength() - r * r;
  float t;
  if (c <= 0.0f) {
    t = 0.0f;  // starts inside the sphere
  } else {
    const float disc = b * b - c;
    // A negative disc means the line misses the sphere; a positive b, from outside, means that the
    // ray leads away from it.
    if (disc < 0.0f || b > 0.0f) return false;
    t = -b - std::sqrt(disc);
  }
  if (t < 0.0f || t > length || t >= hit.distance) return false;
  hit.hit = 1;
  hit.distance = t;
  hit.point = origin + d * t;
  const Vector n = hit.point - position_;
  // A ray that starts exactly at the centre has no outward direction, so the normal faces back
  // along the ray.
  hit.normal = n.GetSquareLength() > 0.0f ? n.GetNormalized() : -d;
  // Only the position is taken off here; rotation and scale are not undone as they are in RayTest.
  hit.localPoint = hit.point - position_;
  hit.mesh = nullptr;
  hit.model = this;
  hit.face = -1;
  return true;
}

// The iterator is made with new and the model keeps no pointer to it. It walks the meshes present
// at this call, so ones added later do not show up.
RenderIterator<RenderMesh>* RenderModel::GetMeshIterator() {
  return new RenderIterator<RenderMesh>(Raw(meshes_));
}

RenderIterator<RenderHelper>* RenderModel::GetHelperIterator() {
  return new RenderIterator<RenderHelper>(Raw(data_->GetHelpers()));
}

RenderIterator<RenderLight>* RenderModel::GetLightIterator() {
  return new RenderIterator<RenderLight>(Raw(lights_));
}

RenderIterator<RenderEffect>* RenderModel::GetAuxIterator() {
  return new RenderIterator<RenderEffect>(Raw(effects_));
}

// Meshes come first, then attached models; lights, effects and made elements have iterators of
// their own.
RenderIterator<RenderItem>* RenderModel::GetElementIterator() {
  std::vector<RenderItem*> items;
  for (const auto& m : meshes_) items.push_back(m.get());
  for (RenderModel* c : children_) items.push_back(c);
  return new RenderIterator<RenderItem>(std::move(items));
}

RenderIterator<RenderElement>* RenderModel::GetMadeElementIterator() {
  return new RenderIterator<RenderElement>(Raw(elements_));
}

RenderMesh* RenderModel::AddMesh(const char* name) {
  // A mesh without geometry leaves the radius as it was: it changes it once it is given some.
  meshes_.push_back(std::make_unique<RenderMesh>(name));
  meshes_.back()->model_ = this;
  return meshes_.back().get();
}

void RenderModel::RemoveMesh(RenderMesh* mesh) {
  if (!mesh) return;
  for (auto& e : elements_) {
    // Elements are unbound before the mesh is destroyed, or they would keep a dangling pointer to
    // it.
    if (e->GetBoundMesh() == mesh) e->BindTo(nullptr);
  }
  if (EraseOwned(meshes_, mesh)) DropRadius();
}

RenderHelper* RenderModel::AddPointHelper(const char* name, const Vector& pos) {
  auto h = std::make_unique<RenderHelper>(0, name);
  h->SetPosition(pos);
  // The helper goes into the shared data, so it appears in every model that uses the same data.
  return data_->AddHelper(std::move(h));
}

RenderHelper* RenderModel::AddAxisHelper(const char* name, const Vector& pos, const Vector& dir) {
  auto h = std::make_unique<RenderHelper>(1, name);
  h->SetPosition(pos);
  h->SetDirection(dir);
  return data_->AddHelper(std::move(h));
}

void RenderModel::RemoveHelper(RenderHelper* helper) {
  if (helper) data_->RemoveHelper(helper);
}

RenderLight* RenderModel::AddLight(int kind, const RenderLight& from) {
  auto l = std::make_unique<RenderLight>();
  l->CopyFrom(from);
  // The kind is set after the copy so that the argument wins over whatever from holds.
  l->SetKind(kind);
  lights_.push_back(std::move(l));
  NoteParts();
  return lights_.back().get();
}

RenderEffect* RenderModel::AddAux(int kind, const RenderEffect& from) {
  auto e = std::make_unique<RenderEffect>();
  e->CopyFrom(from);
  e->SetKind(kind);
  effects_.push_back(std::move(e));
  NoteParts();
  return effects_.back().get();
}

// Data that holds materials is kept in earlierData_ when it is replaced: meshes may still show
// those materials, and they are released once their list is destroyed. Null gives the model fresh
// data of its own, so data_ is never left null.
void RenderModel::SetSharedData(RenderModelData* data) {
  if (data_ && data_.get() != data && !data_->materials.IsEmpty()) {
    earlierData_.push_back(std::move(data_));
  }
  data_ = data ? data->shared_from_this() : std::make_shared<RenderModelData>();
  DropRadius();
}

RenderMaterial* RenderModel::CreateSharedMaterial(const char* name) {
  return data_->materials.Create(*owner_, name);
}

RenderMaterial* RenderModel::CreateOwnMaterial(const char* name) {
  return ownMaterials_.Create(*owner_, name);
}

bool RenderModel::OwnsMaterial(const RenderMaterial* material) const {
  return ownMaterials_.Holds(material);
}

// Gives the model private copies of the materials it shows, so that changing them leaves other
// models alone. Meshes that shared a material go on sharing its copy: three meshes showing A, A
// and B lead to two copies. A second call finds the copies already owned and skips them.
void RenderModel::UseOwnMaterials() {
  std::unordered_map<const RenderMaterial*, RenderMaterial*> copies;
  for (const auto& mesh : meshes_) {
    RenderMaterial* shown = mesh->GetMaterial();
    if (!shown || OwnsMaterial(shown)) continue;
    // The lookup inserts a null entry for a material not met before, and the reference lets the
    // new copy be stored straight into the map.
    RenderMaterial*& own = copies[shown];
    if (!own) {
      own = CreateOwnMaterial(shown->GetName());
      own->CopySurfaceFrom(*shown);
    }
    mesh->SetMaterial(own);
  }
}

RenderMaterial* RenderModel::FindMaterial(const char* name) const {
  if (!name) return nullptr;
  for (const auto& m : meshes_) {
    RenderMaterial* mat = m->GetMaterial();
    // The first match in mesh order wins, and the name needs to match only one word of the
    // material's name.
    if (mat && mat->HasNameWord(name)) return mat;
  }
  return nullptr;
}

// Compares whole names, case-sensitively, and searches meshes before lights before effects, so a
// mesh hides a light of the same name. Helpers and attached models are not searched.
RenderNode* RenderModel::FindNode(const char* name) const {
  if (!name) return nullptr;
  for (const auto& m : meshes_) {
    if (std::strcmp(m->GetName(), name) == 0) return m.get();
  }
  for (const auto& l : lights_) {
    if (std::strcmp(l->GetName(), name) == 0) return l.get();
  }
  for (const auto& e : effects_) {
    if (std::strcmp(e->GetName(), name) == 0) return e.get();
  }
  return nullptr;
}

void RenderModel::AttachModel(RenderModel* child) {
  if (!child || child == this) return;
  if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
  // Refuse a cycle: this model may not be drawn under its own descendant.
  std::vector<const RenderModel*> open{child};
  // Walks down from child through everything attached below it. If A already holds B, then
  // attaching A to B reaches B itself and is refused. Since every attachment passes this check,
  // the walk always comes to an end.
  while (!open.empty()) {
    const RenderModel* m = open.back();
    open.pop_back();
    if (m == this) return;
    for (const RenderModel* c : m->children_) open.push_back(c);
  }
  children_.push_back(child);
  NoteParts();
  // The back pointer is what lets the child's destructor take itself out of this model's list.
  child->parents_.push_back(this);
}

void RenderModel::DetachModel(RenderModel* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  // Also covers null, which AttachModel never lets into the list.
  if (it == children_.end()) return;
  children_.erase(it);
  NoteParts();
  auto& p = child->parents_;
  p.erase(std::remove(p.begin(), p.end(), this), p.end());
}

RenderElement* RenderModel::MakeElement(const char* name, RenderMesh* mesh) {
  elements_.push_back(std::make_unique<RenderElement>(name, mesh));
  NoteParts();
  // The element is held by pointer, so its address stays the same when the list grows.
  return elements_.back().get();
}
