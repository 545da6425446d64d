// Scenes: items, environment, queued 3D items, 2D drawing, vertex lists and the frame calls.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/math/float_to_int.h"
#include "platform/render/frame.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"
#include "platform/video/player.h"

namespace {

// Turns the calls made on a scene into records in the frame on top of the renderer's stack: passes
// of its world, 2D items and marks. BeginFrame pushes a frame, Render adds a pass to the top one
// and EndFrame presents it; Render and the 2D drawing calls open an implicit frame when none is
// open. Lines, sprites and particles in 3D join the scene's pass if the top frame has one, and
// otherwise wait in a queue that Render empties. The stack, queues and vertex lists belong to the
// owner's state, which its scenes share. RenderToTexture goes round the stack, straight to the
// back end.
bool Finite(float v) { return std::isfinite(v); }

// Where a queued 3D item of a scene goes: the scene's pass in the current frame when there is
// one, else the queue that its next pass takes.
template <class T>
std::vector<T>& QueueFor(plat::render::RendererState& s, const RenderScene& scene,
                         std::vector<T> plat::render::Pass3D::*inPass,
                         std::vector<T> plat::render::Queued3D::*inQueue) {
  // Items drawn after Render thus join the pass already built, while those drawn before it wait
  // for the next one. Both results refer into a vector of the shared state, so push to it at once
  // and don't keep the reference.
  if (plat::render::Pass3D* pass = s.OpenPassOf(scene)) return pass->*inPass;
  return s.queued[&scene].*inQueue;
}

}  // namespace

RenderScene::RenderScene(IHalcyx3D* owner, int cameraSerial)
    : owner_(owner), camera_(owner, cameraSerial) {}

RenderScene::~RenderScene() = default;

// --- Frames

void RenderScene::BeginFrame() {
  plat::render::Frame f = owner_->State().NewFrame();
  f.opener = this;
  f.clearColor = backgroundColor_;
  // Frames nest: a second BeginFrame before EndFrame puts a new frame on top, and drawing goes
  // there until it is presented.
  owner_->State().frameStack.push_back(std::move(f));
}

void RenderScene::Render() {
  plat::render::RendererState& s = owner_->State();
  if (!s.frameStack.empty()) {
    const plat::render::Frame& top = s.frameStack.back();
    // Only an implicit frame is closed by a repeated Render; one opened by BeginFrame may hold
    // several passes of the same scene. PresentTop pops the frame, so the reference to it must not
    // be used afterwards.
    const bool again = std::any_of(top.passes.begin(), top.passes.end(),
                                   [this](const auto& p) { return p.scene == this; });
    // Rendering without presenting (an inactive window) shows each frame on its own.
    if (top.implicit && again) s.PresentTop();
  }
  plat::render::Frame& frame = s.TopFrame(*this);
  // This call also advances the video, so one that has just ended falls through and the world is
  // drawn in the same call. While it plays, the return comes before the queue is taken, and the
  // queued items stay for the next world pass.
  if (IsVideoPlaying()) {
    frame.passes.push_back(VideoPass());
    return;
  }
  plat::render::Pass3D pass = plat::render::BuildPass(
      *this, static_cast<float>(s.width), static_cast<float>(s.height), frame.TakeSparePass());
  auto q = s.queued.find(this);
  if (q != s.queued.end()) {
    q->second.lines.AppendTo(pass.lines);
    // Copied, not moved: moving would give the queue's storage away, and Clear is meant to leave
    // it in place for the next frame.
    pass.sprites = q->second.sprites;
    pass.particles = q->second.particles;
    q->second.Clear();
  }
  frame.passes.push_back(std::move(pass));
}

void RenderScene::EndFrame() {
  plat::render::RendererState& s = owner_->State();
  // Presents whichever frame is on top, even one another scene opened; with no frame open it does
  // nothing.
  if (!s.frameStack.empty()) s.PresentTop();
}

