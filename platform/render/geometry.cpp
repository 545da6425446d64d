// Geometry: vertex and face records, lazily refreshed radius, bounds and face normals, and the
// bounding-volume hierarchy that makes ray tests cheap.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Barycentric slack so that rays through a shared edge hit one of its faces.
constexpr float kEdgeSlack = 1e-6f;
constexpr int kLeafSize = 4;
constexpr int kBins = 16;
constexpr int kMaxDepth = 48;

}  // namespace

namespace plat::render {

// An axis-aligned box. Not in the anonymous namespace: the hierarchy's nodes hold boxes, and a
// type of the renderer's may not hold one of this file's own (a unity build warns).
struct BvhBox {
  Vector min{kInf, kInf, kInf};
  Vector max{-kInf, -kInf, -kInf};
  void Grow(const Vector& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Grow(const BvhBox& b) {
    Grow(b.min);
    Grow(b.max);
  }
  float Area() const {
    if (min.x > max.x) return 0.0f;
    Vector e = max - min;
    return e.x * e.y + e.y * e.z + e.z * e.x;
  }
};

}  // namespace plat::render

namespace {

using Box = plat::render::BvhBox;

float Axis(const Vector& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

}  // namespace

struct RenderGeometry::Bvh {
  struct Node {
    Box box;
    int first = 0;  // leaf: first triangle; inner: index of the left child (right is next)
    int count = 0;  // leaf: triangle count; 0 for inner nodes
  };
  struct Tri {
    Vector v0, e1, e2;
    int face;
  };
  std::vector<Node> nodes;
  std::vector<Tri> tris;

  void Build(const std::vector<Halcyx3D_Vertex>& vertices, const std::vector<Halcyx3D_Face>& faces);
  bool Intersect(const Vector& origin, const Vector& dir, float maxT, int& face, float& t) const;

 private:
  std::vector<Box> triBoxes_;
  std::vector<Vector> centroids_;
  void Split(int nodeIndex, int depth);
};

void RenderGeometry::Bvh::Build(const std::vector<Halcyx3D_Vertex>& vertices,
                                const std::vector<Halcyx3D_Face>& faces) {
  nodes.clear();
  tris.clear();
  const int vcount = static_cast<int>(vertices.size());
  for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
    const Halcyx3D_Face& f = faces[i];
    bool valid = true;
    for (int k = 0; k < 3; ++k) valid = valid && f.index[k] >= 0 && f.index[k] < vcount;
    if (!valid) continue;  // a face edited out of range is ignored, never read past the array
    const Vector& a = vertices[f.index[0]].position;
    const Vector& b = vertices[f.index[1]].position;
    const Vector& c = vertices[f.index[2]].position;
    tris.push_back({a, b - a, c - a, i});
  }
  triBoxes_.resize(tris.size());
  centroids_.resize(tris.size());
  Node root;
  for (std::size_t i = 0; i < tris.size(); ++i) {
    const Tri& t = tris[i];
    Box b;
    b.Grow(t.v0);
    b.Grow(t.v0 + t.e1);
    b.Grow(t.v0 + t.e2);
    triBoxes_[i] = b;
    centroids_[i] = (b.min + b.max) * 0.5f;
    root.box.Grow(b);
  }
  root.first = 0;
  root.count = static_cast<int>(tris.size());
  nodes.reserve(2 * tris.size() / kLeafSize + 1);
  nodes.push_back(root);
  if (!tris.empty()) Split(0, 0);
  triBoxes_.clear();
  triBoxes_.shrink_to_fit();
  centroids_.clear();
  centroids_.shrink_to_fit();
}

// Binned surface-area split of one node's triangles; leaves stay small.
void RenderGeometry::Bvh::Split(int nodeIndex, int depth) {
  const int first = nodes[nodeIndex].first;
  const int count = nodes[nodeIndex].count;
  if (count <= kLeafSize || depth >= kMaxDepth) return;

  Box cbox;
  for (int i = first; i < first + count; ++i) cbox.Grow(centroids_[i]);
  int bestAxis = -1, bestSplit = 0;
  float bestCost = nodes[nodeIndex].box.Area() * static_cast<float>(count);
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = Axis(cbox.min, axis), hi = Axis(cbox.max, axis);
    if (!(hi > lo)) continue;
    std::array<Box, kBins> bins;
    std::array<int, kBins> counts{};
    const float k = kBins / (hi - lo);
    for (int i = first; i < first + count; ++i) {
      int b = static_cast<int>((Axis(centroids_[i], axis) - lo) * k);
      b = std::clamp(b, 0, kBins - 1);
      bins[b].Grow(triBoxes_[i]);
      ++counts[b];
    }
    std::array<float, kBins> rightArea{};
    std::array<int, kBins> rightCount{};
    Box acc;
    int n = 0;
    for (int b = kBins - 1; b > 0; --b) {
      acc.Grow(bins[b]);
      n += counts[b];
      rightArea[b] = acc.Area();
      rightCount[b] = n;
    }
    acc = Box();
    n = 0;
    for (int b = 0; b < kBins - 1; ++b) {
      acc.Grow(bins[b]);
      n += counts[b];
      if (n == 0 || rightCount[b + 1] == 0) continue;
      const float cost = acc.Area() * n + rightArea[b + 1] * rightCount[b + 1];
      if (cost < bestCost) {
        bestCost = cost;
        bestAxis = axis;
        bestSplit = b + 1;
      }
    }
  }
  if (bestAxis < 0) return;

