// The game's 3D renderer: the renderer object, scenes, cameras, models with their meshes,
// geometry, helper points, lights, effects and elements, materials, textures, iterators,
// particle batches, lines, sprites and 2D vertex lists.
//
// All state lives on the CPU side; a back end (OpenGL or null) only turns presented frames into
// pixels. Conventions: world +x right, +y up, +z forward (left-handed); models face +z; scene
// positions are camera-relative; 2D positions are layout pixels with (0,0) top-left; pixels are
// 32-bit 0xAARRGGBB.
//
// Ownership: the renderer owns what it creates and frees everything at Release(1). Materials live
// until then, but for those of models: a model file's materials belong to the model-wide data
// its copies share, and a model's own materials (made to change them for that model alone) to
// the model; they leave the material list with their owner, unless a lookup by name has handed
// them out (then they too live until Release). Textures leave the texture list at ReleaseTexture
// but keep their pixels while a material uses them. Geometry and the model-wide data are shared and
// reference-counted. Scenes do not own their items. Iterators are heap objects deleted with
// Delete(1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/math/math.h"
#include "platform/win/line_arena.h"

class IHalcyx3D;
class RenderScene;
class RenderCamera;
class RenderModel;
class RenderModelData;
class RenderNode;
class RenderMesh;
class RenderLight;
class RenderEffect;
class RenderElement;
class RenderGeometry;
class RenderHelper;
class RenderMaterial;
class RenderTexture;
class RenderParticleBatch;

namespace plat::render {
struct RendererState;
class Backend;
struct Access;
struct Pass3D;

// Counts the changes that may move the bounding radius of models that are not told of them: a
// geometry's vertices (meshes of many models share a geometry) and a file radius (copies of a
// model share it). A model keeps its radius while this count stays where it was when the radius
// was walked; it never reads 0, the stamp of a model whose own meshes changed.
inline std::uint32_t gSharedShapeEdits = 1;
inline void NoteSharedShapeEdit() {
  if (++gSharedShapeEdits == 0) gSharedShapeEdits = 1;
}
}  // namespace plat::render

namespace plat::video {
class Player;
}  // namespace plat::video

// ---------------------------------------------------------------------------------------------
// Records with fixed layouts

// One vertex: position, normal, two texture-coordinate pairs, colour with alpha, tangent.
struct Halcyx3D_Vertex {
  Vector position;                // 0
  Vector normal;                  // 12
  float u = 0.0f, v = 0.0f;       // 24, 28: first texture pair ((0,0) top-left texel)
  Color color{1.0f, 1.0f, 1.0f};  // 32
  float alpha = 1.0f;             // 44
  float u2 = 0.0f, v2 = 0.0f;     // 48, 52: second texture pair
  Vector tangent;                 // 56
  float reserved = 0.0f;          // 68
};

// One triangle: three vertex indices and the face normal (b - a) x (c - a), kept by the renderer.
struct Halcyx3D_Face {
  std::int32_t index[3] = {0, 0, 0};  // 0, 4, 8
  Vector normal;                      // 12
};

// The result of a ray test. Callers clear it (Clear()) before a test; a test records a hit only
// when it is nearer than the distance already recorded.
struct RayHit {
  std::uint8_t hit = 0;    // 0
  Vector point;            // 4: hit point (scene coordinates)
  Vector normal;           // 16: face normal at the hit (scene coordinates, unit length)
  Vector localPoint;       // 28: hit point in the hit mesh's own frame
  float distance = 1e38f;  // 40: distance along the ray
  RenderMesh* mesh = nullptr;
  RenderModel* model = nullptr;
  int face = -1;

  void Clear() { *this = RayHit(); }
};

// One particle as the game's pool keeps it; the renderer reads arrays of pointers to these.
struct ParticleRecord {
  std::uint8_t live = 0;      // 0 = free slot
  float angle = 0.0f;         // the value that grows each frame; the billboard's turn (radians)
  Vector preStreak;           // the vector before the streak factor (cleared at spawn)
  float streakFactor = 0.0f;  // 0 = no streak
  Vector streakVector;        // smoothed camera-space movement; the streak stretches along it
  Color baseColor{1.0f, 1.0f, 1.0f};
  Vector position;  // camera-space position for this frame
  Color drawColor{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  float size = 1.0f;         // world units
  float ageFraction = 0.0f;  // 1 - remaining life / lifetime
  RenderMaterial* material = nullptr;
  float growth = 0.0f;  // the growth value given at spawn
};

static_assert(sizeof(Halcyx3D_Vertex) == 72);
static_assert(offsetof(Halcyx3D_Vertex, normal) == 12 && offsetof(Halcyx3D_Vertex, u) == 24 &&
              offsetof(Halcyx3D_Vertex, v) == 28 && offsetof(Halcyx3D_Vertex, color) == 32 &&
              offsetof(Halcyx3D_Vertex, alpha) == 44 && offsetof(Halcyx3D_Vertex, u2) == 48 &&
              offsetof(Halcyx3D_Vertex, v2) == 52 && offsetof(Halcyx3D_Vertex, tangent) == 56);
static_assert(sizeof(Halcyx3D_Face) == 24 && offsetof(Halcyx3D_Face, normal) == 12);
static_assert(offsetof(RayHit, point) == 4 && offsetof(RayHit, normal) == 16 &&
              offsetof(RayHit, localPoint) == 28 && offsetof(RayHit, distance) == 40);

// ---------------------------------------------------------------------------------------------
// Iterators

// A walk over a snapshot of a list taken when the iterator was made. Delete(1) frees it.
template <class T>
class RenderIterator {
 public:
  explicit RenderIterator(std::vector<T*> items) : items_(std::move(items)) {}
  bool AtEnd() const { return pos_ >= items_.size(); }
  T* Current() const { return AtEnd() ? nullptr : items_[pos_]; }
  void Next() {
    if (!AtEnd()) ++pos_;
  }
  void Delete(int /*flag*/) { delete this; }