namespace {

// Puts a marker among the 2D items, so its place in the drawing order is kept. Unlike the drawing
// calls it opens no implicit frame: outside a frame the call leaves no trace.
void Mark(RenderScene& scene, plat::render::RendererState& s, const char* what) {
  if (s.frameStack.empty()) return;
  plat::render::Item2D item;
  item.kind = plat::render::Item2D::Kind::Mark;
  item.scene = &scene;
  item.mark = what;
  s.frameStack.back().items.push_back(std::move(item));
}

}  // namespace

void RenderScene::Flush2D() { Mark(*this, owner_->State(), "flush2d"); }

void RenderScene::Prepare() { Mark(*this, owner_->State(), "prepare"); }

// Restores the camera and drops the waiting 3D items; the scene's item list, fog and any open
// frame are left as they are.
void RenderScene::Reset(const void* /*reserved*/) {
  camera_.ResetToDefaults();
  auto q = owner_->State().queued.find(this);
  if (q != owner_->State().queued.end()) q->second.Clear();
}

// --- Items and environment

bool RenderScene::AddItem(RenderItem* item) {
  if (!item) return false;
  const RenderItem::Type t = item->GetItemType();
  if (t != RenderItem::Type::Model && t != RenderItem::Type::Light) return false;
  // The set and the scene's list must change together, as RemoveItem relies on it. The key is the
  // pair of scene and item, so a second add to the same scene fails while another scene may hold
  // the same item.
  if (!owner_->State().sceneItems.insert({this, item}).second) return false;
  items_.push_back(item);
  return true;
}

bool RenderScene::RemoveItem(RenderItem* item) {
  if (owner_->State().sceneItems.erase({this, item}) == 0) return false;
  // Searched from the end: a scene emptied newest item first then loses its last item each time
  // instead of shifting all the others (which made clearing a large world quadratic).
  const auto at = std::find(items_.rbegin(), items_.rend(), item);
  // The base of a reverse iterator points one past its element, hence the step. With A, B, C and B
  // found, the base is at C and the base of the next is at B. The search can't fail, since the set
  // has just confirmed the item.
  items_.erase(std::next(at).base());
  return true;
}

RenderIterator<RenderItem>* RenderScene::GetItemIterator() {
  // Made with new and not kept here, so releasing it falls to the caller.
  return new RenderIterator<RenderItem>(items_);
}

void RenderScene::SetFog(bool on, const Color& c, float minRange, float maxRange) {
  fogOn_ = on;
  fogColor_ = c;
  fogMin_ = minRange;
  fogMax_ = maxRange;
}

bool RenderScene::GetFog(Color& c, float& minRange, float& maxRange) const {
  c = fogColor_;
  minRange = fogMin_;
  maxRange = fogMax_;
  // The colour and range are filled in even when fog is off.
  return fogOn_;
}

RenderCamera* RenderScene::GetCamera(Vector* viewDirOut) {
  if (viewDirOut) *viewDirOut = camera_.GetViewDirection();
  return &camera_;
}

// --- Queued 3D items

void RenderScene::DrawLine3D(RenderMaterial* material, const Vector& start, const Vector& extent,
                             float width, const Color& color, float transparency, int fadeStart,
                             int fadeBoth) {
  plat::render::PassLine line;
  line.material = material;
  line.start = start;
  line.extent = extent;
  line.width = width;
  line.color = color;
  line.transparency = transparency;
  // Only exactly 1 switches a fade on; any other value, such as 2 or -1, counts as off.
  line.fadeStart = fadeStart == 1;
  line.fadeBoth = fadeBoth == 1;
  plat::render::RendererState& s = owner_->State();
  if (plat::render::Pass3D* pass = s.OpenPassOf(*this)) {
    pass->lines.push_back(line);
  } else {
    s.queued[this].lines.Add(line);
  }
}

