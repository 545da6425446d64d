// The renderer object: creation and back end choice, window modes, the objects it owns, the
// resource folders and the frame stack.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_set>

#include "platform/fs/fs.h"
#include "platform/render/backend.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"
#include "platform/win/exit.h"
#include "platform/win/options.h"

namespace plat::render {

namespace {

std::map<std::string, BackendFactory>& Registry() {
  static std::map<std::string, BackendFactory> registry;
  return registry;
}

}  // namespace

void RegisterBackend(const char* name, BackendFactory factory) {
  if (name && factory) Registry()[name] = factory;
}

BackendFactory FindBackend(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::string RegisteredBackendNames() {
  std::string out;
  for (const auto& [name, f] : Registry()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

std::vector<RendererState*>& LiveRenderers() {
  static std::vector<RendererState*> live;
  return live;
}

std::uint64_t NextUid() {
  static std::uint64_t next = 0;
  return ++next;
}

void DescribeImage(RenderImage* image, Item2D& item, Frame& frame) {
  item.image = image;
  RenderTexture* texture = nullptr;
  if (RenderMaterial* m = image->AsMaterial()) {
    item.material = m;
    item.color = m->GetColor();
    item.alpha = MaterialAlpha(*m);
    item.blend = m->GetAlphaBlendMode();
    texture = m->GetTexture();
  } else if (RenderTexture* t = image->AsTexture()) {
    texture = t;
    item.color = t->GetTint();
    item.alpha = 1.0f - t->GetTransparency();
    item.blend = 2;
  }
  item.texture = texture;
  if (texture && (frame.textures.empty() || frame.textures.back().get() != texture)) {
    frame.textures.push_back(texture->shared_from_this());
  }
}

// --- Frames

Frame RendererState::NewFrame() {
  Frame f = std::move(spareFrame);
  spareFrame = Frame();
  return f;
}

Frame& RendererState::TopFrame(const RenderScene& scene) {
  if (frameStack.empty()) {
    Frame f = NewFrame();
    f.opener = &scene;
    f.implicit = true;
    f.clearColor = scene.GetBackgroundColor();
    frameStack.push_back(std::move(f));
  }
  return frameStack.back();
}

void RendererState::Add2D(const RenderScene& scene, Item2D item) {
  if (Item2D* slot = New2D(scene)) *slot = std::move(item);
}

Item2D* RendererState::New2D(const RenderScene& scene) {
  Frame& f = TopFrame(scene);
  if (f.items.size() >= kMaxItemsPerFrame) return nullptr;
  Item2D& item = f.items.emplace_back();
  item.scene = &scene;
  return &item;
}

Pass3D* RendererState::OpenPassOf(const RenderScene& scene) {
  if (frameStack.empty()) return nullptr;
  auto& passes = frameStack.back().passes;
  for (auto it = passes.rbegin(); it != passes.rend(); ++it) {
    if (it->scene == &scene) return &*it;
  }
  return nullptr;
}

void RendererState::PresentTop() {
  if (frameStack.empty()) return;
  Frame frame = std::move(frameStack.back());
  frameStack.pop_back();
  frame.serial = log.presented + 1;

  for (const auto& sc : scenes) {
    int objects = 0;
    for (const Item2D& item : frame.items) {
      if (item.scene == sc.get() && item.kind != Item2D::Kind::Mark) ++objects;
    }
    Access::SetObjectCount(*sc, objects);
  }
  for (const Pass3D& pass : frame.passes) {
    for (const auto& sc : scenes) {
      if (pass.scene == sc.get()) Access::SetLineCount(*sc, static_cast<int>(pass.lines.size()));
    }
  }

  if (backend) backend->Present(frame);
  spareFrame = log.Add(std::move(frame));
  spareFrame.ClearForReuse(log.frames.empty() ? spareFrame : log.frames.back());
  FreeRetiredMaterials();

  const Options& o = CurrentOptions();
  if (!o.screenshot.empty() &&
      log.presented == static_cast<std::uint64_t>(std::max(o.screenshotFrame, 1))) {
    if (!backend || !backend->Screenshot(o.screenshot)) {
      std::fprintf(stderr, "renderer: --screenshot needs the gl renderer; no image written\n");
    }
  }
  if (o.exitAfterFrames > 0 && log.presented >= static_cast<std::uint64_t>(o.exitAfterFrames)) {
    Exit(0, ExitKind::Normal);
  }
}

void RendererState::ForgetScene(const RenderScene* scene) {
  for (Frame& f : frameStack) {
    if (f.opener == scene) f.opener = nullptr;
    for (Pass3D& p : f.passes) {
      if (p.scene == scene) p.scene = nullptr;
    }
    for (Item2D& i : f.items) {
      if (i.scene == scene) i.scene = nullptr;
    }
  }
  queued.erase(scene);
  for (const RenderItem* item : scene->Items()) sceneItems.erase({scene, item});
  if (active == scene) {
    active = nullptr;
    for (const auto& s : scenes) {
      if (s.get() != scene) {
        active = s.get();
        break;
      }
    }
  }
}

void RendererState::RefreshCameras() {
  for (const auto& s : scenes) Access::RefreshCamera(*s);
}

std::unique_ptr<RenderEffect> RendererState::TakeLooseEffect(RenderEffect* effect) {
  auto it = std::find_if(looseEffects.begin(), looseEffects.end(),
                         [effect](const auto& e) { return e.get() == effect; });
  if (it == looseEffects.end()) return nullptr;
  std::unique_ptr<RenderEffect> out = std::move(*it);
  looseEffects.erase(it);
  return out;
}

// --- Resource folders

namespace {

bool HasExtension(const std::string& file) {
  const std::size_t slash = file.find_last_of("/\\");
  const std::size_t dot = file.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

bool IsAbsolute(const std::string& file) { return !file.empty() && file[0] == '/'; }

}  // namespace

const std::string& RendererState::ResourceDir() const {
  if (!resourceDirKnown) {
    resourceDirResolved = resourceDirGiven.empty() ? std::string() : fs::Resolve(resourceDirGiven);
    resourceDirKnown = true;
  }
  return resourceDirResolved;
}

void RendererState::AddTexture(std::shared_ptr<RenderTexture> texture) {
  const char* name = texture->GetName();
  if (*name) texturesByName.try_emplace(name, texture.get());
  textures.push_back(std::move(texture));
}

std::string RendererState::FindResource(const std::string& file, bool tryImageExtensions) const {
  if (file.empty()) return {};
  std::vector<std::string> bases;
  if (IsAbsolute(file)) {
    bases.push_back(file);
  } else {
    const std::string& resourceDir = ResourceDir();
    if (!resourceDir.empty()) bases.push_back(resourceDir + "/" + file);
    bases.push_back(file);
    if (searchStartupGfx && !startupGfx.empty()) bases.push_back(startupGfx + "/" + file);
  }
  static const char* const kImageExtensions[] = {".bmp", ".jpg", ".png", ".tga"};
  const bool variants = tryImageExtensions && !HasExtension(file);
  for (const std::string& base : bases) {
    if (!variants) {
      if (auto real = fs::ResolveFile(base)) return *std::move(real);
      continue;
    }
    for (const char* ext : kImageExtensions) {
      if (auto real = fs::ResolveFile(base + ext)) return *std::move(real);
    }
  }
  return {};
}

}  // namespace plat::render

using plat::render::Access;
using plat::render::RendererState;

// --- IHalcyx3D

IHalcyx3D::IHalcyx3D(std::unique_ptr<plat::render::Backend> backend)
    : state_(std::make_unique<RendererState>()) {
  state_->self = this;
  state_->backend = std::move(backend);
  state_->startupGfx = plat::fs::Resolve("gfx");
  plat::render::LiveRenderers().push_back(state_.get());
}

IHalcyx3D::~IHalcyx3D() {
  auto& live = plat::render::LiveRenderers();
  live.erase(std::remove(live.begin(), live.end(), state_.get()), live.end());
  RendererState& s = *state_;
  // Everything that may hold textures goes before the back end that keeps their device copies.
  s.frameStack.clear();
  s.queued.clear();
  s.log.frames.clear();
  s.active = nullptr;
  s.scenes.clear();
  s.sceneItems.clear();
  s.models.clear();
  s.lights.clear();
  s.looseEffects.clear();
  s.materialsByFirstWord.clear();
  s.materials.clear();
  s.retiredMaterials.clear();
  s.texturesByName.clear();
  s.textures.clear();
  s.vertexLists.clear();
  if (s.backend) {
    s.backend->Shutdown();
    s.backend.reset();
  }
}

IHalcyx3D* Create_Halcyx3D_Interface(int /*version*/) {
  const plat::Options& o = plat::CurrentOptions();
  const std::string wanted = o.headless ? "null" : (o.renderer.empty() ? "gl" : o.renderer);
  plat::render::BackendFactory factory = plat::render::FindBackend(wanted);
  if (!factory) {
    factory = plat::render::FindBackend("null");
    std::fprintf(stderr, "renderer: back end '%s' is not available (have: %s); using %s\n",
                 wanted.c_str(), plat::render::RegisteredBackendNames().c_str(),
                 factory ? "null" : "none");
  }
  return new IHalcyx3D(factory ? factory() : nullptr);
}

void IHalcyx3D::Release(int /*flag*/) { delete this; }

void IHalcyx3D::SetResourceDirectory(const char* path, int flag) {
  RendererState& s = *state_;
  std::string given = path ? path : "";
  // Relative to the current directory of this moment, as if resolved now.
  if (!given.empty() && given[0] != '/' && given[0] != '\\') {
    given = plat::fs::CurrentDirectory() + "/" + given;
  }
  if (given != s.resourceDirGiven) {
    s.resourceDirGiven = std::move(given);
    s.resourceDirKnown = false;
  }
  s.searchStartupGfx = flag == 1;
}

namespace {

constexpr int kMaxModeSide = 16384;

bool ApplyMode(RendererState& s, bool windowed, int w, int h, int bpp, const char* title) {
  if (w <= 0 || h <= 0 || w > kMaxModeSide || h > kMaxModeSide) {
    return false;
  }
  plat::render::ModeRequest m;
  m.windowed = windowed;
  m.width = w;
  m.height = h;
  m.bpp = bpp;
  m.title = title ? title : s.title;
  if (s.backend && !s.backend->SetMode(m)) return false;
  s.windowed = windowed;
  s.width = w;
  s.height = h;
  s.title = m.title;
  s.RefreshCameras();
  return true;
}

}  // namespace

bool IHalcyx3D::SetWindowedMode(int w, int h, const char* title) {
  return ApplyMode(*state_, true, w, h, 32, title);
}

bool IHalcyx3D::SetFullscreenMode(int w, int h, int bpp, const char* title) {
  return ApplyMode(*state_, false, w, h, bpp, title);
}

bool IHalcyx3D::ChangeDisplayMode(bool windowed, int w, int h) {
  return ApplyMode(*state_, windowed, w, h, 32, nullptr);
}

int IHalcyx3D::GetScreenWidth() const { return state_->width; }

int IHalcyx3D::GetScreenHeight() const { return state_->height; }

bool IHalcyx3D::IsAppActive() const {
  return state_->backend ? state_->backend->IsAppActive() : true;
}

HWND IHalcyx3D::GetWindowHandle() const {
  static int token;
  HWND h = state_->backend ? state_->backend->GetWindowHandle() : nullptr;
  return h ? h : reinterpret_cast<HWND>(&token);
}

// --- Scenes

RenderScene* IHalcyx3D::CreateScene() {
  RendererState& s = *state_;
  s.scenes.push_back(std::unique_ptr<RenderScene>(new RenderScene(this, s.nextCameraSerial++)));
  RenderScene* scene = s.scenes.back().get();
  if (!s.active) s.active = scene;
  return scene;
}

void IHalcyx3D::ReleaseScene(RenderScene* scene) {
  RendererState& s = *state_;
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(),
                         [scene](const auto& p) { return p.get() == scene; });
  if (it == s.scenes.end()) return;
  s.ForgetScene(scene);
  s.scenes.erase(it);
}

void IHalcyx3D::SetActiveScene(RenderScene* scene) {
  RendererState& s = *state_;
  if (!scene) {
    s.active = nullptr;
    return;
  }
  for (const auto& p : s.scenes) {
    if (p.get() == scene) s.active = scene;
  }
}

RenderScene* IHalcyx3D::GetActiveScene() const { return state_->active; }

RenderCamera* IHalcyx3D::GetActiveCamera() const {
  return state_->active ? state_->active->GetCamera() : nullptr;
}

// --- Models

RenderModel* IHalcyx3D::CreateModel() {
  auto* model = new RenderModel(this);
  state_->models.emplace(model, std::unique_ptr<RenderModel>(model));
  return model;
}

void IHalcyx3D::ReleaseModel(RenderModel* model) {
  if (!model) return;
  RendererState& s = *state_;
  auto it = s.models.find(model);
  if (it == s.models.end()) return;
  for (const auto& scene : s.scenes) {
    scene->RemoveItem(model);
    for (const auto& l : model->Lights()) scene->RemoveItem(l.get());
    if (scene->GetBackground() == model) scene->SetBackground(nullptr);
  }
  s.models.erase(it);
}

// --- Materials, lights, effects, glow

namespace {

// What the name index goes by: the text before the name's first space, or the whole name.
std::string_view FirstWord(const RenderMaterial& material) {
  const char* full = material.GetName();
  return std::string_view(full, std::strcspn(full, " "));
}

}  // namespace

RenderMaterial* IHalcyx3D::CreateMaterial(const char* name) {
  RendererState& s = *state_;
  s.materials.push_back(std::unique_ptr<RenderMaterial>(new RenderMaterial(name)));
  RenderMaterial* material = s.materials.back().get();
  s.materialsByFirstWord.try_emplace(std::string(FirstWord(*material)), material);
  return material;
}

RenderIterator<RenderMaterial>* IHalcyx3D::GetMaterialIterator() {
  std::vector<RenderMaterial*> list;
  list.reserve(state_->materials.size());
  for (const auto& m : state_->materials) list.push_back(m.get());
  return new RenderIterator<RenderMaterial>(std::move(list));
}

RenderMaterial* IHalcyx3D::FindMaterial(const char* name) const {
  if (!name) return nullptr;
  const auto& index = state_->materialsByFirstWord;
  auto it = index.find(std::string_view(name));
  if (it == index.end()) return nullptr;
  // The caller may keep it: a model's material found by name no longer goes with the model.
  it->second->pinned_ = true;
  return it->second;
}

namespace plat::render {

void RendererState::ReleaseMaterials(const std::vector<RenderMaterial*>& gone) {
  std::unordered_set<const RenderMaterial*> going;
  for (RenderMaterial* material : gone) {
    if (!material->pinned_) going.insert(material);
  }
  if (going.empty()) return;
  for (const RenderMaterial* material : going) {
    auto indexed = materialsByFirstWord.find(FirstWord(*material));
    if (indexed == materialsByFirstWord.end() || indexed->second != material) continue;
    auto next = std::find_if(materials.begin(), materials.end(), [&](const auto& m) {
      return !going.contains(m.get()) && FirstWord(*m) == indexed->first;
    });
    if (next == materials.end()) {
      materialsByFirstWord.erase(indexed);
    } else {
      indexed->second = next->get();
    }
  }
  RetiredMaterials retired;
  retired.lastFrame = log.presented + frameStack.size() + 1;
  std::erase_if(materials, [&](std::unique_ptr<RenderMaterial>& m) {
    if (!going.contains(m.get())) return false;
    retired.materials.push_back(std::move(m));
    return true;
  });
  retiredMaterials.push_back(std::move(retired));
}

void RendererState::FreeRetiredMaterials() {
  const std::uint64_t oldestKept =
      log.frames.empty() ? log.presented + 1 : log.frames.front().serial;
  while (!retiredMaterials.empty() && retiredMaterials.front().lastFrame < oldestKept) {
    retiredMaterials.pop_front();
  }
}

}  // namespace plat::render

RenderLight* IHalcyx3D::CreateLight() {
  state_->lights.push_back(std::make_unique<RenderLight>());
  return state_->lights.back().get();
}

RenderEffect* IHalcyx3D::CreateEffect() {
  state_->looseEffects.push_back(std::make_unique<RenderEffect>());
  return state_->looseEffects.back().get();
}

void IHalcyx3D::SetGlow(float amount, float radius, int size, int enable) {
  plat::render::GlowSettings& g = state_->glow;
  g.amount = amount;
  g.radius = radius;
  g.size = size;
  g.enabled = enable != 0;
  if (state_->backend) state_->backend->SetGlow(g);
}
