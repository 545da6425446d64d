// Point maps, the frame log and the building of a scene's 3D pass.
#include "platform/render/frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat::render {

Vector Affine::ApplyLinear(const Vector& v) const {
  return {m.row[0].GetDotWith(v), m.row[1].GetDotWith(v), m.row[2].GetDotWith(v)};
}

Vector Affine::Apply(const Vector& v) const { return ApplyLinear(v) + t; }

Affine Affine::operator*(const Affine& inner) const { return {m * inner.m, Apply(inner.t)}; }

Affine Affine::Inverse() const {
  Affine out;
  out.m = m.GetInverse();
  out.t = -out.ApplyLinear(t);
  return out;
}

Affine Affine::FromParts(const Vector& position, const Rotation& rotation, const Scale& scale) {
  Vector cols[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  if (!rotation.IsIdentity()) {
    for (Vector& c : cols) c.Rotate(rotation);
  }
  cols[0] *= scale.x;
  cols[1] *= scale.y;
  cols[2] *= scale.z;
  Affine a;
  a.m = Matrix(Vector(cols[0].x, cols[1].x, cols[2].x), Vector(cols[0].y, cols[1].y, cols[2].y),
               Vector(cols[0].z, cols[1].z, cols[2].z));
  a.t = position;
  return a;
}

namespace {

// Empties the storage for the next frame. Storage of more than four times what the recent frame
// used (beyond a small floor, so that frames of varying sizes do not allocate again each time)
// is let go for storage of the recent frame's size.
template <class T>
void ClearKeeping(std::vector<T>& storage, std::size_t recentSize) {
  constexpr std::size_t kFactor = 4;
  constexpr std::size_t kFloor = 256;
  if (storage.capacity() <= std::max(kFactor * recentSize, kFloor)) {
    storage.clear();
    return;
  }
  std::vector<T> smaller;
  smaller.reserve(recentSize);
  storage.swap(smaller);
}

}  // namespace

void Pass3D::ClearForReuse(const Pass3D& recent) {
  // Each list is read from recent before it is emptied, so recent may be this pass.
  Pass3D empty;
  const auto keep = [](auto& storage, auto& into, std::size_t recentSize) {
    ClearKeeping(storage, recentSize);
    into.swap(storage);
  };
  keep(backgroundNodes, empty.backgroundNodes, recent.backgroundNodes.size());
  keep(nodes, empty.nodes, recent.nodes.size());
  keep(lights, empty.lights, recent.lights.size());
  keep(glows, empty.glows, recent.glows.size());
  keep(lines, empty.lines, recent.lines.size());
  keep(sprites, empty.sprites, recent.sprites.size());
  keep(scorches, empty.scorches, recent.scorches.size());
  keep(particles, empty.particles, recent.particles.size());
  *this = std::move(empty);
}

void Frame::ClearForReuse(const Frame& recent) {
  const std::size_t recentItems = recent.items.size();
  const std::size_t recentVertices = recent.vertices.size();
  const std::size_t recentTextures = recent.textures.size();
  const std::size_t recentPasses = recent.passes.size();
  serial = 0;
  opener = nullptr;
  implicit = false;
  clearColor = Color();
  // As many passes as the recent frame drew keep their storage, the first taken first.
  const std::size_t kept = std::min(passes.size(), recentPasses);
  sparePasses.clear();
  for (std::size_t i = kept; i-- > 0;) {
    passes[i].ClearForReuse(recent.passes[i]);
    sparePasses.push_back(std::move(passes[i]));
  }
  passes.clear();
  ClearKeeping(items, recentItems);
  ClearKeeping(vertices, recentVertices);
  ClearKeeping(textures, recentTextures);
}

Pass3D Frame::TakeSparePass() {
  if (sparePasses.empty()) return {};
  Pass3D pass = std::move(sparePasses.back());
  sparePasses.pop_back();
  return pass;
}

Frame FrameLog::Add(Frame frame) {
  ++presented;
  frame.serial = presented;
  passes += frame.passes.size();
  for (const Pass3D& p : frame.passes) nodesDrawn += p.nodes.size() + p.backgroundNodes.size();
  items2D += frame.items.size();
  if (capacity == 0) return frame;
  Frame dropped;
  while (frames.size() >= capacity) {
    dropped = std::move(frames.front());
    frames.pop_front();
  }
  frames.push_back(std::move(frame));
  return dropped;
}

void FrameLog::Clear() {
  const std::size_t keep = capacity;
  *this = FrameLog();
  capacity = keep;
}

namespace {

// The view volume of a camera: a sphere is outside when it lies wholly beyond a side plane,
// behind the near plane or past the far range.
struct ViewTest {
  CameraTransform cam;
  float sx, sy, nx, ny;  // side plane slopes and their normalisers
  float farPlane;

  ViewTest(const CameraTransform& c, float farRange) : cam(c), farPlane(farRange) {
    sx = c.scale;
    sy = c.scale * c.widthOverHeight;
    nx = 1.0f / std::sqrt(sx * sx + 1.0f);
    ny = 1.0f / std::sqrt(sy * sy + 1.0f);
  }
  bool Visible(const Vector& centre, float radius) const {
    const Vector c = centre - cam.position;
    const float X = c.GetDotWith(cam.right), Y = c.GetDotWith(cam.down),
                Z = c.GetDotWith(cam.forward);
    if (Z + radius < kCameraNearPlane || Z - radius > farPlane) return false;
    if ((sx * X - Z) * nx > radius || (-sx * X - Z) * nx > radius) return false;
    if ((sy * Y - Z) * ny > radius || (-sy * Y - Z) * ny > radius) return false;
    return true;
  }
};

struct PassBuilder {
  Pass3D& pass;
  ViewTest view;

  // Lights of a model (and its attached models) in scene coordinates.
  void CollectLights(const RenderModel& model, const Affine& toScene, int depth) {
    if (!model.IsVisible() || depth > 16) return;
    for (const auto& l : model.Lights()) {
      if (!l->IsVisible()) continue;
      PassLight pl = Describe(*l);
      pl.model = &model;
      pl.position = toScene.Apply(l->GetPosition());
      pl.direction = toScene.ApplyLinear(l->GetDirection()).GetNormalized();
      pl.beam = toScene * pl.beam;
      pass.lights.push_back(std::move(pl));
    }
    for (const RenderModel* c : model.Children()) {
      CollectLights(*c,
                    toScene * Affine::FromParts(c->GetPosition(), c->GetRotation(), c->GetScale()),
                    depth + 1);
    }
  }

  static PassLight Describe(const RenderLight& l) {
    PassLight pl;
    pl.light = &l;
    pl.name = l.GetName();
    pl.kind = l.GetKind();
    pl.color = l.GetColor(0);
    pl.color2 = l.GetColor(1);
    pl.intensity = l.GetIntensity();
    pl.range = l.GetRange();
    pl.falloff = l.GetFalloff();
    pl.coneInner = l.GetConeInner();
    pl.coneOuter = l.GetConeOuter();
    pl.fadeScale = l.GetValue(0);
    pl.fadeOffset = l.GetValue(1);
    pl.position = l.GetPosition();
    pl.direction = l.GetDirection();
    pl.beam = BeamFrame(pl.position, pl.direction, pl.range);
    return pl;
  }

  // Origin at the light, +z along its direction, each axis the range long.
  static Affine BeamFrame(const Vector& position, const Vector& direction, float range) {
    const Vector z = direction * range;
    // Any side direction will do: the beam is round.
    const Vector helper =
        std::fabs(direction.y) < 0.9f ? Vector(0.0f, 1.0f, 0.0f) : Vector(1.0f, 0.0f, 0.0f);
    const Vector x = helper.GetCrossWith(direction).GetNormalized() * range;
    const Vector y = direction.GetCrossWith(x);
    Affine a;
    a.m = Matrix(Vector(x.x, y.x, z.x), Vector(x.y, y.y, z.y), Vector(x.z, y.z, z.z));
    a.t = position;
    return a;
  }

  std::uint64_t LightMask(const std::vector<const RenderModel*>& chain) const {
    std::uint64_t mask = ~std::uint64_t(0);
    const std::size_t n = std::min<std::size_t>(pass.lights.size(), 64);
    for (std::size_t i = 0; i < n; ++i) {
      for (const RenderModel* m : chain) {
        if (m->IsLightExcluded(pass.lights[i].light)) mask &= ~(std::uint64_t(1) << i);
      }
    }
    return mask;
  }

  void AddGlow(const RenderEffect& e, const Affine& nodeToScene) {
    if (e.GetKind() != 0 || e.GetValue(0) != 0.0f) return;
    PassGlow g;
    g.effect = &e;
    g.name = e.GetName();
    g.position = nodeToScene.Apply(e.GetPosition());
    g.size = e.GetSize();
    g.level = e.GetValue(1);
    g.color = e.GetColor(0);
    g.material = e.GetMaterial();
    pass.glows.push_back(std::move(g));
  }

  // The attached effect of a node that asks for it, placed in the node's frame.
  void AddAttached(const RenderNode& node, const Affine& modelToScene) {
    if (node.GetSetting() != 1 || !node.GetAttached() || !node.IsVisible()) return;
    AddGlow(*node.GetAttached(),
            modelToScene * Affine::FromParts(node.GetPosition(), node.GetRotation()));
  }

  void AddModel(const RenderModel& model, const Affine& toScene, float maxScale,
                std::vector<const RenderModel*>& chain, bool background, int depth) {
    if (!model.IsVisible() || depth > 16) return;
    chain.push_back(&model);
    const std::uint64_t mask = LightMask(chain);
    std::vector<DrawnNode>& out = background ? pass.backgroundNodes : pass.nodes;
    for (const auto& mesh : model.Meshes()) {
      AddAttached(*mesh, toScene);
      if (!mesh->IsVisible() || !mesh->HasGeometry()) continue;
      const Affine a = toScene * Affine::FromParts(mesh->GetPosition(), mesh->GetRotation());
      const RenderGeometry& g = *mesh->GetGeometry();
      if (!background && mesh->GetSwitch() != 1 && !view.Visible(a.t, g.GetRadius() * maxScale)) {
        ++pass.culledNodes;
        continue;
      }
      DrawnNode n;
      n.model = &model;
      n.source = mesh.get();
      n.name = mesh->GetName();
      n.geometry = mesh->GetGeometryRef();
      n.material = mesh->GetMaterial();
      if (!n.material && mesh->GetTexture()) {
        n.texture = mesh->GetTexture()->shared_from_this();
      }
      n.transform = a;
      n.simple = model.IsSimple();
      n.neverCulled = mesh->GetSwitch() == 1;
      n.lightMask = mask;
      out.push_back(std::move(n));
      if (background) continue;
      for (const RenderMesh::ScorchMark& mark : mesh->GetScorchMarks()) {
        pass.scorches.push_back(PassScorch{a.Apply(mark.point), mark.size * maxScale});
      }
    }
    // A bare model's parts (lights, effects, elements, attached models) are left unread.
    if (!model.IsBare()) {
      for (const auto& l : model.Lights()) AddAttached(*l, toScene);
      for (const auto& e : model.Effects()) {
        AddAttached(*e, toScene);
        if (e->IsVisible() && !background) AddGlow(*e, toScene);
      }
      for (const auto& el : model.Elements()) {
        if (!el->IsEnabled() || !el->IsVisible() || !el->GetGeometryRef()) continue;
        Affine a = toScene;
        if (const RenderMesh* bound = el->GetBoundMesh()) {
          a = a * Affine::FromParts(bound->GetPosition(), bound->GetRotation());
        }
        a = a * Affine::FromParts(el->GetPosition(), el->GetRotation());
        DrawnNode n;
        n.model = &model;
        n.source = el.get();
        n.name = el->GetName();
        n.geometry = el->GetGeometryRef();
        n.material = el->GetMaterial();
        n.transform = a;
        n.alpha = el->GetStrength();
        n.lightMask = mask;
        out.push_back(std::move(n));
      }
      for (const RenderModel* c : model.Children()) {
        AddModel(*c, toScene * Affine::FromParts(c->GetPosition(), c->GetRotation(), c->GetScale()),
                 maxScale * MaxScale(c->GetScale()), chain, background, depth + 1);
      }
    }
    chain.pop_back();
  }
};

}  // namespace

float MaxScale(const Scale& s) {
  return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Pass3D BuildPass(const RenderScene& scene, float width, float height, Pass3D storage) {
  Pass3D pass = std::move(storage);
  pass.scene = &scene;
  RenderCamera& cam = *const_cast<RenderScene&>(scene).GetCamera();
  pass.camera = CameraTransformFor(cam, width, height);
  pass.projection = MakeCameraProjection(cam.GetFieldOfView(), width, height, cam.GetRange());
  pass.background = scene.GetBackgroundColor();
  pass.ambient = scene.GetAmbientColor();
  pass.fog = scene.GetFog(pass.fogColor, pass.fogMin, pass.fogMax);
  pass.anisotropy = scene.GetAnisotropy();
  pass.lineAntialiasing = scene.GetLineAntialiasing();

  PassBuilder b{pass, ViewTest(pass.camera, cam.GetRange())};
  for (RenderItem* item : scene.Items()) {
    if (item->GetItemType() == RenderItem::Type::Light) {
      const auto& l = static_cast<const RenderLight&>(*item);
      if (l.IsVisible()) pass.lights.push_back(PassBuilder::Describe(l));
    } else if (item->GetItemType() == RenderItem::Type::Model) {
      const auto& m = static_cast<const RenderModel&>(*item);
      // Most models carry no lights: their placement is left unread here.
      if (m.IsBare()) continue;
      b.CollectLights(m, Affine::FromParts(m.GetPosition(), m.GetRotation(), m.GetScale()), 0);
    }
  }
  std::vector<const RenderModel*> chain;
  if (const RenderModel* bg = scene.GetBackground()) {
    b.AddModel(*bg, Affine::FromParts(cam.GetPosition(), bg->GetRotation(), bg->GetScale()),
               MaxScale(bg->GetScale()), chain, true, 0);
  }
  for (RenderItem* item : scene.Items()) {
    if (item->GetItemType() != RenderItem::Type::Model) continue;
    const auto& m = static_cast<const RenderModel&>(*item);
    b.AddModel(m, Affine::FromParts(m.GetPosition(), m.GetRotation(), m.GetScale()),
               MaxScale(m.GetScale()), chain, false, 0);
  }
  return pass;
}

}  // namespace plat::render