void RenderScene::DrawSprite3D(RenderImage* image, const Vector& position, float size,
                               float rotation) {
  if (!image) return;
  plat::render::PassSprite sprite;
  sprite.image = image;
  sprite.material = image->AsMaterial();
  // A material lends its texture and a plain texture stands for itself; with neither, the sprite
  // is still queued without one.
  RenderTexture* t = sprite.material ? sprite.material->GetTexture() : image->AsTexture();
  if (t) sprite.texture = t->shared_from_this();
  sprite.position = position;
  sprite.size = size;
  sprite.rotation = rotation;
  QueueFor(owner_->State(), *this, &plat::render::Pass3D::sprites, &plat::render::Queued3D::sprites)
      .push_back(std::move(sprite));
}

// Keeps one batch per kind and points it at the caller's records without copying them. They must
// stay valid until Draw, and asking again for the same kind redirects the batch handed out
// earlier.
RenderParticleBatch* RenderScene::MakeParticleBatch(int kind, ParticleRecord* const* records,
                                                    int count) {
  RenderParticleBatch* batch = nullptr;
  for (const auto& b : batches_) {
    if (b->kind_ == kind) batch = b.get();
  }
  if (!batch) {
    batches_.push_back(std::unique_ptr<RenderParticleBatch>(new RenderParticleBatch(this)));
    batch = batches_.back().get();
    batch->kind_ = kind;
  }
  batch->records_ = records;
  // Null records or a negative count give 0, which Draw needs for its reserve and its loop.
  batch->count_ = records ? std::max(count, 0) : 0;
  return batch;
}

void RenderParticleBatch::Draw() {
  plat::render::PassParticles p;
  p.kind = kind_;
  p.records.reserve(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) {
    const ParticleRecord* r = records_[i];
    // Live records are copied here, so the caller may change or free its own once Draw returns.
    if (r && r->live) p.records.push_back(*r);
  }
  QueueFor(scene_->owner_->State(), *scene_, &plat::render::Pass3D::particles,
           &plat::render::Queued3D::particles)
      .push_back(std::move(p));
}

// --- 2D items

void RenderScene::DrawSprite(RenderImage* image, const Vector2D& topLeft, const Vector2D& size,
                             float rotation, int orientation, int optA, int optB) {
  DrawSprite(image, topLeft.x, topLeft.y, size.x, size.y, rotation, orientation, optA, optB);
}

void RenderScene::DrawSprite(RenderImage* image, float x, float y, float w, float h, float rotation,
                             int orientation, int optA, int optB) {
  if (!image) return;
  // Filled in place: the HUD draws thousands of these a frame.
  plat::render::Item2D* item = owner_->State().New2D(*this);
  if (!item) return;
  item->kind = plat::render::Item2D::Kind::Sprite;
  // New2D has already opened a frame if needed, so TopFrame gives the one that holds this item.
  plat::render::DescribeImage(image, *item, owner_->State().TopFrame(*this));
  item->x = x;
  item->y = y;
  item->w = w;
  item->h = h;
  item->rotation = Finite(rotation) ? rotation : 0.0f;
  // Brings any value into 0 to 3, negative ones too: -1 leaves -1, plus 4 is 3; 5 gives 1.
  item->orientation = ((orientation % 4) + 4) % 4;
  item->optA = optA;
  item->optB = optB;
}

void RenderScene::DrawLine2D(RenderMaterial* material, float x1, float y1, float x2, float y2) {
  plat::render::Item2D item;
  item.kind = plat::render::Item2D::Kind::Line;
  item.scene = this;
  plat::render::RendererState& s = owner_->State();
  if (material) plat::render::DescribeImage(material, item, s.TopFrame(*this));
  item.x = x1;
  item.y = y1;
  item.x2 = x2;
  item.y2 = y2;
  item.smoothLines = lineAntialiasing_;
  s.Add2D(*this, std::move(item));
}