 private:
  ~RenderIterator() = default;
  std::vector<T*> items_;
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Scene items and model nodes

// Anything a scene can hold (models and lights), and the "light element" of per-light switches.
// Models and their nodes lie in the line arena's model stretches, in the order they are made: a
// frame walks them by the thousand.
class RenderItem : public plat::line_arena::PlacedModel {
 public:
  enum class Type : std::uint8_t { Model, Mesh, Light, Effect, Element };
  virtual ~RenderItem() = default;
  Type GetItemType() const { return itemType_; }

 protected:
  explicit RenderItem(Type t) : itemType_(t) {}
  RenderItem(const RenderItem&) = delete;
  RenderItem& operator=(const RenderItem&) = delete;

 private:
  Type itemType_;
};

// Something that can be drawn as a 2D image or stored as an icon: a material or a texture.
class RenderImage {
 public:
  virtual ~RenderImage() = default;
  bool IsTexture() const { return isTexture_; }
  RenderMaterial* AsMaterial();
  RenderTexture* AsTexture();

 protected:
  explicit RenderImage(bool isTexture) : isTexture_(isTexture) {}
  RenderImage(const RenderImage&) = delete;
  RenderImage& operator=(const RenderImage&) = delete;

 private:
  bool isTexture_;
};

// A part of a model: mesh, light, effect or element. Position and rotation are in the model's
// frame.
class RenderNode : public RenderItem {
 public:
  const char* GetName() const { return name_.c_str(); }
  void SetName(const char* name) { name_ = name ? name : ""; }
  // Meshes and elements 0; lights 0 point, 1 spot, 2 directional, 3 ambient, 4 beam; effects 0
  // glow.
  int GetKind() const { return kind_; }
  const Vector& GetPosition() const { return position_; }
  // A mesh's position tells its model, whose bounding radius it moves.
  void SetPosition(const Vector& p);
  const Rotation& GetRotation() const { return rotation_; }
  void SetRotation(const Rotation& r) { rotation_ = r; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }
  // Two free values (i = 0 or 1; others read 0 and are ignored).
  float GetValue(int i) const { return (i == 0 || i == 1) ? values_[i] : 0.0f; }
  void SetValue(int i, float v) {
    if (i == 0 || i == 1) values_[i] = v;
  }
  // Two colours (i = 0 or 1).
  Color GetColor(int i) const { return (i == 0 || i == 1) ? colors_[i] : Color(); }
  void SetColor(int i, const Color& c) {
    if (i == 0 || i == 1) colors_[i] = c;
  }
  float GetSize() const { return size_; }
  void SetSize(float s) { size_ = s; }
  RenderMaterial* GetMaterial() const { return material_; }
  void SetMaterial(RenderMaterial* m) { material_ = m; }
  // The node's attached effect (at most one; Attach replaces and frees the old one, null
  // removes it). The node owns it: an effect made by CreateEffect or held by another node moves
  // here.
  RenderEffect* GetAttached() const { return attached_.get(); }
  void Attach(RenderEffect* effect);
  // 1: draw the attached effect.
  void SetSetting(int s) { setting_ = s; }
  int GetSetting() const { return setting_; }

  ~RenderNode() override;

 protected:
  RenderNode(Type t, int kind, const char* name);
  // Copies name, kind, placement, values, colours, size, material, setting and a copy of the
  // attached effect.
  void CopyNodeFrom(const RenderNode& from);

  // In the order a frame reads a mesh (nodes start on a cache line, in the line arena): all it
  // reads of a mesh it leaves out of view lies on the first line (with the item's type), what it
  // reads of the meshes it draws on the next two.
  bool visible_ = true;
  int setting_ = 0;
  int switch_ = 0;  // a mesh's switch
  Vector position_;
  Rotation rotation_;
  std::shared_ptr<RenderGeometry> geometry_;  // what a mesh or an element draws
  int kind_ = 0;
  float size_ = 1.0f;
  RenderMaterial* material_ = nullptr;
  std::string name_;
  std::unique_ptr<RenderEffect> attached_;
  float values_[2] = {0.0f, 0.0f};
  Color colors_[2] = {Color(1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f)};

  friend struct plat::render::Access;
};

// Vertices and faces shared by meshes and models (reference-counted through the meshes that
// hold it). The non-const getters mark it changed: radius, bounds, face normals and the ray-test
// hierarchy are rebuilt before the next use, and back ends upload it again.
class RenderGeometry : public std::enable_shared_from_this<RenderGeometry> {
 public:
  RenderGeometry(int vertexCount, int faceCount);
  ~RenderGeometry();
  RenderGeometry(const RenderGeometry&) = delete;
  RenderGeometry& operator=(const RenderGeometry&) = delete;

  // Largest distance of a vertex from the mesh origin.
  float GetRadius() const;
  int GetVertexCount() const { return static_cast<int>(vertices_.size()); }
  Halcyx3D_Vertex* GetVertices() {
    MarkChanged();
    return vertices_.data();
  }
  const Halcyx3D_Vertex* GetVertices() const { return vertices_.data(); }
  int GetFaceCount() const { return static_cast<int>(faces_.size()); }
  // The faces with their normals for the vertices as they stand.
  Halcyx3D_Face* GetFaces() {
    Refresh();
    MarkChanged();
    return faces_.data();
  }
  const Halcyx3D_Face* GetFaces() const;
  // Bounding box of the vertex positions (zero box when empty).
  void GetBounds(Vector& min, Vector& max) const;
  void MarkChanged() {
    ++revision_;
    dirty_ = true;
    plat::render::NoteSharedShapeEdit();
  }
  // Grows with every change (back ends re-upload when it differs from theirs).
  std::uint64_t GetRevision() const { return revision_; }
  // Unique for the life of the process (never reused), for back ends' caches.
  std::uint64_t GetUid() const { return uid_; }

  // Nearest hit of the ray origin + t dir (0 <= t <= maxT, dir need not be unit length) with a
  // face of this geometry, in the geometry's own frame: face index, t and whether it hit.
  bool IntersectRay(const Vector& origin, const Vector& dir, float maxT, int& face, float& t) const;