  const float lo = Axis(cbox.min, bestAxis), hi = Axis(cbox.max, bestAxis);
  const float k = kBins / (hi - lo);
  int mid = first;
  for (int i = first; i < first + count; ++i) {
    int b = std::clamp(static_cast<int>((Axis(centroids_[i], bestAxis) - lo) * k), 0, kBins - 1);
    if (b < bestSplit) {
      std::swap(tris[i], tris[mid]);
      std::swap(triBoxes_[i], triBoxes_[mid]);
      std::swap(centroids_[i], centroids_[mid]);
      ++mid;
    }
  }
  if (mid == first || mid == first + count) return;

  Node left, right;
  left.first = first;
  left.count = mid - first;
  right.first = mid;
  right.count = first + count - mid;
  for (int i = left.first; i < mid; ++i) left.box.Grow(triBoxes_[i]);
  for (int i = mid; i < first + count; ++i) right.box.Grow(triBoxes_[i]);
  const int leftIndex = static_cast<int>(nodes.size());
  nodes.push_back(left);
  nodes.push_back(right);
  nodes[nodeIndex].first = leftIndex;
  nodes[nodeIndex].count = 0;
  Split(leftIndex, depth + 1);
  Split(leftIndex + 1, depth + 1);
}

namespace {

// Entry distance of the ray into the box, or +inf when it misses within [0, maxT]. An axis the
// ray runs parallel to only asks whether the origin lies within the slab (boundary included), so
// rays along a face of the box are not lost.
float EnterBox(const Box& b, const Vector& o, const Vector& d, const Vector& inv, float maxT) {
  float tmin = 0.0f, tmax = maxT;
  for (int a = 0; a < 3; ++a) {
    const float lo = Axis(b.min, a), hi = Axis(b.max, a), oa = Axis(o, a);
    if (Axis(d, a) == 0.0f) {
      if (oa < lo || oa > hi) return kInf;
      continue;
    }
    const float ia = Axis(inv, a);
    const float t0 = (lo - oa) * ia, t1 = (hi - oa) * ia;
    tmin = std::max(tmin, std::min(t0, t1));
    // Widen a little so rounding never loses a hit on a face lying in the box's side.
    tmax = std::min(tmax, std::max(t0, t1) * (1.0f + 4.0f * std::numeric_limits<float>::epsilon()));
  }
  return tmin <= tmax ? tmin : kInf;
}

}  // namespace

