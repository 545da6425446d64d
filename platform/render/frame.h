// A presented frame as the renderer hands it to its back end and records it in the frame log:
// the 3D passes in order (one per Render of a scene), then the 2D items in call order.
//
// Everything a back end needs to draw is copied into the frame when it is recorded, so a frame
// stays drawable when the game changes or releases objects before presenting it. Shared data
// (geometry, textures) is held by reference; materials live as long as the renderer. Pointers to
// scenes, models, meshes, lights and effects identify the source only: do not dereference them
// (the object may be gone by the time the frame is presented).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/halcyx3d.h"

namespace plat::render {

// A point map: scene = m * v + t (v.Transform(m) + t).
struct Affine {
  Matrix m;
  Vector t;

  Vector Apply(const Vector& v) const;
  // m * v only (directions).
  Vector ApplyLinear(const Vector& v) const;
  // This after inner: Apply(inner.Apply(v)).
  Affine operator*(const Affine& inner) const;
  // The inverse map (identity matrix for a singular one).
  Affine Inverse() const;
  // Rotation (Vector::Rotate convention), then per-axis scale, then translation.
  static Affine FromParts(const Vector& position, const Rotation& rotation,
                          const Scale& scale = Scale());
};

// The largest factor of a scale by size: how much it stretches a radius.
float MaxScale(const Scale& s);

// One mesh (or element shell) to draw.
struct DrawnNode {
  const RenderModel* model = nullptr;  // identification only
  const RenderItem* source = nullptr;  // the mesh or element; identification only
  std::string name;
  std::shared_ptr<RenderGeometry> geometry;
  RenderMaterial* material = nullptr;
  std::shared_ptr<RenderTexture> texture;  // the mesh's own texture when it has no material
  Affine transform;                        // geometry space to scene (camera-relative)
  float alpha = 1.0f;                      // element strength
  bool simple = false;                     // the model's "simple drawing" flag
  bool neverCulled = false;                // mesh switch 1
  // Bit i set: pass light i lights this node (lights beyond 64 light everything).
  std::uint64_t lightMask = ~std::uint64_t(0);
};

// A light as it stands in the pass (scene coordinates).
struct PassLight {
  const RenderItem* light = nullptr;   // identification only (the light element)
  const RenderModel* model = nullptr;  // the model that carries it, or null for a scene light
  std::string name;
  int kind = 0;  // 0 point, 1 spot, 2 directional, 3 ambient, 4 beam
  Color color{1.0f, 1.0f, 1.0f};
  Color color2{1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 0.0f;  // 0: unlimited
  float falloff = 1.0f;
  float coneInner = 0.5f, coneOuter = 0.8f;
  float fadeScale = 0.0f, fadeOffset = 0.0f;  // beam values 0 and 1
  Vector position;
  Vector direction{0.0f, 0.0f, 1.0f};  // the way the light travels (unit)
  // A beam's frame in the scene: origin at the light, +z along the beam, and on every axis one
  // unit is the beam's length (its range), stretched and turned with its model.
  Affine beam;
};

// A glow sprite of a model (an effect, or a node's attached effect with setting 1).
struct PassGlow {
  const RenderItem* effect = nullptr;  // identification only
  std::string name;
  Vector position;  // scene
  float size = 1.0f;
  float level = 0.0f;  // value 1: scales size and alpha
  Color color{1.0f, 1.0f, 1.0f};
  RenderMaterial* material = nullptr;
};

struct PassLine {
  RenderMaterial* material = nullptr;
  Vector start, extent;
  float width = 1.0f;
  Color color{1.0f, 1.0f, 1.0f};
  float transparency = 0.0f;
  // Whether the start end fades, and whether both ends do (DrawLine3D's fadeStart and fadeBoth
  // were 1): a battle queues tens of thousands of lines a frame, 56 bytes each.
  bool fadeStart = false, fadeBoth = false;
};

struct PassSprite {
  RenderImage* image = nullptr;
  RenderMaterial* material = nullptr;      // image as a material, or null
  std::shared_ptr<RenderTexture> texture;  // the texture to show (material base or the image)
  Vector position;
  float size = 1.0f;
  float rotation = 0.0f;
};

// A scorch mark of a mesh, placed in the scene.
struct PassScorch {
  Vector position;
  float size = 1.0f;
};

struct PassParticles {
  int kind = 0;
  std::vector<ParticleRecord> records;  // the live records, far to near
};

struct Pass3D {
  const RenderScene* scene = nullptr;  // identification only
  CameraTransform camera;              // for the frame's size (or the target's)
  CameraProjection projection;
  Color background;
  Color ambient;
  bool fog = false;
  Color fogColor;
  float fogMin = 0.0f, fogMax = 0.0f;
  int anisotropy = 1;
  bool lineAntialiasing = false;
  std::vector<DrawnNode> backgroundNodes;  // centred on the camera, no depth, no fog
  std::vector<DrawnNode> nodes;
  std::vector<PassLight> lights;
  std::vector<PassGlow> glows;
  std::vector<PassLine> lines;
  std::vector<PassSprite> sprites;
  std::vector<PassScorch> scorches;
  std::vector<PassParticles> particles;
  int culledNodes = 0;  // meshes left out by the view test
  // A video pass shows the scene's video instead of its world: the picture (null where the
  // back end decodes none) at (videoX, videoY) of size videoW x videoH in layout pixels, black
  // around it.
  bool video = false;
  std::shared_ptr<RenderTexture> videoFrame;
  float videoX = 0.0f, videoY = 0.0f, videoW = 0.0f, videoH = 0.0f;