 private:
  void Refresh() const;
  struct Bvh;

  std::vector<Halcyx3D_Vertex> vertices_;
  mutable std::vector<Halcyx3D_Face> faces_;  // normals refreshed lazily
  std::uint64_t revision_ = 1;
  std::uint64_t uid_;
  mutable bool dirty_ = true;
  mutable float radius_ = 0.0f;
  mutable Vector boundsMin_, boundsMax_;
  mutable std::unique_ptr<Bvh> bvh_;
};

// A named point of a model: 0 point, 1 axis, 2 box, 3 camera, 4 sphere.
class RenderHelper {
 public:
  RenderHelper(int kind, const char* name) : kind_(kind), name_(name ? name : "") {}
  int GetKind() const { return kind_; }
  const char* GetName() const { return name_.c_str(); }
  const Vector& GetPosition() const { return position_; }
  void SetPosition(const Vector& p) { position_ = p; }
  const Vector& GetDirection() const { return direction_; }
  void SetDirection(const Vector& d) { direction_ = d; }
  float GetRadius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  const Vector& GetSize() const { return size_; }
  void SetSize(const Vector& s) { size_ = s; }

 private:
  int kind_;
  std::string name_;
  Vector position_;
  Vector direction_{0.0f, 0.0f, 1.0f};
  float radius_ = 0.0f;
  Vector size_;
};

namespace plat::render {

// Materials that belong to a model or to its model-wide data: made in the renderer's material
// list, they leave it (and are freed) with their owner, but for one FindMaterial handed out.
class ModelMaterials {
 public:
  ModelMaterials() = default;
  ModelMaterials(const ModelMaterials&) = delete;
  ModelMaterials& operator=(const ModelMaterials&) = delete;
  ~ModelMaterials();
  RenderMaterial* Create(IHalcyx3D& renderer, const char* name);
  bool Holds(const RenderMaterial* material) const;
  bool IsEmpty() const { return materials_.empty(); }

 private:
  RendererState* state_ = nullptr;
  std::vector<RenderMaterial*> materials_;
};

}  // namespace plat::render

// The model-wide data shared by a prototype and its instances: the helper points, the file's
// radius and size statements and the file's materials.
class RenderModelData : public std::enable_shared_from_this<RenderModelData> {
 public:
  RenderModelData() = default;
  RenderModelData(const RenderModelData&) = delete;
  RenderModelData& operator=(const RenderModelData&) = delete;
  const std::vector<std::unique_ptr<RenderHelper>>& GetHelpers() const { return helpers_; }
  RenderHelper* AddHelper(std::unique_ptr<RenderHelper> helper);
  bool RemoveHelper(RenderHelper* helper);
  // The file's radius and size statements (negative: not given).
  float GetFileRadius() const { return fileRadius_; }
  void SetFileRadius(float r) {
    fileRadius_ = r;
    plat::render::NoteSharedShapeEdit();
  }
  Vector fileSize{-1.0f, -1.0f, -1.0f};
  plat::render::ModelMaterials materials;

 private:
  std::vector<std::unique_ptr<RenderHelper>> helpers_;
  float fileRadius_ = -1.0f;
};

class RenderMesh : public RenderNode {
 public:
  explicit RenderMesh(const char* name);
  RenderGeometry* GetGeometry() const { return geometry_.get(); }
  // Shares the geometry (null removes it).
  void SetGeometry(RenderGeometry* g);
  const std::shared_ptr<RenderGeometry>& GetGeometryRef() const { return geometry_; }
  // Its own texture when it has no material, else the material's base texture.
  RenderTexture* GetTexture() const;
  void SetTexture(RenderTexture* t);
  // Carries a surface (has geometry with at least one face).
  bool HasGeometry() const;
  // |position| + geometry radius.
  float GetRadius() const;
  // 1: never frustum-culled.
  void SetSwitch(int s) { switch_ = s; }
  int GetSwitch() const { return switch_; }
  // Copies node values, geometry (shared), texture and switch.
  void CopyFrom(const RenderMesh& from);

  // A scorch mark: a dark splat of that size (world units) at a point of the mesh's own frame.
  // The mesh keeps the latest kMaxScorchMarks; the oldest goes first.
  struct ScorchMark {
    Vector point;
    float size = 0.0f;
  };
  static constexpr std::size_t kMaxScorchMarks = 32;
  void AddScorchMark(const Vector& point, float size);
  const std::vector<ScorchMark>& GetScorchMarks() const {
    static const std::vector<ScorchMark> none;
    return scorchMarks_ ? *scorchMarks_ : none;
  }

 private:
  // Made at the first mark (few meshes are hit): the mesh keeps to three lines.
  std::unique_ptr<std::vector<ScorchMark>> scorchMarks_;
  std::shared_ptr<RenderTexture> texture_;
  // The model that holds it (set by AddMesh): its position and geometry make the model's radius.
  RenderModel* model_ = nullptr;

  // Its position or geometry changed: its model walks its meshes for the radius again.
  void DropModelRadius();
  friend class RenderNode;
  friend class RenderModel;
};

// A light: a model's light (position in the model frame) or a scene item (camera-relative).
// Colour 0 is its colour, colour 1 its second colour (a beam's outer colour); for a beam, value
// 0 and 1 are the fade scale and offset. A beam is drawn as two additive cones along its
// direction, as long as its range: the inner cone in colour 0, the outer one in colour 1, their
// alpha falling from 1 - offset at the light by the scale over the length.
class RenderLight : public RenderNode {
 public:
  explicit RenderLight(int kind = 0, const char* name = "");
  // A directional light (the sun): direction is the way its light travels.
  void Set(const char* name, const Color& c, float intensity, const Vector& direction);
  void SetPointLight(const char* name, const Color& c, float range, float intensity);
  void SetFalloff(float f) { falloff_ = f; }
  // Back to a white point light of intensity 1 with no range limit.
  void Reset();
  // The node rotation, which turns its base direction.
  void SetOrientation(const Rotation& r) { rotation_ = r; }
  void SetKind(int kind) { kind_ = kind; }
  // The direction its light travels: the base direction turned by the node rotation.
  Vector GetDirection() const;
  void SetDirection(const Vector& d) { direction_ = d; }
  float GetIntensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  float GetRange() const { return range_; }
  void SetRange(float r) { range_ = r; }
  float GetFalloff() const { return falloff_; }
  void SetCone(float inner, float outer) {
    coneInner_ = inner;
    coneOuter_ = outer;
  }
  float GetConeInner() const { return coneInner_; }
  float GetConeOuter() const { return coneOuter_; }
  // Its items; the first is the light element that per-light switches name (the light itself).
  RenderIterator<RenderItem>* GetItemIterator();
  void CopyFrom(const RenderLight& from);