int RenderScene::CreateVertexList(const Halcyx3D_Vertex* vertices, int count, int kind) {
  // 0 means failure and is never a first id, as ids start at 1. A null pointer with a count of 0
  // is accepted and makes an empty list.
  if (count < 0 || (count > 0 && !vertices) || kind < 1 || kind > 6) return 0;
  plat::render::RendererState& s = owner_->State();
  plat::render::VertexList list;
  list.vertices.assign(vertices, vertices + count);
  list.kind = kind;
  const int id = s.nextVertexListId++;
  s.vertexLists[id] = std::move(list);
  return id;
}

void RenderScene::SetVertexListProperty(int id, int prop, float a, float b, float /*c*/) {
  auto& lists = owner_->State().vertexLists;
  auto it = lists.find(id);
  if (it == lists.end()) return;
  plat::render::VertexList& list = it->second;
  if (prop == 1) {
    list.x = Finite(a) ? a : 0.0f;
    list.y = Finite(b) ? b : 0.0f;
  } else if (prop == 2) {
    list.ranged = true;
    list.first = plat::ToIntClamped(a);
    list.last = plat::ToIntClamped(b);
  }
}

void RenderScene::DrawVertexList(int id, RenderMaterial* material, int /*reservedA*/,
                                 int /*reservedB*/) {
  plat::render::RendererState& s = owner_->State();
  auto it = s.vertexLists.find(id);
  if (it == s.vertexLists.end()) return;
  const plat::render::VertexList& list = it->second;
  const int n = static_cast<int>(list.vertices.size());
  int first = 0, last = n - 1;
  if (list.ranged) {
    // With 4 vertices, a range of 2 to 9 becomes 2 to 3, so two are drawn. A reversed range such
    // as 3 to 1 stays reversed and copies none.
    first = std::clamp(list.first, 0, std::max(n - 1, 0));
    last = std::clamp(list.last, 0, std::max(n - 1, 0));
  }
  plat::render::Item2D item;
  item.kind = plat::render::Item2D::Kind::VertexList;
  item.scene = this;
  plat::render::Frame& frame = s.TopFrame(*this);
  if (material) plat::render::DescribeImage(material, item, frame);
  item.listId = id;
  item.listKind = list.kind;
  item.smoothLines = lineAntialiasing_;
  item.x = list.x;
  item.y = list.y;
  if (n > 0 && first <= last && frame.items.size() < plat::render::kMaxItemsPerFrame) {
    // Noted before the insert: with 10 vertices in the frame and 4 to add, this is 10 and the loop
    // below moves 10 to 13. The stored list stays unmoved, so drawing it again doesn't shift it
    // twice.
    item.firstVertex = static_cast<std::uint32_t>(frame.vertices.size());
    item.vertexCount = static_cast<std::uint32_t>(last - first + 1);
    // Copied as one block, then moved to the list's place.
    const auto from = list.vertices.begin() + first;
    frame.vertices.insert(frame.vertices.end(), from, from + (last - first + 1));
    for (auto v = frame.vertices.begin() + item.firstVertex; v != frame.vertices.end(); ++v) {
      v->position.x += list.x;
      v->position.y += list.y;
    }
  }
  s.Add2D(*this, std::move(item));
}

void RenderScene::DeleteVertexList(int id) { owner_->State().vertexLists.erase(id); }

// --- Render targets (videos: scene_video.cpp)

void RenderScene::RenderToTexture(RenderTexture* target, int face) {
  if (!target) return;
  const int faces = target->IsCube() ? 6 : 1;
  // A cube takes faces 0 to 5, any other target only face 0.
  if (face < 0 || face >= faces) return;
  plat::render::RendererState& s = owner_->State();
  plat::render::Pass3D pass = plat::render::BuildPass(*this, static_cast<float>(target->GetWidth()),
                                                      static_cast<float>(target->GetHeight()));
  ++s.log.renderTargetPasses;
  if (s.backend) s.backend->RenderToTexture(pass, *target, face);
}
