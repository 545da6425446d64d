// The renderer's own state behind IHalcyx3D: the objects it owns, the frame stack, the queued 3D
// items of each scene, the 2D vertex lists, the frame log and the back end. Internal to the
// renderer and its back ends.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/backend.h"
#include "platform/render/frame.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/image_codec.h"
#include "platform/render/queued_lines.h"

namespace plat::render {

// A frame that keeps collecting 2D items without ever being presented stops growing here.
inline constexpr std::size_t kMaxItemsPerFrame = 1000000;

struct VertexList {
  std::vector<Halcyx3D_Vertex> vertices;
  int kind = 4;
  float x = 0.0f, y = 0.0f;  // its place
  bool ranged = false;       // a visible range was set
  int first = 0, last = 0;   // the visible range, inclusive (clamped when drawn)
};

// 3D items drawn while the scene's pass is not in the current frame; its next pass takes them.
struct Queued3D {
  QueuedLines lines;
  std::vector<PassSprite> sprites;
  std::vector<PassParticles> particles;

  // Empties the queues; they keep their room for the next frame's items (thousands of shot
  // lines a frame would otherwise grow a new array every frame).
  void Clear() {
    lines.Clear();
    sprites.clear();
    particles.clear();
  }
};

struct RendererState {
  IHalcyx3D* self = nullptr;
  std::unique_ptr<Backend> backend;

  // Layout size and window settings.
  int width = 800, height = 600;
  bool windowed = true;
  std::string title;

  // Resource folders. The resource folder is kept as given (made absolute against the current
  // directory of the moment) and resolved on the disk only when a file is looked for in it, once
  // per folder: objects set it one after another, most never load a file.
  std::string resourceDirGiven;
  mutable std::string resourceDirResolved;
  mutable bool resourceDirKnown = true;
  bool searchStartupGfx = false;
  std::string startupGfx;

  std::vector<std::unique_ptr<RenderScene>> scenes;
  RenderScene* active = nullptr;
  // Which scene holds which item, for finding one without walking the scene's list.
  using SceneItem = std::pair<const RenderScene*, const RenderItem*>;
  struct SceneItemHash {
    std::size_t operator()(const SceneItem& p) const {
      return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
    }
  };
  std::unordered_set<SceneItem, SceneItemHash> sceneItems;
  std::unordered_map<const RenderModel*, std::unique_ptr<RenderModel>> models;
  std::vector<std::unique_ptr<RenderMaterial>> materials;
  // The first material (in creation order) of each first word of a name; found by any text
  // without making a string of it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  std::unordered_map<std::string, RenderMaterial*, TextHash, std::equal_to<>> materialsByFirstWord;
  // Materials out of the list that frames may still show: those under construction, the next
  // one (it takes the queued sprites) and the presented ones the log keeps. Each group is freed
  // once the last of those frames has left the log.
  struct RetiredMaterials {
    std::uint64_t lastFrame = 0;
    std::vector<std::unique_ptr<RenderMaterial>> materials;
  };
  std::deque<RetiredMaterials> retiredMaterials;
  std::vector<std::shared_ptr<RenderTexture>> textures;  // the texture list
  // The first texture in the list of each name (textures made without a name are not in it).
  std::unordered_map<std::string, RenderTexture*> texturesByName;
  std::vector<std::unique_ptr<RenderLight>> lights;         // scene lights made by CreateLight
  std::vector<std::unique_ptr<RenderEffect>> looseEffects;  // made by CreateEffect, unattached
  std::map<int, VertexList> vertexLists;
  int nextVertexListId = 1;
  int nextCameraSerial = 1;
  GlowSettings glow;
  bool screenshotWarned = false;

  // Frames under construction, innermost last.
  std::vector<Frame> frameStack;
  // The storage of the last frame the log let go, for the next frame to fill.
  Frame spareFrame;
  std::unordered_map<const RenderScene*, Queued3D> queued;
  FrameLog log;