 private:
  Vector direction_{0.0f, 0.0f, 1.0f};
  float intensity_ = 1.0f;
  float range_ = 0.0f;  // 0: unlimited
  float falloff_ = 1.0f;
  float coneInner_ = 0.5f, coneOuter_ = 0.8f;
};

// An auxiliary item of a model. Kind 0 is a glow sprite at its node: size, material, colour 0;
// value 0 = off (1 hides it), value 1 = level (scales size and alpha).
class RenderEffect : public RenderNode {
 public:
  explicit RenderEffect(int kind = 0, const char* name = "");
  void SetKind(int kind) { kind_ = kind; }
  void CopyFrom(const RenderEffect& from);
  // The node it is attached to, or null.
  RenderNode* GetHolder() const { return holder_; }

 private:
  RenderNode* holder_ = nullptr;
  friend class RenderNode;
};

// A shell drawn from a mesh's geometry and material around the model (a planet's atmosphere).
class RenderElement : public RenderNode {
 public:
  RenderElement(const char* name, RenderMesh* source);
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsEnabled() const { return enabled_; }
  // The mesh whose placement the shell follows (null: the model origin).
  void BindTo(RenderMesh* mesh) { boundTo_ = mesh; }
  RenderMesh* GetBoundMesh() const { return boundTo_; }
  // Alpha multiplier 0..1.
  void SetStrength(float s);
  float GetStrength() const { return strength_; }
  const std::shared_ptr<RenderGeometry>& GetGeometryRef() const { return geometry_; }

 private:
  RenderMesh* boundTo_ = nullptr;
  bool enabled_ = false;
  float strength_ = 1.0f;
};

// A model: a scene item with its meshes, lights, effects, attached models and elements.
// Vertex to scene: mesh rotation, mesh position, model scale, model rotation, model position.
class RenderModel : public RenderItem {
 public:
  // Reads an ".h3d" file into the model (added to what it holds). On failure: false and
  // "h3d: FILE:LINE: message" on stderr; the model keeps what it held before.
  bool Load(const char* file);

  void SetPosition(const Vector& p) { position_ = p; }
  const Vector& GetPosition() const { return position_; }
  void SetRotation(const Rotation& r) { rotation_ = r; }
  const Rotation& GetRotation() const { return rotation_; }
  void SetScale(const Scale& s) { scale_ = s; }
  const Scale& GetScale() const { return scale_; }
  void SetVisible(bool v) { visible_ = v; }
  bool IsVisible() const { return visible_; }
  void SetNoCollision(bool on) { noCollision_ = on; }
  bool GetNoCollision() const { return noCollision_; }
  void SetId(int id) { id_ = id; }
  int GetId() const { return id_; }
  void SetSimple(bool s) { simple_ = s; }
  bool IsSimple() const { return simple_; }
  // excluded = true: that light (its light element) does not light this model.
  void SetLightSwitch(RenderItem* lightElement, bool excluded);
  bool IsLightExcluded(const RenderItem* lightElement) const;

  // Unscaled bounding radius about the model origin (or the file's radius). Kept from the last walk
  // of the meshes until one of them is moved, given other geometry, copied over or removed, the
  // model shares other data, or any geometry or file radius changes.
  float GetRadius() const;
  // Its meshes changed: the next GetRadius walks them.
  void DropRadius() { radiusStamp_ = 0; }
  // The radius of the sphere BoundsTest tests: the bounding radius times the largest scale.
  float GetScaledRadius() const;
  // Unscaled bounding-box extents (or the file's size).
  float GetSizeX() const;
  float GetSizeY() const;
  float GetSizeZ() const;
  // The three at once, the meshes' vertices walked once.
  Vector GetSize() const;

  // Exact ray-triangle test in scene coordinates with the full transform; t is the distance
  // along the normalised direction. Records a hit only when 0 <= t <= length and
  // t < hit.distance; a miss leaves the record alone; no-collision models never hit; visibility
  // does not matter. True when it recorded a hit.
  bool RayTest(const Vector& origin, const Vector& dir, float length, RayHit& hit);
  // The same against the scaled bounding sphere.
  bool BoundsTest(const Vector& origin, const Vector& dir, float length, RayHit& hit);

  RenderIterator<RenderMesh>* GetMeshIterator();
  RenderIterator<RenderHelper>* GetHelperIterator();
  RenderIterator<RenderLight>* GetLightIterator();
  RenderIterator<RenderEffect>* GetAuxIterator();
  // The meshes, then the attached models.
  RenderIterator<RenderItem>* GetElementIterator();
  RenderIterator<RenderElement>* GetMadeElementIterator();

  RenderMesh* AddMesh(const char* name);
  void RemoveMesh(RenderMesh* mesh);
  RenderHelper* AddPointHelper(const char* name, const Vector& pos);
  RenderHelper* AddAxisHelper(const char* name, const Vector& pos, const Vector& dir);
  void RemoveHelper(RenderHelper* helper);
  // Copies of a light or an effect (with its attached effect), given the kind.
  RenderLight* AddLight(int kind, const RenderLight& from);
  RenderEffect* AddAux(int kind, const RenderEffect& from);

  // The model-wide data (helpers, the file's materials); SetSharedData makes this model share
  // it.
  RenderModelData* GetSharedData() const { return data_.get(); }
  void SetSharedData(RenderModelData* data);