bool RenderGeometry::Bvh::Intersect(const Vector& o, const Vector& d, float maxT, int& face,
                                    float& tOut) const {
  if (nodes.empty() || tris.empty()) return false;
  const Vector inv{d.x != 0.0f ? 1.0f / d.x : 0.0f, d.y != 0.0f ? 1.0f / d.y : 0.0f,
                   d.z != 0.0f ? 1.0f / d.z : 0.0f};
  float best = maxT;
  int bestFace = -1;
  int stack[kMaxDepth * 2 + 4];
  int top = 0;
  if (EnterBox(nodes[0].box, o, d, inv, best) == kInf) return false;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes[stack[--top]];
    if (n.count > 0) {
      for (int i = n.first; i < n.first + n.count; ++i) {
        const Tri& tri = tris[i];
        const Vector p = d.GetCrossWith(tri.e2);
        const float det = tri.e1.GetDotWith(p);
        if (det == 0.0f || !std::isfinite(det)) continue;  // parallel or degenerate
        const float invDet = 1.0f / det;
        const Vector s = o - tri.v0;
        const float u = s.GetDotWith(p) * invDet;
        if (u < -kEdgeSlack || u > 1.0f + kEdgeSlack) continue;
        const Vector q = s.GetCrossWith(tri.e1);
        const float v = d.GetDotWith(q) * invDet;
        if (v < -kEdgeSlack || u + v > 1.0f + kEdgeSlack) continue;
        const float t = tri.e2.GetDotWith(q) * invDet;
        if (t < 0.0f || t > best) continue;
        if (t == best && bestFace >= 0 && tri.face > bestFace) continue;  // stable on ties
        best = t;
        bestFace = tri.face;
      }
      continue;
    }
    const int l = n.first, r = n.first + 1;
    const float tl = EnterBox(nodes[l].box, o, d, inv, best);
    const float tr = EnterBox(nodes[r].box, o, d, inv, best);
    // Push the farther child first so the nearer one is searched first.
    if (tl <= tr) {
      if (tr != kInf) stack[top++] = r;
      if (tl != kInf) stack[top++] = l;
    } else {
      if (tl != kInf) stack[top++] = l;
      if (tr != kInf) stack[top++] = r;
    }
  }
  if (bestFace < 0) return false;
  face = bestFace;
  tOut = best;
  return true;
}

RenderGeometry::RenderGeometry(int vertexCount, int faceCount)
    : vertices_(static_cast<std::size_t>(std::max(vertexCount, 0))),
      faces_(static_cast<std::size_t>(std::max(faceCount, 0))),
      uid_(plat::render::NextUid()) {}

RenderGeometry::~RenderGeometry() = default;

void RenderGeometry::Refresh() const {
  if (!dirty_) return;
  dirty_ = false;
  float r2 = 0.0f;
  Box box;
  for (const Halcyx3D_Vertex& v : vertices_) {
    r2 = std::max(r2, v.position.GetSquareLength());
    box.Grow(v.position);
  }
  radius_ = std::sqrt(r2);
  if (vertices_.empty()) box.min = box.max = Vector();
  boundsMin_ = box.min;
  boundsMax_ = box.max;
  const int vcount = static_cast<int>(vertices_.size());
  for (Halcyx3D_Face& f : faces_) {
    bool valid = true;
    for (int k = 0; k < 3; ++k) valid = valid && f.index[k] >= 0 && f.index[k] < vcount;
    if (!valid) {
      f.normal = Vector();
      continue;
    }
    const Vector& a = vertices_[f.index[0]].position;
    const Vector& b = vertices_[f.index[1]].position;
    const Vector& c = vertices_[f.index[2]].position;
    f.normal = (b - a).GetCrossWith(c - a).GetNormalized();
  }
  bvh_.reset();
}

float RenderGeometry::GetRadius() const {
  Refresh();
  return radius_;
}

const Halcyx3D_Face* RenderGeometry::GetFaces() const {
  Refresh();
  return faces_.data();
}

void RenderGeometry::GetBounds(Vector& min, Vector& max) const {
  Refresh();
  min = boundsMin_;
  max = boundsMax_;
}

bool RenderGeometry::IntersectRay(const Vector& origin, const Vector& dir, float maxT, int& face,
                                  float& t) const {
  Refresh();
  if (!bvh_) {
    bvh_ = std::make_unique<Bvh>();
    bvh_->Build(vertices_, faces_);
  }
  const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) &&
                      std::isfinite(origin.z) && std::isfinite(dir.x) && std::isfinite(dir.y) &&
                      std::isfinite(dir.z) && !std::isnan(maxT);
  if (!finite || maxT < 0.0f) return false;
  return bvh_->Intersect(origin, dir, maxT, face, t);
}