  // An empty frame, on the storage of a frame that has left the log when there is one.
  Frame NewFrame();
  // The top frame, opening an implicit one (cleared with the scene's colour) when none is open.
  Frame& TopFrame(const RenderScene& scene);
  // Pops and presents the top frame.
  void PresentTop();
  // Appends a 2D item to the top frame (opening an implicit one).
  void Add2D(const RenderScene& scene, Item2D item);
  // The same, for the caller to fill in place: a new item of the scene, or null when the frame
  // is full.
  Item2D* New2D(const RenderScene& scene);
  // The last pass of the scene in the top frame, or null.
  Pass3D* OpenPassOf(const RenderScene& scene);
  // Forgets every reference to a scene that is going away.
  void ForgetScene(const RenderScene* scene);
  // Refreshes every camera's projection data (after a change of the layout size).
  void RefreshCameras();

  // The resource folder, resolved on the disk (empty when none is set).
  const std::string& ResourceDir() const;
  // Adds a texture to the list (and to the name index when it is the first of its name).
  void AddTexture(std::shared_ptr<RenderTexture> texture);
  // Takes the materials out of the list, but those a lookup by name handed out; the name index
  // then gives the next one of each first word that is left. They are freed once no frame that
  // may show them is left.
  void ReleaseMaterials(const std::vector<RenderMaterial*>& gone);
  // Frees the retired materials no frame shows any more.
  void FreeRetiredMaterials();

  // Resolves a model or texture file by the resource folder rules (the resource folder, the
  // current directory, then the start-up "gfx" folder when asked for); a name without extension
  // may try the image extensions. Empty when not found.
  std::string FindResource(const std::string& file, bool tryImageExtensions = false) const;
  // Takes an effect made by CreateEffect out of the loose pool (null when it is not there).
  std::unique_ptr<RenderEffect> TakeLooseEffect(RenderEffect* effect);
};

// Construction of objects whose constructors the game does not call.
struct Access {
  static std::shared_ptr<RenderTexture> NewTexture(IHalcyx3D* owner, const std::string& name, int w,
                                                   int h, int faces, int frames);
  // A texture of w x h that takes over decoded frames of w x h pixels each, without filling or
  // copying them again; null for a size out of bounds or no frames.
  static std::shared_ptr<RenderTexture> NewTexture(IHalcyx3D* owner, const std::string& name, int w,
                                                   int h,
                                                   std::vector<std::vector<std::uint32_t>> frames);
  // A texture of w x h whose pixels are decoded from an image file's bytes when first looked at.
  static std::shared_ptr<RenderTexture> NewTextureOfFile(IHalcyx3D* owner, const std::string& name,
                                                         int w, int h, std::string file);
  static void SetRenderTarget(RenderTexture& t, bool cube) {
    t.renderTarget_ = true;
    t.cube_ = cube;
  }
  static void SetMipLevels(RenderTexture& t, int levels) { t.mipLevels_ = levels; }
  static void SetObjectCount(RenderScene& s, int n) { s.objectCount_ = n; }
  static void SetLineCount(RenderScene& s, int n) { s.lineCount_ = n; }
  static void RefreshCamera(RenderScene& s) { s.camera_.Refresh(); }
};

// Every live renderer (effects made by one may be attached to a node of any model).
std::vector<RendererState*>& LiveRenderers();

// The alpha a material's transparency and fade level leave: (1 - transparency) x (1 - level).
inline float MaterialAlpha(const RenderMaterial& m) {
  return (1.0f - m.GetTransparency()) * (1.0f - m.GetLevel());
}

// Sprite colour and alpha of an image: a material's colour and (1 - transparency) x (1 - level),
// or a texture's tint and 1 - transparency.
void DescribeImage(RenderImage* image, Item2D& item, Frame& frame);

// Decodes an image file's bytes for a texture; when they are not a readable image, says so
// ("texture: NAME: not a readable image (why)") and gives none.
std::optional<Image> DecodeTextureFile(const std::string& bytes, const std::string& shownName);

// A new process-unique id for geometry and textures.
std::uint64_t NextUid();

}  // namespace plat::render