  // A material of the model-wide data: the copies that share it share the material, which goes
  // with the last of them.
  RenderMaterial* CreateSharedMaterial(const char* name);
  // A material of this model alone, which goes with it.
  RenderMaterial* CreateOwnMaterial(const char* name);
  bool OwnsMaterial(const RenderMaterial* material) const;
  // Gives each mesh a material of this model alone (a copy of the one it shows), so that a change
  // of it shows on this model only.
  void UseOwnMaterials();

  // First mesh material whose name has that word.
  RenderMaterial* FindMaterial(const char* name) const;
  // First mesh, light or effect of that name.
  RenderNode* FindNode(const char* name) const;
  // The child is drawn with this model's transform (the model does not own it).
  void AttachModel(RenderModel* child);
  void DetachModel(RenderModel* child);
  RenderElement* MakeElement(const char* name, RenderMesh* mesh);

  // Read access for back ends and tests.
  const std::vector<std::unique_ptr<RenderMesh>>& Meshes() const { return meshes_; }
  const std::vector<std::unique_ptr<RenderLight>>& Lights() const { return lights_; }
  const std::vector<std::unique_ptr<RenderEffect>>& Effects() const { return effects_; }
  const std::vector<RenderModel*>& Children() const { return children_; }
  const std::vector<std::unique_ptr<RenderElement>>& Elements() const { return elements_; }
  // Meshes only: no lights, effects, elements or attached models.
  bool IsBare() const { return bare_; }

  ~RenderModel() override;

 private:
  explicit RenderModel(IHalcyx3D* owner);
  friend class IHalcyx3D;
  friend struct plat::render::Access;

  // Records bare_ anew after a change of the lights, effects, elements or attached models.
  void NoteParts();

  // In the order a frame reads a model (models start on a cache line, in the line arena): the
  // first line (with the item's type) holds what the walks of a scene read of a bare model but
  // its meshes, the placing its object writes every frame and the radius the ray grid reads every
  // frame; the second its meshes.
  bool visible_ = true;
  bool simple_ = false;
  bool noCollision_ = false;
  bool bare_ = true;  // no lights, effects, elements or attached models
  Vector position_;
  Rotation rotation_;
  Scale scale_;
  // The radius of the last walk, valid while the stamp equals gSharedShapeEdits (0: its meshes
  // changed since).
  mutable float radius_ = 0.0f;
  mutable std::uint32_t radiusStamp_ = 0;
  std::vector<std::unique_ptr<RenderMesh>> meshes_;
  std::vector<std::unique_ptr<RenderLight>> lights_;
  std::vector<RenderModel*> children_;
  std::vector<std::unique_ptr<RenderEffect>> effects_;
  std::vector<std::unique_ptr<RenderElement>> elements_;
  int id_ = 0;
  std::vector<const RenderItem*> excludedLights_;
  std::vector<RenderModel*> parents_;
  std::shared_ptr<RenderModelData> data_;
  IHalcyx3D* owner_;
  // Data this model shared before SetSharedData: its meshes may still show those materials.
  std::vector<std::shared_ptr<RenderModelData>> earlierData_;
  plat::render::ModelMaterials ownMaterials_;
};

// ---------------------------------------------------------------------------------------------
// Materials and textures

class RenderMaterial : public RenderImage {
 public:
  enum Layer { Base = 0, Base2, Detail, Bump, Decal, Reflection, Dirt, Glow, LayerCount };

  // May hold several blank-separated words ("hull hull2").
  const char* GetName() const { return name_.c_str(); }
  // True when one blank-separated word of the name equals word (byte-exact).
  bool HasNameWord(const char* word) const;

  // Lit colour = texture x (colour x lighting + bcolor); 2D colour = texture x colour.
  void SetColor(const Color& c) { color_ = c; }
  const Color& GetColor() const { return color_; }
  void SetBColor(const Color& c) { bcolor_ = c; }
  const Color& GetBColor() const { return bcolor_; }
  void SetSpecular(const Color& c, float amount) {
    specular_ = c;
    specularAmount_ = amount;
  }
  void GetSpecular(Color& c, float& amount) const {
    c = specular_;
    amount = specularAmount_;
  }
  void SetTwoSidedWireframe(int twoSided, int wireframe) {
    twoSided_ = twoSided != 0;
    wireframe_ = wireframe != 0;
  }
  bool IsTwoSided() const { return twoSided_; }
  bool IsWireframe() const { return wireframe_; }
  // 0 opaque, 1 alpha blend, 2 alpha from the texture, 3 additive, 4 multiply, 5 multiply x2,
  // 6 additive weighted by texture alpha, 7 alpha blend then multiply.
  void SetAlphaBlendMode(int mode) { blend_ = mode; }
  void SetMode(int mode) { blend_ = mode; }
  int GetAlphaBlendMode() const { return blend_; }
  // Blend mode 3 or 6.
  bool IsAdditive() const { return blend_ == 3 || blend_ == 6; }
  // 0 opaque ... 1 invisible.
  void SetTransparency(float t) { transparency_ = t; }
  float GetTransparency() const { return transparency_; }
  // Fade level: 0 shown ... 1 gone.
  void SetLevel(float l) { level_ = l; }
  float GetLevel() const { return level_; }
  void SetGlowOnly(bool on) { glowOnly_ = on; }
  bool IsGlowOnly() const { return glowOnly_; }
  void SetGlowAmount(float f) { glowAmount_ = f; }
  float GetGlowAmount() const { return glowAmount_; }
  void SetReflectionAmount(float f) { reflectionAmount_ = f; }
  float GetReflectionAmount() const { return reflectionAmount_; }
  // Alpha reference 0..255 of the opaque mode's alpha test.
  void SetAlphaRef(int n) { alphaRef_ = n; }
  int GetAlphaRef() const { return alphaRef_; }
  void SetComposite(RenderMaterial* m) { composite_ = m; }
  RenderMaterial* GetComposite() const { return composite_; }
  void SetTexCoordSet(int layer, int set);
  int GetTexCoordSet(int layer) const;
  void SetTiling(int layer, float f);
  float GetTiling(int layer) const;