  // Empties the pass but keeps its lists' storage for a later pass, as much of it as a pass of
  // the recent one's size needs (recent may be this pass).
  void ClearForReuse(const Pass3D& recent);
};

struct Item2D {
  enum class Kind { Sprite, Line, VertexList, Mark };
  Kind kind = Kind::Sprite;
  const RenderScene* scene = nullptr;  // identification only
  RenderImage* image = nullptr;        // what the caller passed
  RenderMaterial* material = nullptr;  // image as a material, or the line / list material
  RenderTexture* texture = nullptr;    // held by the frame (Frame::textures)
  Color color{1.0f, 1.0f, 1.0f};       // material colour, or the texture's tint
  float alpha = 1.0f;                  // (1 - transparency) x (1 - level)
  int blend = 2;                       // material blend mode (textures: 2)
  // Sprite: rectangle, rotation (counter-clockwise), orientation 0..3 (quarter turns clockwise).
  // Line: (x, y) to (x2, y2).
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  float x2 = 0.0f, y2 = 0.0f;
  float rotation = 0.0f;
  int orientation = 0;
  int optA = 0, optB = 0;
  // Line and line lists: drawn with smoothed edges (the scene's line antialiasing).
  bool smoothLines = false;
  // Vertex list: its id and kind, and where the visible range, already moved to its place,
  // stands in the frame's vertex block (Frame::VerticesOf).
  int listId = 0;
  int listKind = 0;
  std::uint32_t firstVertex = 0, vertexCount = 0;
  // Mark: "flush2d" or "prepare".
  std::string_view mark;
};

struct Frame {
  std::uint64_t serial = 0;             // 1 for the first presented frame
  const RenderScene* opener = nullptr;  // identification only
  bool implicit = false;
  Color clearColor;  // the opening scene's background colour
  std::vector<Pass3D> passes;
  std::vector<Item2D> items;
  // The vertices of the frame's vertex lists, one block for the frame (items hold ranges).
  std::vector<Halcyx3D_Vertex> vertices;
  // The textures the items show, held while the frame lives (a texture the item before showed
  // is not held twice in a row).
  std::vector<std::shared_ptr<RenderTexture>> textures;
  // Emptied passes of an old frame, their storage for this frame's passes to fill (the first
  // pass takes the last).
  std::vector<Pass3D> sparePasses;

  std::span<const Halcyx3D_Vertex> VerticesOf(const Item2D& item) const {
    return std::span<const Halcyx3D_Vertex>(vertices).subspan(item.firstVertex, item.vertexCount);
  }
  // Empties the frame but keeps its item and vertex storage for the next one, as much of it as
  // a frame of the recent one's size needs (recent may be this frame): what a burst of large
  // frames grew (the loading screen redraws the console with each line) is let go instead of
  // staying in each frame the log keeps for the rest of the run.
  void ClearForReuse(const Frame& recent);
  // An empty pass, on the storage of a spare one when there is one.
  Pass3D TakeSparePass();
};

// Presented frames, newest last (only the last `capacity` are kept), with running totals.
struct FrameLog {
  std::size_t capacity = 32;
  std::deque<Frame> frames;
  std::uint64_t presented = 0;
  std::uint64_t passes = 0;
  std::uint64_t nodesDrawn = 0;
  std::uint64_t items2D = 0;
  std::uint64_t renderTargetPasses = 0;

  // Keeps the frame; returns the oldest one it let go (or the frame itself when it keeps
  // none), its storage to be reused.
  Frame Add(Frame frame);
  void Clear();
};

// The projection data of a camera for a view of the given size (a degenerate up vector is
// replaced so the basis stays orthonormal).
CameraTransform CameraTransformFor(const RenderCamera& camera, float width, float height);

// The pass a scene would draw now with the camera as it stands, for a view of the given size,
// filled into the storage of the empty pass given.
Pass3D BuildPass(const RenderScene& scene, float width, float height, Pass3D storage = {});

}  // namespace plat::render