  // Texture layers. Codes: 0 mul, 1 mul2x, 2 mul4x, 3 add, 4 sub, 5 addsub, 6 addsub2x,
  // 7 blendfactor; f is the layer's weight.
  void SetTexture(RenderTexture* t) { SetLayer(Base, t, 0, 1.0f); }
  void SetBaseTexture(RenderTexture* t) { SetLayer(Base, t, 0, 1.0f); }
  void SetBase2Texture(RenderTexture* t, int code, float f) { SetLayer(Base2, t, code, f); }
  void SetDetailTexture(RenderTexture* t, int code, float f) { SetLayer(Detail, t, code, f); }
  void SetBumpTexture(RenderTexture* t, float f) { SetLayer(Bump, t, 0, f); }
  void SetDecalTexture(RenderTexture* t, int code, float f) { SetLayer(Decal, t, code, f); }
  void SetReflectionTexture(RenderTexture* t, int code, int mode, float f);
  void SetDirtTexture(RenderTexture* t) { SetLayer(Dirt, t, 0, 1.0f); }
  void SetGlowTexture(RenderTexture* t, float f) { SetLayer(Glow, t, 0, f); }
  void SetLayer(int layer, RenderTexture* t, int code, float f);
  RenderTexture* GetLayerTexture(int layer) const;
  int GetLayerCode(int layer) const;
  float GetLayerWeight(int layer) const;
  // The base texture or null.
  RenderTexture* GetTexture() const { return layers_[Base].texture.get(); }

  // Takes colour, blend mode, base texture and transparency.
  void CopyFrom(const RenderMaterial* src);
  // Takes everything but the name: a model made from another draws as that one does.
  void CopySurfaceFrom(const RenderMaterial& src);

  ~RenderMaterial() override;

 private:
  explicit RenderMaterial(const char* name);
  friend class IHalcyx3D;
  friend struct plat::render::RendererState;

  struct LayerState {
    std::shared_ptr<RenderTexture> texture;
    int code = 0;
    float weight = 1.0f;
    int texCoordSet = 0;
    float tiling = 1.0f;
  };

  std::string name_;
  Color color_{1.0f, 1.0f, 1.0f};
  Color bcolor_;
  Color specular_;
  float specularAmount_ = 0.0f;
  bool twoSided_ = false;
  bool wireframe_ = false;
  int blend_ = 0;
  float transparency_ = 0.0f;
  float level_ = 0.0f;
  bool glowOnly_ = false;
  float glowAmount_ = 1.0f;
  float reflectionAmount_ = 1.0f;
  int alphaRef_ = 0;
  RenderMaterial* composite_ = nullptr;
  LayerState layers_[LayerCount];
  // Handed out by a lookup by name: lives until Release even when it belongs to a model.
  bool pinned_ = false;
};

// A 32-bit image (0xAARRGGBB), a render target or a cube render target (six faces +x, -x, +y,
// -y, +z, -z).
class RenderTexture : public RenderImage, public std::enable_shared_from_this<RenderTexture> {
 public:
  // The file name as the caller gave it ("dynacube.jpg"); empty for made textures.
  const char* GetName() const { return name_.c_str(); }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void GetSize(int& w, int& h) const {
    w = width_;
    h = height_;
  }
  // Copies width x height pixels out (face 0; of a render target as last rendered).
  void GetPixels(std::uint32_t* out);
  // Copies width x height pixels in (face 0).
  void SetPixels(const std::uint32_t* in);
  // Animated textures: milliseconds per frame.
  int GetFrameTime() const { return frameTime_; }
  void SetFrameTime(int ms) { frameTime_ = ms; }
  int GetFrameCount() const { return static_cast<int>(frames_.size()); }
  // Tint for sprites drawn with the texture itself; before any SetColor, GetColor is the mean
  // colour of the pixels and the tint is white.
  void SetColor(const Color& c) {
    tint_ = c;
    tintSet_ = true;
  }
  Color GetColor() const;
  Color GetTint() const { return tintSet_ ? tint_ : Color(1.0f, 1.0f, 1.0f); }
  void SetTransparency(float t) { transparency_ = t; }
  float GetTransparency() const { return transparency_; }
  bool IsCube() const { return cube_; }
  bool IsRenderTarget() const { return renderTarget_; }
  // 0: a full chain.
  int GetMipLevels() const { return mipLevels_; }

  // Pixel store for back ends: face (0..5 for a cube), frame (animated textures).
  const std::uint32_t* Data(int face = 0, int frame = 0) const;
  std::uint32_t* MutableData(int face = 0, int frame = 0);
  // The frame to show at the given time (ms) of the layer clock.
  int FrameAt(std::uint32_t nowMs) const;
  std::uint64_t GetRevision() const { return revision_; }
  void MarkChanged() { ++revision_; }
  // Unique for the life of the process (never reused), for back ends' caches.
  std::uint64_t GetUid() const { return uid_; }
  // A back end that keeps a render target's newest pixels on the GPU marks it; GetPixels then
  // reads them back through the back end first.
  void SetPixelsOnDevice(bool on) { onDevice_ = on; }

  ~RenderTexture() override;

 private:
  RenderTexture(IHalcyx3D* owner, const char* name, int w, int h, int faces);
  friend class IHalcyx3D;
  friend struct plat::render::Access;

  // Decodes the file's bytes kept by loading into the pixels (transparent where they are not a
  // readable image), and lets the bytes go.
  void DecodeFile();

  IHalcyx3D* owner_;
  std::string name_;
  int width_ = 0, height_ = 0;
  // frames_[frame][face] is width x height pixels.
  std::vector<std::vector<std::vector<std::uint32_t>>> frames_;
  // A picture loaded from a file is decoded on the first look at its pixels: until then its one
  // frame holds no pixels and this holds the file (never empty: an empty file is no image).
  std::string file_;
  int frameTime_ = 100;
  Color tint_{1.0f, 1.0f, 1.0f};
  bool tintSet_ = false;
  float transparency_ = 0.0f;
  bool cube_ = false;
  bool renderTarget_ = false;
  bool onDevice_ = false;
  int mipLevels_ = 0;
  std::uint64_t revision_ = 1;
  std::uint64_t uid_;
};

// ---------------------------------------------------------------------------------------------
// Cameras, scenes, particle batches

class RenderCamera {
 public:
  RenderCamera(const RenderCamera&) = delete;
  RenderCamera& operator=(const RenderCamera&) = delete;

  const Vector& GetPosition() const { return position_; }
  void SetPosition(const Vector& p);
  const Vector& GetViewDirection() const { return forward_; }
  void GetForward(Vector& out) const { out = forward_; }
  // A zero vector is ignored.
  void SetViewDirection(const Vector& v);
  const Vector& GetUp() const { return up_; }
  void GetUp(Vector& out) const { out = up_; }
  void SetUp(const Vector& v);
  // View direction := point - position.
  void LookAt(const Vector& point);
  // Horizontal field of view in radians (default pi / 2.8).
  float GetFieldOfView() const { return fov_; }
  void SetFieldOfView(float rad);
  // The field-of-view factor: the horizontal field of view in radians.
  float GetFovFactor() const { return fov_; }
  float GetRange() const { return range_; }
  void SetRange(float farPlane);
  // The data is always current; kept for callers that prepare the camera.
  void Update() {}
  void GetProjection(CameraProjection& out) const;
  // Live projection data; the pointer is stable for the camera's life.
  const CameraTransform* GetTransform() const { return &transform_; }
  // A per-camera serial number.
  int GetValue() const { return serial_; }
  // Back to the defaults (origin, forward +z, up +y, default field of view and range).
  void ResetToDefaults();

 private:
  RenderCamera(IHalcyx3D* owner, int serial);
  void Refresh();
  friend class IHalcyx3D;
  friend class RenderScene;
  friend struct plat::render::Access;

  IHalcyx3D* owner_;
  int serial_;
  Vector position_;
  Vector forward_{0.0f, 0.0f, 1.0f};
  Vector up_{0.0f, 1.0f, 0.0f};
  float fov_;
  float range_ = 1e9f;
  CameraTransform transform_;
};

// A batch of particle records made by a scene; Draw queues it with the scene's pass.
class RenderParticleBatch {
 public:
  void Draw();
  int GetKind() const { return kind_; }

 private:
  explicit RenderParticleBatch(RenderScene* scene) : scene_(scene) {}
  friend class RenderScene;
  RenderScene* scene_;
  int kind_ = 0;
  ParticleRecord* const* records_ = nullptr;
  int count_ = 0;
};

class RenderScene {
 public:
  RenderScene(const RenderScene&) = delete;
  RenderScene& operator=(const RenderScene&) = delete;

  // Frames: see platform/render/inspect.h for what tests read.
  // Pushes a new frame.
  void BeginFrame();
  // Draws this scene's 3D world into the current frame (opening an implicit frame when none is
  // open; an implicit frame that already holds a pass of this scene is presented first).
  void Render();
  // Presents and pops the top frame; nothing without an open frame.
  void EndFrame();
  void Present() { EndFrame(); }
  // Marks the frame log only.
  void Flush2D();
  void Prepare();
  // Camera back to its defaults, queues emptied (callers pass null).
  void Reset(const void* reserved = nullptr);

  // Models and lights; an item may be in several scenes. False for other items or duplicates.
  bool AddItem(RenderItem* item);
  bool RemoveItem(RenderItem* item);
  RenderIterator<RenderItem>* GetItemIterator();
  const std::vector<RenderItem*>& Items() const { return items_; }
  // The background model, drawn centred on the camera with no depth and no fog (null drops it).
  void SetBackground(RenderModel* model) { background_ = model; }
  RenderModel* GetBackground() const { return background_; }
  void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
  void SetColor(const Color& c) { backgroundColor_ = c; }
  const Color& GetBackgroundColor() const { return backgroundColor_; }
  void SetAmbientColor(const Color& c) { ambient_ = c; }
  const Color& GetAmbientColor() const { return ambient_; }
  // Linear fog on view distance.
  void SetFog(bool on, const Color& c, float minRange, float maxRange);
  bool GetFog(Color& c, float& minRange, float& maxRange) const;

  // The scene's camera; the variant also writes its view direction.
  RenderCamera* GetCamera(Vector* viewDirOut = nullptr);

  // A camera-facing textured ribbon from start to start + extent, width in world units;
  // fadeStart = 1 fades the start end, fadeBoth = 1 fades both ends.
  void DrawLine3D(RenderMaterial* material, const Vector& start, const Vector& extent, float width,
                  const Color& color, float transparency, int fadeStart, int fadeBoth);
  // A billboard at a camera-relative point, size in world units.
  void DrawSprite3D(RenderImage* image, const Vector& position, float size, float rotation);
  // Records already sorted far to near; the batch belongs to the scene and is reused by the
  // next call with the same kind.
  RenderParticleBatch* MakeParticleBatch(int kind, ParticleRecord* const* records, int count);

  // A 2D sprite: image is a material or a texture (null draws nothing); rotation turns it
  // counter-clockwise about its centre; orientation turns the image by quarter turns clockwise
  // before fitting; optA and optB are recorded only.
  void DrawSprite(RenderImage* image, const Vector2D& topLeft, const Vector2D& size,
                  float rotation = 0.0f, int orientation = 0, int optA = 0, int optB = 0);
  void DrawSprite(RenderImage* image, float x, float y, float w, float h, float rotation = 0.0f,
                  int orientation = 0, int optA = 0, int optB = 0);
  // A one-pixel 2D line.
  void DrawLine2D(RenderMaterial* material, float x1, float y1, float x2, float y2);

  // 2D vertex lists (ids global to the renderer, >= 1, valid until deleted). Kinds: 1 points,
  // 2 line pairs, 3 line strip, 4 triangles, 5 strip, 6 fan. Positions are pixels relative to
  // the list's place. 0 for bad arguments.
  int CreateVertexList(const Halcyx3D_Vertex* vertices, int count, int kind);
  // prop 1: place at (a, b); prop 2: draw only vertices a..b (clamped to the list).
  void SetVertexListProperty(int id, int prop, float a, float b, float c);
  // Colour = vertex colour x material colour x texture.
  void DrawVertexList(int id, RenderMaterial* material, int reservedA = 0, int reservedB = 0);
  void DeleteVertexList(int id);

  // Renders this scene's pass into the target (face 0..5 of a cube) with the camera as it
  // stands; the frame stack is untouched.
  void RenderToTexture(RenderTexture* target, int face = 0);

  // While a video plays, Render draws its current frame over the whole screen (scaled into the
  // layout with its aspect kept) instead of the scene. A file that cannot be played is not
  // playing at once; a video ends by itself at its end or at a decoding failure.
  bool PlayVideo(const char* path);
  bool IsVideoPlaying();
  void StopVideo();

  void SetAnisotropy(int n) { anisotropy_ = n; }
  int GetAnisotropy() const { return anisotropy_; }
  void SetLineAntialiasing(bool on) { lineAntialiasing_ = on; }
  bool GetLineAntialiasing() const { return lineAntialiasing_; }

  // 3D lines of this scene's last pass; 2D items drawn through this scene in the last presented
  // frame.
  int GetLineCount() const { return lineCount_; }
  int GetObjectCount() const { return objectCount_; }

  IHalcyx3D* GetRenderer() const { return owner_; }

  ~RenderScene();

 private:
  RenderScene(IHalcyx3D* owner, int cameraSerial);
  friend class IHalcyx3D;
  friend class RenderParticleBatch;
  friend struct plat::render::Access;

  IHalcyx3D* owner_;
  RenderCamera camera_;
  std::vector<RenderItem*> items_;
  RenderModel* background_ = nullptr;
  Color backgroundColor_;
  Color ambient_{0.2f, 0.2f, 0.2f};
  bool fogOn_ = false;
  Color fogColor_;
  float fogMin_ = 0.0f, fogMax_ = 0.0f;
  int anisotropy_ = 1;
  bool lineAntialiasing_ = false;
  int lineCount_ = 0;
  int objectCount_ = 0;
  std::vector<std::unique_ptr<RenderParticleBatch>> batches_;
  std::unique_ptr<plat::video::Player> video_;
  std::shared_ptr<RenderTexture> videoFrame_;  // the picture, where the back end shows one

  // Brings the video to the clock; ends it when it is over.
  void AdvanceVideo();
  // The pass that shows the playing video.
  plat::render::Pass3D VideoPass();
};

// ---------------------------------------------------------------------------------------------
// The renderer

class IHalcyx3D {
 public:
  IHalcyx3D(const IHalcyx3D&) = delete;
  IHalcyx3D& operator=(const IHalcyx3D&) = delete;

  // A relative model or texture file is looked for in this folder, then in the current
  // directory, then (flag 1) in the start-up folder "gfx".
  void SetResourceDirectory(const char* path, int flag);

  // Open or reconfigure the window and set the layout size W x H; false when the window or its
  // context cannot be made.
  bool SetWindowedMode(int w, int h, const char* title);
  bool SetFullscreenMode(int w, int h, int bpp, const char* title);
  bool ChangeDisplayMode(bool windowed, int w, int h);
  int GetScreenWidth() const;
  int GetScreenHeight() const;
  // Window focused and not minimised.
  bool IsAppActive() const;
  // Opaque, never null.
  HWND GetWindowHandle() const;

  RenderScene* CreateScene();
  void ReleaseScene(RenderScene* scene);
  void SetActiveScene(RenderScene* scene);
  RenderScene* GetActiveScene() const;
  RenderCamera* GetActiveCamera() const;

  RenderModel* CreateModel();
  // Takes the model out of every scene and every parent; null allowed.
  void ReleaseModel(RenderModel* model);

  // A new material (never null; duplicate names allowed) appended to the material list.
  RenderMaterial* CreateMaterial(const char* name);
  RenderIterator<RenderMaterial>* GetMaterialIterator();
  // The first material (in creation order) whose name's first word (the text before its first
  // space, or the whole name) equals name byte for byte; from then on it lives until Release.
  RenderMaterial* FindMaterial(const char* name) const;

  // Decodes BMP/JPEG/PNG/TGA (a name without extension tries ".bmp", ".jpg", ".png", ".tga"); a
  // "NAME.anim" text file (one frame file per line) gives an animated texture. A texture of the
  // same name already loaded is returned again. Null when it cannot be read.
  RenderTexture* LoadTexture(const char* file, int noCompress = 0, int reserved = 0,
                             int mipLevels = 0);
  RenderTexture* FindTexture(const char* name) const;
  // An empty 32-bit texture, all pixels 0.
  RenderTexture* CreateTexture(int w, int h, int flags = 0);
  RenderTexture* CreateRenderTarget(int w, int h, int flags = 0);
  RenderTexture* CreateCubeRenderTarget(int w, int h);
  void ReleaseTexture(RenderTexture* texture);

  // A scene light (point light, white, intensity 1).
  RenderLight* CreateLight();
  // An unnamed effect node (kind 0).
  RenderEffect* CreateEffect();

  // Bloom of glow layers.
  void SetGlow(float amount, float radius, int size, int enable);

  // Shutdown: every object dies, including this.
  void Release(int flag);

  plat::render::RendererState& State() { return *state_; }

 private:
  explicit IHalcyx3D(std::unique_ptr<plat::render::Backend> backend);
  ~IHalcyx3D();
  friend IHalcyx3D* Create_Halcyx3D_Interface(int version);
  friend struct plat::render::Access;

  std::unique_ptr<plat::render::RendererState> state_;
};

// The renderer with the back end chosen by the options (never null).
IHalcyx3D* Create_Halcyx3D_Interface(int version);
